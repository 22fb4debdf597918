#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "textio/number_format.h"

// FormatReal prints fixed notation on a fast path; printf is the reference
// on the values where a shortcut is most likely to go wrong: near the
// rounding midpoints of the sixth digit and near powers of ten.

namespace {

std::string Real(double v) {
  char text[textio::kMaxNumberChars];
  return std::string(text, textio::FormatReal(text, v));
}

std::string Printf(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", v);
  std::string e = text;
  const auto pos = e.find('e');
  if (pos != std::string::npos && e.size() - pos == 4) e.insert(pos + 2, "0");
  if (e == "-0") e = "0";
  return e;
}

void ExpectAround(double v) {
  for (double w : {std::nextafter(v, 0.0), v, std::nextafter(v, 1e300)})
    for (double s : {w, -w}) ASSERT_EQ(Real(s), Printf(s)) << std::hexfloat << s;
}

TEST(FormatRealFixed, AgreesWithPrintfNearMidpointsAndPowersOfTen) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 40000; ++i) {
    const int exponent = static_cast<int>(random() % 14) - 6;  // -6 to 7
    const double digits = 100000 + static_cast<double>(random() % 900000);
    ExpectAround((digits + 0.5) * std::pow(10.0, exponent - 5));
    ExpectAround(digits * std::pow(10.0, exponent - 5));
  }
  for (int e = -6; e <= 7; ++e) {
    ExpectAround(std::pow(10.0, e));
    ExpectAround(std::pow(10.0, e) * 0.9999995);
  }
  ExpectAround(131072.5);  // an exact tie: to even
  ExpectAround(131073.5);
}

TEST(FormatRealFixed, AgreesWithPrintfOnFloatsAndRandomDoubles) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    const double wide = std::ldexp(static_cast<double>(random() >> 11), -53 + static_cast<int>(random() % 40) - 16);
    ASSERT_EQ(Real(wide), Printf(wide)) << std::hexfloat << wide;
    const float narrow = static_cast<float>(wide);
    ASSERT_EQ(Real(narrow), Printf(narrow)) << std::hexfloat << narrow;
  }
}

}  // namespace
