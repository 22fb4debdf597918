// An mmCIF structure as PDB text: its atom records as the gemmi library's
// own conversion writes them, so that the PDB reader sees every atom as it
// would in the converted file.
#pragma once
#include <string>
#include <vector>

#include "molecule/pdb_reader.h"
#include "textio/status.h"
#include <string>

#include "textio/status.h"

namespace tessaline {

// Writes the structure in mmcif (named name in gemmi's messages) to pdb as
// PDB text. An atom whose coordinates the columns cannot hold (x = 10234.567)
// is written at the origin and its coordinates go to exact, by line, for the
// reader. Fails with one line ("line 12: ...", "no _atom_site table") when
// the text is no mmCIF coordinate file, or a coordinate is too large for a
// float ("atom 5: coordinate 1e+308 is too large").
tessaline::Status MmcifToPdb(std::string mmcif, const std::string& name, std::string& pdb,
                             std::vector<ExactPosition>& exact);

}  // namespace tessaline
