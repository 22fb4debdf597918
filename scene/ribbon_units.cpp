#include "scene/ribbon_units.h"

#include <cmath>
#include <memory>
#include <vector>

#include "textio/size_tally.h"

namespace tessaline {

namespace {

struct Vec {
  float x, y, z;
};

Vec Between(const Molecule& m, AtomIndex to, AtomIndex from) {
  return {m[to].x - m[from].x, m[to].y - m[from].y, m[to].z - m[from].z};
}

Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Unit vector; false for a vector of zero length.
bool Normalise(Vec& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0)) return false;
  v = {v.x / length, v.y / length, v.z / length};
  return true;
}

// Slots 1 to count hold the accepted units.
struct UnitTable {
  PeptideUnit slot[kMaxPeptideUnits + 1];
  int count = 0;
};

// Every six-atom match of the peptide-link bond pattern, in the nesting
// order N, alpha C, carbonyl C, O, previous alpha C, previous N.
void Search(const Molecule& m, UnitTable& units) {
  auto is = [&m](AtomIndex i, Element e) { return m[i].element == e; };
  const auto count = static_cast<AtomIndex>(m.size());
  std::vector<unsigned char> planar;
  for (AtomIndex n = 0; n < count; ++n) {
    if (!is(n, Element::kNitrogen)) continue;
    for (AtomIndex alpha : m.neighbours(n)) {
      if (!is(alpha, Element::kCarbon)) continue;
      for (AtomIndex carbonyl : m.neighbours(n)) {
        if (!is(carbonyl, Element::kCarbon) || carbonyl == alpha) continue;
        // Whether a link is kept does not depend on its O or previous N: each
        // previous alpha C is tested once, and only the kept ones are walked.
        planar.clear();
        bool any = false;
        for (AtomIndex prevAlpha : m.neighbours(carbonyl)) {
          const bool kept = is(prevAlpha, Element::kCarbon) &&
                            IsTransPlanar(m, PeptideUnit{prevAlpha, prevAlpha, carbonyl, n, alpha});
          planar.push_back(kept ? 1 : 0);
          any = any || kept;
        }
        if (!any) continue;
        for (AtomIndex oxygen : m.neighbours(carbonyl)) {
          if (!is(oxygen, Element::kOxygen)) continue;
          std::size_t k = 0;
          for (AtomIndex prevAlpha : m.neighbours(carbonyl)) {
            if (!planar[k++]) continue;
            for (AtomIndex prevN : m.neighbours(prevAlpha)) {
              if (!is(prevN, Element::kNitrogen)) continue;
              units.slot[++units.count] = PeptideUnit{prevN, prevAlpha, carbonyl, n, alpha};
              // Matches beyond the table's room are tested but not kept.
              if (units.count == kMaxPeptideUnits) return;
            }
          }
        }
      }
    }
  }
}

// Units by the atom of their previous N, each list in ascending slot order:
// the successors of a unit are the entries under its amide N.
class SlotsByPrevN {
 public:
  SlotsByPrevN(const UnitTable& units, std::size_t atoms)
      : offsets_(atoms + 1, 0), slots_(units.count) {
    for (int t = 1; t <= units.count; ++t) ++offsets_[units.slot[t].prevN + 1];
    for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
    std::vector<int> fill(offsets_.begin(), offsets_.end() - 1);
    for (int t = 1; t <= units.count; ++t) slots_[fill[units.slot[t].prevN]++] = t;
  }
  // The first slot from `from` on whose previous N is `atom` and which is
  // not used yet; 0 when there is none.
  int FirstUnused(AtomIndex atom, int from, const std::vector<unsigned char>& used) const {
    for (std::int32_t i = offsets_[atom]; i < offsets_[atom + 1]; ++i) {
      if (slots_[i] >= from && !used[slots_[i]]) return slots_[i];
    }
    return 0;
  }

 private:
  std::vector<int> offsets_;
  std::vector<int> slots_;
};

