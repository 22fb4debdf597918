#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"

namespace cli {

// One input of the run: a file to convert, or a folder that could not be
// read or an archive id that the mirror does not hold (error holds why, and
// the input fails with it).
struct BatchInput {
  std::string path;
  std::string error;
  std::string namedAs;  // what the outputs are named after, when not path: "1abc.pdb" for the id 1ABC
};

// The inputs of the command line in their order. With recursive, each folder
// among them stands for the structure files under it (cli/input_kind.h):
// depth first, each folder's entries in byte order of their names (files and
// subfolders alike), links followed but for one that leads back to a folder
// above it (a loop), each folder walked once. Without it every argument is
// an input as given.
std::vector<BatchInput> ListInputs(const std::vector<std::string>& arguments, bool recursive);

// Whether name is an archive id: four characters, a digit and three letters
// or digits (1abc), or the same after "pdb_0000" (pdb_00001abc), in any
// letter case.
bool IsArchiveId(const std::string& name);

// Where the mirror at mirror holds the entry id, in the order looked at:
// the mmCIF file, then the PDB file, both packed.
std::vector<std::string> MirrorPaths(const std::string& mirror, const std::string& id);

// Every input of the run in order: the command line's, each list's names
// where the list stands, archive ids found in the mirror (mirror "": none),
// folders walked with -r. problem holds one line when a list cannot be read.
struct ExpandedInputs {
  std::vector<BatchInput> inputs;
  std::string problem;
};
ExpandedInputs ExpandInputs(const BatchOptions& options, const std::string& mirror, std::FILE* standardInput);

// The mirror this run looks in: --mirror, or else $PDB_DIR ("" for none).
std::string MirrorOf(const BatchOptions& options);

}  // namespace cli
