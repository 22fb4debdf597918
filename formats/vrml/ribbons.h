#pragma once
#include "scene/scene.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// What each ribbon strip starts with, before its points.
inline constexpr char kRibbonStripHead[] =
    "\nGroup{\n"
    "\tchildren[\n"
    "\t\tShape{\n"
    "\t\t\tappearance Appearance{\n"
    "\t\t\t\tmaterial Material{\n"
    "\t\t\t\t\tdiffuseColor 1.0 1.0 1.0\n"
    "\t\t\t\t}\n"
    "\t\t\t}\n"
    "\t\t\tgeometry IndexedFaceSet{\n"
    "\t\t\t\tcoord Coordinate{\n"
    "\t\t\t\t\tpoint[\n";

// A "#test" line per candidate link the style tested.
void WriteRibbonTests(const Scene& scene, textio::TextWriter& out);

// The ribbons style: the tests, then the strips.
void WriteRibbons(const Scene& scene, textio::TextWriter& out);

}  // namespace tessaline
