#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "textio/size_tally.h"

namespace textio {
class OutFile;
}

namespace cli {

// The shared script that every viewer page loads, written beside the pages.
constexpr const char* kViewerRuntimeName = "tessaline-viewer.js";

// Writes a web page that shows world (the bytes of a .wrl file, whatever
// they are) in a 3D view fitted to the molecule, beside the HTML report
// named reportName (a file name in the page's folder) when there is one;
// a click on an anchor shows the anchor's target in the report. The page
// needs kViewerRuntimeName beside it and nothing else. title names the
// molecule in the browser's window.
void WriteViewerPage(std::string_view title, std::string_view world, std::optional<std::string_view> reportName,
                     textio::OutFile& out);

// The size of the page that WriteViewerPage writes for a world whose bytes
// are counted by world.
std::uint64_t ViewerPageSize(std::string_view title, const textio::SizeTally& world,
                             std::optional<std::string_view> reportName);

}  // namespace cli
