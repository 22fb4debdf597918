// Writes the world of one PDB file in every style, with anchors in some of
// them, for the browser check: sample_worlds <pdb> <output-prefix>.
#include <cstdio>
#include <memory>
#include <string>

#include "molecule/molecule.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sample_worlds <pdb> <output-prefix>\n");
    return 2;
  }
  auto m = std::make_unique<CMolecule>();
  m->pdbPath = argv[1];
  m->useConect = true;
  m->useMaxBondLength = true;
  m->maxBondLength = 1.7f;
  if (m->ReadPdb() != 1) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  m->htmlPath = std::string(argv[2]) + ".htm";
  struct Style {
    DisplayMode mode;
    const char* name;
    bool anchorAtoms, anchorBonds, linkToHtml;
  };
  const Style styles[] = {
      {BallAndStick, "ball-and-stick", true, true, true},
      {Stick, "stick", false, true, false},
      {SpaceFilling, "space-filling", true, false, false},
      {Ribbons, "ribbons", false, false, false},
  };
  for (const Style& style : styles) {
    m->displayMode = style.mode;
    m->anchorAtoms = style.anchorAtoms;
    m->anchorBonds = style.anchorBonds;
    m->linkToHtml = style.linkToHtml;
    m->vrmlPath = std::string(argv[2]) + "-" + style.name + ".wrl";
    if (m->WriteVrml() != 1) {
      std::fprintf(stderr, "cannot write %s\n", m->vrmlPath.c_str());
      return 1;
    }
  }
  return 0;
}
