#pragma once
#include <string_view>

namespace textio {
class OutFile;
}

namespace tessaline {

// Text from the input or from a path, written so that it cannot end a VRML
// string early or put bytes into the world that a browser rejects.

// One symbol character of an atom description: '"' and '\' as VRML's own
// escapes, any byte that is not printable ASCII as a blank.
void WriteDescriptionChar(textio::OutFile& out, char c);

// A file name inside a url string: '"' and '\' escaped, all else unchanged.
void WriteUrlText(textio::OutFile& out, std::string_view text);

}  // namespace tessaline
