#include "molecule/distance_bonds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "molecule/molecule.h"

namespace {

double Distance(const CMolecule& m, int a, int b) {
  const double dx = static_cast<double>(m.x[a]) - m.x[b];
  const double dy = static_cast<double>(m.y[a]) - m.y[b];
  const double dz = static_cast<double>(m.z[a]) - m.z[b];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void BondIfClose(CMolecule& m, int a, int b, double limit) {
  if (Distance(m, a, b) < limit) {
    m.bonded[a][b] = 1;
    m.bonded[b][a] = 1;
  }
}

// Cells per axis at most: keeps the grid small when the bond length is tiny
// compared with the molecule. A larger cell only adds candidates.
constexpr double kMaxCellsPerAxis = 64;

}  // namespace

void AddDistanceBondsAllPairs(CMolecule& m) {
  const double limit = m.maxBondLength;
  for (int i = 0; i < m.atomCount; ++i)
    for (int j = i + 1; j < m.atomCount; ++j) BondIfClose(m, m.serials[i], m.serials[j], limit);
}

// Atoms closer than the limit differ by less than the limit on every axis,
// so with cells at least that wide they lie in the same or adjacent cells.
// The cell edge carries a small margin so that rounding in the cell index
// can never separate such a pair by two cells.
void AddDistanceBonds(CMolecule& m) {
  const double limit = m.maxBondLength;
  const int n = m.atomCount;
  if (!(limit > 0) || n < 2) return;  // NaN, zero and negative limits bond nothing
  if (std::isinf(limit)) return AddDistanceBondsAllPairs(m);

  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int k = 0; k < n; ++k) {
    const int s = m.serials[k];
    const double p[3] = {m.x[s], m.y[s], m.z[s]};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  }
  double extent = 0;
  for (int a = 0; a < 3; ++a) extent = std::max(extent, high[a] - low[a]);
  const double edge = std::max(limit * (1 + 1e-6), extent / kMaxCellsPerAxis);

  int dims[3];
  for (int a = 0; a < 3; ++a) dims[a] = static_cast<int>((high[a] - low[a]) / edge) + 1;

  // Positions of the serial list, bucketed by cell: head of each cell, next in cell.
  const std::size_t cells = static_cast<std::size_t>(dims[0]) * dims[1] * dims[2];
  if (cells < 27) return AddDistanceBondsAllPairs(m);  // one neighbourhood holds everything
  std::vector<int> head(cells, -1), next(n);
  int coord[3];
  auto cellCoords = [&](int k) {
    const int s = m.serials[k];
    const double p[3] = {m.x[s], m.y[s], m.z[s]};
    for (int a = 0; a < 3; ++a)
      coord[a] = std::min(dims[a] - 1, static_cast<int>((p[a] - low[a]) / edge));
  };
  for (int k = n - 1; k >= 0; --k) {
    cellCoords(k);
    const int cell = (coord[2] * dims[1] + coord[1]) * dims[0] + coord[0];
    next[k] = head[cell];
    head[cell] = k;
  }

  for (int i = 0; i < n; ++i) {
    cellCoords(i);
    for (int cz = std::max(0, coord[2] - 1); cz <= std::min(dims[2] - 1, coord[2] + 1); ++cz)
      for (int cy = std::max(0, coord[1] - 1); cy <= std::min(dims[1] - 1, coord[1] + 1); ++cy)
        for (int cx = std::max(0, coord[0] - 1); cx <= std::min(dims[0] - 1, coord[0] + 1); ++cx)
          for (int j = head[(cz * dims[1] + cy) * dims[0] + cx]; j != -1; j = next[j])
            if (j > i) BondIfClose(m, m.serials[i], m.serials[j], limit);
  }
}
