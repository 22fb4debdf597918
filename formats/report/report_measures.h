// The measure of every row of the reports. Both reports print the same
// values, so a conversion that writes both can work them out once.
#pragma once
#include <cstddef>
#include <vector>

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "molecule/molecule.h"

namespace tessaline {

// In report order: distances in Angstrom, angles and dihedrals in radians.
struct ReportMeasures {
  std::vector<float> distances, angles, dihedrals;
};

// Every row's measure, as the reports work it out.
ReportMeasures MeasureReportRows(const Molecule& molecule);

// The rows of enumerations.h with their measures: taken from measures where
// given, else worked out.
// visit(first, second, distance)
template <typename Visit>
void ForEachBondMeasured(const Molecule& m, const ReportMeasures* measures, Visit&& visit) {
  std::size_t row = 0;
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    visit(first, second, measures ? measures->distances[row++] : BondDistance(m[first], m[second]));
  });
}

// visit(ray1, vertex, ray2, radians)
template <typename Visit>
void ForEachBondAngleMeasured(const Molecule& m, const ReportMeasures* measures, Visit&& visit) {
  std::size_t row = 0;
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    visit(ray1, vertex, ray2, measures ? measures->angles[row++] : BondAngle(m[ray1], m[vertex], m[ray2]));
  });
}

// visit(end1, central1, central2, end2, radians)
template <typename Visit>
void ForEachDihedralMeasured(const Molecule& m, const ReportMeasures* measures, Visit&& visit) {
  if (measures == nullptr) return ForEachDihedralAngle(m, visit);
  std::size_t row = 0;
  ForEachDihedral(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2) {
    visit(end1, central1, central2, end2, measures->dihedrals[row++]);
  });
}

}  // namespace tessaline
