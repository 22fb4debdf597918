#pragma once
#include <cstddef>

namespace textio {

// Longest text that FormatReal, FormatInt or FormatShortestFloat writes,
// without a terminating NUL. They write whole words: out must have room for
// this many bytes, those past the returned end being scratch.
constexpr std::size_t kMaxNumberChars = 32;

// Writes value as printf's "%.6g" does, with at least three exponent digits
// (1e-005, 1.23457e+006), "0" for either zero, "nan" for every NaN and
// "inf"/"-inf". Returns the end of the text; nothing is NUL-terminated.
char* FormatReal(char* out, double value);

// Plain decimal.
char* FormatInt(char* out, long long value);

// Exactly what std::to_chars(out, end, value) writes for a float: the
// shortest text that reads back as the same float, in fixed or scientific
// notation, whichever is shorter ("1.4902848", "1e-05", "nan").
char* FormatShortestFloat(char* out, float value);

}  // namespace textio
