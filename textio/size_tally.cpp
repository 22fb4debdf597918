/*
 * Turns byte counts into short messages and counts the characters of integers. SizeTally adds up
 * four character classes, scaled by repeat counts with saturating arithmetic so that totals cap at
 * kSizeMax instead of wrapping.
 */
#include "textio/size_tally.h"

#include <cstdio>

namespace textio {

std::string SizeText(std::uint64_t bytes) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  int unit = 0;
  std::uint64_t scale = 1024;
  // scale is 1024 to the power unit + 1, capped at EiB. For 1536 bytes: unit stays KiB, whole is
  // 1, rest is 512, tenths = 10 + 5632 / 1024 = 15, giving "1.5 KiB".
  while (unit < 5 && bytes / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  // Tenths of the unit, rounded to nearest.
  const std::uint64_t whole = bytes / scale, rest = bytes % scale;
  std::uint64_t tenths = whole * 10 + (rest * 10 + scale / 2) / scale;
  // Rounding can reach 1024 of a unit. For 1048575 bytes, tenths = 10230 + 10742 / 1024 = 10240,
  // which is written as "1 MiB".
  if (unit < 5 && tenths >= 10240) {
    tenths = 10;
    ++unit;
  }
  char text[40];
  if (tenths % 10 == 0) {
    std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(tenths / 10), kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%llu.%llu %s", static_cast<unsigned long long>(tenths / 10),
                  static_cast<unsigned long long>(tenths % 10), kUnits[unit]);
  }
  return text;
}

int IntChars(long long value) {
  // Starts at 2 when there is a minus sign. For -120 the loop counts at -120 and -12, giving 4.
  int chars = value < 0 ? 2 : 1;
  // Divide the negative value so that the lowest one is no special case.
  for (long long rest = value < 0 ? value : -value; rest <= -10; rest /= 10) ++chars;
  return chars;
}

void SizeTally::text(std::string_view text, std::uint64_t times) {
  std::uint64_t plain = 0, lineEnds = 0, quotes = 0, others = 0;
  // '\n' is tallied apart because bytes() counts it twice. '<' and anything outside tab and
  // printable ASCII fall to others.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') ++lineEnds;
    else if (c == '"' || c == '\\') ++quotes;
    else if (c == '\t' || (byte >= 0x20 && byte < 0x7f && c != '<')) ++plain;
    else ++others;
  }
  // Each class is multiplied by times before adding, both saturating.
  plain_ = SaturatingAdd(plain_, SaturatingMul(plain, times));
  lineEnds_ = SaturatingAdd(lineEnds_, SaturatingMul(lineEnds, times));
  quotes_ = SaturatingAdd(quotes_, SaturatingMul(quotes, times));
  others_ = SaturatingAdd(others_, SaturatingMul(others, times));
}

void SizeTally::add(const SizeTally& other, std::uint64_t times) {
  plain_ = SaturatingAdd(plain_, SaturatingMul(other.plain_, times));
  lineEnds_ = SaturatingAdd(lineEnds_, SaturatingMul(other.lineEnds_, times));
  quotes_ = SaturatingAdd(quotes_, SaturatingMul(other.quotes_, times));
  others_ = SaturatingAdd(others_, SaturatingMul(other.others_, times));
}

std::uint64_t SizeTally::bytes() const {
  // Line ends count two bytes each, for CR LF.
  return SaturatingAdd(SaturatingAdd(plain_, SaturatingMul(lineEnds_, 2)), SaturatingAdd(quotes_, others_));
}

}  // namespace textio
