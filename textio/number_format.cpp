#include "textio/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace textio {

char* FormatReal(char* out, double value) {
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  // to_chars with a precision is specified to print exactly as printf's %.6g;
  // only the exponent needs widening to three digits.
  char* end = std::to_chars(out, out + kMaxNumberChars, value, std::chars_format::general, 6).ptr;
  char* e = static_cast<char*>(std::memchr(out, 'e', static_cast<std::size_t>(end - out)));
  if (e != nullptr && end - e == 4) {  // e, sign, two digits
    e[4] = e[3];
    e[3] = e[2];
    e[2] = '0';
    ++end;
  }
  return end;
}

char* FormatInt(char* out, long long value) {
  return std::to_chars(out, out + kMaxNumberChars, value).ptr;
}

}  // namespace textio
