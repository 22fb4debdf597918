/*
 * Buffers text and numbers for sink_, storing each '\n' as CR LF. The buffer goes to sink_->write
 * when full, on flush, and before status or repeat, so bytes reach the sink in call order. A
 * pending width_ pads the next value with leading blanks and is then cleared.
 */
#include "textio/text_writer.h"

#include <algorithm>
#include <cstring>

#include "textio/number_format.h"

namespace textio {

void TextWriter::flush() {
  if (used_ == 0) return;
  sink_->write(buffer_, used_);
  used_ = 0;
}

tessaline::Status TextWriter::status() {
  // Flushing first lets failures in still-buffered bytes show in the sink's status.
  flush();
  return sink_->status();
}

void TextWriter::pad(std::size_t length) {
  if (width_ <= 0) return;
  static constexpr std::string_view kBlanks = "                                ";
  std::size_t missing = length < static_cast<std::size_t>(width_) ? width_ - length : 0;
  width_ = 0;
  while (missing > 0) {
    const std::size_t part = missing < kBlanks.size() ? missing : kBlanks.size();
    put(kBlanks.substr(0, part));
    missing -= part;
  }
}

void TextWriter::append(const char* text, std::size_t size) {
  while (size > 0) {
    // Flushes only a full buffer, so text longer than the buffer goes out in buffer-sized pieces.
    if (used_ == sizeof buffer_) flush();
    const std::size_t part = std::min(size, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, text, part);
    used_ += part;
    text += part;
    size -= part;
  }
}

// Copies the text in runs between line ends, widening each '\n' to CR LF.
void TextWriter::put(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lineEnd == nullptr) return append(p, static_cast<std::size_t>(end - p));
    append(p, static_cast<std::size_t>(lineEnd - p));
    append("\r\n", 2);
    p = lineEnd + 1;
  }
}

TextWriter& TextWriter::write(std::string_view text) {
  pad(text.size());
  put(text);
  return *this;
}

void TextWriter::repeat(std::string_view text, std::uint64_t times) {
  if (times == 0) return;
  // Buffered text must reach the sink before the repeated copies. The text is converted by Crlf
  // once, not once per copy.
  flush();
  sink_->repeat(Crlf(text), times);
}

TextWriter& TextWriter::operator<<(int value) { return *this << static_cast<long long>(value); }

// Numbers hold no line end: they go into the buffer without the search for
// one, padded to their field where there is one.
TextWriter& TextWriter::number(const char* text, std::size_t size) {
  // Without a width the field is 0. When the buffer lacks room for the larger of field and text,
  // the text takes the ordinary write path instead.
  const std::size_t field = width_ > 0 ? static_cast<std::size_t>(width_) : 0;
  if (!has_room(std::max(field, size))) return *this << std::string_view(text, size);
  // For example, width 8 and "3.5" give 5 blanks before the digits.
  if (size < field) {
    std::memset(buffer_ + used_, ' ', field - size);
    used_ += field - size;
  }
  std::memcpy(buffer_ + used_, text, size);
  used_ += size;
  width_ = 0;
  return *this;
}

TextWriter& TextWriter::operator<<(long long value) {
  // Room for kMaxNumberChars is needed because the formatters store whole words past the end of
  // the text.
  if (width_ == 0 && has_room(kMaxNumberChars)) {
    used_ = static_cast<std::size_t>(FormatInt(buffer_ + used_, value) - buffer_);
    return *this;
  }
  char text[kMaxNumberChars];
  return number(text, static_cast<std::size_t>(FormatInt(text, value) - text));
}

TextWriter& TextWriter::operator<<(double value) {
  if (width_ == 0 && has_room(kMaxNumberChars)) {
    used_ = static_cast<std::size_t>(FormatReal(buffer_ + used_, value) - buffer_);
    return *this;
  }
  char text[kMaxNumberChars];
  return number(text, static_cast<std::size_t>(FormatReal(text, value) - text));
}

std::string Crlf(std::string_view text) {
  std::string stored;
  // Each '\n' adds one byte, so text with line ends may outgrow this reserve.
  stored.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

}  // namespace textio
