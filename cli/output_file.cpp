#include "cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "cli/interrupt_cleanup.h"
#include "cli/platform.h"
#include "textio/out_file.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error, const char* fallback) { return error != 0 ? std::strerror(error) : fallback; }

// Creates a new, empty temporary beside path ("x.wrl" gives ".x.wrl.1a2b3c.tmp");
// an existing file of that name is never taken.
bool CreateTemporary(const fs::path& path, std::string& temporary, int& error) {
  static std::mt19937 generator{std::random_device{}()};
  const fs::path folder = path.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%06x.tmp", static_cast<unsigned>(generator() & 0xffffff));
    const std::string name = "." + path.filename().string() + suffix;
    temporary = folder.empty() ? name : (folder / name).string();
    error = CreateNewFile(temporary);
    if (error == 0) return true;
    if (error != EEXIST) return false;
  }
  return false;
}

// Opens, writes and closes path; "" or the reason it failed.
std::string WriteAndClose(const std::string& path, const std::function<void(textio::OutFile&)>& write) {
  textio::OutFile out;
  errno = 0;
  bool ok = out.open(path);
  if (ok) {
    // The stream's own state is the judge; the writers' result says the same.
    write(out);
    ok = out.good();
  }
  int error = ok ? 0 : errno;
  errno = 0;
  if (!out.close()) {
    if (ok) error = errno;
    ok = false;
  }
  return ok ? "" : "cannot write: " + Reason(error, "write error");
}

bool IsDeviceOrPipe(const std::string& path) {
  std::error_code ignored;
  const auto status = fs::status(path, ignored);
  return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

}  // namespace

std::string WriteOutputFile(const std::string& path, const std::function<void(textio::OutFile&)>& write) {
  if (IsDeviceOrPipe(path)) return WriteAndClose(path, write);

  std::string temporary;
  int error = 0;
  if (!CreateTemporary(fs::path(path), temporary, error))
    return "cannot create a file beside it: " + Reason(error, "unknown error");
  WatchTemporary(temporary);
  const std::string written = WriteAndClose(temporary, write);
  const bool ok = written.empty();

  std::error_code renamed;
  if (ok) fs::rename(temporary, path, renamed);
  if (!ok || renamed) {
    std::remove(temporary.c_str());
    ReleaseTemporary();
    if (!ok) return written;
    return "cannot replace it: " + renamed.message();
  }
  ReleaseTemporary();
  return "";
}

std::string RenderBeside(const std::string& path, const std::function<void(textio::OutFile&)>& write,
                         std::string& bytes) {
  std::string temporary;
  int error = 0;
  if (!CreateTemporary(fs::path(path), temporary, error))
    return "cannot create a file beside it: " + Reason(error, "unknown error");
  WatchTemporary(temporary);
  std::string problem = WriteAndClose(temporary, write);
  if (problem.empty()) {
    std::error_code sizeError;
    const auto size = fs::file_size(temporary, sizeError);
    std::ifstream in(temporary, std::ios::binary);
    bytes.resize(sizeError ? 0 : static_cast<std::size_t>(size));
    if (sizeError || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
      problem = "cannot read back its temporary file";
  }  // closed before the removal, which Windows refuses for an open file
  std::remove(temporary.c_str());
  ReleaseTemporary();
  return problem;
}

}  // namespace cli
