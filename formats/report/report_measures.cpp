#include "formats/report/report_measures.h"

namespace tessaline {

ReportMeasures MeasureReportRows(const Molecule& m) {
  ReportMeasures measures;
  ForEachBondMeasured(m, nullptr, [&](AtomIndex, AtomIndex, float distance) { measures.distances.push_back(distance); });
  ForEachBondAngleMeasured(m, nullptr,
                           [&](AtomIndex, AtomIndex, AtomIndex, float angle) { measures.angles.push_back(angle); });
  ForEachDihedralMeasured(m, nullptr, [&](AtomIndex, AtomIndex, AtomIndex, AtomIndex, float dihedral) {
    measures.dihedrals.push_back(dihedral);
  });
  return measures;
}

}  // namespace tessaline
