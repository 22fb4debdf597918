#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "report/enumerations.h"
#include "report/geometry.h"
#include "textio/out_file.h"

void CMolecule::WriteTextReport() const {
  textio::OutFile out(textPath);
  WriteTextReport(out);
}

// Each caption piece is as long as the field of the column below it. The
// angle captions sit in a field of 20 that counts their line end, so they end
// one column left of the numbers.
bool CMolecule::WriteTextReport(textio::OutFile& out) const {
  // A stream that never opened takes no writes; skip the measuring too.
  if (!out.is_open()) return false;
  const NeighbourLists lists(*this);

  out << "Bond Distances" << "\n";
  out << "Bond Between\n";
  out << "Atom#  -  Atom#";
  out.width(15) << "Distance";
  out << "\n";
  ForEachBond(lists, [&](int first, int second) {
    out.width(5) << first;
    out.width(10) << second;
    out.width(15) << BondDistance(*this, first, second);
    out << "\n";
  });

  out << "\n\n\n\nAngles\n";
  out << "Ray Atom# - Vertex Atom# - RayAtom#";
  out.width(20) << "Angle(Degrees)\n";
  ForEachBondAngle(lists, [&](int ray1, int vertex, int ray2) {
    out.width(9) << ray1;
    out.width(15) << vertex;
    out.width(11) << ray2;
    out.width(20) << RadiansToDegrees(BondAngle(*this, ray1, vertex, ray2));
    out << "\n";
  });

  out << "\n\n\n\nDihedral Angle\n";
  out << "End Atom# - Central Atom# - Central Atom# - End Atom#";
  out.width(20) << "Angle(Degrees)\n";
  ForEachDihedral(lists, [&](int end1, int central1, int central2, int end2) {
    out.width(9) << end1;
    out.width(16) << central1;
    out.width(16) << central2;
    out.width(12) << end2;
    out.width(20) << RadiansToDegrees(::DihedralAngle(*this, end1, central1, central2, end2));
    out << "\n";
  });
  return out.good();
}
