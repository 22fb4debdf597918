#include "formats/vrml/atom_nodes.h"

#include <vector>

#include "textio/text_writer.h"

namespace tessaline {

namespace {

void WriteShape(textio::TextWriter& out, const ShapeClass& shape, bool ownRadius) {
  out << "\t\t\t\tDEF A" << shape.code << " Shape{\n"
      << "\t\t\t\t\tappearance Appearance{\n"
      << "\t\t\t\t\t\tmaterial Material{\n"
      << "\t\t\t\t\t\t\tdiffuseColor " << shape.color.red << ' ' << shape.color.green << ' ' << shape.color.blue
      << '\n'
      << "\t\t\t\t\t\t}\n"
      << "\t\t\t\t\t}\n"
      << "\t\t\t\t\tgeometry Sphere{\n";
  if (ownRadius) {
    out << "\t\t\t\t\t\tradius " << shape.radius << '\n';
  } else {
    out << "\t\t\t\t\t\tradius 0.3\n";
  }
  out << "\t\t\t\t\t}\n"
      << "\t\t\t\t}\n";
}

void WriteAnchorTail(const Atom& atom, const VrmlLinks& links, textio::TextWriter& out) {
  out << "\tdescription \"";
  WriteDescriptionChar(out, atom.symbol[0]);
  WriteDescriptionChar(out, atom.symbol[1]);
  out << "  - Atom #" << atom.serial << "\"\n";
  WriteAnchorUrl(links, out, atom.serial, nullptr);
}

}  // namespace

void WriteAtomNodes(const Scene& scene, const VrmlLinks& links, textio::TextWriter& out) {
  const bool ownRadius = scene.style == DisplayStyle::kSpaceFilling;
  std::vector<unsigned char> defined(scene.shapes.size(), 0);
  for (const Ball& ball : scene.balls) {
    const Atom& atom = scene.atom(ball.atom);
    const ShapeClass& shape = scene.shapes[static_cast<std::size_t>(ball.shape)];
    out << (links.atoms ? "\nAnchor{\n" : "\nGroup {\n");
    out << "\tchildren [\n"
        << "\t\tTransform{\n"
        << "\t\t\ttranslation " << atom.x << ' ' << atom.y << ' ' << atom.z << '\n';
    if (defined[static_cast<std::size_t>(ball.shape)]) {
      out << "\t\t\tchildren USE A" << shape.code << '\n';
    } else {
      out << "\t\t\tchildren [\n";
      WriteShape(out, shape, ownRadius);
      out << "\t\t\t]\n";
      defined[static_cast<std::size_t>(ball.shape)] = 1;
    }
    out << "\t\t}\n"
        << "\t]\n";
    if (links.atoms) WriteAnchorTail(atom, links, out);
    out << "}\n";
  }
}

}  // namespace tessaline