// One pass: every unit without a predecessor starts a strip, which takes on
// successors by one forward scan over the slots.
void AddStrips(const UnitTable& units, const SlotsByPrevN& byPrevN, const std::vector<unsigned char>& isAmideN,
               bool firstWinding, std::vector<RibbonStrip>& strips) {
  std::vector<unsigned char> used(static_cast<std::size_t>(units.count) + 1, 0);
  for (int u = 1; u <= units.count; ++u) {
    if (used[u] || isAmideN[units.slot[u].prevN]) continue;
    const PeptideUnit& head = units.slot[u];
    RibbonStrip strip{{head.prevN, head.prevAlphaC, head.carbonylC, head.amideN, head.alphaC}, firstWinding};
    used[u] = 1;
    int current = u;
    int from = 1;
    for (;;) {
      const int next = byPrevN.FirstUnused(units.slot[current].amideN, from, used);
      if (next == 0) break;
      const PeptideUnit& unit = units.slot[next];
      strip.points.insert(strip.points.end(), {unit.carbonylC, unit.amideN, unit.alphaC});
      used[next] = 1;
      current = next;
      from = next + 1;
    }
    strips.push_back(std::move(strip));
  }
}

}  // namespace

bool IsTransPlanar(const Molecule& m, const PeptideUnit& u) {
  const Vec p = Between(m, u.carbonylC, u.amideN);
  const Vec q = Between(m, u.alphaC, u.amideN);
  const Vec r = Between(m, u.prevAlphaC, u.carbonylC);
  Vec s = Cross(q, p);
  Vec t = Cross(p, r);
  if (!Normalise(s) || !Normalise(t)) return false;
  return std::fabs(t.x - s.x) < 0.1 && std::fabs(t.y - s.y) < 0.1 && std::fabs(t.z - s.z) < 0.1;
}

// For each N, carbonyl C on it, any other C on it as alpha, times the O on
// the carbonyl, times the N on each C on the carbonyl.
std::uint64_t RibbonCandidates(const Molecule& m) {
  const auto n = static_cast<AtomIndex>(m.size());
  auto count = [&m](AtomIndex i, Element e) {
    std::uint64_t k = 0;
    for (AtomIndex j : m.neighbours(i)) k += m[j].element == e ? 1 : 0;
    return k;
  };
  std::vector<std::uint64_t> nitrogens(m.size(), 0);
  for (AtomIndex i = 0; i < n; ++i)
    if (m[i].element == Element::kCarbon) nitrogens[static_cast<std::size_t>(i)] = count(i, Element::kNitrogen);
  // Per carbonyl carbon: its O times the N on its C.
  std::vector<textio::SatCount> tails(m.size(), 0);
  for (AtomIndex c = 0; c < n; ++c) {
    if (m[c].element != Element::kCarbon) continue;
    std::uint64_t prev = 0;
    for (AtomIndex j : m.neighbours(c)) prev += nitrogens[static_cast<std::size_t>(j)];
    tails[static_cast<std::size_t>(c)] = textio::SatCount(count(c, Element::kOxygen)) * prev;
  }
  textio::SatCount matches = 0;
  for (AtomIndex i = 0; i < n; ++i) {
    if (m[i].element != Element::kNitrogen) continue;
    const std::uint64_t carbons = count(i, Element::kCarbon);
    if (carbons < 2) continue;
    for (AtomIndex c : m.neighbours(i))
      if (m[c].element == Element::kCarbon) matches += textio::SatCount(carbons - 1) * tails[static_cast<std::size_t>(c)];
  }
  return matches.value();
}

std::vector<RibbonStrip> FindRibbonStrips(const Molecule& m) {
  auto units = std::make_unique<UnitTable>();
  Search(m, *units);
  std::vector<RibbonStrip> strips;
  if (units->count == 0) return strips;
  const SlotsByPrevN byPrevN(*units, m.size());
  std::vector<unsigned char> isAmideN(m.size(), 0);
  for (int t = 1; t <= units->count; ++t) isAmideN[units->slot[t].amideN] = 1;
  AddStrips(*units, byPrevN, isAmideN, true, strips);
  AddStrips(*units, byPrevN, isAmideN, false, strips);
  return strips;
}

}  // namespace tessaline
