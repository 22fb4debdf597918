#include "conversion/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "conversion/interrupt_cleanup.h"
#include "conversion/platform.h"
#include "conversion/utf8_path.h"
#include "textio/file_sink.h"

namespace tessaline {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error, const char* fallback) { return error != 0 ? std::strerror(error) : fallback; }

// The temporary's name for a file named name: ".NAME.xxxxxx.tmp", with NAME
// cut short (never inside a character) where the whole would be too long
// for the folder, so that any output with a legal name can be written.
std::string TemporaryName(const std::string& folder, std::string name, const char* suffix) {
  while (!name.empty() && !NameFits(folder, "." + name + suffix)) {
    while ((static_cast<unsigned char>(name.back()) & 0xC0) == 0x80 && name.size() > 1) name.pop_back();
    name.pop_back();
  }
  return "." + name + suffix;
}

// Creates a new, empty temporary beside path ("x.wrl" gives ".x.wrl.1a2b3c.tmp"),
// open for writing; an existing file of that name is never taken.
std::FILE* CreateTemporary(const std::string& path, std::string& temporary, int& slot, int& error) {
  // Jobs create temporaries at once: each thread draws its own names.
  thread_local std::mt19937 generator{std::random_device{}()};
  const fs::path target = PathOf(path);
  const std::string folder = TextOf(target.parent_path());
  const std::string file = TextOf(target.filename());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", static_cast<unsigned>(generator() & 0xffffff));
    const std::string name = TemporaryName(folder, file, suffix);
    temporary = folder.empty() ? name : TextOf(target.parent_path() / PathOf(name));
    // Watched before it exists, so an interrupt never finds it unwatched.
    slot = WatchTemporary(temporary);
    if (slot == kEnding) {
      error = EINTR;
      return nullptr;
    }
    std::FILE* created = CreateNewFile(temporary, error);
    if (created != nullptr) {
      TemporaryCreated(slot);
      return created;
    }
    ReleaseTemporary(slot);
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

// Writes through out, which the caller opened (ok tells whether it did), and
// closes it; "" or the reason it failed. The stream keeps the reason of its
// first failure: errno has moved on by the close.
std::string WriteAndClose(textio::FileSink& out, bool ok, const std::function<void(textio::ByteSink&)>& write) {
  if (!ok) return "cannot write: " + Reason(errno, "write error");
  // The stream's own state is the judge; the writers' result says the same.
  write(out);
  out.close();
  const tessaline::Status written = out.status();
  return written.ok() ? "" : written.reason();
}

// A temporary file that the interrupt cleanup knows of, removed when it goes
// out of scope unless it was renamed into place: also when a writer throws.
class WatchedTemporary {
 public:
  WatchedTemporary(const std::string& path, int slot) : path_(path), slot_(slot) {}
  ~WatchedTemporary() {
    if (!renamed_) std::remove(path_.c_str());
    ReleaseTemporary(slot_);
  }
  WatchedTemporary(const WatchedTemporary&) = delete;
  WatchedTemporary& operator=(const WatchedTemporary&) = delete;

  void Renamed() { renamed_ = true; }

 private:
  std::string path_;
  int slot_;
  bool renamed_ = false;
};

}  // namespace

bool WritesInPlace(const std::string& path, OutputName name) {
  return name == OutputName::kNamed && IsDeviceOrPipe(path);
}

namespace {

// The whole of WriteOutputFile, for a writer that may give up: one that
// returns false leaves nothing behind.
tessaline::Status WriteOrGiveUp(const std::string& path, const std::function<bool(textio::ByteSink&)>& write,
                                OutputName name) {
  using tessaline::Status;
  if (name == OutputName::kPlanned && IsSpecialFile(path))
    return Status::Error("is a device, pipe or socket, not a file; not written");
  bool kept = true;
  const auto keep = [&](textio::ByteSink& sink) { kept = write(sink); };
  if (WritesInPlace(path, name)) {
    textio::FileSink out;
    errno = 0;
    const bool opened = out.open(path);
    const std::string written = WriteAndClose(out, opened, keep);
    return written.empty() ? Status() : Status::Error(written);
  }

  std::string temporary;
  int error = 0;
  int slot = -1;
  std::FILE* file = CreateTemporary(path, temporary, slot, error);
  if (file == nullptr) return Status::Error("cannot create a file beside it: " + Reason(error, "unknown error"));
  WatchedTemporary watched(temporary, slot);
  textio::FileSink out;  // closed before the temporary is removed, which Windows needs
  errno = 0;
  const std::string written = WriteAndClose(out, out.adopt(file), keep);
  if (!kept) return Status::Error("given up");
  if (!written.empty()) return Status::Error(written);

  std::error_code renamed;
  fs::rename(PathOf(temporary), PathOf(path), renamed);
  if (renamed) return Status::Error("cannot replace it: " + renamed.message());
  watched.Renamed();
  return {};
}

}  // namespace

tessaline::Status WriteOutputFile(const std::string& path, const std::function<void(textio::ByteSink&)>& write,
                                  OutputName name) {
  return WriteOrGiveUp(
      path,
      [&](textio::ByteSink& sink) {
        write(sink);
        return true;
      },
      name);
}

OutputWithin WriteOutputFileWithin(const std::string& path, const std::function<void(textio::ByteSink&)>& write,
                                   std::uint64_t limit, OutputName name) {
  OutputWithin result;
  result.status = WriteOrGiveUp(
      path,
      [&](textio::ByteSink& sink) {
        textio::CountingTee counted(sink, limit);
        write(counted);
        result.size = counted.count();
        result.over = counted.over();
        return !result.over;
      },
      name);
  return result;
}

}  // namespace tessaline
