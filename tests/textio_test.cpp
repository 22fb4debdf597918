#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>
#include <string>

#include "support/fixtures.h"
#include "textio/line_reader.h"
#include "textio/number_format.h"
#include "textio/out_file.h"

using namespace testing_support;

namespace {

std::string Real(double v) {
  char text[textio::kMaxNumberChars];
  return std::string(text, textio::FormatReal(text, v));
}

TEST(FormatReal, MatchesSixSignificantDigitsWithThreeExponentDigits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.00001, "1e-005"},      {1234567, "1.23457e+006"}, {12.5, "12.5"},    {3, "3"},
      {-0.25, "-0.25"},         {0.0, "0"},                {-0.0, "0"},      {1.7f, "1.7"},
      {0.1f, "0.1"},            {123456, "123456"},        {999999.5, "1e+006"}, {0.0001, "0.0001"},
      {0.000123456, "0.000123456"}, {1e100, "1e+100"},    {1e-300, "1e-300"}, {-1.5e-7, "-1.5e-007"},
      {90.00007563, "90.0001"}, {2.5e-5, "2.5e-005"},     {nan, "nan"},       {-nan, "nan"},
      {inf, "inf"},             {-inf, "-inf"},            {3.0000002384185791, "3"},
      {0.5, "0.5"},             {1.0000005, "1"},          {1.0000015, "1"}, {2.0000025, "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Real(c.value), c.text) << c.value;
}

TEST(FormatReal, AgreesWithPrintfOnRandomValues) {
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    const double v = std::ldexp(static_cast<double>(state % 1000003) - 500000, static_cast<int>(state % 61) - 40);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.6g", v);
    std::string e = expected;
    const auto pos = e.find('e');
    if (pos != std::string::npos && e.size() - pos == 4) e.insert(pos + 2, "0");
    if (e == "-0") e = "0";
    ASSERT_EQ(Real(v), e) << v;
  }
}

TEST(OutFile, WritesCrLfNumbersAndFieldWidths) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  {
    textio::OutFile out(path);
    ASSERT_TRUE(out.good());
    out << "a\n" << 12 << ' ' << 1.5f << "\n";
    out.width(5) << 12;
    out.width(3) << 12345;
    out.width(20) << "Angle(Degrees)\n";
    out << "end";
  }
  EXPECT_EQ(ReadFile(path), "a\r\n12 1.5\r\n   1212345     Angle(Degrees)\r\nend");
}

TEST(OutFile, EmptiesAnExistingFileAndWritesNothingWhenTheOpenFails) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  WriteFile(path, "old content that is longer");
  {
    textio::OutFile out(path);
    out << "new";
  }
  EXPECT_EQ(ReadFile(path), "new");

  textio::OutFile missing(dir.file("no/such/folder.txt"));
  EXPECT_FALSE(missing.is_open());
  missing << "ignored" << 1.0;
  EXPECT_FALSE(missing.close());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));

  textio::OutFile empty("");
  EXPECT_FALSE(empty.is_open());
}

TEST(OutFile, ReportsAFullDisk) {
  textio::OutFile out("/dev/full");
  ASSERT_TRUE(out.is_open());
  for (int i = 0; i < 100000; ++i) out << "row\n";
  EXPECT_FALSE(out.close());
}

// Each case: file bytes, then the lines that reads return true for, each as
// the 100-byte buffer after a read into blanks, shown up to the first NUL.
struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

std::vector<std::string> ReadAll(const std::string& bytes, const TempDir& dir) {
  const std::string path = dir.file("lines.txt");
  WriteFile(path, bytes);
  textio::LineReader reader(path);
  std::vector<std::string> lines;
  char line[textio::LineReader::kLineBufferSize];
  for (;;) {
    std::memset(line, ' ', sizeof line);
    if (!reader.ReadLine(line)) break;
    lines.emplace_back(line);
  }
  return lines;
}

