// How the commands turn a chosen file name into the output paths. Plain
// text functions without any window code, so native tests call them too.
#pragma once
#include <cstddef>
#include <string>

namespace app {

// A chooser hands back the empty name when cancelled. Any name shorter than
// the three characters that the derivation replaces leaves everything as it
// was: the command ends there.
inline bool IsUsableChosenName(const std::string& name) { return name.size() >= 3; }

// The name with its last three characters replaced by `three`, whatever they
// were: model.pdb1 gives model.pwrl. A shorter name comes back unchanged.
inline std::string ReplaceLastThree(const std::string& name, const char (&three)[4]) {
  std::string result = name;
  if (result.size() >= 3) result.replace(result.size() - 3, 3, three, 3);
  return result;
}

struct OutputPaths {
  std::string vrml;
  std::string html;
  std::string text;
};

// Open PDB: every output goes beside the input under its base name.
inline OutputPaths PathsBesideInput(const std::string& pdbName) {
  return {ReplaceLastThree(pdbName, "wrl"), ReplaceLastThree(pdbName, "htm"),
          ReplaceLastThree(pdbName, "txt")};
}

// Save VRML As: the world takes the chosen name exactly, the reports sit
// beside it.
inline OutputPaths PathsBesideWorld(const std::string& vrmlName) {
  return {vrmlName, ReplaceLastThree(vrmlName, "htm"), ReplaceLastThree(vrmlName, "txt")};
}

// True when writing `output` would replace the input file. Windows file names
// ignore letter case and take either slash, so both are folded here.
inline bool WritesOverInput(const std::string& output, const std::string& pdbPath) {
  if (output.size() != pdbPath.size()) return false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    char a = output[i];
    char b = pdbPath[i];
    if (a == '/') a = '\\';
    if (b == '/') b = '\\';
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace app
