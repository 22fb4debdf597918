#pragma once
// Small builders shared by the scene writer tests.
#include <string>

#include "molecule/molecule.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "scene/scene_options.h"

namespace vrml_test {

struct AtomSpec {
  int serial;
  int element;
  float x, y, z;
  float red, green, blue;
  char first = ' ';
  char second = 'C';
};

// Adds the atom with exactly the colour given.
inline tessaline::Atom& Place(testing_support::TestMolecule& m, const AtomSpec& a) {
  tessaline::Atom& atom = m.Add(testing_support::MakeAtom(a.serial, a.element, a.x, a.y, a.z, a.first, a.second));
  atom.color = {a.red, a.green, a.blue};
  return atom;
}

// Scene options; with reportName, anchors link into that report.
inline tessaline::SceneOptions Scene(tessaline::DisplayStyle style, bool anchorAtoms = false,
                                     bool anchorBonds = false, const char* reportName = nullptr) {
  tessaline::SceneOptions options;
  options.style = style;
  options.anchorAtoms = anchorAtoms;
  options.anchorBonds = anchorBonds;
  if (reportName != nullptr) options.reportLink = reportName;
  return options;
}

// The world as WriteVrml stores it.
inline std::string World(const testing_support::TestMolecule& m, const tessaline::SceneOptions& options = {}) {
  return testing_support::WorldOf(m.Build(), options);
}

inline std::string Golden(const std::string& name) {
  return testing_support::Crlf(testing_support::ReadFile(testing_support::TestDataPath("vrml/" + name)));
}

inline int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

inline const char* kHeader = "#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n";

}  // namespace vrml_test
