#include "molecule/hybrid36.h"

namespace tessaline {

namespace {

constexpr std::int32_t kPow36_4 = 36 * 36 * 36 * 36;

// Digit value of c in base 36 with letters of the given case; -1 otherwise.
int Base36Digit(char c, bool upper) {
  if (c >= '0' && c <= '9') return c - '0';
  const char a = upper ? 'A' : 'a';
  if (c >= a && c < a + 26) return c - a + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> DecodeHybrid36(const char* field) {
  const char first = field[0];
  const bool upper = first >= 'A' && first <= 'Z';
  if (!upper && !(first >= 'a' && first <= 'z')) return std::nullopt;
  std::int32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    const int digit = Base36Digit(field[i], upper);
    if (digit < 0) return std::nullopt;
    value = value * 36 + digit;
  }
  // "A0000" is 10 * 36^4 in base 36 and stands for 100000; the lower-case
  // range follows the 26 * 36^4 values of the upper-case one.
  value = value - 10 * kPow36_4 + 100000;
  return upper ? value : value + 26 * kPow36_4;
}

std::optional<std::string> EncodeHybrid36(std::int32_t value) {
  if (value < 0) return std::nullopt;
  if (value < 100000) {
    std::string field = std::to_string(value);
    return std::string(5 - field.size(), ' ') + field;
  }
  std::int64_t rest = std::int64_t{value} - 100000 + 10 * kPow36_4;
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (rest >= std::int64_t{36} * kPow36_4) {
    rest -= 26 * kPow36_4;
    letters = "abcdefghijklmnopqrstuvwxyz";
    if (rest >= std::int64_t{36} * kPow36_4) return std::nullopt;
  }
  std::string field(5, '0');
  for (int i = 4; i >= 0; --i, rest /= 36) {
    const int digit = static_cast<int>(rest % 36);
    field[static_cast<std::size_t>(i)] = static_cast<char>(digit < 10 ? '0' + digit : letters[digit - 10]);
  }
  return field;
}

}  // namespace tessaline
