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

float Vector3::DihedralAngle(Vector3 a, Vector3 b) const {
  const double length = Length(x, y, z);
  const float nx = static_cast<float>(x / length);
  const float ny = static_cast<float>(y / length);
  const float nz = static_cast<float>(z / length);

  // p is perpendicular to the axis; along z the usual choice would vanish.
  float px = 0.0f, py = 1.0f;
  if (!(nx == 0.0f && ny == 0.0f)) {
    px = ny;
    py = -nx;
  }
  // q = p x n (p has no z component), kept in double.
  const double qx = static_cast<double>(py) * nz;
  const double qy = -static_cast<double>(px) * nz;
  const double qz = static_cast<double>(px) * ny - static_cast<double>(py) * nx;

  const double lengthA = Length(a.x, a.y, a.z);
  const double lengthB = Length(b.x, b.y, b.z);
  const float ax = static_cast<float>(a.x / lengthA);
  const float ay = static_cast<float>(a.y / lengthA);
  const float az = static_cast<float>(a.z / lengthA);
  const float bx = static_cast<float>(b.x / lengthB);
  const float by = static_cast<float>(b.y / lengthB);
  const float bz = static_cast<float>(b.z / lengthB);

  const float ap = static_cast<float>(static_cast<double>(ax) * px + static_cast<double>(ay) * py);
  const float aq = static_cast<float>(ax * qx + ay * qy + az * qz);
  const float bp = static_cast<float>(static_cast<double>(bx) * px + static_cast<double>(by) * py);
  const float bq = static_cast<float>(bx * qx + by * qy + bz * qz);

  const double ap2 = ap, aq2 = aq, bp2 = bp, bq2 = bq;
  float cosine = static_cast<float>((ap2 * bp2 + aq2 * bq2) / std::sqrt(bp2 * bp2 + bq2 * bq2) /
                                    std::sqrt(ap2 * ap2 + aq2 * aq2));
  // Only the upper end is limited: a cis arrangement measures exactly 0.
  if (cosine > 1.0f) cosine = 1.0f;
  return static_cast<float>(std::acos(static_cast<double>(cosine)));
}

float DihedralAngle(const Atom& end1, const Atom& central1, const Atom& central2, const Atom& end2) {
  const Vector3 axis = Difference(central1, central2);
  return axis.DihedralAngle(Difference(end1, central1), Difference(end2, central2));
}

double RadiansToDegrees(double radians) { return radians * 180.0 * 0.31831015504887655; }

}  // namespace tessaline
