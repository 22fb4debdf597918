#pragma once
#include <string>
#include <vector>

namespace cli {

// One input of the run: a file to convert, or a folder that could not be
// read (error holds why, and the input fails with it).
struct BatchInput {
  std::string path;
  std::string error;
};

// The inputs of the command line in their order. With recursive, each folder
// among them stands for the structure files under it (cli/input_kind.h):
// depth first, each folder's entries in byte order of their names (files and
// subfolders alike), links followed but for one that leads back to a folder
// above it (a loop), each folder walked once. Without it every argument is
// an input as given.
std::vector<BatchInput> ListInputs(const std::vector<std::string>& arguments, bool recursive);

}  // namespace cli
