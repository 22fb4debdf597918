#include "formats/report/text_report.h"

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "formats/report/report_layout.h"
#include "textio/text_writer.h"

namespace tessaline {

Status WriteTextReport(const Molecule& m, textio::TextWriter& out) {
  using namespace report_layout;
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << kTextBondsHead;
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    WriteFields(out, kTextBondFields, m[first].serial, m[second].serial, BondDistance(m[first], m[second]));
  });
  out << kTextAnglesHead;
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    WriteFields(out, kTextAngleFields, m[ray1].serial, m[vertex].serial, m[ray2].serial,
                RadiansToDegrees(BondAngle(m[ray1], m[vertex], m[ray2])));
  });
  out << kTextDihedralsHead;
  ForEachDihedralAngle(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2, float angle) {
    WriteFields(out, kTextDihedralFields, m[end1].serial, m[central1].serial, m[central2].serial, m[end2].serial,
                RadiansToDegrees(angle));
  });
  return out.status();
}

}  // namespace tessaline
