#pragma once
#include <optional>
#include <string_view>

#include "scene/scene.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// The shared script that every viewer page loads, written beside the pages.
constexpr const char* kViewerRuntimeName = "tessaline-viewer.js";

// Writes a web page that draws scene as its world shows it, beside the HTML
// report named reportName (a file name in the page's folder) when there is
// one; a click on an anchored atom or bond shows its rows in the report.
// The scene travels in the page as little-endian arrays in base64 (see
// docs/viewer.md); the page needs kViewerRuntimeName beside it and nothing
// else. title names the molecule in the browser's window.
void WriteViewerPage(const Scene& scene, std::string_view title, std::optional<std::string_view> reportName,
                     textio::TextWriter& out);

// A value as the world writes it and a browser reads it back: the float
// nearest to its six-digit text.
float AsWorldShowsIt(double value);

}  // namespace tessaline
