#pragma once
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

// Exactly what std::to_chars(out, end, value) writes for a float: the
// shortest text that reads back as the same float, in fixed or scientific
// notation, whichever is shorter ("1.4902848", "1e-05", "nan").
char* FormatShortestFloat(char* out, float value);

}  // namespace textio
