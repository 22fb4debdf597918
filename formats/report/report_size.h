// The sizes of the reports in bytes, counted from the bond lists without
// listing a row: the text report's exactly, the HTML report's with every
// measure at its longest. Saturates at textio::kSizeMax.
#pragma once
#include <cstdint>

#include "molecule/molecule.h"

namespace tessaline {

std::uint64_t HtmlReportSize(const Molecule& molecule);
std::uint64_t TextReportSize(const Molecule& molecule);

}  // namespace tessaline
