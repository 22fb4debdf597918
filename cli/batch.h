#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "cli/input_list.h"
#include "cli/options.h"
#include "cli/run_log.h"
#include "textio/status.h"

namespace cli {

// Checks the options that name folders. Runs before any input is read.
tessaline::Status CheckOutputPlaces(const BatchOptions& options);

// Checks the options that concern the log (run before it is opened).
tessaline::Status CheckLog(const BatchOptions& options);

// Converts this run's share of inputs (the whole list, cli/input_list.h) in
// turn; messages go to err, a record of each input and of the run to log
// when it is not null. Returns the exit status: 0 when every input was
// converted or skipped, 1 when any failed or the log could not be written.
int RunBatch(const BatchOptions& options, const std::vector<BatchInput>& inputs, RunLog* log, std::ostream& err,
             bool terminal);

}  // namespace cli
