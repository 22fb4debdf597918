// JSON text into a byte sink, buffered: the glTF writer emits a few short
// tokens per node, millions of them for a large structure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/byte_sink.h"

namespace tessaline {

class JsonOut {
 public:
  explicit JsonOut(textio::ByteSink& sink) : sink_(&sink) {}
  ~JsonOut() { flush(); }
  JsonOut(const JsonOut&) = delete;
  JsonOut& operator=(const JsonOut&) = delete;

  void flush();

  JsonOut& operator<<(std::string_view text) {
    if (text.size() > sizeof buffer_ - used_) return write(text);
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  JsonOut& operator<<(const char* text) { return *this << std::string_view(text); }
  JsonOut& operator<<(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
    return *this;
  }
  JsonOut& operator<<(long long value);
  JsonOut& operator<<(int value) { return *this << static_cast<long long>(value); }
  JsonOut& operator<<(std::size_t value) { return *this << static_cast<long long>(value); }
  // The shortest text that reads back as the same single-precision value;
  // "0" for what JSON cannot hold (NaN, infinities).
  JsonOut& operator<<(float value);
  // A double exactly as it is: min and max of float data read back as
  // precisely the float they bound.
  JsonOut& exact(double value);

  // A quoted string: '"' and '\' escaped, every byte that is not printable
  // ASCII written as a blank, so that text from any input stays valid UTF-8.
  JsonOut& quoted(std::string_view text);
  // The same without the quotes.
  JsonOut& escaped(std::string_view text);

 private:
  JsonOut& write(std::string_view text);
  void room(std::size_t size) {
    if (size > sizeof buffer_ - used_) flush();
  }

  textio::ByteSink* sink_;
  std::size_t used_ = 0;
  char buffer_[1 << 14];
};

}  // namespace tessaline
