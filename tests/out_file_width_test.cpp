#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "textio/out_file.h"

namespace {

// Blanks are written in blocks; fields wider than one block and a width that
// lapses after one item must come out as with single blanks.
TEST(OutFileWidth, PadsWideFieldsAndAppliesToOneItemOnly) {
  testing_support::TempDir dir;
  const std::string path = dir.file("w.txt");
  {
    textio::OutFile out(path);
    out.width(70) << 7;
    out << "|";
    out.width(33) << "ab\n";
    out.width(2) << "long" << 5;
    out.width(0) << "z";
  }
  EXPECT_EQ(testing_support::ReadFile(path),
            std::string(69, ' ') + "7|" + std::string(30, ' ') + "ab\r\nlong5z");
}

}  // namespace
