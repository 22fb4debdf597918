#include "vrml/ribbons.h"

#include <cmath>
#include <memory>
#include <vector>

#include "textio/out_file.h"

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
void Search(const Molecule& m, textio::OutFile& out, UnitTable& units) {
  auto is = [&m](AtomIndex i, Element e) { return m[i].element == e; };
  const auto count = static_cast<AtomIndex>(m.size());
  for (AtomIndex n = 0; n < count; ++n) {
    if (!is(n, Element::kNitrogen)) continue;
    for (AtomIndex alpha : m.neighbours(n)) {
      if (!is(alpha, Element::kCarbon)) continue;
      for (AtomIndex carbonyl : m.neighbours(n)) {
        if (!is(carbonyl, Element::kCarbon) || carbonyl == alpha) continue;
        for (AtomIndex oxygen : m.neighbours(carbonyl)) {
          if (!is(oxygen, Element::kOxygen)) continue;
          for (AtomIndex prevAlpha : m.neighbours(carbonyl)) {
            if (!is(prevAlpha, Element::kCarbon)) continue;
            for (AtomIndex prevN : m.neighbours(prevAlpha)) {
              if (!is(prevN, Element::kNitrogen)) continue;
              out << "#test\n";
              const PeptideUnit unit{prevN, prevAlpha, carbonyl, n, alpha};
              // Matches beyond the table's room are tested but not kept.
              if (IsTransPlanar(m, unit) && units.count < kMaxPeptideUnits) {
                units.slot[++units.count] = unit;
              }
            }
          }
        }
      }
    }
  }
}

void WritePoint(const Molecule& m, textio::OutFile& out, AtomIndex s) {
  out << "\t\t\t\t\t\t" << m[s].x << ' ' << m[s].y << ' ' << m[s].z << ",\n";
}

void WriteStripHead(const Molecule& m, textio::OutFile& out, const PeptideUnit& u) {
  out << kRibbonStripHead;
  for (AtomIndex s : {u.prevN, u.prevAlphaC, u.carbonylC, u.amideN, u.alphaC}) WritePoint(m, out, s);
}

// Triangle k joins points k-2, k-1, k; the two passes wind each one
// oppositely so that both faces show.
void WriteStripTail(textio::OutFile& out, int pass, int lastPoint) {
  out << "\t\t\t\t\t]\n"
         "\t\t\t\t}\n"
         "\t\t\t\tcoordIndex[\n";
  if (pass == 1) {
    out << "\t\t\t\t\t0, 1, 2, -1,\n\t\t\t\t\t3, 2, 1, -1,\n\t\t\t\t\t2, 3, 4, -1,\n";
  } else {
    out << "\t\t\t\t\t2, 1, 0, -1,\n\t\t\t\t\t1, 2, 3, -1,\n\t\t\t\t\t4, 3, 2, -1,\n";
  }
  for (int k = 5; k <= lastPoint; ++k) {
    const bool ascending = (k % 2 == 0) == (pass == 1);
    if (ascending) {
      out << "\t\t\t\t\t" << k - 2 << ", " << k - 1 << ", " << k << ", -1,\n";
    } else {
      out << "\t\t\t\t\t" << k << ", " << k - 1 << ", " << k - 2 << ",-1,\n";
    }
  }
  out << "\t\t\t\t]\n"
         "\t\t\t\tcreaseAngle 3.146\n"
         "\t\t\t}\n"
         "\t\t}\n"
         "\t]\n"
         "}\n";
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
void WriteStrips(const Molecule& m, textio::OutFile& out, const UnitTable& units,
                 const SlotsByPrevN& byPrevN, const std::vector<unsigned char>& isAmideN, int pass) {
  std::vector<unsigned char> used(static_cast<std::size_t>(units.count) + 1, 0);
  for (int u = 1; u <= units.count; ++u) {
    if (used[u] || isAmideN[units.slot[u].prevN]) continue;
    WriteStripHead(m, out, units.slot[u]);
    int lastPoint = 4;
    used[u] = 1;
    int current = u;
    int from = 1;
    for (;;) {
      const int next = byPrevN.FirstUnused(units.slot[current].amideN, from, used);
      if (next == 0) break;
      const PeptideUnit& unit = units.slot[next];
      for (AtomIndex s : {unit.carbonylC, unit.amideN, unit.alphaC}) WritePoint(m, out, s);
      lastPoint += 3;
      used[next] = 1;
      current = next;
      from = next + 1;
    }
    WriteStripTail(out, pass, lastPoint);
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

void WriteRibbons(const Molecule& m, textio::OutFile& out) {
  auto units = std::make_unique<UnitTable>();
  Search(m, out, *units);
  if (units->count == 0) return;
  const SlotsByPrevN byPrevN(*units, m.size());
  std::vector<unsigned char> isAmideN(m.size(), 0);
  for (int t = 1; t <= units->count; ++t) isAmideN[units->slot[t].amideN] = 1;
  WriteStrips(m, out, *units, byPrevN, isAmideN, 1);
  WriteStrips(m, out, *units, byPrevN, isAmideN, 2);
}

}  // namespace tessaline
