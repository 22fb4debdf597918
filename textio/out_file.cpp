/*
 * Buffers text for a C file stream and stores each '\n' as CR LF. Text goes through write, pad,
 * put and append, and drain hands the buffer to fwrite. Numbers are formatted straight into the
 * buffer when no field width is pending. The first failure latches: failed_ stays set, later
 * buffered bytes are dropped unwritten, error_ keeps that failure's errno, and status turns it
 * into a message.
 */
#include "textio/out_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "textio/number_format.h"

namespace textio {

bool OutFile::open(const std::string& path) {
  // Any previous stream is drained and closed first. Its result is ignored because the state below
  // is reset for the new file.
  close();
  failed_ = false;
  opened_ = false;
  error_ = 0;
  used_ = 0;
  width_ = 0;
  // An empty path leaves error_ at 0, so status reports "cannot open: write error".
  if (path.empty()) return false;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) error_ = errno;
  opened_ = file_ != nullptr;
  return opened_;
}

bool OutFile::adopt(std::FILE* file) {
  close();
  failed_ = false;
  error_ = 0;
  used_ = 0;
  width_ = 0;
  file_ = file;
  opened_ = file_ != nullptr;
  return opened_;
}

void OutFile::fail() {
  // Only the first failure's errno is kept.
  if (!failed_) error_ = errno;
  failed_ = true;
}

tessaline::Status OutFile::status() const {
  if (!opened_ || failed_) {
    const std::string reason = error_ != 0 ? std::strerror(error_) : "write error";
    return tessaline::Status::Error((opened_ ? "cannot write: " : "cannot open: ") + reason);
  }
  return {};
}

void OutFile::drain() {
  if (used_ == 0) return;
  errno = 0;
  // After a failure the buffer is emptied without being written. errno is cleared first, so a
  // short fwrite that sets no errno gives the generic message.
  if (!failed_ && std::fwrite(buffer_, 1, used_, file_) != used_) fail();
  used_ = 0;
}

void OutFile::flush() {
  if (file_ == nullptr) return;
  drain();
  errno = 0;
  if (!failed_ && std::fflush(file_) != 0) fail();
}

bool OutFile::close() {
  if (file_ == nullptr) return false;
  drain();
  errno = 0;
  // fclose runs even after a write failure, so the stream is always released. The return value
  // covers every failure since the file was opened.
  if (std::fclose(file_) != 0) fail();
  file_ = nullptr;
  return !failed_;
}

void OutFile::pad(std::size_t length) {
  if (width_ <= 0) return;
  static constexpr std::string_view kBlanks = "                                ";
  // The width applies once: a field of 8 and text of 3 give 5 blanks, added at most 32 per put.
  // Longer text is not cut.
  std::size_t missing = length < static_cast<std::size_t>(width_) ? width_ - length : 0;
  width_ = 0;
  while (missing > 0) {
    const std::size_t part = missing < kBlanks.size() ? missing : kBlanks.size();
    put(kBlanks.substr(0, part));
    missing -= part;
  }
}

void OutFile::append(const char* text, std::size_t size) {
  while (size > 0) {
    if (used_ == sizeof buffer_) drain();
    const std::size_t part = std::min(size, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, text, part);
    used_ += part;
    text += part;
    size -= part;
  }
}

// Copies the text in runs between line ends, widening each '\n' to CR LF.
void OutFile::put(std::string_view text) {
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

OutFile& OutFile::write(std::string_view text) {
  // With no file nothing is written, and a pending width stays set.
  if (file_ == nullptr) return *this;
  pad(text.size());
  put(text);
  return *this;
}

OutFile& OutFile::operator<<(int value) { return *this << static_cast<long long>(value); }

// Numbers hold no line end: without a field width they are formatted in place.
OutFile& OutFile::operator<<(long long value) {
  // Room for kMaxNumberChars is needed because the formatters store whole words past the end of
  // the text.
  if (width_ == 0 && has_room(kMaxNumberChars)) {
    used_ = static_cast<std::size_t>(FormatInt(buffer_ + used_, value) - buffer_);
    return *this;
  }
  char text[kMaxNumberChars];
  return *this << std::string_view(text, static_cast<std::size_t>(FormatInt(text, value) - text));
}

OutFile& OutFile::operator<<(double value) {
  if (width_ == 0 && has_room(kMaxNumberChars)) {
    used_ = static_cast<std::size_t>(FormatReal(buffer_ + used_, value) - buffer_);
    return *this;
  }
  char text[kMaxNumberChars];
  return *this << std::string_view(text, static_cast<std::size_t>(FormatReal(text, value) - text));
}

}  // namespace textio
