#include "formats/vrml/vrml_world.h"

#include "formats/vrml/atom_nodes.h"
#include "formats/vrml/bond_stick.h"
#include "formats/vrml/ribbons.h"
#include "formats/vrml/vrml_text.h"
#include "textio/byte_sink.h"
#include "textio/text_writer.h"

namespace tessaline {

Status WriteVrml(const Scene& scene, textio::TextWriter& out) {
  out << "#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n";
  if (!scene.stripsFound) {
    WriteRibbonTests(scene, out);
    return Status::Error("the ribbons were not searched: more links to test than the size limit allows");
  }
  const VrmlLinks links(scene);
  if (scene.style == DisplayStyle::kRibbons) WriteRibbons(scene, out);
  WriteAtomNodes(scene, links, out);
  for (const Stick& stick : scene.sticks) WriteBondStick(scene, stick, links, out);
  return out.status();
}

Status WriteVrml(const Molecule& molecule, const SceneOptions& options, textio::TextWriter& out) {
  return WriteVrml(BuildScene(molecule, options), out);
}

std::uint64_t VrmlSize(const Scene& scene) {
  textio::CountingSink counter;
  {
    textio::TextWriter out(counter);
    (void)WriteVrml(scene, out);
  }
  return counter.count();
}

std::uint64_t VrmlSize(const Molecule& molecule, const SceneOptions& options) {
  return VrmlSize(BuildScene(molecule, options));
}

}  // namespace tessaline
