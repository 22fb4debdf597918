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

// The occupied cells: key -> position in the list of cells, by open addressing.
class CellTable {
 public:
  explicit CellTable(std::size_t cells) {
    std::size_t size = 16;
    while (size < 2 * cells) size *= 2;
    keys_.assign(size, kEmpty);
    values_.assign(size, -1);
  }
  void Insert(std::uint64_t key, std::int32_t value) {
    std::size_t at = Slot(key);
    while (keys_[at] != kEmpty) at = (at + 1) & (keys_.size() - 1);
    keys_[at] = key;
    values_[at] = value;
  }
  std::int32_t Find(std::uint64_t key) const {
    for (std::size_t at = Slot(key); keys_[at] != kEmpty; at = (at + 1) & (keys_.size() - 1))
      if (keys_[at] == key) return values_[at];
    return -1;
  }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  std::size_t Slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (keys_.size() - 1);
  }
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> values_;
};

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
// candidates. Only occupied cells are stored, so the grid costs what the
// atoms cost however far apart they lie. Atoms with a coordinate that is not
// finite are never closer than anything.
bool AddDistanceBonds(const std::vector<Atom>& atoms, float maxBondLength, std::vector<AtomPair>& pairs,
                      std::size_t maxPairs) {
  const double limit = maxBondLength;
  if (!(limit > 0) || atoms.size() < 2) return true;
  if (std::isinf(limit)) return AllPairsUpTo(atoms, limit, pairs, maxPairs);

  std::vector<AtomIndex> placed;
  placed.reserve(atoms.size());
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (std::size_t k = 0; k < atoms.size(); ++k) {
    const Atom& a = atoms[k];
    if (!IsFinite(a)) continue;
    placed.push_back(static_cast<AtomIndex>(k));
    const double p[3] = {a.x, a.y, a.z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  }
  if (placed.size() < 2) return true;
  double extent = 0;
  for (int axis = 0; axis < 3; ++axis) extent = std::max(extent, high[axis] - low[axis]);
  const double edge = std::max(limit * (1 + 1e-6), extent / kMaxCellsPerAxis);

  // Each placed atom with its cell key, sorted by cell.
  struct Placed {
    std::uint64_t key;
    AtomIndex atom;
  };
  std::vector<Placed> byCell;
  byCell.reserve(placed.size());
  auto cellOf = [&](const Atom& a, int axis) {
    const double p = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
    return std::min<std::int64_t>(static_cast<std::int64_t>((p - low[axis]) / edge),
                                  static_cast<std::int64_t>(kMaxCellsPerAxis));
  };
  for (AtomIndex k : placed) {
    const Atom& a = atoms[k];
    byCell.push_back({Key(cellOf(a, 0), cellOf(a, 1), cellOf(a, 2)), k});
  }
  std::sort(byCell.begin(), byCell.end(),
            [](const Placed& a, const Placed& b) { return a.key < b.key || (a.key == b.key && a.atom < b.atom); });

  // starts[c] is the first entry of the c-th occupied cell.
  std::vector<std::int32_t> starts;
  for (std::size_t k = 0; k < byCell.size(); ++k)
    if (k == 0 || byCell[k].key != byCell[k - 1].key) starts.push_back(static_cast<std::int32_t>(k));
  starts.push_back(static_cast<std::int32_t>(byCell.size()));
  const std::size_t cells = starts.size() - 1;
  CellTable table(cells);
  for (std::size_t c = 0; c < cells; ++c) table.Insert(byCell[starts[c]].key, static_cast<std::int32_t>(c));

  auto addIfClose = [&](AtomIndex i, AtomIndex j) {
    if (Distance(atoms[i], atoms[j]) < limit) pairs.emplace_back(std::min(i, j), std::max(i, j));
  };
  const std::uint64_t mask = (std::uint64_t{1} << kCellBits) - 1;
  for (std::size_t c = 0; c < cells; ++c) {
    if (pairs.size() > maxPairs) return false;
    const std::int32_t first = starts[c], past = starts[c + 1];
    // One cell may hold every atom: check as each atom's pairs are added.
    for (std::int32_t a = first; a < past; ++a) {
      if (pairs.size() > maxPairs) return false;
      for (std::int32_t b = a + 1; b < past; ++b) addIfClose(byCell[a].atom, byCell[b].atom);
    }
    // Each pair of neighbouring cells once: the neighbours with a larger key.
    const std::uint64_t key = byCell[first].key;
    const std::int64_t cx = key & mask, cy = (key >> kCellBits) & mask, cz = key >> (2 * kCellBits);
    for (std::int64_t dz = 0; dz <= 1; ++dz)
      for (std::int64_t dy = dz == 0 ? 0 : -1; dy <= 1; ++dy)
        for (std::int64_t dx = (dz == 0 && dy == 0) ? 1 : -1; dx <= 1; ++dx) {
          if (cx + dx < 0 || cy + dy < 0) continue;
          const std::int32_t other = table.Find(Key(cx + dx, cy + dy, cz + dz));
          if (other < 0) continue;
          for (std::int32_t a = first; a < past; ++a) {
            if (pairs.size() > maxPairs) return false;
            for (std::int32_t b = starts[other]; b < starts[other + 1]; ++b)
              addIfClose(byCell[a].atom, byCell[b].atom);
          }
        }
  }
  return pairs.size() <= maxPairs;
}

}  // namespace tessaline
