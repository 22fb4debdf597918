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

using detail::EightDigits;
using detail::StoreBytes;

// By the binary exponent field, 112 to 149 (ulp 2^-38 to 2^-1): s0, the
// fewest decimals with 10^s0 * ulp >= 1; 10^s0; half an ulp times 10^s0
// (from 1/2 to 5); and the digits of the least float of that field times
// 10^s0 (the greatest has as many or one more). All exact.
struct FieldScale {
  double scale, reach;
  int decimals, digits;
};
struct FieldTable {
  FieldScale fields[150 - 112];
  constexpr FieldTable() : fields() {
    for (int field = 112; field < 150; ++field) {
      double ulp = 1, least = 1, scale = 1;
      for (int k = field; k < 150; ++k) ulp /= 2;
      for (int k = field; k < 127; ++k) least /= 2;
      for (int k = 127; k < field; ++k) least *= 2;
      int s = 0;
      while (ulp * scale < 1) scale *= 10, ++s;
      int count = 1;
      for (double tens = 10; least * scale >= tens; tens *= 10) ++count;
      fields[field - 112] = {scale, ulp * scale / 2, s, count};
    }
  }
};
constexpr FieldTable kFields;

// The shortest decimal of a float from 2^-16 to 2^23, found without the
// general conversion, which costs several times more. The floats that read
// back as this one are those within half a unit in the last place (ulp) of
// it. At s0 decimals, the fewest at which half an ulp reaches at least half
// a unit of the last decimal, the value rounded is such a text; the
// shortest is then found by dropping digits for as long as a multiple of
// the coarser unit stays within reach. The value times 10^s0 and the reach
// are exact in double, so every comparison is exact. Only the rounding at
// s0 can tie (ties to even decide): no decimal of fewer places lies half an
// ulp from a float. That tie, a power of two (whose lower neighbour is half
// as far as the upper), two digits or more to drop, and the less common
// layouts return nullptr for the general path.
char* ShortestFloatFast(char* out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const auto index = static_cast<std::uint32_t>((bits >> 23) & 0xFF) - 112;
  if ((bits & 0x7FFFFF) == 0 || index >= 150 - 112) return nullptr;
  const FieldScale& f = kFields.fields[index];
  const double scaled = std::fabs(static_cast<double>(value)) * f.scale;  // below 10 * 2^24

  // Rounded to an integer by adding 2^52, where doubles are integers.
  const double shifted = scaled + 0x1p52;
  std::uint64_t shiftedBits;
  std::memcpy(&shiftedBits, &shifted, sizeof shiftedBits);
  const auto nearest = static_cast<std::uint32_t>(shiftedBits);
  const double below = scaled - (shifted - 0x1p52);  // -1/2 to 1/2
  if (std::fabs(below) == 0.5) return nullptr;

  // Whether one digit goes, without branches: for most values about as
  // often as not. A multiple of 100 within reach, or a carry to 10^n
  // (which is one), would drop more.
  const std::uint32_t left1 = nearest / 10, left2 = nearest / 100;
  const double under1 = static_cast<double>(nearest - left1 * 10) + below;
  const double under2 = static_cast<double>(nearest - left2 * 100) + below;
  const bool down = under1 < f.reach, up = 10 - under1 < f.reach;
  int dropped = static_cast<int>(down | up);
  std::uint32_t d = dropped ? left1 + (up ? 1 : 0) : nearest;
  int count = f.digits + (nearest >= detail::kPowersOfTen[f.digits] ? 1 : 0) - dropped;
  if (under2 < f.reach || 100 - under2 < f.reach) {
    // Two digits or more go (or a carry made 10^n): the digits kept, one
    // more place at a time.
    d = left2 + (100 - under2 < f.reach ? 1 : 0);
    std::uint32_t left = left2, rest = nearest - left2 * 100;  // nearest = left * 10^dropped + rest
    for (dropped = 2; dropped < 9; ++dropped) {
      const std::uint32_t next = left / 10;
      rest += (left - next * 10) * static_cast<std::uint32_t>(detail::kPowersOfTen[dropped]);
      left = next;
      const double under = static_cast<double>(rest) + below;
      const double over = static_cast<double>(detail::kPowersOfTen[dropped + 1]) - under;
      if (under < f.reach) {
        d = left;
      } else if (over < f.reach) {
        d = left + 1;
      } else {
        break;
      }
    }
    count = detail::DecimalDigits(d);
  }
  const int exponent = count - 1 - f.decimals + dropped;  // of the first digit

  // Two common layouts are written from the digits held in registers: a
  // point within the digits, and 0.000 before them. Any other (integers,
  // scientific notation, nine digits below 1) goes the general way.
  const std::uint64_t eight = EightDigits(d % 100000000);
  char* p = out;
  *p = '-';
  p += value < 0 ? 1 : 0;
  if (exponent >= 0 && count > exponent + 1) {
    // The digits before the point, then those after it over the rest;
    // nine digits are the first and eight more. Selected, not branched on:
    // which it is varies from value to value.
    const int point = exponent + 1;
    const bool nine = count == 9;
    const std::uint64_t significant = eight >> (8 * (8 - count + (nine ? 1 : 0)));
    const std::uint64_t before = nine ? (d / 100000000 + '0') | eight << 8 : significant;
    const std::uint64_t after = nine ? eight >> (8 * (point - 1)) : significant >> (8 * point);
    StoreBytes(p, before);
    StoreBytes(p + point + 1, after);
    p[point] = '.';
    return p + count + 1;
  }
  // Fixed when no longer than scientific: from 0.001 on, and 0.0001 with
  // more than one digit.
  if (exponent < 0 && (exponent >= -3 || (exponent == -4 && count > 1))) {
    std::memcpy(p, "0.0000", 6);
    if (count == 9) {
      p[1 - exponent] = static_cast<char>('0' + d / 100000000);
      StoreBytes(p + 2 - exponent, eight);
    } else {
      StoreBytes(p + 1 - exponent, eight >> (8 * (8 - count)));
    }
    return p + 1 - exponent + count;
  }
  return nullptr;
}

}  // namespace

char* FormatShortestFloat(char* out, float value) {
  if (char* end = ShortestFloatFast(out, value)) return end;
  return std::to_chars(out, out + kMaxNumberChars, value).ptr;
}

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
