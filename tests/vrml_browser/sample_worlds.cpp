// Writes the world of one PDB file in every style, with anchors in some of
// them, for the browser check: sample_worlds <pdb> <output-prefix>. With
// "edge-cases" in place of the file, the molecule is one built here from the
// cases where the writer chose or mended what it writes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "molecule/molecule.h"

namespace {

void Place(CMolecule& m, int s, int element, float x, float y, float z, char first, char second) {
  m.element[s] = static_cast<std::int16_t>(element);
  m.x[s] = x;
  m.y[s] = y;
  m.z[s] = z;
  m.red[s] = 0.5f;
  m.green[s] = 0.5f;
  m.blue[s] = 1;
  m.symbolFirst[s] = first;
  m.symbolSecond[s] = second;
  if (s > m.highestSerial) m.highestSerial = s;
}

void Bond(CMolecule& m, int a, int b) { m.bonded[a][b] = m.bonded[b][a] = 1; }

// Unknown elements sharing A-1, symbol bytes that need escaping or blanking,
// a zero-length bond, a bond along -y (zero rotation axis), a bond to an
// empty slot, and a quote in the report name.
void BuildEdgeCases(CMolecule& m) {
  Place(m, 0, -1, 0, 0, 0, '"', '\\');
  Place(m, 1, -1, 0, 0, 0, '\0', static_cast<char>(0xE9));
  Place(m, 2, 6, 0, 2, 0, static_cast<char>(0x7F), '\n');
  Place(m, 3, 1, 2, 0, 0, ' ', 'H');
  Bond(m, 0, 1);
  Bond(m, 0, 2);
  Bond(m, 2, 3);
  Bond(m, 3, 4);  // slot 4 is empty
  Place(m, 5, 54, 3, 3, 3, 'X', 'e');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sample_worlds <pdb>|edge-cases <output-prefix>\n");
    return 2;
  }
  auto m = std::make_unique<CMolecule>();
  if (std::strcmp(argv[1], "edge-cases") == 0) {
    BuildEdgeCases(*m);
  } else {
    m->pdbPath = argv[1];
    m->useConect = true;
    m->useMaxBondLength = true;
    m->maxBondLength = 1.7f;
    if (m->ReadPdb() != 1) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
  }
  m->htmlPath = std::string(argv[2]) + "\\we\"ird.htm";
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
