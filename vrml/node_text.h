#pragma once
#include <cstring>
#include <string_view>

#include "textio/number_format.h"
#include "textio/out_file.h"

// Gathers the many small pieces of a node (literals, numbers in the house
// format) and hands them to the file in large pieces: the file's own cost is
// per call, and a bond node is some forty pieces.
class NodeText {
 public:
  explicit NodeText(textio::OutFile& out) : out_(out) {}
  ~NodeText() { flush(); }
  NodeText(const NodeText&) = delete;
  NodeText& operator=(const NodeText&) = delete;

  NodeText& operator<<(std::string_view text) {
    if (text.size() > sizeof text_ - size_) {
      flush();
      if (text.size() > sizeof text_) {
        out_ << text;
        return *this;
      }
    }
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  NodeText& operator<<(const char* text) { return *this << std::string_view(text); }
  NodeText& operator<<(char c) { return *this << std::string_view(&c, 1); }
  NodeText& operator<<(int value) {
    room();
    size_ = static_cast<std::size_t>(textio::FormatInt(text_ + size_, value) - text_);
    return *this;
  }
  NodeText& operator<<(double value) {
    room();
    size_ = static_cast<std::size_t>(textio::FormatReal(text_ + size_, value) - text_);
    return *this;
  }
  NodeText& operator<<(float value) { return *this << static_cast<double>(value); }

  void flush() {
    if (size_ != 0) out_ << std::string_view(text_, size_);
    size_ = 0;
  }

 private:
  void room() {
    if (textio::kMaxNumberChars > sizeof text_ - size_) flush();
  }

  textio::OutFile& out_;
  std::size_t size_ = 0;
  char text_[4096];
};
