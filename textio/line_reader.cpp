#include "textio/line_reader.h"

namespace textio {

namespace {
constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;
}  // namespace

bool LineReader::open(const std::string& path) { return open(FileSource::Open(path)); }

bool LineReader::open(std::unique_ptr<ByteSource> source) {
  close();
  ended_ = false;
  failed_ = false;
  failure_.clear();
  newlines_ = 0;
  line_ = 0;
  ctrl_z_line_ = 0;
  after_ctrl_z_ = 0;
  pos_ = len_ = 0;
  source_ = std::move(source);
  if (source_ == nullptr) return false;
  refill();
  if (failed_) close();
  return source_ != nullptr;
}

void LineReader::close() { source_.reset(); }

bool LineReader::refill() {
  if (ended_ || source_ == nullptr) return false;
  len_ = source_->Read(buffer_, sizeof buffer_);
  pos_ = 0;
  if (len_ == 0) {
    ended_ = true;
    failure_ = source_->failure();
    failed_ = !failure_.empty();
  }
  return len_ > 0;
}

int LineReader::peek_byte() {
  if (pos_ == len_ && !refill()) return kEnd;
  int b = buffer_[pos_];
  if (b == kCtrlZ) {
    ctrl_z_line_ = newlines_ + 1;
    CountRestAfterCtrlZ();
    return kEnd;
  }
  return b;
}

// What follows a Ctrl-Z is never read as lines, only counted: the caller
// can tell a file's end marker from a read cut short.
void LineReader::CountRestAfterCtrlZ() {
  after_ctrl_z_ = len_ - pos_ - 1;
  while (refill()) after_ctrl_z_ += len_;
  failed_ = false;  // the file ended at the Ctrl-Z, whatever came after it
  failure_.clear();
  ended_ = true;
  pos_ = len_ = 0;
}

int LineReader::next_byte() {
  int b = peek_byte();
  if (b != kEnd) ++pos_;
  return b;
}

int LineReader::next_char() {
  int c = next_byte();
  if (c == '\r' && peek_byte() == '\n') return next_byte();
  return c;
}

bool LineReader::ReadLine(char (&line)[kLineBufferSize]) {
  const long starts_on = newlines_ + 1;
  std::size_t n = 0;
  while (n < kMaxLineChars) {
    int c = next_char();
    if (c == kEnd) {
      // A last line without a newline is a line like any other.
      if (n == 0) return false;
      break;
    }
    if (c == '\n') {
      ++newlines_;
      break;
    }
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  line_ = starts_on;
  return true;
}

}  // namespace textio
