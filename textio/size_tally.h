// Sizes of outputs counted without writing them, so that an output far too
// big can be refused before a byte of it exists. Counts saturate at the
// largest value instead of wrapping, however many rows an input implies.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace textio {

constexpr std::uint64_t kSizeMax = std::numeric_limits<std::uint64_t>::max();

// The largest output the front ends write without being told otherwise: far
// above what any real molecule gives, far below a full disk.
constexpr std::uint64_t kDefaultMaxOutputSize = std::uint64_t{2} << 30;

// Longest text that FormatReal writes: "-1.23457e-308".
constexpr std::uint64_t kMaxRealChars = 13;

constexpr std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > kSizeMax - b ? kSizeMax : a + b; }
constexpr std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > kSizeMax / a ? kSizeMax : a * b;
}

// A count that stops at kSizeMax.
class SatCount {
 public:
  constexpr SatCount(std::uint64_t value = 0) : value_(value) {}
  constexpr std::uint64_t value() const { return value_; }
  friend constexpr SatCount operator+(SatCount a, SatCount b) { return SaturatingAdd(a.value_, b.value_); }
  friend constexpr SatCount operator*(SatCount a, SatCount b) { return SaturatingMul(a.value_, b.value_); }
  constexpr SatCount& operator+=(SatCount b) { return *this = *this + b; }

 private:
  std::uint64_t value_;
};

// A size for a message: "812 bytes", "2 GiB", "3.1 GiB" (units of 1024, one
// decimal unless the value is whole).
std::string SizeText(std::uint64_t bytes);

// Characters of a decimal integer as FormatInt writes it, sign included.
int IntChars(long long value);

// What a writer would put in a file, as counts of four kinds of character;
// text added here is counted as OutFile stores it, each '\n' as CR LF.
class SizeTally {
 public:
  // `times` copies of text.
  void text(std::string_view text, std::uint64_t times = 1);
  // Characters that need no escape anywhere: digits, signs, points, letters,
  // blanks (numbers as FormatReal and FormatInt write them).
  void plain(SatCount chars) { plain_ = SaturatingAdd(plain_, chars.value()); }
  // Characters that may be '"' or '\\'.
  void quotes(SatCount chars) { quotes_ = SaturatingAdd(quotes_, chars.value()); }
  // Bytes that may be anything but a line end.
  void others(SatCount chars) { others_ = SaturatingAdd(others_, chars.value()); }
  void add(const SizeTally& other, std::uint64_t times = 1);

  // Bytes in the file.
  std::uint64_t bytes() const;
  std::uint64_t line_ends() const { return lineEnds_; }
  std::uint64_t quote_chars() const { return quotes_; }
  std::uint64_t other_chars() const { return others_; }

 private:
  std::uint64_t plain_ = 0;
  std::uint64_t lineEnds_ = 0;
  std::uint64_t quotes_ = 0;
  std::uint64_t others_ = 0;
};

}  // namespace textio
