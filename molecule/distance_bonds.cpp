#include "molecule/distance_bonds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaline {

namespace {

double Distance(const Atom& a, const Atom& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  const double dz = static_cast<double>(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool IsFinite(const Atom& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// Cell coordinates take 21 bits an axis, so that a cell's three fit one key.
constexpr int kCellBits = 21;
constexpr double kMaxCellsPerAxis = double(1 << kCellBits) - 2;

std::uint64_t Key(std::int64_t cx, std::int64_t cy, std::int64_t cz) {
  return (static_cast<std::uint64_t>(cz) << (2 * kCellBits)) | (static_cast<std::uint64_t>(cy) << kCellBits) |
         static_cast<std::uint64_t>(cx);
}

// Every pair compared; stops once pairs holds more than maxPairs.
bool AllPairsUpTo(const std::vector<Atom>& atoms, double limit, std::vector<AtomPair>& pairs, std::size_t maxPairs) {
  const auto n = static_cast<AtomIndex>(atoms.size());
  for (AtomIndex i = 0; i < n; ++i) {
    if (pairs.size() > maxPairs) return false;
    for (AtomIndex j = i + 1; j < n; ++j)
      if (Distance(atoms[i], atoms[j]) < limit) pairs.emplace_back(i, j);
  }
  return pairs.size() <= maxPairs;
}

}  // namespace

void AddDistanceBondsAllPairs(const std::vector<Atom>& atoms, float maxBondLength, std::vector<AtomPair>& pairs) {
  AllPairsUpTo(atoms, maxBondLength, pairs, static_cast<std::size_t>(-1));
}

// Atoms closer than the limit differ by less than the limit on every axis,
// so with cells at least that wide they lie in the same or adjacent cells.
// The cell edge carries a small margin so that rounding in the cell index
// can never separate such a pair by two cells; a wider cell only adds
// candidates. Only occupied cells are kept, sorted by key (z, then y, then
// x), so the grid costs what the atoms cost however far apart they lie.
// Each pair of neighbouring cells is visited once, from the one with the
// smaller key: its own cell, the next cell along x, and three cells along x
// in each of four rows further on. As the cells are visited in key order,
// the start of each such row range only moves forward, so a cursor per row
// finds it without any lookup. Atoms with a coordinate that is not finite
// are never closer than anything.
bool AddDistanceBonds(const std::vector<Atom>& atoms, float maxBondLength, std::vector<AtomPair>& pairs,
                      std::size_t maxPairs) {
  const double limit = maxBondLength;
  if (!(limit > 0) || atoms.size() < 2) return true;
  if (std::isinf(limit)) return AllPairsUpTo(atoms, limit, pairs, maxPairs);

  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  std::size_t finite = 0;
  for (const Atom& a : atoms) {
    if (!IsFinite(a)) continue;
    ++finite;
    const double p[3] = {a.x, a.y, a.z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  }
  if (finite < 2) return true;
  double extent = 0;
  for (int axis = 0; axis < 3; ++axis) extent = std::max(extent, high[axis] - low[axis]);
  const double edge = std::max(limit * (1 + 1e-6), extent / kMaxCellsPerAxis);

  // Each atom with its cell key and its coordinates, so that the search
  // reads one array in order.
  struct Placed {
    std::uint64_t key;
    AtomIndex atom;
    float x, y, z;
  };
  std::vector<Placed> byCell;
  byCell.reserve(finite);
  auto cellOf = [&](double p, int axis) {
    return std::min<std::int64_t>(static_cast<std::int64_t>((p - low[axis]) / edge),
                                  static_cast<std::int64_t>(kMaxCellsPerAxis));
  };
  for (std::size_t k = 0; k < atoms.size(); ++k) {
    const Atom& a = atoms[k];
    if (!IsFinite(a)) continue;
    byCell.push_back({Key(cellOf(a.x, 0), cellOf(a.y, 1), cellOf(a.z, 2)), static_cast<AtomIndex>(k), a.x, a.y, a.z});
  }
  std::sort(byCell.begin(), byCell.end(),
            [](const Placed& a, const Placed& b) { return a.key < b.key || (a.key == b.key && a.atom < b.atom); });

  auto addIfClose = [&](const Placed& a, const Placed& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < limit)
      pairs.emplace_back(std::min(a.atom, b.atom), std::max(a.atom, b.atom));
  };
  // Key offsets of the four rows further on: (dy, dz) = (+1, 0), (-1, +1),
  // (0, +1), (+1, +1). Cell coordinates never reach the largest value a
  // field holds, so x - 1 and y - 1 borrow only into keys of no cell.
  const std::uint64_t row = std::uint64_t{1} << kCellBits, plane = std::uint64_t{1} << (2 * kCellBits);
  const std::uint64_t rowOffsets[4] = {row, plane - row, plane, plane + row};
  std::size_t cursor[4] = {0, 0, 0, 0};
  const std::size_t n = byCell.size();
  for (std::size_t first = 0; first < n;) {
    if (pairs.size() > maxPairs) return false;
    const std::uint64_t key = byCell[first].key;
    std::size_t past = first + 1;
    while (past < n && byCell[past].key == key) ++past;

    // One cell may hold every atom: the limit is checked as each atom's
    // pairs are added, not only between cells.
    auto pairWith = [&](std::size_t from, std::size_t to) {
      for (std::size_t a = first; a < past && pairs.size() <= maxPairs; ++a)
        for (std::size_t b = from; b < to; ++b) addIfClose(byCell[a], byCell[b]);
    };
    for (std::size_t a = first; a < past && pairs.size() <= maxPairs; ++a)
      for (std::size_t b = a + 1; b < past; ++b) addIfClose(byCell[a], byCell[b]);
    std::size_t next = past;
    while (next < n && byCell[next].key == key + 1) ++next;
    pairWith(past, next);
    for (int r = 0; r < 4; ++r) {
      const std::uint64_t lowest = key + rowOffsets[r] - 1, highest = key + rowOffsets[r] + 1;
      std::size_t& c = cursor[r];
      while (c < n && byCell[c].key < lowest) ++c;
      std::size_t end = c;
      while (end < n && byCell[end].key <= highest) ++end;
      pairWith(c, end);
    }
    first = past;
  }
  return pairs.size() <= maxPairs;
}

}  // namespace tessaline
