// Bond lengths, angles and torsions in double precision from the atoms'
// coordinates, for the tables. (The reports keep their own single-precision
// arithmetic, formats/report/geometry.h, whose bytes are fixed.)
#pragma once
#include "molecule/molecule.h"

namespace tessaline {

// Angstrom.
double Distance(const Atom& a, const Atom& b);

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
Turn AngleTurn(const Atom& ray1, const Atom& vertex, const Atom& ray2);
Turn TorsionTurn(const Atom& a, const Atom& b, const Atom& c, const Atom& d);

// AngleDegrees and TorsionDegrees rounded to float, as the tables print
// them: exactly static_cast<float> of those, at a fraction of atan2's cost.
float AngleFloat(const Turn& angle);
float TorsionFloat(const Turn& torsion);

// Bounds on an angle's degrees without its atan2: AngleDegrees lies in
// [low, high], within about 2^-40 of either. False where it is not a
// number.
bool AngleBounds(const Turn& angle, double& low, double& high);

}  // namespace tessaline
