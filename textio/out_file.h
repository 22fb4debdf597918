#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "textio/status.h"

namespace textio {

// A text file for writing, opened in binary mode so that every '\n' is stored
// as CR LF on every platform. Created when missing, emptied when present.
// When the open fails, every write does nothing.
//
// Numbers are written as FormatReal and FormatInt write them. Like a C++
// stream, width(n) sets a field width for the next item only: a shorter
// text is right-aligned with blanks, a longer one is written whole. The width
// counts the item's characters before line ends are widened.
class OutFile {
 public:
  OutFile() = default;
  explicit OutFile(const std::string& path) { open(path); }
  ~OutFile() { close(); }
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  bool open(const std::string& path);
  // Takes a stream that is already open for binary writing (a memory stream,
  // say); close() closes it.
  bool adopt(std::FILE* file);
  bool is_open() const { return file_ != nullptr; }
  // False once any write, flush or close has failed (or the open did).
  bool good() const { return file_ != nullptr && !failed_; }
  // The same as one result: ok, or "cannot open: REASON" or "cannot write: REASON".
  tessaline::Status status() const;
  // Writes out what is buffered and closes; returns whether everything
  // reached the file. Does nothing when not open.
  bool close();
  void flush();

  OutFile& width(int w) {
    width_ = w;
    return *this;
  }

  // Short pieces without a field width go straight into the buffer: the
  // writers emit many of them per line.
  OutFile& operator<<(std::string_view text) {
    if (width_ != 0 || text.size() > kShortPiece || !has_room(2 * kShortPiece)) return write(text);
    for (char c : text) {
      if (c == '\n') buffer_[used_++] = '\r';
      buffer_[used_++] = c;
    }
    return *this;
  }
  OutFile& operator<<(const char* text) { return *this << std::string_view(text); }
  OutFile& operator<<(const std::string& text) { return *this << std::string_view(text); }
  OutFile& operator<<(char c) { return *this << std::string_view(&c, 1); }
  OutFile& operator<<(int value);
  OutFile& operator<<(long long value);
  OutFile& operator<<(double value);
  // Single-precision values are widened exactly before formatting.
  OutFile& operator<<(float value) { return *this << static_cast<double>(value); }

 private:
  static constexpr std::size_t kShortPiece = 64;
  bool has_room(std::size_t size) const { return file_ != nullptr && used_ + size <= sizeof buffer_; }
  OutFile& write(std::string_view text);
  void put(std::string_view text);
  void append(const char* text, std::size_t size);
  void pad(std::size_t length);
  void drain();
  void fail();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool opened_ = false;
  int error_ = 0;  // errno of the first failure
  bool closing_ok_ = true;
  int width_ = 0;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

}  // namespace textio
