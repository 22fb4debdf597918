#include "formats/tables/measures.h"

#include <cmath>
#include <limits>

namespace tessaline {

namespace {

struct V {
  double x, y, z;
};

V From(const Atom& to, const Atom& from) {
  return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y, static_cast<double>(to.z) - from.z};
}
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(V a) { return std::sqrt(Dot(a, a)); }

constexpr double kDegrees = 180.0 / 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double Distance(const Atom& a, const Atom& b) { return Norm(From(a, b)); }

// atan2 of the sine and cosine parts keeps full precision near 0 and 180,
// where an arc cosine loses it.
double AngleDegrees(const Atom& ray1, const Atom& vertex, const Atom& ray2) {
  const V a = From(ray1, vertex), b = From(ray2, vertex);
  if (Norm(a) == 0 || Norm(b) == 0) return kNaN;
  return std::atan2(Norm(Cross(a, b)), Dot(a, b)) * kDegrees;
}

double TorsionDegrees(const Atom& a, const Atom& b, const Atom& c, const Atom& d) {
  const V b1 = From(b, a), b2 = From(c, b), b3 = From(d, c);
  const V n1 = Cross(b1, b2), n2 = Cross(b2, b3);
  const double axis = Norm(b2);
  if (Norm(n1) == 0 || Norm(n2) == 0 || axis == 0) return kNaN;
  const double y = axis * Dot(b1, n2);
  const double x = Dot(n1, n2);
  const double degrees = std::atan2(y, x) * kDegrees;
  // -180 is 180, also where the tables round to a float.
  return static_cast<float>(degrees) <= -180.0f ? 180.0 : degrees;
}

}  // namespace tessaline
