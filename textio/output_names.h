// How outputs are named after an input or a chosen world, shared by the
// dialog and tessaline-batch: the last three characters of a name are
// replaced by wrl, htm and txt, whatever they were (model.pdb1 gives
// model.pwrl).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

struct OutputPaths {
  std::string vrml;
  std::string html;
  std::string text;
};

// name with its last three characters replaced by three; nothing when name
// is shorter than three characters.
std::optional<std::string> ReplaceLastThree(std::string_view name, const char (&three)[4]);

// Every output beside the input under its base name.
std::optional<OutputPaths> PathsBesideInput(std::string_view input);

// The world at vrml exactly, the reports beside it (scene.wrl gives
// scene.htm and scene.txt).
std::optional<OutputPaths> PathsBesideWorld(std::string_view vrml);

// The text after the last '\' or '/' of a path: how a world's links name
// the report beside it, so that the two can be moved together.
std::string FileNameOf(std::string_view path);

}  // namespace tessaline
