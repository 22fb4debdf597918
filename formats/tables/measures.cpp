#include "formats/tables/measures.h"

#include <cmath>

namespace tessaline {

using namespace measures_detail;

double AngleDegrees(const Atom& ray1, const Atom& vertex, const Atom& ray2) {
  double y = 0, x = 0;
  if (!AngleArguments(ray1, vertex, ray2, y, x)) return kNaN;
  return std::atan2(y, x) * kDegrees;
}

double TorsionDegrees(const Atom& a, const Atom& b, const Atom& c, const Atom& d) {
  double y = 0, x = 0;
  if (!TorsionArguments(a, b, c, d, y, x)) return kNaN;
  const double degrees = std::atan2(y, x) * kDegrees;
  // -180 is 180, also where the tables round to a float.
  return static_cast<float>(degrees) <= -180.0f ? 180.0 : degrees;
}

}  // namespace tessaline
