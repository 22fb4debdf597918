#include "vrml/ribbons.h"

#include <cmath>
#include <memory>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "textio/out_file.h"
#include "textio/out_file.h"

namespace {

struct Vec {
  float x, y, z;
};

Vec Between(const CMolecule& m, int to, int from) {
  return {m.x[to] - m.x[from], m.y[to] - m.y[from], m.z[to] - m.z[from]};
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
void Search(const CMolecule& m, const NeighbourLists& rows, textio::OutFile& out, UnitTable& units) {
  const std::int16_t* element = m.element;
  for (int n = 0; n <= rows.last(); ++n) {
    if (element[n] != 7) continue;
    for (int alpha : rows.of(n)) {
      if (element[alpha] != 6) continue;
      for (int carbonyl : rows.of(n)) {
        if (element[carbonyl] != 6 || carbonyl == alpha) continue;
        for (int oxygen : rows.of(carbonyl)) {
          if (element[oxygen] != 8) continue;
          for (int prevAlpha : rows.of(carbonyl)) {
            if (element[prevAlpha] != 6) continue;
            for (int prevN : rows.of(prevAlpha)) {
              if (element[prevN] != 7) continue;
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

void WritePoint(const CMolecule& m, textio::OutFile& out, int s) {
  out << "\t\t\t\t\t\t" << m.x[s] << ' ' << m.y[s] << ' ' << m.z[s] << ",\n";
}

void WriteStripHead(const CMolecule& m, textio::OutFile& out, const PeptideUnit& u) {
  out << "\nGroup{\n"
         "\tchildren[\n"
         "\t\tShape{\n"
         "\t\t\tappearance Appearance{\n"
         "\t\t\t\tmaterial Material{\n"
         "\t\t\t\t\tdiffuseColor 1.0 1.0 1.0\n"
         "\t\t\t\t}\n"
         "\t\t\t}\n"
         "\t\t\tgeometry IndexedFaceSet{\n"
         "\t\t\t\tcoord Coordinate{\n"
         "\t\t\t\t\tpoint[\n";
  for (int s : {u.prevN, u.prevAlphaC, u.carbonylC, u.amideN, u.alphaC}) WritePoint(m, out, s);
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

// Units by the serial of their previous N, each list in ascending slot order:
// the successors of a unit are the entries under its amide N.
class SlotsByPrevN {
 public:
  SlotsByPrevN(const UnitTable& units, int lastSerial)
      : offsets_(static_cast<std::size_t>(lastSerial) + 2, 0), slots_(units.count) {
    for (int t = 1; t <= units.count; ++t) ++offsets_[units.slot[t].prevN + 1];
    for (std::size_t i = 1; i < offsets_.size(); ++i) offsets_[i] += offsets_[i - 1];
    std::vector<int> fill(offsets_.begin(), offsets_.end() - 1);
    for (int t = 1; t <= units.count; ++t) slots_[fill[units.slot[t].prevN]++] = t;
  }
  // The first slot from `from` on whose previous N is `serial` and which is
  // not used yet; 0 when there is none.
  int FirstUnused(int serial, int from, const std::vector<unsigned char>& used) const {
    for (std::int32_t i = offsets_[serial]; i < offsets_[serial + 1]; ++i) {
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
void WriteStrips(const CMolecule& m, textio::OutFile& out, const UnitTable& units,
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
      for (int s : {unit.carbonylC, unit.amideN, unit.alphaC}) WritePoint(m, out, s);
      lastPoint += 3;
      used[next] = 1;
      current = next;
      from = next + 1;
    }
    WriteStripTail(out, pass, lastPoint);
  }
}

}  // namespace

bool IsTransPlanar(const CMolecule& m, const PeptideUnit& u) {
  const Vec p = Between(m, u.carbonylC, u.amideN);
  const Vec q = Between(m, u.alphaC, u.amideN);
  const Vec r = Between(m, u.prevAlphaC, u.carbonylC);
  Vec s = Cross(q, p);
  Vec t = Cross(p, r);
  if (!Normalise(s) || !Normalise(t)) return false;
  return std::fabs(t.x - s.x) < 0.1 && std::fabs(t.y - s.y) < 0.1 && std::fabs(t.z - s.z) < 0.1;
}

void CMolecule::WriteRibbons(textio::OutFile& out) const {
  const NeighbourLists rows(*this);
  auto units = std::make_unique<UnitTable>();
  Search(*this, rows, out, *units);
  if (units->count == 0) return;
  const SlotsByPrevN byPrevN(*units, rows.last());
  std::vector<unsigned char> isAmideN(static_cast<std::size_t>(rows.last()) + 1, 0);
  for (int t = 1; t <= units->count; ++t) isAmideN[units->slot[t].amideN] = 1;
  WriteStrips(*this, out, *units, byPrevN, isAmideN, 1);
  WriteStrips(*this, out, *units, byPrevN, isAmideN, 2);
}
