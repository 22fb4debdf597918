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
#endif

namespace cli {

using namespace tessaline;  // the conversion library, which this front end drives

namespace fs = std::filesystem;

namespace {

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

 private:
  std::vector<BatchInput>& inputs_;
  std::set<std::string> walked_;  // real paths of the folders walked so far
};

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
    if (o.recursive && fs::is_directory(PathOf(name), ignored)) walk.Walk(PathOf(name), {});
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
