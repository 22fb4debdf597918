// The VRML97 world of a molecule.
#pragma once
#include "molecule/molecule.h"
#include "textio/status.h"
#include "vrml/scene_options.h"

namespace textio {
class OutFile;
}

namespace tessaline {

// Writes the whole world to out; the result is the stream's.
Status WriteVrml(const Molecule& molecule, const SceneOptions& options, textio::OutFile& out);

}  // namespace tessaline
