// The record of a run for programs: JSON Lines, one object per input in
// input order as each ends, then one for the run (docs/batch.md, "The log").
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/status.h"

namespace cli {

// text as a JSON string, quotes included. Text is read as UTF-8; a byte that
// is no part of a valid UTF-8 sequence becomes U+FFFD and clears *valid.
// Control characters, DEL, U+2028 and U+2029 are escaped.
std::string JsonString(std::string_view text, bool* valid = nullptr);

// The bytes of text in lowercase hexadecimal, two digits a byte.
std::string HexOf(std::string_view text);

// A failure's reason split from the "line N: " that starts it, if any.
struct Reason {
  std::string text;
  std::optional<std::uint64_t> line;
};
Reason SplitLine(const std::string& reason);

struct InputRecord {
  struct Output {
    std::string_view format;
    std::string path;
    std::uint64_t size = 0;
  };
  std::uint64_t position = 0;  // in the whole list, from 1
  std::string input;
  std::string_view status;  // converted, failed, skipped or refused
  Reason reason;            // the first error; no text when none
  std::vector<std::string> warnings;
  std::vector<Output> outputs;
  std::optional<std::uint64_t> atoms;
  std::optional<std::uint64_t> bonds;
  double seconds = 0;
};

struct RunRecord {
  std::uint64_t listed = 0;  // inputs in the whole list
  std::uint64_t inputs = 0;  // inputs of this run (its shard)
  std::uint64_t converted = 0, skipped = 0, refused = 0, failed = 0, warnings = 0;
  std::uint64_t shard = 1, shards = 1;
  int exitStatus = 0;
  double seconds = 0;
};

std::string InputLine(const InputRecord& record);  // one line, "\n" included
std::string RunLine(const RunRecord& record);

// The log file of a run, written a line at a time and flushed after each,
// so that a run that is stopped leaves the records of what ended.
class RunLog {
 public:
  RunLog() = default;
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // path "-" is standard output.
  tessaline::Status Open(const std::string& path);
  bool open() const { return file_ != nullptr; }
  void Write(const std::string& line);
  // Closes the log: ok, or why a line could not be written ("cannot write: REASON").
  tessaline::Status Close();

 private:
  std::FILE* file_ = nullptr;
  bool standardOutput_ = false;
  std::string problem_;
};

}  // namespace cli
