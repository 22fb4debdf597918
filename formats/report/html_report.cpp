#include "formats/report/html_report.h"

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "formats/report/report_layout.h"
#include "textio/text_writer.h"

namespace tessaline {

Status WriteHtmlReport(const Molecule& m, textio::TextWriter& out) {
  using namespace report_layout;
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << kHtmlBondsHead;
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    WriteRow(out, kHtmlBondRow, m[first].serial, m[second].serial, BondDistance(m[first], m[second]));
  });
  out << kHtmlAnglesHead;
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    const std::int32_t v = m[vertex].serial;
    WriteRow(out, kHtmlAngleRow, v, m[ray1].serial, v, m[ray2].serial,
             RadiansToDegrees(BondAngle(m[ray1], m[vertex], m[ray2])));
  });
  out << kHtmlDihedralsHead;
  ForEachDihedralAngle(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2, float angle) {
    const std::int32_t c1 = m[central1].serial, c2 = m[central2].serial;
    WriteRow(out, kHtmlDihedralRow, c1, c2, m[end1].serial, c1, c2, m[end2].serial,
             RadiansToDegrees(angle));
  });
  out << kHtmlTail;
  return out.status();
}

}  // namespace tessaline
