#include "scene/space_filling.h"

namespace tessaline {

namespace {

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

// N-H next to C=O: some carbon j on the nitrogen, other than the hydrogen,
// carries an oxygen k other than the nitrogen.
bool IsAmideNitrogen(const Molecule& m, AtomIndex hydrogen, AtomIndex nitrogen) {
  for (AtomIndex j : m.neighbours(nitrogen)) {
    if (j == hydrogen || m[j].element != Element::kCarbon) continue;
    for (AtomIndex k : m.neighbours(j)) {
      if (k != nitrogen && m[k].element == Element::kOxygen) return true;
    }
  }
  return false;
}

SphereClass HydrogenClass(const Molecule& m, AtomIndex s) {
  for (AtomIndex k : m.neighbours(s)) {
    switch (Number(m[k].element)) {
      case 8:
        return {11, 0.704f};
      case 16:
        return {14, 0.704f};
      case 7:
        return IsAmideNitrogen(m, s, k) ? SphereClass{12, 0.617f} : SphereClass{13, 0.775f};
      default:
        break;
    }
  }
  return {15, 0.617f};
}

}  // namespace

SphereClass ClassifySpaceFilling(const Molecule& m, AtomIndex s) {
  const int e = Number(m[s].element);
  const auto bonds = m.neighbours(s).size();
  switch (e) {
    case 1:
      return HydrogenClass(m, s);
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

}  // namespace tessaline
