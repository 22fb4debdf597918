// Writes the world of one PDB file in every style, with anchors in some of
// them, for the browser check: sample_worlds <pdb> <output-prefix>. With
// "edge-cases" in place of the file, the molecule is one built here from the
// cases where the writer chose or mended what it writes.
#include <cstdio>
#include <cstring>
#include <string>

#include "molecule/pdb_reader.h"
#include "support/test_molecule.h"
#include "textio/out_file.h"
#include "conversion/name_rules.h"
#include "formats/vrml/vrml_world.h"

namespace {

void Place(testing_support::TestMolecule& m, int s, int element, float x, float y, float z, char first,
           char second) {
  tessaline::Atom& atom = m.Add(testing_support::MakeAtom(s, element, x, y, z, first, second));
  atom.color = {0.5f, 0.5f, 1};
}

// Unknown elements sharing A-1, symbol bytes that need escaping or blanking,
// a zero-length bond, a bond along -y (zero rotation axis), an atom that is
// not drawn but keeps its bond, and a quote in the report name.
tessaline::Molecule EdgeCases() {
  testing_support::TestMolecule m;
  Place(m, 0, -1, 0, 0, 0, '"', '\\');
  Place(m, 1, -1, 0, 0, 0, '\0', static_cast<char>(0xE9));
  Place(m, 2, 6, 0, 2, 0, static_cast<char>(0x7F), '\n');
  Place(m, 3, 1, 2, 0, 0, ' ', 'H');
  Place(m, 4, 0, 2, 2, 0, 'C', 'X');  // element 0: not drawn
  m.Bond(0, 1);
  m.Bond(0, 2);
  m.Bond(2, 3);
  m.Bond(3, 4);
  Place(m, 5, 54, 3, 3, 3, 'X', 'e');
  return m.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sample_worlds <pdb>|edge-cases <output-prefix>\n");
    return 2;
  }
  tessaline::Molecule molecule;
  if (std::strcmp(argv[1], "edge-cases") == 0) {
    molecule = EdgeCases();
  } else {
    tessaline::BondRules bonds;
    bonds.maxBondLength = 1.7f;
    tessaline::PdbReadResult read = tessaline::ReadPdbFile(argv[1], tessaline::PdbReadOptions::AnySize(bonds));
    if (!read.complete()) {
      std::fprintf(stderr, "cannot read %s: %s\n", argv[1], read.status.reason().c_str());
      return 1;
    }
    molecule = std::move(read.molecule);
  }
  const std::string report = tessaline::FileNameOf(std::string(argv[2]) + "\\we\"ird.htm", tessaline::PathStyle::kWindows);
  struct Style {
    tessaline::DisplayStyle style;
    const char* name;
    bool anchorAtoms, anchorBonds, linkToReport;
  };
  const Style styles[] = {
      {tessaline::DisplayStyle::kBallAndStick, "ball-and-stick", true, true, true},
      {tessaline::DisplayStyle::kStick, "stick", false, true, false},
      {tessaline::DisplayStyle::kSpaceFilling, "space-filling", true, false, false},
      {tessaline::DisplayStyle::kRibbons, "ribbons", false, false, false},
  };
  for (const Style& style : styles) {
    tessaline::SceneOptions options;
    options.style = style.style;
    options.anchorAtoms = style.anchorAtoms;
    options.anchorBonds = style.anchorBonds;
    if (style.linkToReport) options.reportLink = report;
    const std::string path = std::string(argv[2]) + "-" + style.name + ".wrl";
    textio::OutFile out(path);
    const tessaline::Status written = tessaline::WriteVrml(molecule, options, out);
    if (!written.ok() || !out.close()) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), out.status().reason().c_str());
      return 1;
    }
  }
  return 0;
}
