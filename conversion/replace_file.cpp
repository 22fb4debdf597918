#include "conversion/replace_file.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "textio/file_sink.h"

namespace tessaline {
namespace {

std::string ErrnoText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// The system's text for an error code, on one line and without its full stop.
std::string SystemText(DWORD error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                      0, text, sizeof(text), nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.' ||
                             reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

// Creates ".NAME.xxxxxx.tmp" beside path, a name no file has yet, open for
// binary writing; null with errno set when it cannot.
std::FILE* CreateTemporary(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const unsigned seed = static_cast<unsigned>(GetTickCount()) ^ (static_cast<unsigned>(GetCurrentProcessId()) << 12);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), ".%06x.tmp", (seed + attempt * 0x9E3779u) & 0xFFFFFFu);
    temporary = folder + "." + name + suffix;
    errno = 0;
    const int descriptor =
        _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor != -1) {
      std::FILE* file = _fdopen(descriptor, "wb");
      if (file != nullptr) return file;
      const int error = errno;
      _close(descriptor);
      DeleteFileA(temporary.c_str());
      errno = error;
      return nullptr;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Removes the temporary unless it was renamed: on every way out, an
// exception's included.
class TemporaryGuard {
 public:
  explicit TemporaryGuard(const std::string& path) : path_(path) {}
  ~TemporaryGuard() {
    if (!kept_) DeleteFileA(path_.c_str());
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace

tessaline::Status ReplaceFile(const std::string& path, const std::function<void(textio::ByteSink&)>& write) {
  using tessaline::Status;
  std::string temporary;
  std::FILE* file = CreateTemporary(path, temporary);
  if (file == nullptr) return Status::Error("cannot create a file beside it: " + ErrnoText(errno));
  TemporaryGuard guard(temporary);
  {
    // Closed before the rename (or the removal), which Windows refuses for an
    // open file; the stream's own state judges the write.
    textio::FileSink out;
    out.adopt(file);
    write(out);
    out.close();
    const Status written = out.status();
    if (!written.ok()) return written;
  }
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Status::Error("cannot replace it: " + SystemText(GetLastError()));
  }
  guard.Keep();
  return {};
}

}  // namespace tessaline
