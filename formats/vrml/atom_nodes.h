#pragma once
#include "formats/vrml/vrml_text.h"
#include "scene/scene.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// One node per ball in serial order, each shape defined at its first ball
// and used after that.
void WriteAtomNodes(const Scene& scene, const VrmlLinks& links, textio::TextWriter& out);

}  // namespace tessaline
