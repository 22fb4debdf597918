#pragma once
#include "molecule/molecule.h"
#include "vrml/scene_options.h"

namespace textio {
class OutFile;
}

namespace tessaline {

// The atom pass of the ball-and-stick and space-filling styles: one node per
// shown atom in serial order, each shape defined once per reuse key.
void WriteAtomNodes(const Molecule& molecule, const SceneOptions& options, textio::OutFile& out);

// The ball-and-stick shape of an element, defined as "A<element>".
void WriteAtomSphere(int element, const Color& color, textio::OutFile& out);

}  // namespace tessaline
