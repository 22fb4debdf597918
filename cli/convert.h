#pragma once
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/output_names.h"

class CMolecule;

namespace cli {

// Copies the bond and display settings into the store, as the dialog's
// commands do before they read and write.
void ApplySettings(CMolecule& molecule, const BatchOptions& options);

// Returns the atom tables to the state of a new store, so that what one input
// leaves behind (coordinates of slots the next file does not name, the first
// serial) never reaches the next input's outputs.
void ClearAtomTables(CMolecule& molecule);

// Reads input into the store; returns "" when the whole file was read,
// else the reason, with the line where the read stopped.
std::string ReadInput(CMolecule& molecule, const std::string& input);

// Writes the chosen outputs of the molecule in the store. Each error is one
// "FILE: REASON" line; an output that fails does not stop the others.
std::vector<std::string> WriteOutputs(CMolecule& molecule, const OutputPaths& paths, const BatchOptions& options);

}  // namespace cli
