#include <cstring>

#include "molecule/molecule.h"

namespace tessaline {

bool AtomIdentity::SameResidue(const AtomIdentity& other) const {
  return std::memcmp(residueName, other.residueName, 3) == 0 && std::memcmp(chain, other.chain, 2) == 0 &&
         std::memcmp(residueNumber, other.residueNumber, 4) == 0 && insertionCode == other.insertionCode;
}

std::string_view Trimmed(const char* field, std::size_t width) {
  std::size_t first = 0, past = width;
  while (first < past && field[first] == ' ') ++first;
  while (past > first && field[past - 1] == ' ') --past;
  return {field + first, past - first};
}

namespace {

int Base36(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Four columns in hybrid-36 count on from 10000: "A000" to "ZZZZ", then
// "a000" to "zzzz", each a base-36 number less its value at "A000".
std::optional<std::int32_t> ResidueNumber(const AtomIdentity& identity) {
  const std::string_view text = Trimmed(identity.residueNumber, 4);
  if (text.empty()) return std::nullopt;
  const char lead = text[0];
  if (text.size() == 4 && ((lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z'))) {
    const bool upper = lead <= 'Z';
    std::int32_t value = 0;
    for (char c : text) {
      const int digit = Base36(c);
      if (digit < 0 || (c >= 'A' && c <= 'Z' && !upper) || (c >= 'a' && c <= 'z' && upper)) return std::nullopt;
      value = value * 36 + digit;
    }
    constexpr std::int32_t kAtA000 = 10 * 36 * 36 * 36;
    constexpr std::int32_t kUpperCount = 26 * 36 * 36 * 36;
    return 10000 + value - kAtA000 + (upper ? 0 : kUpperCount);
  }
  std::size_t at = 0;
  bool negative = false;
  if (lead == '-') {
    negative = true;
    at = 1;
  }
  if (at == text.size()) return std::nullopt;
  std::int32_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

}  // namespace tessaline
