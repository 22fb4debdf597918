#pragma once
#include <cstddef>

namespace textio {

// Longest text that FormatReal or FormatInt writes, without a terminating NUL.
constexpr std::size_t kMaxNumberChars = 32;

// Writes value as printf's "%.6g" does, with at least three exponent digits
// (1e-005, 1.23457e+006), "0" for either zero, "nan" for every NaN and
// "inf"/"-inf". Returns the end of the text; nothing is NUL-terminated.
// out must have room for kMaxNumberChars: the bytes after the text may be
// written too.
char* FormatReal(char* out, double value);

// Plain decimal.
char* FormatInt(char* out, long long value);

}  // namespace textio
