#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "molecule/hybrid36.h"

namespace {

TEST(Hybrid36, DecodesFiveColumnSerials) {
  const struct {
    const char* field;
    std::optional<int> value;
  } cases[] = {
      // upper case: 100000 on from "A0000", base 36
      {"A0000", 100000}, {"A0001", 100001}, {"A000Z", 100035}, {"A0010", 100036},
      {"B0000", 100000 + 36 * 36 * 36 * 36}, {"ZZZZZ", 43770015},
      // lower case: on from where upper case ends
      {"a0000", 43770016}, {"a0001", 43770017}, {"zzzzz", 87440031},
      // not the form: decimal serials, blanks, signs, mixed case, other bytes
      {"99999", std::nullopt}, {"12345", std::nullopt}, {"    1", std::nullopt},
      {" A000", std::nullopt}, {"A000 ", std::nullopt}, {"A 000", std::nullopt},
      {"Aa000", std::nullopt}, {"aA000", std::nullopt}, {"a000Z", std::nullopt},
      {"A-000", std::nullopt}, {"-A000", std::nullopt}, {"     ", std::nullopt},
      {"A00\0" "0", std::nullopt}, {"\xc1" "0000", std::nullopt}, {"[0000", std::nullopt},
      {"{0000", std::nullopt}, {"@0000", std::nullopt}, {"`0000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tessaline::DecodeHybrid36(c.field), c.value) << '"' << c.field << '"';
}

TEST(Hybrid36, EncodesWhatItDecodes) {
  const struct {
    int value;
    const char* field;
  } cases[] = {
      {0, "    0"},        {7, "    7"},        {99999, "99999"},         {100000, "A0000"},
      {100035, "A000Z"},   {100036, "A0010"},  {43770015, "ZZZZZ"},      {43770016, "a0000"},
      {87440031, "zzzzz"},
  };
  for (const auto& c : cases) EXPECT_EQ(tessaline::EncodeHybrid36(c.value), std::string(c.field)) << c.value;
  for (int value : {-1, 87440032, INT32_MAX, INT32_MIN}) EXPECT_EQ(tessaline::EncodeHybrid36(value), std::nullopt);
  for (int value = 100000; value <= 87440031; value += 9973)
    ASSERT_EQ(tessaline::DecodeHybrid36(tessaline::EncodeHybrid36(value)->c_str()), value);
}

}  // namespace
