#pragma once
#include <optional>
#include <string>

namespace cli {

// The files made from one input.
struct OutputPaths {
  std::string vrml;
  std::string html;
  std::string text;
  std::string viewer;  // the web page of --viewer
};

// name with its last three characters replaced by extension, as the dialog
// derives its output names ("view.html" for the viewer page); nothing when
// name is shorter than three characters.
std::optional<std::string> ReplaceLastThree(const std::string& name, const char* extension);

// The outputs of input: beside it, or in outDir when that is not empty. The
// replacement works on the file name only, so it never reaches into the
// folder part of the path. Nothing when the file name is too short.
std::optional<OutputPaths> OutputsForInput(const std::string& input, const std::string& outDir);

// The outputs when the world's path is chosen, as Save VRML As names them:
// the world at vrmlPath exactly, the reports beside it.
std::optional<OutputPaths> OutputsForWorld(const std::string& vrmlPath);

}  // namespace cli
