#include "vrml/atom_nodes.h"

#include <vector>

#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "textio/out_file.h"
#include "textio/out_file.h"
#include "vrml/space_filling.h"
#include "vrml/vrml_text.h"

namespace {

// Which reuse keys already have a DEF in this file. Covers every value an
// element number or class code can take, so that any key, -1 included,
// shares the first definition.
class ReuseTable {
 public:
  ReuseTable() : defined_(1 << 16, 0) {}
  bool defined(int key) const { return defined_[Index(key)] != 0; }
  void define(int key) { defined_[Index(key)] = 1; }

 private:
  static std::size_t Index(int key) { return static_cast<std::size_t>(key + (1 << 15)) & 0xFFFF; }
  std::vector<unsigned char> defined_;
};

void WriteShape(textio::OutFile& out, int key, float red, float green, float blue, const float* radius) {
  out << "\t\t\t\tDEF A" << key << " Shape{\n"
      << "\t\t\t\t\tappearance Appearance{\n"
      << "\t\t\t\t\t\tmaterial Material{\n"
      << "\t\t\t\t\t\t\tdiffuseColor " << red << ' ' << green << ' ' << blue << '\n'
      << "\t\t\t\t\t\t}\n"
      << "\t\t\t\t\t}\n"
      << "\t\t\t\t\tgeometry Sphere{\n";
  if (radius == nullptr) {
    out << "\t\t\t\t\t\tradius 0.3\n";
  } else {
    out << "\t\t\t\t\t\tradius " << *radius << '\n';
  }
  out << "\t\t\t\t\t}\n"
      << "\t\t\t\t}\n";
}

void WriteAnchorTail(const CMolecule& m, textio::OutFile& out, int s) {
  out << "\tdescription \"";
  WriteDescriptionChar(out, m.symbolFirst[s]);
  WriteDescriptionChar(out, m.symbolSecond[s]);
  out << "  - Atom #" << s << "\"\n";
  if (m.linkToHtml) {
    out << "\turl \"";
    WriteUrlText(out, m.HtmlFileName());
    out << "#A" << s << "\"\n";
  } else {
    out << "\turl [\"#\"]\n";
  }
}

}  // namespace

void CMolecule::WriteAtomSphere(int element, float red, float green, float blue,
                                textio::OutFile& out) const {
  WriteShape(out, element, red, green, blue, nullptr);
}

void WriteAtomNodes(const CMolecule& m, const NeighbourLists& rows, textio::OutFile& out) {
  const bool spaceFilling = m.displayMode == SpaceFilling;
  ReuseTable reuse;
  for (int s = 0; s <= rows.last(); ++s) {
    const int e = m.element[s];
    if (e == 0 || (m.hideHydrogens && e == 1)) continue;
    float radius = 0;
    const int key = spaceFilling ? ClassifySpaceFilling(m, rows, s, radius) : e;

    out << (m.anchorAtoms ? "\nAnchor{\n" : "\nGroup {\n");
    out << "\tchildren [\n"
        << "\t\tTransform{\n"
        << "\t\t\ttranslation " << m.x[s] << ' ' << m.y[s] << ' ' << m.z[s] << '\n';
    if (reuse.defined(key)) {
      out << "\t\t\tchildren USE A" << key << '\n';
    } else {
      out << "\t\t\tchildren [\n";
      if (spaceFilling) {
        WriteShape(out, key, m.red[s], m.green[s], m.blue[s], &radius);
      } else {
        m.WriteAtomSphere(key, m.red[s], m.green[s], m.blue[s], out);
      }
      out << "\t\t\t]\n";
      reuse.define(key);
    }
    out << "\t\t}\n"
        << "\t]\n";
    if (m.anchorAtoms) WriteAnchorTail(m, out, s);
    out << "}\n";
  }
}
