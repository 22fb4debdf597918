#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "scene/scene.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// Text from the input or from a path, written so that it cannot end a VRML
// string early or put bytes into the world that a browser rejects.

// One symbol character of an atom description: '"' and '\' as VRML's own
// escapes, any byte that is not printable ASCII as a blank.
void WriteDescriptionChar(textio::TextWriter& out, char c);

// What the anchors of one world link to, escaped once for all of them.
struct VrmlLinks {
  explicit VrmlLinks(const Scene& scene);
  bool atoms;
  bool bonds;
  std::optional<std::string> report;  // the url text before "#A"
};

// An anchor's url line for the serials text ("12", "7+12"): to the report,
// or to "#" without one.
void WriteAnchorUrl(const VrmlLinks& links, textio::TextWriter& out, long long first, const long long* second);

}  // namespace tessaline
