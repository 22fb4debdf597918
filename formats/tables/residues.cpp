#include "formats/tables/residues.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "formats/tables/measures.h"
#include "formats/tables/name_trims.h"

namespace tessaline {

namespace {

// The residue columns lie together in an identity: name, chain, number,
// insertion code.
constexpr std::size_t kResidueColumns = offsetof(AtomIdentity, insertionCode) + 1 - offsetof(AtomIdentity, residueName);
static_assert(kResidueColumns == 10, "the residue columns of AtomIdentity are not adjacent");

bool SameResidue(const Atom& a, const Atom& b) {
  return std::memcmp(a.id.residueName, b.id.residueName, kResidueColumns) == 0;
}

// NameOf(Trimmed(name, 4)) without branches, which names of different
// lengths would mispredict: one call per atom.
AtomName NameOfAtom(const Atom& atom) {
  const auto* c = reinterpret_cast<const unsigned char*>(atom.id.name);
  const std::uint64_t bytes = c[0] | c[1] << 8 | c[2] << 16 | static_cast<std::uint64_t>(c[3]) << 24;
  const int blanks = (c[0] == ' ') | (c[1] == ' ') << 1 | (c[2] == ' ') << 2 | (c[3] == ' ') << 3;
  const std::uint64_t size = kNameTrims.size[blanks];
  const std::uint64_t kept = (std::uint64_t{1} << (8 * size)) - 1;
  return (bytes >> (8 * kNameTrims.first[blanks]) & kept) | size << 32;
}

constexpr AtomIndex kSeveral = -2;

// The backbone of the residue being read: whether it has N, CA and C, and
// the first few of its C and N atoms. Any C of a residue near any N of the
// next links them: with alternate locations, each may be several. A few of
// each are tried, so that a residue of thousands of atoms named alike costs
// no more than a pass over it.
struct Backbone {
  static constexpr int kTried = 8;
  bool n = false, ca = false, c = false;
  int carbonCount = 0, nitrogenCount = 0;
  AtomIndex carbons[kTried + 1], nitrogens[kTried + 1];  // and a slot past the last one counted

  bool complete() const { return n && ca && c; }
};

// The places of a residue's names, found from an atom's name by a hash
// rather than by comparing it with each: 64 buckets, each empty or holding
// one name and its place, with a multiplier that leaves no two names in
// one bucket. A name that repeats one before it takes that one's atom when
// the residue closes.
class NameSlots {
 public:
  NameSlots(const AtomName* names, std::size_t count) : count_(count) {
    for (std::uint64_t trial = 0; trial < 4096; ++trial) {
      multiplier_ = 0x9E3779B97F4A7C15ULL * (2 * trial + 1);
      keys_.fill(kEmpty);
      repeats_.clear();
      bool fits = true;
      for (std::size_t k = 0; k < count && fits; ++k) {
        if (names[k] == kEmpty) continue;  // no atom has it
        const std::size_t b = bucket(names[k]);
        if (keys_[b] == names[k]) {
          repeats_.push_back({k, slots_[b]});
        } else if (keys_[b] == kEmpty) {
          keys_[b] = names[k];
          slots_[b] = k;
        } else {
          fits = false;
        }
      }
      if (fits) return;
    }
    linear_.assign(names, names + count);  // no multiplier fits: compared one by one
  }

  // The first place of name, or count (none).
  std::size_t find(AtomName name) const {
    if (!linear_.empty()) {
      for (std::size_t k = 0; k < count_; ++k)
        if (linear_[k] == name) return k;
      return count_;
    }
    const std::size_t b = bucket(name);
    return keys_[b] == name ? slots_[b] : count_;
  }
  // The places that repeat a name, each with the first place of it; for
  // names compared one by one, a repeat is never found, and is copied too.
  std::vector<std::pair<std::size_t, std::size_t>> repeats() const {
    if (linear_.empty()) return repeats_;
    std::vector<std::pair<std::size_t, std::size_t>> repeats;
    for (std::size_t k = 0; k < count_; ++k)
      for (std::size_t j = 0; j < k; ++j)
        if (linear_[j] == linear_[k]) {
          repeats.push_back({k, j});
          break;
        }
    return repeats;
  }

 private:
  static constexpr AtomName kEmpty = ~AtomName{0};
  std::size_t bucket(AtomName name) const { return static_cast<std::size_t>((name * multiplier_) >> 58); }

