#pragma once
#include <string>
#include <vector>

#include "cli/options.h"
#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "textio/output_names.h"
#include "textio/status.h"
#include "vrml/scene_options.h"

namespace cli {

// The reader's options for the command line's bond settings: files of any size.
tessaline::PdbReadOptions ReadOptionsFor(const BatchOptions& options);

// The world's options; links name the report by the path it really gets.
tessaline::SceneOptions SceneOptionsFor(const BatchOptions& options, const tessaline::OutputPaths& paths);

// Reads input into molecule. A read that stops early is a failure: nothing is
// written for that input.
tessaline::Status ReadInput(const std::string& input, const BatchOptions& options, tessaline::Molecule& molecule);

// Writes the chosen outputs of the molecule. Each error is one "FILE: REASON"
// line; an output that fails does not stop the others.
std::vector<std::string> WriteOutputs(const tessaline::Molecule& molecule, const tessaline::OutputPaths& paths,
                                      const BatchOptions& options);

}  // namespace cli
