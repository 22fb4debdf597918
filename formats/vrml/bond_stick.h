#pragma once
#include "formats/vrml/vrml_text.h"
#include "scene/scene.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// One stick as a cylinder from its first atom to its second, in an anchor
// when the scene anchors bonds.
void WriteBondStick(const Scene& scene, const Stick& stick, const VrmlLinks& links, textio::TextWriter& out);

}  // namespace tessaline
