/*
 * Writes a whole VRML world: the header, then the passes of the chosen style. The ribbons style
 * writes only ribbons. Any other style writes atom nodes unless it is stick, and bond nodes unless
 * it is space filling, atoms first. WriteBondNodes leaves out every bond with a hidden hydrogen at
 * either end.
 */
#include "vrml/scene_writer.h"

#include "textio/out_file.h"
#include "vrml/atom_nodes.h"
#include "vrml/bond_stick.h"
#include "vrml/ribbons.h"

namespace tessaline {

namespace {

bool Hidden(const SceneOptions& o, const Atom& atom) { return o.hideHydrogens && atom.element == Element::kHydrogen; }

// One stick per bonded pair, lower serial first, atoms before bonds.
void WriteBondNodes(const Molecule& m, const SceneOptions& o, textio::OutFile& out) {
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    if (Hidden(o, m[i])) continue;
    for (AtomIndex j : m.neighbours(i)) {
      // The test j <= i drops the copy of a pair met again from its higher index.
      if (j <= i || Hidden(o, m[j])) continue;
      WriteBondStick(m[i], m[j], o, out);
    }
  }
}

}  // namespace

Status WriteVrml(const Molecule& m, const SceneOptions& o, textio::OutFile& out) {
  out << "#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n";
  if (o.style == DisplayStyle::kRibbons) {
    WriteRibbons(m, out);
  } else {
    if (o.style != DisplayStyle::kStick) WriteAtomNodes(m, o, out);
    if (o.style != DisplayStyle::kSpaceFilling) WriteBondNodes(m, o, out);
  }
  return out.status();
}

}  // namespace tessaline
