#pragma once
#include <string>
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

// A file name as the text of a url string. '#' and '%', and bytes that are
// not printable ASCII, are percent-encoded, so that a browser reads the
// whole name as the file ("a#b.htm" gives "a%23b.htm"); '"' and '\' take
// VRML's escapes; all else is unchanged.
std::string UrlText(std::string_view name);

// Writes UrlText(name).
void WriteUrlText(textio::OutFile& out, std::string_view text);

}  // namespace tessaline
