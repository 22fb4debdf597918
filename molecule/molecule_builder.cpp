#include "molecule/molecule_builder.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "molecule/distance_bonds.h"

namespace tessaline {

namespace {

// Atoms in ascending serial order, the last record of each serial kept.
// Files nearly always list their atoms in that order already.
void SortBySerial(std::vector<Atom>& atoms) {
  const auto ascending = [](const Atom& a, const Atom& b) { return a.serial < b.serial; };
  bool strictly = true;
  for (std::size_t k = 1; k < atoms.size() && strictly; ++k) strictly = atoms[k - 1].serial < atoms[k].serial;
  if (strictly) return;
  std::stable_sort(atoms.begin(), atoms.end(), ascending);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < atoms.size(); ++k) {
    if (k + 1 < atoms.size() && atoms[k + 1].serial == atoms[k].serial) continue;
    atoms[kept++] = atoms[k];
  }
  atoms.resize(kept);
}

// Serial -> position in the sorted atoms: a table when the serials are dense
// enough for one, else a binary search.
class SerialIndex {
 public:
  explicit SerialIndex(const std::vector<Atom>& atoms) : atoms_(atoms) {
    if (atoms.empty()) return;
    low_ = atoms.front().serial;
    const std::int64_t span = static_cast<std::int64_t>(atoms.back().serial) - low_ + 1;
    if (span > 4 * static_cast<std::int64_t>(atoms.size()) + 4096) return;
    table_.assign(static_cast<std::size_t>(span), -1);
    for (std::size_t k = 0; k < atoms.size(); ++k)
      table_[static_cast<std::size_t>(atoms[k].serial - low_)] = static_cast<AtomIndex>(k);
  }

  // -1 when no atom has the serial.
  AtomIndex Find(std::int32_t serial) const {
    if (atoms_.empty()) return -1;
    const std::int64_t offset = static_cast<std::int64_t>(serial) - low_;
    if (!table_.empty()) {
      return offset < 0 || offset >= static_cast<std::int64_t>(table_.size())
                 ? -1
                 : table_[static_cast<std::size_t>(offset)];
    }
    const auto at = std::lower_bound(atoms_.begin(), atoms_.end(), serial,
                                     [](const Atom& a, std::int32_t s) { return a.serial < s; });
    return at != atoms_.end() && at->serial == serial ? static_cast<AtomIndex>(at - atoms_.begin()) : -1;
  }

 private:
  const std::vector<Atom>& atoms_;
  std::int32_t low_ = 0;
  std::vector<AtomIndex> table_;
};

// Fewer records than this are never compacted: their repeats cost little.
constexpr std::size_t kLeastCompacted = 1 << 16;

std::uint64_t BondKey(std::int32_t low, std::int32_t high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) << 32 | static_cast<std::uint32_t>(high);
}

}  // namespace

void MoleculeBuilder::AddAtom(const Atom& atom) {
  ++atomRecords_;
  if (!atoms_.empty()) {
    const std::int32_t last = atoms_.back().serial;
    if (atom.serial == last) {
      atoms_.back() = atom;
      return;
    }
    if (atom.serial < last) ascending_ = false;
  }
  // Atoms in serial order cannot repeat: only others are compacted.
  if (!ascending_ && atoms_.size() >= std::max(kLeastCompacted, 2 * atomsCompacted_)) CompactAtoms();
  atoms_.push_back(atom);
}

void MoleculeBuilder::CompactAtoms() {
  SortBySerial(atoms_);
  atomsCompacted_ = atoms_.size();
  ascending_ = true;
}

// A bond to itself is dropped here as Build would drop it.
void MoleculeBuilder::AddBond(std::int32_t serial1, std::int32_t serial2) {
  if (serial1 == serial2) return;
  // Files list most bonds twice, once from each end: compacted only past
  // what a molecule of this many atoms would list.
  if (bonds_.size() >= std::max({kLeastCompacted, 2 * bondsCompacted_, 8 * atoms_.size()})) CompactBonds();
  bonds_.push_back(BondKey(std::min(serial1, serial2), std::max(serial1, serial2)));
}

