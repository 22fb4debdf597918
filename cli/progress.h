#pragma once
#include <cstddef>
#include <ostream>
#include <string>

namespace cli {

// What the user sees on the error stream: an updating "[k/n] FILE" line
// (several inputs, a terminal, not quiet), error and warning lines that
// never mix with it, and a summary at the end (unless quiet).
class Progress {
 public:
  Progress(std::ostream& err, std::size_t total, bool terminal, bool quiet);

  void Starting(std::size_t index, const std::string& input);  // index from 1
  void Error(const std::string& message);                     // without the program name
  void Warning(const std::string& message);                   // the same, and counted
  // "N files converted[, S skipped], M failed[, K warnings], T s": skipped
  // and warnings when there were any.
  void Summary(std::size_t converted, std::size_t failed, double seconds, std::size_t skipped = 0);

 private:
  void ClearLine();

  std::ostream& err_;
  std::size_t total_;
  bool showLine_;
  bool quiet_;
  std::size_t lineLength_ = 0;
  std::size_t warnings_ = 0;
};

}  // namespace cli
