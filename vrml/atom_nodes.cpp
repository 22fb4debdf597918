/*
 * Writes the atom pass of a VRML world: for each shown atom, in index order, a Group or Anchor
 * holding a Transform to the atom's position. The first atom of a reuse key writes the full Sphere
 * shape under DEF A<key>, and every later atom with that key writes USE A<key> instead. So
 * ReuseTable must be checked before the shape is written and marked only after it. WriteAnchorTail
 * adds the description and url only when anchors are on.
 */
#include "vrml/atom_nodes.h"

#include <bitset>

#include "textio/out_file.h"
#include "vrml/space_filling.h"
#include "vrml/vrml_text.h"

namespace tessaline {

namespace {

// Which reuse keys already have a DEF in this file. Covers every value an
// element number or class code can take, so that any key, -1 included,
// shares the first definition.
class ReuseTable {
 public:
  bool defined(int key) const { return defined_.test(Index(key)); }
  void define(int key) { defined_.set(Index(key)); }

 private:
  // Shifts the key by 32768 and keeps the low 16 bits: -1 maps to 32767, 0 to 32768 and 531 to
  // 33299, so every key from -32768 to 32767 gets its own bit.
  static std::size_t Index(int key) { return static_cast<std::size_t>(key + (1 << 15)) & 0xFFFF; }
  std::bitset<1 << 16> defined_;
};

void WriteShape(textio::OutFile& out, int key, const Color& color, const float* radius) {
  out << "\t\t\t\tDEF A" << key << " Shape{\n"
      << "\t\t\t\t\tappearance Appearance{\n"
      << "\t\t\t\t\t\tmaterial Material{\n"
      << "\t\t\t\t\t\t\tdiffuseColor " << color.red << ' ' << color.green << ' ' << color.blue << '\n'
      << "\t\t\t\t\t\t}\n"
      << "\t\t\t\t\t}\n"
      << "\t\t\t\t\tgeometry Sphere{\n";
  // A null radius is the ball-and-stick case, written with the fixed 0.3; space filling passes its
  // class radius.
  if (radius == nullptr) {
    out << "\t\t\t\t\t\tradius 0.3\n";
  } else {
    out << "\t\t\t\t\t\tradius " << *radius << '\n';
  }
  out << "\t\t\t\t\t}\n"
      << "\t\t\t\t}\n";
}

void WriteAnchorTail(const Atom& atom, const SceneOptions& o, textio::OutFile& out) {
  out << "\tdescription \"";
  WriteDescriptionChar(out, atom.symbol[0]);
  WriteDescriptionChar(out, atom.symbol[1]);
  out << "  - Atom #" << atom.serial << "\"\n";
  if (o.reportLink) {
    out << "\turl \"";
    WriteUrlText(out, *o.reportLink);
    out << "#A" << atom.serial << "\"\n";
  } else {
    out << "\turl [\"#\"]\n";
  }
}

}  // namespace

void WriteAtomSphere(int element, const Color& color, textio::OutFile& out) {
  WriteShape(out, element, color, nullptr);
}

void WriteAtomNodes(const Molecule& m, const SceneOptions& o, textio::OutFile& out) {
  const bool spaceFilling = o.style == DisplayStyle::kSpaceFilling;
  ReuseTable reuse;
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    const Atom& atom = m[i];
    if (atom.element == Element::kNone || (o.hideHydrogens && atom.element == Element::kHydrogen)) continue;
    // Ball-and-stick keys by element number; space filling replaces both key and radius with the
    // atom's class, so atoms of one element can need different shapes.
    SphereClass sphere{Number(atom.element), 0.3f};
    if (spaceFilling) sphere = ClassifySpaceFilling(m, i);
    const int key = sphere.code;

    out << (o.anchorAtoms ? "\nAnchor{\n" : "\nGroup {\n");
    out << "\tchildren [\n"
        << "\t\tTransform{\n"
        << "\t\t\ttranslation " << atom.x << ' ' << atom.y << ' ' << atom.z << '\n';
    if (reuse.defined(key)) {
      out << "\t\t\tchildren USE A" << key << '\n';
    } else {
      out << "\t\t\tchildren [\n";
      if (spaceFilling) {
        WriteShape(out, key, atom.color, &sphere.radius);
      } else {
        WriteAtomSphere(key, atom.color, out);
      }
      out << "\t\t\t]\n";
      reuse.define(key);
    }
    out << "\t\t}\n"
        << "\t]\n";
    if (o.anchorAtoms) WriteAnchorTail(atom, o, out);
    out << "}\n";
  }
}

}  // namespace tessaline
