// The two file choosers of the commands. Each returns the chosen full name,
// or the empty name when the person cancels (or the chooser fails).
#pragma once
#include <string>

namespace app {

std::string RunOpenPdbChooser();
std::string RunSaveVrmlChooser();

}  // namespace app
