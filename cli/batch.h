#pragma once
#include <ostream>
#include <string>

#include "cli/options.h"

class CMolecule;

namespace cli {

// Checks the options that name folders; "" when they are usable. Runs
// before any input is read.
std::string CheckOutputPlaces(const BatchOptions& options);

// Converts every input in turn with one store; messages go to err. Returns
// the exit status: 0 when every input was converted, 1 when any failed.
int RunBatch(CMolecule& molecule, const BatchOptions& options, std::ostream& err, bool terminal);

}  // namespace cli
