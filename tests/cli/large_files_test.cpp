// Files far beyond the dialog's limits, made by repeating a sample: serials
// past 4999, more than 5000 atom records, and a million atoms with hybrid-36
// serials. tessaline-batch must convert them, and every report row must be
// the sample's own with the serials of its copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/hybrid36.h"
#include "support/fixtures.h"

#ifndef _WIN32

namespace {

using testing_support::SamplePath;
using testing_support::TempDir;

// small02: 36 atoms, serials 1 to 36, bonded by CONECT records alone.
constexpr int kSerialsPerCopy = 36;

// small02's atom and CONECT records `copies` times over, each copy's
// serials moved on by kSerialsPerCopy. The coordinates stay: without the
// distance rule the copies do not touch.
void WriteCopies(const std::string& path, int copies) {
  testing_support::WriteTiledSample("small02.pdb", copies, kSerialsPerCopy, path);
}

using Row = std::vector<std::string>;

// A text report line as its words; empty for blank lines.
Row Words(const std::string& line) {
  std::istringstream in(line);
  Row words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsRow(const Row& words) { return !words.empty() && std::isdigit(static_cast<unsigned char>(words[0][0])); }

// The rows of each table of a text report, in order.
std::vector<std::vector<Row>> Tables(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<Row>> tables;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    Row words = Words(line);
    if (!IsRow(words)) {
      inTable = false;
      continue;
    }
    if (!inTable) tables.emplace_back();
    inTable = true;
    tables.back().push_back(std::move(words));
  }
  return tables;
}

// Every word but the last (the measure) is a serial.
Row Moved(const Row& row, long shift) {
  Row moved = row;
  for (std::size_t k = 0; k + 1 < moved.size(); ++k) moved[k] = std::to_string(std::stol(moved[k]) + shift);
  return moved;
}

// Streams the big report and compares each row with the sample's row of the
// same place in its copy.
void ExpectCopiesOfRows(const std::string& bigReport, const std::vector<std::vector<Row>>& sample, int copies) {
  std::ifstream in(bigReport, std::ios::binary);
  std::size_t table = 0, row = 0;
  long copy = 0;
  bool inTable = false;
  long long rows = 0, wrong = 0;
  for (std::string line; std::getline(in, line);) {
    const Row words = Words(line);
    if (!IsRow(words)) {
      if (inTable) {
        EXPECT_EQ(copy, copies) << "table " << table << " ended early";
        ++table;
        row = 0;
        copy = 0;
      }
      inTable = false;
      continue;
    }
    inTable = true;
    ASSERT_LT(table, sample.size()) << line;
    ++rows;
    if (copy >= copies || words != Moved(sample[table][row], copy * kSerialsPerCopy)) {
      if (++wrong <= 5) ADD_FAILURE() << "table " << table << ", copy " << copy << ": " << line;
    }
    if (++row == sample[table].size()) {
      row = 0;
      ++copy;
    }
  }
  if (inTable) ++table;
  EXPECT_EQ(table, sample.size());
  EXPECT_EQ(wrong, 0) << "of " << rows << " rows";
}

int Run(const std::string& command) { return std::system((command + " </dev/null >/dev/null 2>&1").c_str()); }

void ConvertAndCheck(int copies, const std::string& only) {
  TempDir dir;
  WriteCopies(dir.file("small02.pdb"), 1);
  ASSERT_EQ(Run(std::string(TESSALINE_BATCH) + " --only text " + dir.file("small02.pdb")), 0);
  const auto sample = Tables(dir.file("small02.txt"));
  ASSERT_EQ(sample.size(), 3u);

  WriteCopies(dir.file("copies.pdb"), copies);
  ASSERT_EQ(Run(std::string(TESSALINE_BATCH) + " --only " + only + " " + dir.file("copies.pdb")), 0);
  ExpectCopiesOfRows(dir.file("copies.txt"), sample, copies);
}

TEST(BatchLargeFiles, SerialsPastTheDialogsLimitAndMoreThan5000Records) {
  // 5,400 atom records, serials up to 5,400.
  ConvertAndCheck(150, "vrml,html,text");
}

TEST(BatchLargeFiles, AMillionAtomsWithHybrid36Serials) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "300 MB of report: the native run covers it";
#endif
#endif
  // 1,000,008 atoms, serials up to 1,000,008 ("AJAG8" in hybrid-36).
  ConvertAndCheck(27778, "text");
}

}  // namespace

#endif
