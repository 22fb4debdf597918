#include "textio/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace textio {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Fixed notation (decimal exponents -4 to 5) without the general-purpose
// conversion, which costs several hundred nanoseconds a number. The value is
// scaled by an exact power of ten so that six digits are left of the point;
// the one rounding of that product moves it by far less than 2^-30, so the
// nearest integer is the correctly rounded significand unless the fraction
// lies that close to one half. Then, and for every other case, it returns
// nullptr and the caller takes the exact path.
char* FormatFixedFast(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 0.0001 && magnitude < 1e6)) return nullptr;
  int exponent = 0;  // decimal exponent of the value rounded to six digits
  while (exponent < 5 && magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
  if (magnitude < 1.0) {
    exponent = -1;
    while (exponent > -5 && magnitude * kPowersOfTen[-exponent] < 1.0) --exponent;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (exponent < -4 || exponent > 5) return nullptr;
    const double scaled = magnitude * kPowersOfTen[5 - exponent];
    const long long whole = static_cast<long long>(scaled);  // scaled < 1e7
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 0x1p-30) return nullptr;
    const long long rounded = fraction > 0.5 ? whole + 1 : whole;
    if (rounded >= 1000000) {  // 999999.7 becomes 1000000: one exponent up
      ++exponent;
      continue;
    }
    if (rounded < 100000) return nullptr;

    char digits[6];
    long long n = rounded;
    for (int i = 5; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
    int used = 6;
    const int integerDigits = exponent + 1;  // 1 to 6, or 0 and below for 0.0xxx
    while (used > integerDigits && used > 0 && digits[used - 1] == '0') --used;

    char* p = out;
    if (value < 0) *p++ = '-';
    if (integerDigits <= 0) {
      *p++ = '0';
      *p++ = '.';
      for (int i = integerDigits; i < 0; ++i) *p++ = '0';
      for (int i = 0; i < used; ++i) *p++ = digits[i];
    } else {
      for (int i = 0; i < integerDigits; ++i) *p++ = digits[i];
      if (used > integerDigits) {
        *p++ = '.';
        for (int i = integerDigits; i < used; ++i) *p++ = digits[i];
      }
    }
    return p;
  }
  return nullptr;
}


}  // namespace

char* FormatShortestFloatSlow(char* out, float value) { return std::to_chars(out, out + kMaxNumberChars, value).ptr; }

char* FormatReal(char* out, double value) {
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);
    return out + 3;
  }
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  if (char* end = FormatFixedFast(out, value)) return end;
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

char* FormatLongInt(char* out, long long value) { return std::to_chars(out, out + kMaxNumberChars, value).ptr; }

}  // namespace textio