  std::size_t count_;
  std::uint64_t multiplier_ = 0;
  std::array<AtomName, 64> keys_{};
  std::array<std::size_t, 64> slots_{};
  std::vector<std::pair<std::size_t, std::size_t>> repeats_;
  std::vector<AtomName> linear_;
};

}  // namespace

int AminoAcidOf(const Molecule& m, const Residue& r) {
  const char* name = m[r.first].id.residueName;
  for (int k = 0; k < 20; ++k)
    if (std::memcmp(name, kAminoAcids[k], 3) == 0) return k;
  return -1;
}

Residues ResiduesOf(const Molecule& m, std::size_t names, const ResidueNames& namesOf) {
  constexpr AtomName kN = NameOf("N"), kCA = NameOf("CA"), kC = NameOf("C");
  Residues r;
  r.names = names;
  Backbone previous, current;
  // The hash of each list of names asked for, made at its first residue.
  std::vector<std::pair<const AtomName*, std::unique_ptr<NameSlots>>> tables;
  const NameSlots* slots = nullptr;
  std::vector<std::pair<std::size_t, std::size_t>> repeats;
  AtomIndex* found = nullptr;
  AtomIndex none = 0;  // where an atom of no name asked for goes
  // Closes the residue read last: its unique atoms, and its link to the one
  // before.
  const auto close = [&] {
    for (std::size_t k = 0; k < names; ++k)
      if (found[k] == kSeveral) found[k] = -1;
    for (const auto& [place, first] : repeats) found[place] = found[first];
    const std::size_t k = r.residues.size() - 1;
    r.links[k].backbone = current.complete();
    if (k > 0 && r.links[k - 1].backbone && r.links[k].backbone &&
        std::memcmp(m[r.residues[k - 1].first].id.chain, m[r.residues[k].first].id.chain, 2) == 0) {
      bool near = false;
      for (int a = 0; a < previous.carbonCount && !near; ++a)
        for (int b = 0; b < current.nitrogenCount && !near; ++b)
          near = Distance(m[previous.carbons[a]], m[current.nitrogens[b]]) <= kPeptideLinkLength;
      r.links[k - 1].linkedToNext = near;
    }
    previous = current;
  };
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    const Atom& atom = m[i];
    if (i == 0 || !SameResidue(atom, m[i - 1])) {
      if (i > 0) close();
      r.residues.push_back({i, i});
      r.links.emplace_back();
      r.atoms.resize(r.atoms.size() + names, -1);
      found = r.atoms.data() + r.atoms.size() - names;
      const AtomName* wanted = namesOf.of(atom);
      auto table = tables.begin();
      while (table != tables.end() && table->first != wanted) ++table;
      if (table == tables.end()) table = tables.emplace(tables.end(), wanted, std::make_unique<NameSlots>(wanted, names));
      if (slots != table->second.get()) {
        slots = table->second.get();
        repeats = slots->repeats();
      }
      current = Backbone();
    }
    r.residues.back().past = i + 1;
    // Selected rather than branched on: which name an atom has varies from
    // atom to atom.
    const AtomName name = NameOfAtom(atom);
    const std::size_t place = slots->find(name);
    AtomIndex& f = place < names ? found[place] : none;
    f = f == -1 && atom.id.altLoc == ' ' ? i : kSeveral;
    const bool n = name == kN, c = name == kC;
    current.n |= n;
    current.ca |= name == kCA;
    current.c |= c;
    current.nitrogens[current.nitrogenCount] = i;  // kept only when counted
    current.nitrogenCount += n && current.nitrogenCount < Backbone::kTried ? 1 : 0;
    current.carbons[current.carbonCount] = i;
    current.carbonCount += c && current.carbonCount < Backbone::kTried ? 1 : 0;
  }
  if (n > 0) close();
  return r;
}

namespace {

constexpr SideChain kSideChains[] = {
    {"ARG", {"CG", "CD", "NE", "CZ"}},      {"ASN", {"CG", "OD1", nullptr, nullptr}},
    {"ASP", {"CG", "OD1", nullptr, nullptr}}, {"CYS", {"SG", nullptr, nullptr, nullptr}},
    {"GLN", {"CG", "CD", "OE1", nullptr}},  {"GLU", {"CG", "CD", "OE1", nullptr}},
    {"HIS", {"CG", "ND1", nullptr, nullptr}}, {"ILE", {"CG1", "CD1", nullptr, nullptr}},
    {"LEU", {"CG", "CD1", nullptr, nullptr}}, {"LYS", {"CG", "CD", "CE", "NZ"}},
    {"MET", {"CG", "SD", "CE", nullptr}},   {"PHE", {"CG", "CD1", nullptr, nullptr}},
    {"PRO", {"CG", "CD", nullptr, nullptr}}, {"SER", {"OG", nullptr, nullptr, nullptr}},
    {"THR", {"OG1", nullptr, nullptr, nullptr}}, {"TRP", {"CG", "CD1", nullptr, nullptr}},
    {"TYR", {"CG", "CD1", nullptr, nullptr}}, {"VAL", {"CG1", nullptr, nullptr, nullptr}},
};
constexpr std::size_t kSideChainCount = sizeof kSideChains / sizeof kSideChains[0];

const SideChain* SideChainNamed(const char* residueName) {
  for (const SideChain& s : kSideChains)
    if (std::memcmp(residueName, s.residue, 3) == 0) return &s;
  return nullptr;
}

// The table slots' names for each side chain, and last for a residue
// without one.
using SlotNames = std::array<AtomName, kTableSlots>;
const SlotNames& SlotNamesOf(const SideChain* side) {
  static const std::array<SlotNames, kSideChainCount + 1> table = [] {
    std::array<SlotNames, kSideChainCount + 1> names{};
    for (std::size_t s = 0; s <= kSideChainCount; ++s) {
      names[s] = {NameOf("N"), NameOf("CA"), NameOf("C"), NameOf("O"), NameOf("CB")};
      for (int k = 0; k < 4; ++k) {
        const char* atom = s < kSideChainCount ? kSideChains[s].atoms[k] : nullptr;
        names[s][kSlotX1 + k] = NameOf(atom != nullptr ? atom : "no atom");
      }
    }
    return names;
  }();
  return table[side != nullptr ? static_cast<std::size_t>(side - kSideChains) : kSideChainCount];
}

}  // namespace

const SideChain* SideChainOf(const Molecule& m, const Residue& r) { return SideChainNamed(m[r.first].id.residueName); }

std::shared_ptr<const Residues> TableResidues(const OutputContext& c) {
  const auto make = [&] {
    struct SlotNamesOfResidue final : ResidueNames {
      const AtomName* of(const Atom& first) const override {
        return SlotNamesOf(SideChainNamed(first.id.residueName)).data();
      }
    } names;
    return std::make_shared<Residues>(ResiduesOf(c.molecule, kTableSlots, names));
  };
  if (c.share == nullptr) return make();
  return c.share->get<Residues>(make);
}

}  // namespace tessaline
