#pragma once
#include <algorithm>
#include <cstdint>

#include "molecule/neighbours.h"

// The bonded tuples that the reports list, in report order. Each walks the
// neighbour lists of serials 0 to highestSerial, which visits exactly the
// tuples (and in the order) of the plain scans of the bond matrix:
//
//   bonds:      first < second, bonded[first][second]
//   angles:     for each vertex, ray1 < ray2, bonded[vertex][ray1] and [ray2]
//   dihedrals:  central1 < central2 bonded; end1 in row central1, not central2;
//               end2 in row central2, not central1
//
// with every loop ascending. A set diagonal element counts like any bond.

// visit(first, second)
template <typename Visit>
void ForEachBond(const NeighbourLists& lists, Visit&& visit) {
  for (int first = 0; first <= lists.last(); ++first) {
    const std::int32_t* second = std::upper_bound(lists.begin(first), lists.end(first), first);
    for (; second != lists.end(first); ++second) visit(first, static_cast<int>(*second));
  }
}

// visit(ray1, vertex, ray2)
template <typename Visit>
void ForEachBondAngle(const NeighbourLists& lists, Visit&& visit) {
  for (int vertex = 0; vertex <= lists.last(); ++vertex) {
    const std::int32_t* past = lists.end(vertex);
    for (const std::int32_t* ray1 = lists.begin(vertex); ray1 != past; ++ray1)
      for (const std::int32_t* ray2 = ray1 + 1; ray2 != past; ++ray2)
        visit(static_cast<int>(*ray1), vertex, static_cast<int>(*ray2));
  }
}

// visit(end1, central1, central2, end2)
template <typename Visit>
void ForEachDihedral(const NeighbourLists& lists, Visit&& visit) {
  ForEachBond(lists, [&](int central1, int central2) {
    for (int end1 : lists.of(central1)) {
      if (end1 == central2) continue;
      for (int end2 : lists.of(central2))
        if (end2 != central1) visit(end1, central1, central2, end2);
    }
  });
}

// The same from the bond matrix, for a single pass; a writer that makes
// several passes builds the lists once.
template <typename Visit>
void ForEachBond(const CMolecule& m, Visit&& visit) {
  ForEachBond(NeighbourLists(m), visit);
}
template <typename Visit>
void ForEachBondAngle(const CMolecule& m, Visit&& visit) {
  ForEachBondAngle(NeighbourLists(m), visit);
}
template <typename Visit>
void ForEachDihedral(const CMolecule& m, Visit&& visit) {
  ForEachDihedral(NeighbourLists(m), visit);
}
