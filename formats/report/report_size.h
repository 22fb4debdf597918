// The sizes of the reports in bytes, counted from the bond lists without
// listing a row: the text report's exactly, the HTML report's with every
// measure at its longest. Saturates at textio::kSizeMax.
#pragma once
#include <cstdint>
#include <vector>

#include "molecule/molecule.h"
#include "textio/size_tally.h"

namespace tessaline {

std::uint64_t HtmlReportSize(const Molecule& molecule);
std::uint64_t TextReportSize(const Molecule& molecule);

// The rows of each table of the reports, and for each kind of row the sum
// over its rows of charsPerAtom[i] for every atom i the row names: what
// other listings of the same rows need to count their bytes.
struct TableRowCounts {
  textio::SatCount bonds, bondChars;
  textio::SatCount angles, angleChars;
  textio::SatCount dihedrals, dihedralChars;
};
TableRowCounts CountTableRows(const Molecule& molecule, std::vector<unsigned char> charsPerAtom);

}  // namespace tessaline
