#include "formats/report/text_report.h"

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "textio/text_writer.h"

namespace tessaline {

// Each caption piece is as long as the field of the column below it. The
// angle captions sit in a field of 20 that counts their line end, so they end
// one column left of the numbers.
Status WriteTextReport(const Molecule& m, textio::TextWriter& out) {
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << "Bond Distances" << "\n";
  out << "Bond Between\n";
  out << "Atom#  -  Atom#";
  out.width(15) << "Distance";
  out << "\n";
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    out.width(5) << m[first].serial;
    out.width(10) << m[second].serial;
    out.width(15) << BondDistance(m[first], m[second]);
    out << "\n";
  });

  out << "\n\n\n\nAngles\n";
  out << "Ray Atom# - Vertex Atom# - RayAtom#";
  out.width(20) << "Angle(Degrees)\n";
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    out.width(9) << m[ray1].serial;
    out.width(15) << m[vertex].serial;
    out.width(11) << m[ray2].serial;
    out.width(20) << RadiansToDegrees(BondAngle(m[ray1], m[vertex], m[ray2]));
    out << "\n";
  });

  out << "\n\n\n\nDihedral Angle\n";
  out << "End Atom# - Central Atom# - Central Atom# - End Atom#";
  out.width(20) << "Angle(Degrees)\n";
  ForEachDihedral(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2) {
    out.width(9) << m[end1].serial;
    out.width(16) << m[central1].serial;
    out.width(16) << m[central2].serial;
    out.width(12) << m[end2].serial;
    out.width(20) << RadiansToDegrees(DihedralAngle(m[end1], m[central1], m[central2], m[end2]));
    out << "\n";
  });
  return out.status();
}

}  // namespace tessaline
