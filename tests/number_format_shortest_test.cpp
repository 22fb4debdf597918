#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "textio/number_format.h"

// FormatShortestFloat and FormatInt take their own paths for the common
// cases; std::to_chars is the reference, on the values where a shortcut is
// most likely to go wrong.

namespace {

std::string Shortest(float v) {
  char text[textio::kMaxNumberChars];
  return std::string(text, textio::FormatShortestFloat(text, v));
}

std::string Reference(float v) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

float FromBits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::uint32_t BitsOf(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(FormatShortestFloat, AgreesWithToCharsWhereTheTextChangesShape) {
  const float kCases[] = {
      0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1.5f, 2.0f, 120.0f, 180.0f, -180.0f, 100000.0f, 120000.0f,
      0.1f, 0.001f, 0.0001f, 0.00012f, 0.00001f, 1e-5f, 1e-6f, 9.999999e-5f, 0.099999994f, 0.99999994f,
      1.4902848f, 109.47122f, -61.515297f, 0.0038439638f, 167.78859f, 8388607.5f, 8388608.0f, 16777215.0f,
      4194304.5f, 2097152.25f, 3.4028235e38f, 1.1754944e-38f, 1e-45f,
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN()};
  for (const float v : kCases) EXPECT_EQ(Shortest(v), Reference(v)) << std::hexfloat << v;
}

TEST(FormatShortestFloat, AgreesWithToCharsAcrossEveryBinadeAndAroundEachPowerOfTen) {
  // A stride prime to every run of the significand's bits, both signs.
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 65521) {
    const float v = FromBits(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(Shortest(v), Reference(v)) << std::hexfloat << v;
  }
  // The floats next to each power of ten and to each half-unit midpoint of
  // its first digits, where rounding and the count of digits turn over.
  for (int e = -16; e <= 8; ++e) {
    for (const double m : {1.0, 0.95, 0.995, 0.9995, 0.99995, 0.999995, 0.9999995, 0.99999995}) {
      float v = static_cast<float>(m * std::pow(10.0, e));
      for (int k = 0; k < 64; ++k) v = std::nextafter(v, 0.0f);
      for (int k = 0; k < 128; ++k, v = std::nextafter(v, 1e30f)) {
        ASSERT_EQ(Shortest(v), Reference(v)) << std::hexfloat << v;
        ASSERT_EQ(Shortest(-v), Reference(-v)) << std::hexfloat << -v;
      }
    }
  }
}

TEST(FormatShortestFloat, AgreesWithToCharsOnEveryFloatOfTheTablesCommonBinades) {
  // Bond lengths, angles and torsions: [1, 2), [64, 128) and [128, 256),
  // every 7th float; and every one of a stretch of each.
  for (const float low : {1.0f, 64.0f, 128.0f}) {
    const std::uint32_t first = BitsOf(low), past = BitsOf(2 * low);
    for (std::uint32_t bits = first; bits < past; bits += 7) {
      const float v = FromBits(bits);
      ASSERT_EQ(Shortest(v), Reference(v)) << std::hexfloat << v;
    }
    for (std::uint32_t bits = first + 3000000; bits < first + 3100000; ++bits) {
      const float v = FromBits(bits);
      ASSERT_EQ(Shortest(v), Reference(v)) << std::hexfloat << v;
    }
  }
}

TEST(FormatInt, AgreesWithToCharsAtEveryCountOfDigits) {
  long long p = 1;
  for (int digits = 1; digits <= 19; ++digits, p = digits <= 19 ? p * 10 : p)
    for (const long long v : {p - 1, p, p + 1, -p, -p + 1, 2 * p + 7})
      for (const long long s : {v, -v}) {
        char text[textio::kMaxNumberChars], expected[32];
        EXPECT_EQ(std::string(text, textio::FormatInt(text, s)),
                  std::string(expected, std::to_chars(expected, expected + sizeof expected, s).ptr))
            << s;
      }
  for (const long long v : {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), 0LL}) {
    char text[textio::kMaxNumberChars], expected[32];
    EXPECT_EQ(std::string(text, textio::FormatInt(text, v)),
              std::string(expected, std::to_chars(expected, expected + sizeof expected, v).ptr));
  }
}

}  // namespace
