// An mmCIF structure as PDB text: its atom records as the gemmi library's
// own conversion writes them, so that the PDB reader sees every atom as it
// would in the converted file.
#pragma once
#include <string>

#include "textio/status.h"

namespace tessaline {

// Writes the structure in mmcif (named name in gemmi's messages) to pdb as
// PDB text. Fails with one line ("line 12: ...", "no _atom_site table")
// when the text is no mmCIF coordinate file.
tessaline::Status MmcifToPdb(const std::string& mmcif, const std::string& name, std::string& pdb);

}  // namespace tessaline
