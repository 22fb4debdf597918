// Bond lengths, angles and torsions in double precision from the atoms'
// coordinates, for the tables. (The reports keep their own single-precision
// arithmetic, formats/report/geometry.h, whose bytes are fixed.)
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "molecule/molecule.h"

namespace tessaline {

// Angstrom.
inline double Distance(const Atom& a, const Atom& b);

// Degrees, 0 to 180, at vertex; not a number when a ray has no length.
double AngleDegrees(const Atom& ray1, const Atom& vertex, const Atom& ray2);

// Degrees in (-180, 180] by the IUPAC-IUB convention: looking along
// b -> c, positive when a must turn clockwise to eclipse d. Not a number
// when a, b, c or b, c, d lie on one line (no plane to turn in).
double TorsionDegrees(const Atom& a, const Atom& b, const Atom& c, const Atom& d);

// An angle or a torsion as the two arguments of its atan2, so that a batch
// of them can take its degrees in a loop of its own, where one measure's
// arithmetic overlaps the next one's. Not defined: not a number.
struct Turn {
  double y = 0, x = 0;
  bool defined = false;
};
inline Turn AngleTurn(const Atom& ray1, const Atom& vertex, const Atom& ray2);
inline Turn TorsionTurn(const Atom& a, const Atom& b, const Atom& c, const Atom& d);

// AngleDegrees and TorsionDegrees rounded to float, as the tables print
// them: exactly static_cast<float> of those, at a fraction of atan2's cost.
inline float AngleFloat(const Turn& angle);
inline float TorsionFloat(const Turn& torsion);

// Bounds on an angle's degrees without its atan2: AngleDegrees lies in
// [low, high], within about 2^-40 of either. False where it is not a
// number.
inline bool AngleBounds(const Turn& angle, double& low, double& high);

// Inline below: the tables take hundreds of thousands of these, each step
// in a loop of its own.
namespace measures_detail {

struct V {
  double x, y, z;
};

inline V From(const Atom& to, const Atom& from) {
  return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y, static_cast<double>(to.z) - from.z};
}
inline double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Norm(V a) { return std::sqrt(Dot(a, a)); }

inline constexpr double kDegrees = 180.0 / 3.14159265358979323846;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// atan2 of the sine and cosine parts keeps full precision near 0 and 180,
// where an arc cosine loses it. A length is zero exactly when its square is.
inline bool AngleArguments(const Atom& ray1, const Atom& vertex, const Atom& ray2, double& y, double& x) {
  const V a = From(ray1, vertex), b = From(ray2, vertex);
  if (Dot(a, a) == 0 || Dot(b, b) == 0) return false;
  y = Norm(Cross(a, b));
  x = Dot(a, b);
  return true;
}

inline bool TorsionArguments(const Atom& a, const Atom& b, const Atom& c, const Atom& d, double& y, double& x) {
  const V b1 = From(b, a), b2 = From(c, b), b3 = From(d, c);
  const V n1 = Cross(b1, b2), n2 = Cross(b2, b3);
  const double axis = Norm(b2);
  if (Dot(n1, n1) == 0 || Dot(n2, n2) == 0 || axis == 0) return false;
  y = axis * Dot(b1, n2);
  x = Dot(n1, n2);
  return true;
}

// a where pick, else b, by the bits: a comparison of directions would
// mispredict as a branch.
inline double Select(bool pick, double a, double b) {
  std::uint64_t ab, bb;
  std::memcpy(&ab, &a, sizeof ab);
  std::memcpy(&bb, &b, sizeof bb);
  const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(pick);
  const std::uint64_t chosen = (ab & mask) | (bb & ~mask);
  double result;
  std::memcpy(&result, &chosen, sizeof result);
  return result;
}

// atan(k / 8), k = 0 to 8.
inline constexpr double kAtanEighths[] = {0.0,
                                   0.12435499454676144,
                                   0.24497866312686414,
                                   0.35877067027057225,
                                   0.4636476090008061,
                                   0.5585993153435624,
                                   0.6435011087932844,
                                   0.7188299996216245,
                                   0.7853981633974483};
inline constexpr double kHalfPi = 1.5707963267948966, kPi = 3.141592653589793;

// atan2(y, x) for finite y and x, neither zero, within 2^-42 of its
// magnitude: t = min / max of |y| and |x| is taken to the nearest eighth c
// by atan(t) = atan(c) + atan(u), u = (t - c) / (1 + t c), |u| <= 1/16, and
// atan(u) to its u^9 term leaves less than |u|^11 / 11. False (no value)
// should u fall outside.
inline bool Atan2Near(double y, double x, double& radians) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double big = std::max(ax, ay), small = std::min(ax, ay);
  // The nearest eighth needs no precision: in single precision, and should
  // it miss (or the ratio not fit a float), u shows it below.
  const float eighths = 8 * static_cast<float>(small) / static_cast<float>(big) + 0.5f;
  if (!(eighths >= 0 && eighths < 9)) return false;
  const int eighth = static_cast<int>(eighths);
  const double c = eighth * 0.125;
  const double u = (small - c * big) / (big + c * small);
  if (!(std::fabs(u) <= 0.0625 * (1 + 0x1p-40))) return false;
  const double u2 = u * u, u3 = u * u2, u4 = u2 * u2;
  const double series = u + u3 * ((-1.0 / 3 + u2 * (1.0 / 5)) + u4 * (-1.0 / 7 + u2 * (1.0 / 9)));
  // Into the octant of (x, y): pi/2 - r, pi - r, -r, each without a branch,
  // which atoms' directions would mispredict. pi - r is (pi - copysign(pi,
  // x)) / 2 + copysign(r, x), the same sum for x < 0 and r itself else.
  double r = kAtanEighths[eighth] + series;
  r = Select(ay > ax, kHalfPi - r, r);
  r = (kPi - std::copysign(kPi, x)) / 2 + std::copysign(r, x);
  radians = std::copysign(r, y);
  return true;
}

