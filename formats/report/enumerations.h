#pragma once
#include <algorithm>
#include <vector>

#include "formats/report/geometry.h"
#include "molecule/molecule.h"

namespace tessaline {

// The bonded tuples that the reports list, in report order, as atom indices
// (so in serial order). Every loop is ascending:
//
//   bonds:      first < second, bonded
//   angles:     for each vertex, ray1 < ray2, both bonded to the vertex
//   dihedrals:  for each bond central1 < central2: end1 bonded to central1,
//               not central2; end2 bonded to central2, not central1
//
// Each costs what it visits.

// visit(first, second)
template <typename Visit>
void ForEachBond(const Molecule& m, Visit&& visit) {
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex first = 0; first < n; ++first) {
    const auto row = m.neighbours(first);
    for (const AtomIndex* second = std::upper_bound(row.begin(), row.end(), first); second != row.end(); ++second)
      visit(first, *second);
  }
}

// visit(ray1, vertex, ray2)
template <typename Visit>
void ForEachBondAngle(const Molecule& m, Visit&& visit) {
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex vertex = 0; vertex < n; ++vertex) {
    const auto row = m.neighbours(vertex);
    for (const AtomIndex* ray1 = row.begin(); ray1 != row.end(); ++ray1)
      for (const AtomIndex* ray2 = ray1 + 1; ray2 != row.end(); ++ray2) visit(*ray1, vertex, *ray2);
  }
}

// visit(end1, central1, central2, end2)
template <typename Visit>
void ForEachDihedral(const Molecule& m, Visit&& visit) {
  ForEachBond(m, [&](AtomIndex central1, AtomIndex central2) {
    for (AtomIndex end1 : m.neighbours(central1)) {
      if (end1 == central2) continue;
      for (AtomIndex end2 : m.neighbours(central2))
        if (end2 != central1) visit(end1, central1, central2, end2);
    }
  });
}

// visit(end1, central1, central2, end2, radians): the rows of ForEachDihedral
// with their angles, DihedralAngle's to the bit. A bond's frame and each
// end's projection are worked out once for all its rows.
template <typename Visit>
void ForEachDihedralAngle(const Molecule& m, Visit&& visit) {
  std::vector<DihedralFrame::Projection> seconds;
  ForEachBond(m, [&](AtomIndex central1, AtomIndex central2) {
    const auto ends1 = m.neighbours(central1), ends2 = m.neighbours(central2);
    if (ends1.size() < 2 || ends2.size() < 2) return;
    const DihedralFrame frame(Difference(m[central1], m[central2]));
    seconds.clear();
    for (AtomIndex end2 : ends2) seconds.push_back(frame.Project(Difference(m[end2], m[central2])));
    for (AtomIndex end1 : ends1) {
      if (end1 == central2) continue;
      const DihedralFrame::Projection first = frame.Project(Difference(m[end1], m[central1]));
      for (std::size_t k = 0; k < ends2.size(); ++k)
        if (ends2.first[k] != central1)
          visit(end1, central1, central2, ends2.first[k], DihedralFrame::Angle(first, seconds[k]));
    }
  });
}

}  // namespace tessaline
