// The text of the bond length box and back. Plain functions without window
// code, so native tests call them too.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "textio/number_format.h"

namespace app {

// Six significant digits, as every real number of the program is written:
// 1.7f (1.70000005) shows as 1.7.
inline std::string FloatToBoxText(float value) {
  char text[textio::kMaxNumberChars];
  return std::string(text, textio::FormatReal(text, value));
}

// Accepts a decimal number with optional sign, fraction and exponent, blanks
// around it allowed. Refuses anything else (the empty text, stray characters,
// "inf", "nan", hexadecimal) and numbers beyond the float range; `value` is
// only set on success. The number goes through double, then float.
inline bool ParseBoxFloat(const std::string& text, float& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isBlank = [&](std::size_t k) { return k < n && (text[k] == ' ' || text[k] == '\t'); };
  auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (isBlank(i)) ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (isDigit(i)) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  const std::string number = text.substr(start, i - start);
  while (isBlank(i)) ++i;
  if (i != n) return false;
  const double d = std::strtod(number.c_str(), nullptr);
  if (!(std::fabs(d) <= FLT_MAX)) return false;
  value = static_cast<float>(d);
  return true;
}

}  // namespace app
