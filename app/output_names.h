// How the commands judge a chosen file name. Plain text functions without
// any window code, so native tests call them too; the names of the outputs
// come from textio/output_names.h, as in tessaline-batch.
#pragma once
#include <cstddef>
#include <string>

namespace app {

// A chooser hands back the empty name when cancelled. Any name shorter than
// the three characters that the derivation replaces leaves everything as it
// was: the command ends there.
inline bool IsUsableChosenName(const std::string& name) { return name.size() >= 3; }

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
