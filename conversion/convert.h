#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "conversion/name_rules.h"
#include "conversion/settings.h"
#include "textio/status.h"
#include "scene/scene_options.h"

namespace tessaline {

// The reader's options for the bond settings and read limits.
PdbReadOptions ReadOptionsFor(const ConversionSettings& settings);

// The world's options; links name the report by the path it really gets.
SceneOptions SceneOptionsFor(const ConversionSettings& settings, const OutputPaths& paths);

// Whether input is a file to read: ok, or why not ("is a folder, not a PDB
// file", "is not a regular file", "cannot open: REASON"). Comes before any
// other judgement of the input, its name included.
Status CheckInputFile(const std::string& input);

// What reading one input gave: the reader's result (kCannotOpen, with the
// reason, when nothing could be read: not a file, cannot open, a damaged
// packed or mmCIF file, memory that ran out), and a warning line ("" for
// none) when the read succeeded but looks unlike what was meant.
struct InputRead {
  PdbReadResult read;
  std::string warning;
};

// Reads input: a PDB file, or by its name (conversion/input_kind.h) an mmCIF
// file, either packed with gzip. The options are the caller's policy: the
// batch tool takes any size and treats a read that stops early as a failure,
// the dialog stops at its limits and keeps what was read before the stop.
InputRead ReadInput(const std::string& input, const PdbReadOptions& options);

// One output written: its place in the format list, its path and its bytes.
struct WrittenOutput {
  std::size_t format = 0;
  std::string path;
  std::uint64_t size = 0;
};

// What writing the outputs of one input gave. Each error is one "FILE: REASON"
// line; reasons holds the same REASON alone. refused: an output was left
// unwritten by the size policy rather than by a failed write.
struct OutputsWritten {
  std::vector<std::string> errors;
  std::vector<std::string> reasons;
  bool refused = false;
  bool failed = false;
  std::vector<WrittenOutput> written;
};

// Writes the chosen outputs of the molecule read from input. An output that
// fails does not stop the others. An output that would be larger than
// settings.maxOutputSize is not written: its line names the input, the output
// and both sizes. Jobs that run at once share scriptLock, which guards the
// viewer pages' shared script.
OutputsWritten WriteOutputs(const Molecule& molecule, const OutputPaths& paths, const ConversionSettings& settings,
                            const std::string& input, std::mutex& scriptLock);

}  // namespace tessaline
