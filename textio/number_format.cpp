#include "textio/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace textio {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The three digit characters of every number below 1000, first in the
// lowest byte, and how many of them are trailing zeros. Two lookups are
// shorter in latency than detail::EightDigits, which matters here: each
// number's end is where the next one starts.
struct Triplets {
  std::uint32_t digits[1000];
  unsigned char trailingZeros[1000];
  constexpr Triplets() : digits(), trailingZeros() {
    for (std::uint32_t n = 0; n < 1000; ++n) {
      digits[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
      trailingZeros[n] = static_cast<unsigned char>(n == 0 ? 3 : n % 100 == 0 ? 2 : n % 10 == 0 ? 1 : 0);
    }
  }
};
constexpr Triplets kTriplets;

// Fixed notation (decimal exponents -4 to 5) without the general-purpose
// conversion, which costs several hundred nanoseconds a number. The value is
// scaled by an exact power of ten so that six digits are left of the point;
// the one rounding of that product moves it by far less than 2^-30, so the
// nearest integer is the correctly rounded significand unless the fraction
// lies that close to one half. Then, and for every other case, it returns
// nullptr and the caller takes the exact path. The text is assembled with
// fixed-size copies, which the many short numbers of an output favour over
// loops whose length changes from one number to the next.
char* FormatFixedFast(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 0.0001 && magnitude < 1e6)) return nullptr;
  // The decimal exponent, at most one too low (corrected below) or too high
  // (then the significand has five digits and the exact path is taken).
  int exponent = (magnitude >= 1e1) + (magnitude >= 1e2) + (magnitude >= 1e3) + (magnitude >= 1e4) +
                 (magnitude >= 1e5) - (magnitude < 1) - (magnitude < 1e-1) - (magnitude < 1e-2) - (magnitude < 1e-3);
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

    const auto high = static_cast<std::uint32_t>(rounded / 1000), low = static_cast<std::uint32_t>(rounded % 1000);
    const std::uint64_t digits = kTriplets.digits[high] | std::uint64_t{kTriplets.digits[low]} << 24;
    const int integerDigits = exponent + 1;  // 1 to 6, or 0 and below for 0.0xxx
    const int significant = 6 - (low == 0 ? 3 + kTriplets.trailingZeros[high] : kTriplets.trailingZeros[low]);

    char* p = out;
    *p = '-';
    p += value < 0;
    if (integerDigits <= 0) {
      detail::StoreBytes(p, 0x3030303030302e30);  // "0.000000"
      p += 2 - integerDigits;
      detail::StoreBytes(p, digits);
      return p + significant;
    }
    detail::StoreBytes(p, digits);
    p[integerDigits] = '.';
    detail::StoreBytes(p + integerDigits + 1, digits >> (8 * integerDigits));
    return p + (significant > integerDigits ? significant + 1 : integerDigits);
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
