#include "conversion/file_identity.h"

#include <filesystem>
#include <tuple>

#include "conversion/utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaline {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Only the attributes are asked for, and every kind of sharing allowed, so
// that a file open elsewhere (even the program's own temporary) is known too;
// the flag lets the call open a folder.
bool ExistingIdentity(const fs::path& path, FileIdentity& identity) {
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;  // not for a device such as NUL
  CloseHandle(handle);
  if (!known) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// Windows finds a name in any letter case; its own upper case is the one
// spelling of them all.
std::string NameKey(const fs::path& folder, const fs::path& rest) {
  (void)folder;
  std::wstring name = rest.wstring();
  if (!name.empty()) {
    std::wstring upper(name.size(), L'\0');
    const int size = static_cast<int>(name.size());
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), size, upper.data(), size,
                                     nullptr, nullptr, 0);
    if (length > 0) name = upper.substr(0, static_cast<std::size_t>(length));
  }
  return TextOf(fs::path(name));
}

#else

bool ExistingIdentity(const fs::path& path, FileIdentity& identity) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.file = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

// A macOS volume may find names in any letter case; it says so per folder.
// Letters past ASCII keep their case here: files that exist are known by
// their inode whatever their names.
bool IgnoresCase(const fs::path& folder) {
#ifdef _PC_CASE_SENSITIVE
  return pathconf(folder.c_str(), _PC_CASE_SENSITIVE) == 0;
#else
  (void)folder;
  return false;
#endif
}

std::string NameKey(const fs::path& folder, const fs::path& rest) {
  std::string name = rest.lexically_normal().string();
  if (IgnoresCase(folder))
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

#endif

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  std::error_code ignored;
  fs::path existing = fs::absolute(PathOf(path), ignored);
  fs::path rest;
  while (!ExistingIdentity(existing, identity)) {
    if (!existing.has_relative_path()) {  // not even the root exists: the whole path
      identity = FileIdentity{};
      rest = existing / rest;
      break;
    }
    rest = rest.empty() ? existing.filename() : existing.filename() / rest;
    existing = existing.parent_path();
  }
  if (!rest.empty()) identity.missing = NameKey(existing, rest);
  return identity;
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return std::tie(a.device, a.file, a.missing) == std::tie(b.device, b.file, b.missing);
}

bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

bool operator<(const FileIdentity& a, const FileIdentity& b) {
  return std::tie(a.device, a.file, a.missing) < std::tie(b.device, b.file, b.missing);
}

}  // namespace tessaline
