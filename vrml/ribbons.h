#pragma once
#include <cstdint>

#include "molecule/molecule.h"

namespace textio {
class OutFile;
}

namespace tessaline {

// What each ribbon strip starts with, before its points.
inline constexpr char kRibbonStripHead[] =
    "\nGroup{\n"
    "\tchildren[\n"
    "\t\tShape{\n"
    "\t\t\tappearance Appearance{\n"
    "\t\t\t\tmaterial Material{\n"
    "\t\t\t\t\tdiffuseColor 1.0 1.0 1.0\n"
    "\t\t\t\t}\n"
    "\t\t\t}\n"
    "\t\t\tgeometry IndexedFaceSet{\n"
    "\t\t\t\tcoord Coordinate{\n"
    "\t\t\t\t\tpoint[\n";

// Units kept at most; matches beyond are tested but not kept.
constexpr int kMaxPeptideUnits = 999;

// One peptide link, its five backbone atoms in chain order.
struct PeptideUnit {
  AtomIndex prevN;
  AtomIndex prevAlphaC;
  AtomIndex carbonylC;
  AtomIndex amideN;
  AtomIndex alphaC;
};

// Whether the two halves of the link lie in one plane with the alpha carbons
// on opposite sides of the C-N bond. A normal of zero length has no
// direction, so such a link is never accepted.
bool IsTransPlanar(const Molecule& molecule, const PeptideUnit& unit);

// The ribbons style: a "#test" line per candidate link, then the strips.
void WriteRibbons(const Molecule& molecule, textio::OutFile& out);

}  // namespace tessaline
