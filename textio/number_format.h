#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace textio {

// Longest text that FormatReal, FormatInt or FormatShortestFloat writes,
// without a terminating NUL. They write whole words: out must have room for
// this many bytes, those past the returned end being scratch.
constexpr std::size_t kMaxNumberChars = 32;

// Writes value as printf's "%.6g" does, with at least three exponent digits
// (1e-005, 1.23457e+006), "0" for either zero, "nan" for every NaN and
// "inf"/"-inf". Returns the end of the text; nothing is NUL-terminated.
char* FormatReal(char* out, double value);

namespace detail {

inline constexpr std::uint64_t kPowersOfTen[] = {1,          10,          100,          1000,         10000,
                                                 100000,     1000000,     10000000,     100000000,    1000000000,
                                                 10000000000, 100000000000, 1000000000000};

// Eight decimal digits of n < 10^8 as ASCII bytes, the first in the lowest:
// halves, quarters and single digits split in parallel lanes, each division
// by a constant done as a multiplication that is exact in its range.
inline std::uint64_t EightDigits(std::uint32_t n) {
  std::uint64_t v = n / 10000 | static_cast<std::uint64_t>(n % 10000) << 32;
  std::uint64_t q = ((v * 10486) >> 20) & 0x0000007F0000007FULL;  // lane / 100
  v = q | ((v - q * 100) << 16);
  q = ((v * 103) >> 10) & 0x000F000F000F000FULL;  // lane / 10
  v = q | ((v - q * 10) << 8);
  return v | 0x3030303030303030ULL;
}

// The number of decimal digits of n: from its bit length (floor of
// bits * log10 2, or one more).
inline int DecimalDigits(std::uint32_t n) {
#if defined(__GNUC__) || defined(__clang__)
  const int bits = 32 - __builtin_clz(n | 1);
  const int lower = (bits * 1233) >> 12;
  return lower + ((n | 1) >= kPowersOfTen[lower] ? 1 : 0);
#else
  int count = 1;
  for (int k = 1; k < 10; ++k) count += n >= kPowersOfTen[k] ? 1 : 0;
  return count;
#endif
}

// The eight bytes of v, lowest first, whatever the byte order.
inline void StoreBytes(char* out, std::uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(v >> (8 * i));
#else
  std::memcpy(out, &v, sizeof v);
#endif
}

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
inline constexpr FieldTable kFields;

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
inline char* ShortestFloatFast(char* out, float value) {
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
  int count = f.digits + (nearest >= kPowersOfTen[f.digits] ? 1 : 0) - dropped;
  if (under2 < f.reach || 100 - under2 < f.reach) {
    // Two digits or more go (or a carry made 10^n): the digits kept, one
    // more place at a time.
    d = left2 + (100 - under2 < f.reach ? 1 : 0);
    std::uint32_t left = left2, rest = nearest - left2 * 100;  // nearest = left * 10^dropped + rest
    for (dropped = 2; dropped < 9; ++dropped) {
      const std::uint32_t next = left / 10;
      rest += (left - next * 10) * static_cast<std::uint32_t>(kPowersOfTen[dropped]);
      left = next;
      const double under = static_cast<double>(rest) + below;
      const double over = static_cast<double>(kPowersOfTen[dropped + 1]) - under;
      if (under < f.reach) {
        d = left;
      } else if (over < f.reach) {
        d = left + 1;
      } else {
        break;
      }
    }
    count = DecimalDigits(d);
  }
  const int exponent = count - 1 - f.decimals + dropped;  // of the first digit

  // Two common layouts are written from the digits held in registers: a
  // point within the digits, and 0.000 before them. Any other (integers,
  // scientific notation, nine digits below 1) goes the general way.
  // Below 10 * 2^24: a ninth digit, if any, is 1.
  const std::uint32_t lead = d >= 100000000 ? 1 : 0;
  const std::uint64_t eight = EightDigits(d - lead * 100000000);
  char* p = out;
  *p = '-';
  p += value < 0 ? 1 : 0;
  if (exponent >= 0 && count > exponent + 1) {
    // The digits before the point, then those after it over the rest;
    // nine digits are the first and eight more. Selected, not branched on:
    // which it is varies from value to value.
    const int point = exponent + 1;
    const std::uint64_t nine = std::uint64_t{0} - (count == 9 ? 1 : 0);  // all ones for nine digits
    const std::uint64_t significant = eight >> (8 * (8 - count + static_cast<int>(nine & 1)));
    const std::uint64_t before = (((lead + '0') | eight << 8) & nine) | (significant & ~nine);
    const std::uint64_t after = ((eight >> (8 * (point - 1))) & nine) | ((significant >> (8 * point)) & ~nine);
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
      p[1 - exponent] = static_cast<char>('0' + lead);
      StoreBytes(p + 2 - exponent, eight);
    } else {
      StoreBytes(p + 1 - exponent, eight >> (8 * (8 - count)));
    }
    return p + 1 - exponent + count;
  }
  return nullptr;
}

}  // namespace detail

char* FormatLongInt(char* out, long long value);

// Plain decimal. Serials and counts are mostly below 10^8: eight digits at
// once, inline.
inline char* FormatInt(char* out, long long value) {
  if (value < 0 || value >= 100000000) return FormatLongInt(out, value);
  const auto n = static_cast<std::uint32_t>(value);
  const int count = detail::DecimalDigits(n);
  detail::StoreBytes(out, detail::EightDigits(n) >> (8 * (8 - count)));
  return out + count;
}

char* FormatShortestFloatSlow(char* out, float value);

// Exactly what std::to_chars(out, end, value) writes for a float: the
// shortest text that reads back as the same float, in fixed or scientific
// notation, whichever is shorter ("1.4902848", "1e-05", "nan"). Inline:
// the tables write it hundreds of thousands of times.
inline char* FormatShortestFloat(char* out, float value) {
  if (char* end = detail::ShortestFloatFast(out, value)) return end;
  return FormatShortestFloatSlow(out, value);
}

}  // namespace textio
