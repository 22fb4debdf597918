#pragma once
#include "formats/output_format.h"

namespace tessaline {

// The HTML report, NAME.htm, and the text report, NAME.txt.
extern const OutputFormat kHtmlReportFormat;
extern const OutputFormat kTextReportFormat;

}  // namespace tessaline
