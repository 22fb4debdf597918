// The reports' three tables as CSV: the same rows in the same order
// (formats/report/enumerations.h), each atom named by its serial and its
// identity, each measure in double precision.
#pragma once
#include "formats/output_format.h"

namespace tessaline {

extern const OutputFormat kBondsTableFormat;
extern const OutputFormat kAnglesTableFormat;
extern const OutputFormat kTorsionsTableFormat;

}  // namespace tessaline
