#include "textio/line_reader.h"

namespace textio {

namespace {
constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;
}  // namespace

bool LineReader::open(const std::string& path) {
  close();
  ended_ = false;
  failed_ = false;
  lines_ = 0;
  pos_ = len_ = 0;
  if (path.empty()) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  refill();
  if (failed_) close();
  return file_ != nullptr;
}

void LineReader::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool LineReader::refill() {
  if (ended_ || file_ == nullptr) return false;
  len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  pos_ = 0;
  if (len_ == 0) {
    ended_ = true;
    failed_ = std::ferror(file_) != 0;
  }
  return len_ > 0;
}

int LineReader::peek_byte() {
  if (pos_ == len_ && !refill()) return kEnd;
  int b = buffer_[pos_];
  if (b == kCtrlZ) {
    ended_ = true;
    pos_ = len_ = 0;
    return kEnd;
  }
  return b;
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
  std::size_t n = 0;
  while (n < kMaxLineChars) {
    int c = next_char();
    if (c == kEnd) {
      line[n] = '\0';
      return false;
    }
    if (c == '\n') break;
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  ++lines_;
  return true;
}

}  // namespace textio
