#include "formats/report/html_report.h"

#include "formats/report/report_layout.h"
#include "formats/report/report_measures.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

Status Write(const Molecule& m, textio::TextWriter& out, const ReportMeasures* measures) {
  using namespace report_layout;
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << kHtmlBondsHead;
  ForEachBondMeasured(m, measures, [&](AtomIndex first, AtomIndex second, float distance) {
    WriteRow(out, kHtmlBondRow, m[first].serial, m[second].serial, distance);
  });
  out << kHtmlAnglesHead;
  ForEachBondAngleMeasured(m, measures, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2, float angle) {
    const std::int32_t v = m[vertex].serial;
    WriteRow(out, kHtmlAngleRow, v, m[ray1].serial, v, m[ray2].serial, RadiansToDegrees(angle));
  });
  out << kHtmlDihedralsHead;
  ForEachDihedralMeasured(
      m, measures, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2, float angle) {
        const std::int32_t c1 = m[central1].serial, c2 = m[central2].serial;
        WriteRow(out, kHtmlDihedralRow, c1, c2, m[end1].serial, c1, c2, m[end2].serial, RadiansToDegrees(angle));
      });
  out << kHtmlTail;
  return out.status();
}

}  // namespace

Status WriteHtmlReport(const Molecule& m, textio::TextWriter& out) { return Write(m, out, nullptr); }

Status WriteHtmlReport(const Molecule& m, textio::TextWriter& out, const ReportMeasures& measures) {
  return Write(m, out, &measures);
}

}  // namespace tessaline
