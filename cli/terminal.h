#pragma once

namespace cli {

// Whether the standard error stream goes to a terminal (for the progress line).
bool StderrIsTerminal();

}  // namespace cli
