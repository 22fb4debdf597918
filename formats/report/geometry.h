#pragma once

#include "molecule/molecule.h"

namespace tessaline {

// Three single-precision components; the dihedral is measured about an axis
// of this type.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Unsigned angle in radians, 0 to pi, between the projections of a and b
  // on the plane perpendicular to this axis. Not a number when a vector has
  // zero length or rounding pushes the cosine below -1.
  float DihedralAngle(Vector3 a, Vector3 b) const;
};

// The plane perpendicular to a dihedral's axis, in which its two ends are
// compared: worked out once for every dihedral about one bond.
class DihedralFrame {
 public:
  struct Projection {
    float p = 0.0f, q = 0.0f;
    double length = 0.0;  // of (p, q)
  };

  explicit DihedralFrame(Vector3 axis);
  // Where v, made a unit vector, falls on the plane.
  Projection Project(Vector3 v) const;
  // Unsigned angle in radians between two projections, as
  // Vector3::DihedralAngle gives it.
  static float Angle(const Projection& a, const Projection& b);

 private:
  float px_ = 0.0f, py_ = 1.0f;
  double qx_ = 0.0, qy_ = 0.0, qz_ = 0.0;
};

// to - from, each component rounded to float.
Vector3 Difference(const Atom& to, const Atom& from);

// Length of the bond in Angstrom.
float BondDistance(const Atom& first, const Atom& second);

// Angle at vertex in radians. The cosine is not limited to -1..1, so three
// collinear atoms may give a value that is not a number.
float BondAngle(const Atom& ray1, const Atom& vertex, const Atom& ray2);

// Dihedral of the quadruple about the bond central1-central2.
float DihedralAngle(const Atom& end1, const Atom& central1, const Atom& central2, const Atom& end2);

// Degrees with pi taken as 3.14159, as the reports print them.
double RadiansToDegrees(double radians);

}  // namespace tessaline
