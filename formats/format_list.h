// Every output format, in the order an input's outputs are written. Adding
// a format is a folder under formats/ and one entry here.
#pragma once
#include <cstddef>
#include <string_view>

#include "formats/output_format.h"

namespace tessaline {

struct FormatList {
  const OutputFormat* const* first;
  std::size_t size;
  const OutputFormat* const* begin() const { return first; }
  const OutputFormat* const* end() const { return first + size; }
  const OutputFormat& operator[](std::size_t i) const { return *first[i]; }
};

FormatList OutputFormats();

// The position of the format with this id in the list; size when none.
std::size_t FormatIndex(std::string_view id);

// The formats messages and links refer to by name.
inline constexpr std::string_view kWorldId = "vrml";
inline constexpr std::string_view kHtmlReportId = "html";
inline constexpr std::string_view kTextReportId = "text";
inline constexpr std::string_view kViewerPageId = "viewer";

}  // namespace tessaline
