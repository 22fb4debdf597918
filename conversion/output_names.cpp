#include "conversion/output_names.h"

#include <filesystem>

#include "conversion/input_kind.h"
#include "formats/format_list.h"
#include "conversion/utf8_path.h"

namespace tessaline {

namespace fs = std::filesystem;

namespace {

// Each output in folder, named after name; the world at world when given.
std::optional<OutputPaths> Outputs(const fs::path& folder, const std::string& name,
                                   const std::string* world = nullptr) {
  OutputPaths paths;
  for (const OutputFormat* format : OutputFormats()) {
    auto renamed = ReplaceLastThreeCharacters(name, format->suffix);
    if (!renamed) return std::nullopt;
    paths.byFormat.push_back(folder.empty() ? *renamed : TextOf(folder / PathOf(*renamed)));
  }
  if (world != nullptr) {
    paths.byFormat[FormatIndex(kWorldId)] = *world;
    paths.worldNamed = true;
  }
  return paths;
}

}  // namespace

std::optional<OutputPaths> OutputsForInput(const std::string& input, const std::string& outDir) {
  const fs::path path = PathOf(input);
  // A packed input is named as what it unpacks to.
  const std::string name(WithoutGzipSuffix(TextOf(path.filename())));
  return Outputs(outDir.empty() ? path.parent_path() : PathOf(outDir), name);
}

std::optional<OutputPaths> OutputsForWorld(const std::string& vrmlPath) {
  const fs::path path = PathOf(vrmlPath);
  return Outputs(path.parent_path(), TextOf(path.filename()), &vrmlPath);
}

}  // namespace tessaline
