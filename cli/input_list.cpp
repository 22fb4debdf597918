#include "cli/input_list.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "conversion/input_kind.h"
#include "conversion/utf8_path.h"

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
      inputs_.push_back({TextOf(folder), "cannot read the folder: " + error.message()});
      return;
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, path] : entries) {
      std::error_code ignored;
      if (fs::is_directory(path, ignored)) Walk(path, real);
      else if (IsStructureFileName(name)) inputs_.push_back({TextOf(path), ""});
    }
  }

 private:
  std::vector<BatchInput>& inputs_;
  std::set<std::string> walked_;  // real paths of the folders walked so far
};

}  // namespace

std::vector<BatchInput> ListInputs(const std::vector<std::string>& arguments, bool recursive) {
  std::vector<BatchInput> inputs;
  FolderWalk walk(inputs);
  for (const std::string& argument : arguments) {
    std::error_code ignored;
    if (recursive && fs::is_directory(PathOf(argument), ignored)) walk.Walk(PathOf(argument), {});
    else inputs.push_back({argument, ""});
  }
  return inputs;
}

}  // namespace cli
