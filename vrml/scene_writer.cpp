#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "textio/out_file.h"
#include "vrml/atom_nodes.h"

namespace {

// One stick per bonded pair, lower serial first, atoms before bonds. Walking
// the upper part of each row visits the pairs in the order of a scan of the
// matrix's upper triangle.
void WriteBondNodes(const CMolecule& m, const NeighbourLists& rows, textio::OutFile& out) {
  for (int i = 0; i <= rows.last(); ++i) {
    if (m.hideHydrogens && m.element[i] == 1) continue;
    for (int j : rows.of(i)) {
      if (j <= i || (m.hideHydrogens && m.element[j] == 1)) continue;
      m.WriteBondStick(m.x[i], m.y[i], m.z[i], m.red[i], m.green[i], m.blue[i], m.x[j], m.y[j],
                       m.z[j], m.red[j], m.green[j], m.blue[j], out, i, j);
    }
  }
}

}  // namespace

int CMolecule::WriteVrml() const {
  textio::OutFile out;
  if (!out.open(vrmlPath)) return 0;
  WriteVrml(out);
  out.close();
  return 1;
}

bool CMolecule::WriteVrml(textio::OutFile& out) const {
  out << "#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n";
  if (displayMode == Ribbons) {
    WriteRibbons(out);
    return out.good();
  }
  const NeighbourLists rows(*this);
  if (displayMode == BallAndStick || displayMode == SpaceFilling) WriteAtomNodes(*this, rows, out);
  if (displayMode != SpaceFilling) WriteBondNodes(*this, rows, out);
  return out.good();
}