void MoleculeBuilder::CompactBonds() {
  std::sort(bonds_.begin(), bonds_.end());
  bonds_.erase(std::unique(bonds_.begin(), bonds_.end()), bonds_.end());
  bondsCompacted_ = bonds_.size();
}

// The neighbour lists come from two stable counting sorts of the bonds in
// both directions (by second atom, then by first), so that every list is
// ascending without a comparison sort; repeats are then dropped in place.
Status MoleculeBuilder::Build(Molecule& molecule, std::optional<float> maxBondLength) {
  SortBySerial(atoms_);
  std::vector<AtomPair> pairs;
  {
    const SerialIndex index(atoms_);
    pairs.reserve(bonds_.size());
    for (const std::uint64_t key : bonds_) {
      const AtomIndex a = index.Find(static_cast<std::int32_t>(key >> 32));
      const AtomIndex b = index.Find(static_cast<std::int32_t>(key & 0xFFFFFFFFu));
      if (a >= 0 && b >= 0 && a != b) pairs.emplace_back(a, b);
    }
  }
  bonds_.clear();
  bonds_.shrink_to_fit();
  if (maxBondLength && !AddDistanceBonds(atoms_, *maxBondLength, pairs, kMaxBonds)) {
    *this = MoleculeBuilder();
    return Status::Error("the maximum bond length gives more than " + std::to_string(kMaxBonds) + " bonds");
  }

  // The neighbour lists are indexed by 32-bit offsets: each bond is listed
  // twice.
  if (pairs.size() > static_cast<std::size_t>(INT32_MAX) / 2) {
    const std::size_t found = pairs.size();
    *this = MoleculeBuilder();
    return Status::Error(std::to_string(found) + " bonds, more than the " + std::to_string(INT32_MAX / 2) +
                         " a molecule holds");
  }
  const std::size_t n = atoms_.size();
  std::vector<std::int32_t> offsets(n + 1, 0);
  std::vector<AtomPair> bySecond(2 * pairs.size());
  {
    for (const auto& [a, b] : pairs) {
      ++offsets[static_cast<std::size_t>(b) + 1];
      ++offsets[static_cast<std::size_t>(a) + 1];
    }
    for (std::size_t k = 1; k <= n; ++k) offsets[k] += offsets[k - 1];
    std::vector<std::int32_t> fill(offsets.begin(), offsets.end() - 1);
    for (const auto& [a, b] : pairs) {
      bySecond[static_cast<std::size_t>(fill[b]++)] = {a, b};
      bySecond[static_cast<std::size_t>(fill[a]++)] = {b, a};
    }
  }
  pairs.clear();
  pairs.shrink_to_fit();
  std::vector<AtomIndex> bonded(bySecond.size());
  {
    std::vector<std::int32_t> fill(offsets.begin(), offsets.end() - 1);
    for (const auto& [from, to] : bySecond) bonded[static_cast<std::size_t>(fill[from]++)] = to;
  }
  bySecond.clear();
  bySecond.shrink_to_fit();

  std::size_t kept = 0;
  std::int32_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t past = offsets[i + 1];
    offsets[i] = static_cast<std::int32_t>(kept);
    for (std::int32_t k = start; k < past; ++k)
      if (k == start || bonded[k] != bonded[k - 1]) bonded[kept++] = bonded[k];
    start = past;
  }
  offsets[n] = static_cast<std::int32_t>(kept);
  bonded.resize(kept);
  bonded.shrink_to_fit();

  molecule.atoms_ = std::move(atoms_);
  molecule.offsets_ = std::move(offsets);
  molecule.bonded_ = std::move(bonded);
  *this = MoleculeBuilder();
  return {};
}

}  // namespace tessaline
