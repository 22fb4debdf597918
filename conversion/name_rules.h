// How outputs are named after an input or a chosen world, shared by the
// dialog and tessaline-batch: the last three characters of a name are
// replaced by each format's suffix, whatever they were (model.pdb1 gives
// model.pwrl).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

// The path of each output of one input, by position in the format list;
// empty for an output that has no name (the reports of a world written to
// a device).
struct OutputPaths {
  std::vector<std::string> byFormat;
  // Whether the world's path was named by the person rather than planned.
  bool worldNamed = false;
  const std::string& of(std::string_view id) const;
};

// name with its last three bytes replaced by suffix; nothing when name is
// shorter than three bytes.
std::optional<std::string> ReplaceLastThree(std::string_view name, std::string_view suffix);

// The same for a name in UTF-8, as tessaline-batch reads names: the last
// three characters are replaced, so that none is split (molecule.пдб gives
// molecule.wrl). A name that is not valid UTF-8 falls back to its bytes.
std::optional<std::string> ReplaceLastThreeCharacters(std::string_view name, std::string_view suffix);

// Every output beside the input, named by the character rule after the
// whole path without a final .gz, as the dialog names them (the batch tool
// names files by conversion/output_names.h).
std::optional<OutputPaths> PathsBesideInput(std::string_view input);

// The world at vrml exactly, the other outputs beside it (scene.wrl gives
// scene.htm and scene.txt), by the character rule.
std::optional<OutputPaths> PathsBesideWorld(std::string_view vrml);

// Which characters separate folders in a path: the system's own ('/' alone
// on Linux and macOS, where a name may hold '\'; '\' and '/' on Windows),
// or Windows' wherever the program runs, for paths written as the dialog
// writes them.
enum class PathStyle { kNative, kWindows };

// The text after the last separator of a path: how a world's links name
// the report beside it, so that the two can be moved together.
std::string FileNameOf(std::string_view path, PathStyle style = PathStyle::kNative);

}  // namespace tessaline
