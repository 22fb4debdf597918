#pragma once
#include <mutex>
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

// Whether input is a file to read: ok, or why not ("is a folder, not a PDB
// file", "is not a regular file", "cannot open: REASON"). Comes before any
// other judgement of the input, its name included.
tessaline::Status CheckInputFile(const std::string& input);

// What reading one input gave: ok or why it failed, and a warning line ("" for
// none) when the read succeeded but looks unlike what was meant.
struct InputRead {
  tessaline::Status status;
  std::string warning;
};

// Reads input into molecule: a PDB file, or by its name (cli/input_kind.h)
// an mmCIF file, either packed with gzip. A read that stops early, a damaged
// or cut-short file and memory that runs out are failures: nothing is
// written for that input.
InputRead ReadInput(const std::string& input, const BatchOptions& options, tessaline::Molecule& molecule);

// Writes the chosen outputs of the molecule read from input. Each error is
// one "FILE: REASON" line; an output that fails does not stop the others. An
// output that would be larger than options.maxOutputSize is not written: its
// line names the input, the output and both sizes. Jobs that run at once
// share scriptLock, which guards the viewer pages' shared script.
std::vector<std::string> WriteOutputs(const tessaline::Molecule& molecule, const tessaline::OutputPaths& paths,
                                      const BatchOptions& options, const std::string& input, std::mutex& scriptLock);

}  // namespace cli
