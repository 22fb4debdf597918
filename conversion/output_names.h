#pragma once
#include <optional>
#include <string>

#include "conversion/name_rules.h"

namespace tessaline {



// The outputs of input: beside it, or in outDir when that is not empty. The
// replacement works on the file name only, so it never reaches into the
// folder part of the path, and to the name without a final .gz
// (1abc.cif.gz gives 1abc.wrl). Nothing when the file name is too short.
std::optional<OutputPaths> OutputsForInput(const std::string& input, const std::string& outDir);

// The outputs when the world's path is chosen, as Save VRML As names them:
// the world at vrmlPath exactly, the reports beside it.
std::optional<OutputPaths> OutputsForWorld(const std::string& vrmlPath);

}  // namespace tessaline
