#include "cli/output_names.h"

#include <filesystem>

namespace cli {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Sibling(const fs::path& folder, const std::string& name, const char (&extension)[4]) {
  auto renamed = tessaline::ReplaceLastThree(name, extension);
  if (!renamed) return std::nullopt;
  return folder.empty() ? *renamed : (folder / *renamed).string();
}

}  // namespace

std::optional<OutputPaths> OutputsForInput(const std::string& input, const std::string& outDir) {
  const fs::path path(input);
  const std::string name = path.filename().string();
  const fs::path folder = outDir.empty() ? path.parent_path() : fs::path(outDir);
  auto vrml = Sibling(folder, name, "wrl");
  if (!vrml) return std::nullopt;
  return OutputPaths{*vrml, *Sibling(folder, name, "htm"), *Sibling(folder, name, "txt")};
}

std::optional<OutputPaths> OutputsForWorld(const std::string& vrmlPath) {
  const fs::path path(vrmlPath);
  const std::string name = path.filename().string();
  auto html = Sibling(path.parent_path(), name, "htm");
  if (!html) return std::nullopt;
  return OutputPaths{vrmlPath, *html, *Sibling(path.parent_path(), name, "txt")};
}

}  // namespace cli
