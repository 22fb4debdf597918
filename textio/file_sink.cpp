/*
 * A file sink that holds the stream, whether an open succeeded, and the errno of the first
 * failure. open and adopt both go through reset, which closes any earlier stream and clears its
 * state, and write, flush and close route errors through fail.
 */
#include "textio/file_sink.h"

#include <cerrno>
#include <cstring>

namespace textio {

void FileSink::reset(std::FILE* file) {
  // This runs before the flags are cleared, so a failing close of the earlier stream leaves no
  // failure on the new one.
  close();
  failed_ = false;
  error_ = 0;
  file_ = file;
  opened_ = file_ != nullptr;
}

bool FileSink::open(const std::string& path) {
  reset(nullptr);
  if (path.empty()) return false;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // errno is saved at once because reset(file) sets error_ to 0, and it is stored after that
  // reset.
  const int error = errno;
  reset(file);
  if (file == nullptr) error_ = error;
  return opened_;
}

bool FileSink::adopt(std::FILE* file) {
  reset(file);
  return opened_;
}

void FileSink::fail() {
  // Only the first failure's errno is kept; later failures keep it.
  if (!failed_) error_ = errno;
  failed_ = true;
}

tessaline::Status FileSink::status() const {
  if (!opened_ || failed_) {
    // When errno was 0 at the failure, for example after a short fwrite that set none, the reason
    // is "write error".
    const std::string reason = error_ != 0 ? std::strerror(error_) : "write error";
    return tessaline::Status::Error((opened_ ? "cannot write: " : "cannot open: ") + reason);
  }
  return {};
}

void FileSink::write(const char* data, std::size_t size) {
  // After a failure every later write is dropped, so the file ends at the first error.
  if (file_ == nullptr || failed_ || size == 0) return;
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) fail();
}

void FileSink::flush() {
  if (file_ == nullptr) return;
  errno = 0;
  if (!failed_ && std::fflush(file_) != 0) fail();
}

bool FileSink::close() {
  if (file_ == nullptr) return false;
  errno = 0;
  if (std::fclose(file_) != 0) fail();
  // file_ is cleared even when fclose fails, and a second close returns false because nothing is
  // open.
  file_ = nullptr;
  return !failed_;
}

}  // namespace textio
