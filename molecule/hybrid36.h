// Hybrid-36 serial numbers: how PDB files of more than 99,999 atoms number
// them in the same five columns. 100000 is written "A0000" and counting goes
// on in base 36 through "ZZZZZ", then "a0000" to "zzzzz".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tessaline {

// The value of a five-column field in that form: a letter first and every
// other column a digit or a letter of the same case. Anything else, decimal
// serials included, gives nullopt.
std::optional<std::int32_t> DecodeHybrid36(const char* field);

// The five columns for value: right-aligned decimal up to 99999, hybrid-36
// from 100000 to 87440031; nothing outside 0 to 87440031.
std::optional<std::string> EncodeHybrid36(std::int32_t value);

}  // namespace tessaline
