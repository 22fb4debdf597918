#pragma once
#include <ostream>
#include <string>

#include "cli/options.h"
#include "textio/status.h"

namespace cli {

// Checks the options that name folders. Runs before any input is read.
tessaline::Status CheckOutputPlaces(const BatchOptions& options);

// Converts every input in turn; messages go to err. Returns the exit
// status: 0 when every input was converted, 1 when any failed.
int RunBatch(const BatchOptions& options, std::ostream& err, bool terminal);

}  // namespace cli
