#include "cli/output_names.h"

#include <filesystem>

#include "cli/input_kind.h"
#include "cli/utf8_path.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Sibling(const fs::path& folder, const std::string& name, const char (&extension)[4]) {
  auto renamed = tessaline::ReplaceLastThreeCharacters(name, extension);
  if (!renamed) return std::nullopt;
  return folder.empty() ? *renamed : TextOf(folder / PathOf(*renamed));
}

}  // namespace

std::optional<OutputPaths> OutputsForInput(const std::string& input, const std::string& outDir) {
  const fs::path path = PathOf(input);
  // A packed input is named as what it unpacks to.
  const std::string name(WithoutGzipSuffix(TextOf(path.filename())));
  const fs::path folder = outDir.empty() ? path.parent_path() : PathOf(outDir);
  auto vrml = Sibling(folder, name, "wrl");
  if (!vrml) return std::nullopt;
  return OutputPaths{*vrml, *Sibling(folder, name, "htm"), *Sibling(folder, name, "txt")};
}

std::optional<OutputPaths> OutputsForWorld(const std::string& vrmlPath) {
  const fs::path path = PathOf(vrmlPath);
  const std::string name = TextOf(path.filename());
  auto html = Sibling(path.parent_path(), name, "htm");
  if (!html) return std::nullopt;
  return OutputPaths{vrmlPath, *html, *Sibling(path.parent_path(), name, "txt")};
}

}  // namespace cli
