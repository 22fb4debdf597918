// What an input is, by its name: gzip-packed when it ends in .gz, mmCIF
// when what is left ends in .cif or .mmcif (any letter case); PDB otherwise.
#pragma once
#include <string>
#include <string_view>

namespace tessaline {

struct InputKind {
  bool gzip = false;
  bool mmcif = false;
};

InputKind KindOfInput(std::string_view name);

// Whether a name is a structure file's for a folder walk: *.pdb, *.ent,
// *.cif and *.mmcif, each also with .gz after it, in any letter case.
bool IsStructureFileName(std::string_view name);

// name without a final .gz (any letter case): the name of what it unpacks to.
std::string_view WithoutGzipSuffix(std::string_view name);

}  // namespace tessaline
