#include <gtest/gtest.h>

#include <sstream>

#include "cli/progress.h"

namespace {

TEST(CliProgress, OneUpdatingLineOnATerminalThatErrorsAndTheSummaryReplace) {
  std::ostringstream err;
  cli::Progress progress(err, 3, true, false);
  progress.Starting(1, "long-name.pdb");
  progress.Starting(2, "b.pdb");
  progress.Error("b.pdb: cannot open");
  progress.Starting(3, "c.pdb");
  progress.Summary(2, 1, 1.234);
  EXPECT_EQ(err.str(),
            "\r[1/3] long-name.pdb"
            "\r[2/3] b.pdb        "
            "\r                   \r"
            "tessaline-batch: b.pdb: cannot open\n"
            "\r[3/3] c.pdb"
            "\r           \r"
            "tessaline-batch: 2 files converted, 1 failed, 1.23 s\n");
}

TEST(CliProgress, NoProgressLineForOneInputOrAPipeAndOnlyErrorsWhenQuiet) {
  const struct {
    std::size_t total;
    bool terminal;
    bool quiet;
    const char* expected;
  } kCases[] = {
      {1, true, false, "tessaline-batch: x.pdb: bad\ntessaline-batch: 1 file converted, 0 failed, 0.50 s\n"},
      {2, false, false, "tessaline-batch: x.pdb: bad\ntessaline-batch: 1 file converted, 0 failed, 0.50 s\n"},
      {2, true, true, "tessaline-batch: x.pdb: bad\n"},
  };
  for (const auto& c : kCases) {
    std::ostringstream err;
    cli::Progress progress(err, c.total, c.terminal, c.quiet);
    progress.Starting(1, "x.pdb");
    progress.Error("x.pdb: bad");
    progress.Summary(1, 0, 0.5);
    EXPECT_EQ(err.str(), c.expected);
  }
}

}  // namespace
