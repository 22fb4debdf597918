#include "vrml/space_filling.h"

#include "molecule/molecule.h"
#include "molecule/neighbours.h"

namespace {

struct SphereClass {
  int code;
  float radius;
};

// Radius of each element 0 to 53 whose class is fixed (code 10e + 1); 0 for
// the ones classed by their bonds (1, 3, 6, 8) and for those in class 0.
constexpr float kFixedRadius[54] = {
    0,     0,     0,     0,     1.93f,  1.461f, 0,     1.392f, 0,     1.293f,  // 0-9
    0,     1.287f, 1.154f, 2.05f, 1.825f, 1.784f, 1.741f, 1.688f, 0,   1.592f,  // 10-19
    1.274f, 2.39f, 2.3f,  2.22f, 2.15f,  2.092f, 2.02f, 1.97f,  1.92f, 1.87f,   // 20-29
    1.83f, 2.3f,  1.98f, 2.05f, 1.881f, 1.832f, 0,     1.674f, 2.68f, 2.5f,    // 30-39
    2.39f, 2.31f, 2.24f, 2.18f, 2.12f,  2.06f,  2.03f, 1.98f,  1.94f, 2.45f,   // 40-49
    2.13f, 2.2f,  2.026f, 1.967f,                                              // 50-53
};

// The bonded serials of one row, ascending: from the lists when the row is
// covered, none otherwise.
NeighbourLists::Row RowOf(const NeighbourLists& rows, int serial) {
  if (serial < 0 || serial > rows.last()) return {nullptr, nullptr};
  return rows.of(serial);
}

// N-H next to C=O: some carbon j on the nitrogen, other than the hydrogen,
// carries an oxygen k other than the nitrogen.
bool IsAmideNitrogen(const CMolecule& m, const NeighbourLists& rows, int hydrogen, int nitrogen) {
  for (int j : RowOf(rows, nitrogen)) {
    if (j == hydrogen || m.element[j] != 6) continue;
    for (int k : RowOf(rows, j)) {
      if (k != nitrogen && m.element[k] == 8) return true;
    }
  }
  return false;
}

SphereClass HydrogenClass(const CMolecule& m, const NeighbourLists& rows, int s) {
  for (int k : RowOf(rows, s)) {
    switch (m.element[k]) {
      case 8:
        return {11, 0.704f};
      case 16:
        return {14, 0.704f};
      case 7:
        return IsAmideNitrogen(m, rows, s, k) ? SphereClass{12, 0.617f} : SphereClass{13, 0.775f};
      default:
        break;
    }
  }
  return {15, 0.617f};
}

SphereClass ClassOf(const CMolecule& m, const NeighbourLists& rows, int s) {
  const int e = m.element[s];
  const int bonds = static_cast<int>(RowOf(rows, s).past - RowOf(rows, s).first);
  switch (e) {
    case 1:
      return HydrogenClass(m, rows, s);
    case 3:
      return bonds == 4 ? SphereClass{31, 2.58f} : SphereClass{32, 0.971f};
    case 6:
      return bonds == 4 ? SphereClass{61, 1.431f} : SphereClass{62, 1.462f};
    case 8:
      return bonds == 2 ? SphereClass{81, 1.322f} : SphereClass{82, 1.349f};
    default:
      break;
  }
  if (e < 1 || e > 53 || kFixedRadius[e] == 0) return {0, 1.0f};
  return {e * 10 + 1, kFixedRadius[e]};
}

}  // namespace

int ClassifySpaceFilling(const CMolecule& m, const NeighbourLists& rows, int serial, float& radius) {
  SphereClass c{0, 1.0f};
  if (serial >= 0 && serial < kMaxAtoms) c = ClassOf(m, rows, serial);
  radius = c.radius;
  return c.code;
}

int CMolecule::ClassifySpaceFillingAtom(int serial, float& radius) const {
  const NeighbourLists rows(*this);
  return ClassifySpaceFilling(*this, rows, serial, radius);
}
