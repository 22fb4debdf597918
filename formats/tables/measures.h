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

// The same rounded to float, as the tables print them: exactly
// static_cast<float> of the above, at a fraction of atan2's cost.
float AngleDegreesFloat(const Atom& ray1, const Atom& vertex, const Atom& ray2);
float TorsionDegreesFloat(const Atom& a, const Atom& b, const Atom& c, const Atom& d);

// Bounds on AngleDegrees without its atan2: its value lies in [low, high],
// within about 2^-36 of either. False where it is not a number.
bool AngleDegreesBounds(const Atom& ray1, const Atom& vertex, const Atom& ray2, double& low, double& high);

}  // namespace tessaline