// atan2(y, x) in degrees, bounded: the value lies in [low, high]. The
// tables hold hundreds of thousands of these, and atan2 costs several times
// Atan2Near, whose value widened by 2^-40 of it (ten times its own error
// and any atan2's together) holds it. The edge cases take atan2 itself,
// low and high both.
inline void DegreesBounds(double y, double x, double& low, double& high) {
  double radians = 0;
  if (y != 0 && x != 0 && std::isfinite(y) && std::isfinite(x) && Atan2Near(y, x, radians)) {
    const double near = radians * kDegrees, margin = std::fabs(near) * 0x1p-40;
    low = near - margin;
    high = near + margin;
    return;
  }
  low = high = std::atan2(y, x) * kDegrees;
}

// As the tables print it: where all of the bounds round to one float,
// that is the float of atan2's value; else atan2 decides.
inline float DegreesFloat(double y, double x) {
  double low = 0, high = 0;
  DegreesBounds(y, x, low, high);
  if (static_cast<float>(low) == static_cast<float>(high)) return static_cast<float>(low);
  return static_cast<float>(std::atan2(y, x) * kDegrees);
}

}  // namespace measures_detail

inline double Distance(const Atom& a, const Atom& b) {
  return measures_detail::Norm(measures_detail::From(a, b));
}

inline Turn AngleTurn(const Atom& ray1, const Atom& vertex, const Atom& ray2) {
  Turn t;
  t.defined = measures_detail::AngleArguments(ray1, vertex, ray2, t.y, t.x);
  return t;
}

inline Turn TorsionTurn(const Atom& a, const Atom& b, const Atom& c, const Atom& d) {
  Turn t;
  t.defined = measures_detail::TorsionArguments(a, b, c, d, t.y, t.x);
  return t;
}

inline float AngleFloat(const Turn& angle) {
  return angle.defined ? measures_detail::DegreesFloat(angle.y, angle.x) : std::numeric_limits<float>::quiet_NaN();
}

inline float TorsionFloat(const Turn& torsion) {
  if (!torsion.defined) return std::numeric_limits<float>::quiet_NaN();
  const float degrees = measures_detail::DegreesFloat(torsion.y, torsion.x);
  return degrees <= -180.0f ? 180.0f : degrees;
}

inline bool AngleBounds(const Turn& angle, double& low, double& high) {
  if (!angle.defined) return false;
  measures_detail::DegreesBounds(angle.y, angle.x, low, high);
  return true;
}

}  // namespace tessaline
