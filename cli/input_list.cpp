#include "cli/input_list.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "conversion/input_kind.h"
#include "conversion/utf8_path.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cli {

using namespace tessaline;  // the conversion library, which this front end drives

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Whether folder is within, or is, above (both real paths).
bool Contains(const fs::path& above, const fs::path& folder) {
  auto a = above.begin();
  for (auto f = folder.begin(); a != above.end() && f != folder.end(); ++a, ++f)
    if (*a != *f) return false;
  return a == above.end();
}

class FolderWalk {
 public:
  explicit FolderWalk(std::vector<BatchInput>& inputs) : inputs_(inputs) {}

  void WalkTop(const std::string& folder) { Walk(PathOf(folder), {}); }

 private:
  // parent: the real path of the folder that holds this one, "" at the top.
  void Walk(const fs::path& folder, const fs::path& parent) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (!error) {
      if (!parent.empty() && Contains(real, parent)) return;  // a link back up: a loop
      if (!walked_.insert(TextOf(real)).second) return;
    }

    std::vector<std::pair<std::string, fs::path>> entries;  // name, path
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
      entries.emplace_back(TextOf(it->path().filename()), it->path());
    if (error) {
      inputs_.push_back({TextOf(folder), "cannot read the folder: " + error.message(), ""});
      return;
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, path] : entries) {
      std::error_code ignored;
      if (fs::is_directory(path, ignored)) Walk(path, real);
      else if (IsStructureFileName(name)) inputs_.push_back({TextOf(path), "", ""});
    }
  }

  std::vector<BatchInput>& inputs_;
  std::set<std::string> walked_;  // real paths of the folders walked so far
};

#else

// A folder as the system knows it, whatever path reached it.
struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator<(const FolderId& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
  bool operator==(const FolderId& other) const { return device == other.device && inode == other.inode; }
};

bool IdOf(int fd, FolderId& id) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  id = {status.st_dev, status.st_ino};
  return true;
}

// The real folders from the root down to one (itself last).
struct Chain {
  std::vector<FolderId> ids;
  std::set<FolderId> members;
  void Push(const FolderId& id) {
    ids.push_back(id);
    members.insert(id);
  }
  void Pop() {
    members.erase(ids.back());
    ids.pop_back();
  }
};

// The real folders above fd's, found by "..": a folder reached through a
// link has those of its target, not those of the path that led to it.
Chain RealChain(int fd, const FolderId& self) {
  std::vector<FolderId> upward{self};
  int at = fd;
  for (;;) {
    const int up = openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at != fd) close(at);
    if (up < 0) break;
    FolderId id;
    if (!IdOf(up, id) || id == upward.back()) {
      close(up);
      break;
    }
    upward.push_back(id);
    at = up;
  }
  Chain chain;
  for (auto it = upward.rbegin(); it != upward.rend(); ++it) chain.Push(*it);
  return chain;
}

int OpenFolderAt(int at, const char* name, bool followLink) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
}

// Walks with folder descriptors, each name resolved from its own folder, so
// that no path is looked up again from the top: the cost stays linear in the
// entries however deep the tree, and no folder is out of reach for the
// length of its path. Only the folders on the way down through links stay
// open; a plain subfolder's parent is opened again by "..".
class FolderWalk {
 public:
  explicit FolderWalk(std::vector<BatchInput>& inputs) : inputs_(inputs) {}

  void WalkTop(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FolderId id;
    if (fd < 0 || !IdOf(fd, id)) {
      Fail(folder, errno);
      if (fd >= 0) close(fd);
      return;
    }
    if (walked_.insert(id).second) {
      Chain chain = RealChain(fd, id);
      Walk(fd, folder, chain);
    }
    if (fd >= 0) close(fd);
  }

 private:
  enum class Kind { kOther, kFolder, kLinkToFolder };
  struct Entry {
    std::string name;
    Kind kind;
    bool operator<(const Entry& other) const { return name < other.name; }
  };

  void Fail(const std::string& folder, int error) {
    inputs_.push_back({folder, std::string("cannot read the folder: ") + std::strerror(error), ""});
  }

