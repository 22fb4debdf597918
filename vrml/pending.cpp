// Placeholder until the scene writer lands: every entry point exists so that
// the front ends link, and writes nothing.
#include "molecule/molecule.h"
#include "textio/out_file.h"

int CMolecule::WriteVrml() const { return 0; }
bool CMolecule::WriteVrml(textio::OutFile&) const { return false; }
void CMolecule::WriteAtomSphere(int, float, float, float, textio::OutFile&) const {}
void CMolecule::WriteBondStick(float, float, float, float, float, float, float, float, float, float,
                               float, float, textio::OutFile&, int, int) const {}
int CMolecule::ClassifySpaceFillingAtom(int, float& radius) const {
  radius = 1.0f;
  return 0;
}
void CMolecule::WriteRibbons(textio::OutFile&) const {}
std::string CMolecule::HtmlFileName() const { return htmlPath; }
