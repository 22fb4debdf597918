#pragma once
#include "molecule/molecule.h"
#include "vrml/scene_options.h"

namespace textio {
class OutFile;
}

namespace tessaline {

// One bond as a cylinder from the first atom to the second in the mean
// colour of the two, in an anchor when the options ask for bond anchors.
void WriteBondStick(const Atom& first, const Atom& second, const SceneOptions& options, textio::OutFile& out);

}  // namespace tessaline
