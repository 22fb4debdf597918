#include "cli/progress.h"

#include <cstdio>

#include "cli/options.h"
#include "cli/shown_text.h"

namespace cli {

using namespace tessaline;  // the conversion library, which this front end drives

Progress::Progress(std::ostream& err, std::size_t total, bool terminal, bool quiet)
    : err_(err), total_(total), showLine_(terminal && total > 1 && !quiet), quiet_(quiet) {}

// Overwrites the last line with blanks: portable where terminal control codes are not.
void Progress::ClearLine() {
  if (lineLength_ == 0) return;
  err_ << '\r' << std::string(lineLength_, ' ') << '\r';
  lineLength_ = 0;
}

void Progress::Starting(std::size_t index, const std::string& input) {
  if (!showLine_) return;
  const std::string line = "[" + std::to_string(index) + "/" + std::to_string(total_) + "] " + Shown(input);
  const std::size_t previous = lineLength_;
  err_ << '\r' << line;
  if (line.size() < previous) err_ << std::string(previous - line.size(), ' ');
  lineLength_ = line.size() < previous ? previous : line.size();
  err_.flush();
}

void Progress::Error(const std::string& message) {
  ClearLine();
  err_ << kProgramName << ": " << Shown(message) << '\n';
  err_.flush();
}

void Progress::Warning(const std::string& message) {
  ++warnings_;
  Error(message);
}

void Progress::Summary(std::size_t converted, std::size_t failed, double seconds, std::size_t skipped) {
  ClearLine();
  if (quiet_) return;
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", seconds);
  err_ << kProgramName << ": " << converted << (converted == 1 ? " file" : " files") << " converted, ";
  if (skipped > 0) err_ << skipped << " skipped, ";
  err_ << failed << " failed, ";
  if (warnings_ > 0) err_ << warnings_ << (warnings_ == 1 ? " warning, " : " warnings, ");
  err_ << time << " s\n";
  err_.flush();
}

}  // namespace cli
