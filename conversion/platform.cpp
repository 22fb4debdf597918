#include "conversion/platform.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>

#include "conversion/utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaline {

bool StderrIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

#ifdef _WIN32
namespace {

// The errno value the C runtime gives for a failed CreateFileW.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EINVAL;
  }
}

}  // namespace
#endif

// On Windows the file is shared for deletion, so that an interrupt can
// remove it while it is still open; the C runtime's own calls never share it.
std::FILE* CreateNewFile(const std::string& path, int& error) {
  errno = 0;
#ifdef _WIN32
  const HANDLE handle = CreateFileW(PathOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrnoOf(GetLastError());
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (fd >= 0 && file == nullptr) _close(fd);
#else
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (fd >= 0 && file == nullptr) close(fd);
#endif
  error = file != nullptr ? 0 : errno != 0 ? errno : EINVAL;
  return file;
}

#ifdef _WIN32
namespace {

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices whatever
// folder and extension they are given (NUL.wrl, out\NUL.wrl), in any case.
bool IsReservedName(const std::string& path) {
  std::string name = TextOf(PathOf(path).filename());
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" || name == "CONOUT$")
    return true;
  return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
         name[3] <= '9';
}

// Windows counts a name in UTF-16 units: one per character, two past U+FFFF.
std::size_t Utf16Units(const std::string& utf8) {
  std::size_t units = 0;
  for (unsigned char c : utf8) units += (c & 0xC0) != 0x80 ? 1 : 0;
  for (unsigned char c : utf8) units += c >= 0xF0 ? 1 : 0;
  return units;
}

}  // namespace
#endif

#ifndef _WIN32
namespace {

// /dev/stdout, /dev/fd/1 and /proc/self/fd/1 name the program's own streams,
// whatever they lead to (a terminal, a pipe, a file the shell opened): a
// rename over one would replace the name in /dev, not write the stream.
// Other names under /proc (/proc/self/cwd/x.wrl) are judged by what they
// reach.
bool NamesAStream(const std::string& path) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(PathOf(path), ignored).lexically_normal().string();
  if (absolute == "/dev/stdout" || absolute == "/dev/stderr" || absolute.rfind("/dev/fd/", 0) == 0) return true;
  if (absolute.rfind("/proc/", 0) != 0) return false;
  const std::size_t fd = absolute.find("/fd/");
  return fd != std::string::npos && absolute.find('/', fd + 4) == std::string::npos &&
         absolute.find('/', 6) == fd;
}

}  // namespace
#endif

namespace {

// A device, FIFO or socket: what exists and is neither a file nor a folder.
bool IsSpecial(const std::filesystem::file_status& status) {
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace

bool IsDeviceOrPipe(const std::string& path) {
#ifdef _WIN32
  if (IsReservedName(path)) return true;
#else
  if (NamesAStream(path)) return true;
#endif
  std::error_code ignored;
  return IsSpecial(std::filesystem::status(PathOf(path), ignored));
}

bool IsSpecialFile(const std::string& path) {
#ifdef _WIN32
  if (IsReservedName(path)) return true;
#endif
  std::error_code ignored;
  const auto status = std::filesystem::symlink_status(PathOf(path), ignored);
  return !std::filesystem::is_symlink(status) && IsSpecial(status);
}

bool NameFits(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  (void)folder;
  return Utf16Units(name) <= 255;
#else
  errno = 0;
  const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : 255;
  return name.size() <= limit;
#endif
}

}  // namespace tessaline
