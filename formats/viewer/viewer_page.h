#pragma once
#include <optional>
#include <string_view>

namespace textio {
class TextWriter;
}

namespace tessaline {

// The shared script that every viewer page loads, written beside the pages.
constexpr const char* kViewerRuntimeName = "tessaline-viewer.js";

// Writes a web page that shows world (the bytes of a .wrl file, whatever
// they are) in a 3D view fitted to the molecule, beside the HTML report
// named reportName (a file name in the page's folder) when there is one;
// a click on an anchor shows the anchor's target in the report. The page
// needs kViewerRuntimeName beside it and nothing else. title names the
// molecule in the browser's window.
void WriteViewerPage(std::string_view title, std::string_view world, std::optional<std::string_view> reportName,
                     textio::TextWriter& out);

}  // namespace tessaline