TEST(LineReader, ReadsAsATextModeStreamWithAFixedBuffer) {
  const std::string l99(99, 'x'), l150(150, 'y');
  const LineCase cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"last without newline", {"last without newline"}},
      {"a\nlast", {"a", "last"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"a\r", {"a\r"}},
      {"a\n\x1a" "b\n", {"a"}},
      {"a\x1a\n", {"a"}},
      {l150, {std::string(99, 'y'), std::string(51, 'y')}},
      {"\n\n", {"", ""}},
      {l99, {l99}},
      {l99 + "\n", {l99, ""}},
      {l150 + "\n", {std::string(99, 'y'), std::string(51, 'y')}},
      {std::string("a\0b\n", 4), {"a"}},
      {"\xe9\xff\n", {"\xe9\xff"}},
  };
  TempDir dir;
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.bytes, dir), c.lines) << c.bytes;
}

// Messages name the file's own lines: the pieces of a long line, and the
// empty read of the newline after exactly 99 characters, share its number.
TEST(LineReader, LineNumbersCountTheFilesOwnLines) {
  const std::string l99(99, 'x'), l150(150, 'y');
  const struct {
    std::string bytes;
    std::vector<long> numbers;  // of every successful read, in order
  } cases[] = {
      {"a\nb\n", {1, 2}},
      {l99 + "\nb\n", {1, 1, 2}},
      {l99 + "\r\n" + l99 + "\nc\n", {1, 1, 2, 2, 3}},
      {l150 + "\nb\n", {1, 1, 2}},
      {"\n\n" + l99 + "\n", {1, 2, 3, 3}},
      {std::string(198, 'z') + "\nb\n", {1, 1, 1, 2}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.file("lines.txt"), c.bytes);
    textio::LineReader reader(dir.file("lines.txt"));
    char line[textio::LineReader::kLineBufferSize];
    std::vector<long> numbers;
    while (reader.ReadLine(line)) numbers.push_back(reader.line_number());
    EXPECT_EQ(numbers, c.numbers) << c.bytes;
    EXPECT_EQ(reader.next_line_number(), c.numbers.back() + 1) << c.bytes;
  }
}

TEST(LineReader, ACtrlZEndsTheFileAndWhatFollowsIsCounted) {
  const std::string l99(99, 'x');
  const std::string big(200000, 'q');  // past the reader's buffer
  const struct {
    std::string bytes;
    long line;
    unsigned long long after;
  } cases[] = {
      {"a\nb\n", 0, 0},
      {"a\nb\n\x1a", 3, 0},
      {"a\n\x1a" "b\n", 2, 2},
      {l99 + "\nb\x1a" + big, 2, big.size()},
      {"\x1a\x1a", 1, 1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.file("z.txt"), c.bytes);
    textio::LineReader reader(dir.file("z.txt"));
    char line[textio::LineReader::kLineBufferSize];
    while (reader.ReadLine(line)) {
    }
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.ctrl_z_line(), c.line) << c.bytes.substr(0, 20);
    EXPECT_EQ(reader.bytes_after_ctrl_z(), c.after) << c.bytes.substr(0, 20);
  }
}

TEST(LineReader, LeavesTheRestOfTheBufferAsItWas) {
  TempDir dir;
  const std::string path = dir.file("lines.txt");
  WriteFile(path, "ATOM\n");
  textio::LineReader reader(path);
  char line[textio::LineReader::kLineBufferSize];
  std::memset(line, ' ', sizeof line);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(std::string(line, 7), std::string("ATOM\0  ", 7));
  EXPECT_EQ(line[99], ' ');
}

TEST(LineReader, RefusesWhatCannotBeReadAsAFile) {
  TempDir dir;
  textio::LineReader reader;
  EXPECT_FALSE(reader.open(dir.path().string()));
  EXPECT_FALSE(reader.is_open());
  EXPECT_FALSE(reader.open(dir.file("missing.txt")));
  EXPECT_FALSE(reader.open(""));
}

TEST(LineReader, ReadsAcrossItsBufferBoundary) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const auto lines = ReadAll(bytes, dir);
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines[12345], "line 12345");
}

}  // namespace
