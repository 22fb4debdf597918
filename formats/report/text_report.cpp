#include "formats/report/text_report.h"

#include "formats/report/report_layout.h"
#include "formats/report/report_measures.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

Status Write(const Molecule& m, textio::TextWriter& out, const ReportMeasures* measures) {
  using namespace report_layout;
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << kTextBondsHead;
  ForEachBondMeasured(m, measures, [&](AtomIndex first, AtomIndex second, float distance) {
    WriteFields(out, kTextBondFields, m[first].serial, m[second].serial, distance);
  });
  out << kTextAnglesHead;
  ForEachBondAngleMeasured(m, measures, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2, float angle) {
    WriteFields(out, kTextAngleFields, m[ray1].serial, m[vertex].serial, m[ray2].serial, RadiansToDegrees(angle));
  });
  out << kTextDihedralsHead;
  ForEachDihedralMeasured(
      m, measures, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2, float angle) {
        WriteFields(out, kTextDihedralFields, m[end1].serial, m[central1].serial, m[central2].serial,
                    m[end2].serial, RadiansToDegrees(angle));
      });
  return out.status();
}

}  // namespace

Status WriteTextReport(const Molecule& m, textio::TextWriter& out) { return Write(m, out, nullptr); }

Status WriteTextReport(const Molecule& m, textio::TextWriter& out, const ReportMeasures& measures) {
  return Write(m, out, &measures);
}

}  // namespace tessaline
