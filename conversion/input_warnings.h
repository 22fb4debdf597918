#pragma once
#include <string>
#include <string_view>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"

namespace textio {
class LineReader;
}

namespace tessaline {

// What the first bytes of a file say about it, when they say it is no PDB
// text: "looks compressed (gzip)", "looks binary", or that its lines end in
// CR alone. "" when they look like text.
std::string ProblemInFirstBytes(std::string_view bytes);

// Why a conversion that succeeded may not have given what the user meant,
// as one line, or "": the problem of the first bytes (as the reader saw them
// before any line was read), a Ctrl-Z that ended the read before the end of
// the file, atom records passed over for want of a serial, or no atom
// records at all.
std::string ConversionWarning(const std::string& firstBytesProblem, const textio::LineReader& reader,
                              const PdbReadResult& read);

}  // namespace tessaline