  // What the entry name of the folder at fd is, with type as the listing
  // gave it (DT_UNKNOWN where the file system does not say).
  static Kind KindOf(int fd, const char* name, unsigned char type) {
    struct stat status;
    if (type == DT_UNKNOWN) {
      if (fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return Kind::kOther;
      if (S_ISDIR(status.st_mode)) return Kind::kFolder;
      if (!S_ISLNK(status.st_mode)) return Kind::kOther;
      type = DT_LNK;
    }
    if (type == DT_DIR) return Kind::kFolder;
    if (type == DT_LNK && fstatat(fd, name, &status, 0) == 0 && S_ISDIR(status.st_mode)) return Kind::kLinkToFolder;
    return Kind::kOther;
  }

  // The entries of the folder at fd, sorted, or false with errno set.
  static bool List(int fd, std::vector<Entry>& entries) {
    const int listing = dup(fd);
    if (listing < 0) return false;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
      const int error = errno;
      close(listing);
      errno = error;
      return false;
    }
    std::vector<std::pair<std::string, unsigned char>> found;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        found.emplace_back(entry->d_name, entry->d_type);
      errno = 0;
    }
    const int error = errno;
    closedir(dir);
    if (error != 0) {
      errno = error;
      return false;
    }
    entries.reserve(found.size());
    for (auto& [name, type] : found) {
      const Kind kind = KindOf(fd, name.c_str(), type);
      entries.push_back({std::move(name), kind});
    }
    std::sort(entries.begin(), entries.end());
    return true;
  }

  static std::string Join(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
  }

  // fd: the folder at path, whose real chain is chain (itself last). fd may
  // be closed and opened again on the way; -1 when it could not be.
  void Walk(int& fd, const std::string& path, Chain& chain) {
    std::vector<Entry> entries;
    if (!List(fd, entries)) {
      Fail(path, errno);
      return;
    }
    const FolderId self = chain.ids.back();
    for (const Entry& entry : entries) {
      const std::string inner = Join(path, entry.name);
      if (entry.kind == Kind::kOther) {
        if (IsStructureFileName(entry.name)) inputs_.push_back({inner, "", ""});
        continue;
      }
      const bool link = entry.kind == Kind::kLinkToFolder;
      int child = OpenFolderAt(fd, entry.name.c_str(), link);
      FolderId id;
      if (child < 0 || !IdOf(child, id)) {
        Fail(inner, errno);
        if (child >= 0) close(child);
        continue;
      }
      // A link back up (a loop) is not followed, and no folder is walked twice.
      if (chain.members.count(id) != 0 || !walked_.insert(id).second) {
        close(child);
        continue;
      }
      // Its files could not be opened by their names.
      if (inner.size() >= static_cast<std::size_t>(PATH_MAX)) {
        inputs_.push_back({inner,
                           "cannot read the folder: its path is longer than the system allows (" +
                               std::to_string(PATH_MAX - 1) + " bytes)",
                           ""});
        close(child);
        continue;
      }
      if (link) {
        Chain own = RealChain(child, id);
        Walk(child, inner, own);
        if (child >= 0) close(child);
        continue;
      }
      close(fd);
      fd = -1;
      chain.Push(id);
      Walk(child, inner, chain);
      chain.Pop();
      if (child >= 0) {
        fd = openat(child, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(child);
      }
      FolderId back;
      if (fd < 0 || !IdOf(fd, back) || !(back == self)) {
        inputs_.push_back({path, "cannot read the folder: it moved while it was walked", ""});
        if (fd >= 0) close(fd);
        fd = -1;
        return;
      }
    }
  }

  std::vector<BatchInput>& inputs_;
  std::set<FolderId> walked_;
};

#endif

}  // namespace

namespace {

// The names of a list: lines (a CR before the newline dropped, as lists
// written on Windows end their lines) or NUL-ended names; empty ones skipped.
std::vector<std::string> NamesIn(const std::string& bytes, bool nullSeparated) {
  std::vector<std::string> names;
  const char end = nullSeparated ? '\0' : '\n';
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find(end, start);
    if (stop == std::string::npos) stop = bytes.size();
    std::size_t length = stop - start;
    if (!nullSeparated && length > 0 && bytes[stop - 1] == '\r') --length;
    if (length > 0) names.push_back(bytes.substr(start, length));
    start = stop + 1;
  }
  return names;
}

