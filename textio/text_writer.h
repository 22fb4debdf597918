#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/byte_sink.h"
#include "textio/status.h"

namespace textio {

// The text layer of every text output, on top of a byte sink: each '\n' is
// stored as CR LF on every platform, and numbers are written as FormatReal
// and FormatInt write them. Like a C++ stream, width(n) sets a field width
// for the next item only: a shorter text is right-aligned with blanks, a
// longer one is written whole. The width counts the item's characters
// before line ends are widened.
class TextWriter {
 public:
  explicit TextWriter(ByteSink& sink) : sink_(&sink) {}
  ~TextWriter() { flush(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Hands what is buffered to the sink.
  void flush();
  // Flushes; then the sink's result.
  tessaline::Status status();

  TextWriter& width(int w) {
    width_ = w;
    return *this;
  }

  // Short pieces without a field width go straight into the buffer: the
  // writers emit many of them per line.
  TextWriter& operator<<(std::string_view text) {
    if (width_ != 0 || text.size() > kShortPiece || used_ + 2 * kShortPiece > sizeof buffer_) return write(text);
    for (char c : text) {
      if (c == '\n') buffer_[used_++] = '\r';
      buffer_[used_++] = c;
    }
    return *this;
  }
  TextWriter& operator<<(const char* text) { return *this << std::string_view(text); }
  TextWriter& operator<<(const std::string& text) { return *this << std::string_view(text); }
  TextWriter& operator<<(char c) { return *this << std::string_view(&c, 1); }
  TextWriter& operator<<(int value);
  TextWriter& operator<<(long long value);
  TextWriter& operator<<(double value);
  // Single-precision values are widened exactly before formatting.
  TextWriter& operator<<(float value) { return *this << static_cast<double>(value); }

  // text, `times` times over, without a field width.
  void repeat(std::string_view text, std::uint64_t times);

 protected:
  void rebind(ByteSink& sink) { sink_ = &sink; }
  // Forgets what is buffered and any field width.
  void discard() { used_ = 0, width_ = 0; }

 private:
  static constexpr std::size_t kShortPiece = 64;
  bool has_room(std::size_t size) const { return used_ + size <= sizeof buffer_; }
  TextWriter& write(std::string_view text);
  TextWriter& number(const char* text, std::size_t size);
  void put(std::string_view text);
  void append(const char* text, std::size_t size);
  void pad(std::size_t length);

  ByteSink* sink_;
  int width_ = 0;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

// Text as TextWriter stores it: each '\n' as CR LF.
std::string Crlf(std::string_view text);

}  // namespace textio
