#include "formats/report/geometry.h"

#include <cmath>

// Every intermediate is held in the precision the reports were defined with:
// a float in a double expression is widened exactly, and a value assigned to a
// float is rounded there. The compiler must not contract (-ffp-contract=off).

namespace tessaline {

namespace {

double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

Vector3 Difference(const Atom& to, const Atom& from) { return {to.x - from.x, to.y - from.y, to.z - from.z}; }

float BondDistance(const Atom& first, const Atom& second) {
  const double dx = static_cast<double>(first.x) - second.x;
  const double dy = static_cast<double>(first.y) - second.y;
  const double dz = static_cast<double>(first.z) - second.z;
  return static_cast<float>(Length(dx, dy, dz));
}

float BondAngle(const Atom& ray1, const Atom& vertex, const Atom& ray2) {
  const double ax = static_cast<double>(vertex.x) - ray1.x;
  const double ay = static_cast<double>(vertex.y) - ray1.y;
  const double az = static_cast<double>(vertex.z) - ray1.z;
  const double bx = static_cast<double>(vertex.x) - ray2.x;
  const double by = static_cast<double>(vertex.y) - ray2.y;
  const double bz = static_cast<double>(vertex.z) - ray2.z;
  const double cosine = (ax * bx + ay * by + az * bz) / Length(ax, ay, az) / Length(bx, by, bz);
  return static_cast<float>(std::acos(cosine));
}

DihedralFrame::DihedralFrame(Vector3 axis) {
  const double length = Length(axis.x, axis.y, axis.z);
  const float nx = static_cast<float>(axis.x / length);
  const float ny = static_cast<float>(axis.y / length);
  const float nz = static_cast<float>(axis.z / length);

  // p is perpendicular to the axis; along z the usual choice would vanish.
  if (!(nx == 0.0f && ny == 0.0f)) {
    px_ = ny;
    py_ = -nx;
  }
  // q = p x n (p has no z component), kept in double.
  qx_ = static_cast<double>(py_) * nz;
  qy_ = -static_cast<double>(px_) * nz;
  qz_ = static_cast<double>(px_) * ny - static_cast<double>(py_) * nx;
}

DihedralFrame::Projection DihedralFrame::Project(Vector3 v) const {
  const double length = Length(v.x, v.y, v.z);
  const float x = static_cast<float>(v.x / length);
  const float y = static_cast<float>(v.y / length);
  const float z = static_cast<float>(v.z / length);
  Projection projection;
  projection.p = static_cast<float>(static_cast<double>(x) * px_ + static_cast<double>(y) * py_);
  projection.q = static_cast<float>(x * qx_ + y * qy_ + z * qz_);
  const double p = projection.p, q = projection.q;
  projection.length = std::sqrt(p * p + q * q);
  return projection;
}

float DihedralFrame::Angle(const Projection& a, const Projection& b) {
  const double ap = a.p, aq = a.q, bp = b.p, bq = b.q;
  float cosine = static_cast<float>((ap * bp + aq * bq) / b.length / a.length);
  // Only the upper end is limited: a cis arrangement measures exactly 0.
  if (cosine > 1.0f) cosine = 1.0f;
  return static_cast<float>(std::acos(static_cast<double>(cosine)));
}

float Vector3::DihedralAngle(Vector3 a, Vector3 b) const {
  const DihedralFrame frame(*this);
  return DihedralFrame::Angle(frame.Project(a), frame.Project(b));
}

float DihedralAngle(const Atom& end1, const Atom& central1, const Atom& central2, const Atom& end2) {
  const Vector3 axis = Difference(central1, central2);
  return axis.DihedralAngle(Difference(end1, central1), Difference(end2, central2));
}

double RadiansToDegrees(double radians) { return radians * 180.0 * 0.31831015504887655; }

}  // namespace tessaline
