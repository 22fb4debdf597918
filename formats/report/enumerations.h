#pragma once
#include <algorithm>
#include <cstddef>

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

// at(vertex) before the angles at each vertex, then visit(ray1, vertex,
// ray2, i, j) with ray1 = neighbours(vertex)[i], ray2 = ...[j]: so that
// what the angles at a vertex share is made once.
template <typename At, typename Visit>
void ForEachBondAngleByVertex(const Molecule& m, At&& at, Visit&& visit) {
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex vertex = 0; vertex < n; ++vertex) {
    const auto row = m.neighbours(vertex);
    if (row.size() < 2) continue;
    at(vertex);
    for (std::size_t i = 0; i < row.size(); ++i)
      for (std::size_t j = i + 1; j < row.size(); ++j) visit(row.first[i], vertex, row.first[j], i, j);
  }
}

// visit(ray1, vertex, ray2)
template <typename Visit>
void ForEachBondAngle(const Molecule& m, Visit&& visit) {
  ForEachBondAngleByVertex(
      m, [](AtomIndex) {},
      [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2, std::size_t, std::size_t) { visit(ray1, vertex, ray2); });
}

// about(central1, central2) before the dihedrals about each bond, from(end1)
// before those of each first atom, then visit(end1, central1, central2,
// end2): so that what dihedrals share is made once.
template <typename About, typename From, typename Visit>
void ForEachDihedralShared(const Molecule& m, About&& about, From&& from, Visit&& visit) {
  ForEachBond(m, [&](AtomIndex central1, AtomIndex central2) {
    about(central1, central2);
    for (AtomIndex end1 : m.neighbours(central1)) {
      if (end1 == central2) continue;
      from(end1);
      for (AtomIndex end2 : m.neighbours(central2))
        if (end2 != central1) visit(end1, central1, central2, end2);
    }
  });
}

// visit(end1, central1, central2, end2)
template <typename Visit>
void ForEachDihedral(const Molecule& m, Visit&& visit) {
  ForEachDihedralShared(m, [](AtomIndex, AtomIndex) {}, [](AtomIndex) {}, visit);
}

}  // namespace tessaline