// The bytes of a list file, or "" with problem set.
std::string ReadList(const std::string& name, std::FILE* standardInput, std::string& problem) {
  std::FILE* file = standardInput;
  if (name != "-") {
    errno = 0;
    file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
      problem = "--files-from: '" + name + "': cannot open: " + (errno != 0 ? std::strerror(errno) : "unknown error");
      return "";
    }
  } else {
#ifdef _WIN32
    _setmode(_fileno(file), _O_BINARY);
#endif
  }
  std::string bytes;
  char buffer[65536];
  errno = 0;
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  if (std::ferror(file))
    problem = "--files-from: '" + name + "': cannot read: " + (errno != 0 ? std::strerror(errno) : "read error");
  if (file != standardInput) std::fclose(file);
  return bytes;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(PathOf(path), ignored));
}

}  // namespace

bool IsArchiveId(const std::string& name) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  auto classic = [&](const std::string& id) {
    return id.size() == 4 && std::isdigit(static_cast<unsigned char>(id[0])) && alnum(id[1]) && alnum(id[2]) &&
           alnum(id[3]);
  };
  if (name.size() == 12) {
    std::string prefix = name.substr(0, 8);
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return prefix == "pdb_0000" && classic(name.substr(8));
  }
  return classic(name);
}

std::vector<std::string> MirrorPaths(const std::string& mirror, const std::string& id) {
  std::string code = id.substr(id.size() - 4);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string top = mirror;
  while (top.size() > 1 && (top.back() == '/' || top.back() == '\\')) top.pop_back();
  const std::string divided = top + "/structures/divided/";
  const std::string middle = code.substr(1, 2);
  return {divided + "mmCIF/" + middle + "/" + code + ".cif.gz", divided + "pdb/" + middle + "/pdb" + code + ".ent.gz"};
}

std::string MirrorOf(const BatchOptions& options) {
  if (!options.mirror.empty()) return options.mirror;
  const char* environment = std::getenv("PDB_DIR");
  return environment != nullptr ? environment : "";
}

ExpandedInputs ExpandInputs(const BatchOptions& o, const std::string& mirror, std::FILE* standardInput) {
  ExpandedInputs expanded;
  std::vector<BatchInput>& inputs = expanded.inputs;
  FolderWalk walk(inputs);
  auto add = [&](const std::string& name) {
    if (!mirror.empty() && IsArchiveId(name) && !Exists(name)) {
      const std::vector<std::string> places = MirrorPaths(mirror, name);
      // Outputs are named after the entry, whichever way the id was written.
      std::string entry = name.substr(name.size() - 4);
      for (char& c : entry) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (const std::string& place : places) {
        if (Exists(place)) {
          inputs.push_back({place, "", entry + ".pdb"});
          return;
        }
      }
      inputs.push_back({name, "not in the mirror (looked for " + places[0] + " and " + places[1] + ")", ""});
      return;
    }
    std::error_code ignored;
    if (o.recursive && fs::is_directory(PathOf(name), ignored)) walk.WalkTop(name);
    else inputs.push_back({name, "", ""});
  };
  std::size_t list = 0;
  for (std::size_t i = 0; i <= o.inputs.size(); ++i) {
    for (; list < o.lists.size() && o.lists[list].first == i; ++list) {
      const std::string bytes = ReadList(o.lists[list].second, standardInput, expanded.problem);
      if (!expanded.problem.empty()) return expanded;
      for (const std::string& name : NamesIn(bytes, o.nullSeparated)) add(name);
    }
    if (i < o.inputs.size()) add(o.inputs[i]);
  }
  return expanded;
}

std::vector<BatchInput> ListInputs(const std::vector<std::string>& arguments, bool recursive) {
  BatchOptions options;
  options.inputs = arguments;
  options.recursive = recursive;
  return ExpandInputs(options, "", nullptr).inputs;
}

}  // namespace cli
