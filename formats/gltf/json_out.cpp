#include "formats/gltf/json_out.h"

#include <charconv>
#include <cmath>

#include "textio/number_format.h"

namespace tessaline {

void JsonOut::flush() {
  if (used_ > 0) sink_->write(buffer_, used_);
  used_ = 0;
}

JsonOut& JsonOut::write(std::string_view text) {
  flush();
  sink_->write(text.data(), text.size());
  return *this;
}

JsonOut& JsonOut::operator<<(long long value) {
  room(textio::kMaxNumberChars);
  used_ = static_cast<std::size_t>(textio::FormatInt(buffer_ + used_, value) - buffer_);
  return *this;
}

JsonOut& JsonOut::operator<<(float value) {
  if (!std::isfinite(value)) value = 0.0f;
  room(textio::kMaxNumberChars);
  used_ = static_cast<std::size_t>(textio::FormatShortestFloat(buffer_ + used_, value) - buffer_);
  return *this;
}

JsonOut& JsonOut::exact(double value) {
  if (!std::isfinite(value)) value = 0.0;
  room(32);
  used_ = static_cast<std::size_t>(std::to_chars(buffer_ + used_, buffer_ + sizeof buffer_, value).ptr - buffer_);
  return *this;
}

JsonOut& JsonOut::quoted(std::string_view text) {
  *this << '"';
  escaped(text);
  return *this << '"';
}

JsonOut& JsonOut::escaped(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *this << '\\' << c;
    } else if (byte < 32 || byte >= 127) {
      *this << ' ';
    } else {
      *this << c;
    }
  }
  return *this;
}

}  // namespace tessaline
