#include "app/file_choosers.h"

#include <windows.h>
#include <commdlg.h>

namespace app {
namespace {

// The name buffer holds 500 characters, the terminating NUL included.
constexpr DWORD kNameBufferSize = 500;

// Filters are pairs of label and pattern, each ended by a NUL; the literal's
// own NUL ends the list.
constexpr char kPdbFilter[] = "PDB File *.pdb\0*.pdb\0All Files *.*\0*.*\0";
constexpr char kVrmlFilter[] = "VRML File *.wrl\0*.wrl\0All Files *.*\0*.*\0";

OPENFILENAMEA ChooserSettings(const char* title, const char* filter, const char* defaultExtension,
                              DWORD flags, char* name) {
  OPENFILENAMEA settings = {};
  settings.lStructSize = sizeof(settings);
  settings.hwndOwner = nullptr;  // the main dialog stays enabled
  settings.lpstrFilter = filter;
  settings.nFilterIndex = 1;
  settings.lpstrFile = name;
  settings.nMaxFile = kNameBufferSize;
  settings.lpstrTitle = title;
  settings.lpstrDefExt = defaultExtension;
  settings.Flags = flags;
  return settings;
}

}  // namespace

std::string RunOpenPdbChooser() {
  char name[kNameBufferSize] = {};
  OPENFILENAMEA settings = ChooserSettings("Open PDB File", kPdbFilter, "PDB", OFN_FILEMUSTEXIST, name);
  if (!GetOpenFileNameA(&settings)) return std::string();
  return name;
}

// A new name is welcome; an existing file is replaced only when the person
// says Yes to the chooser's question.
std::string RunSaveVrmlChooser() {
  char name[kNameBufferSize] = {};
  OPENFILENAMEA settings = ChooserSettings("Save VRML File As..", kVrmlFilter, "wrl",
                                           OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, name);
  if (!GetSaveFileNameA(&settings)) return std::string();
  return name;
}

}  // namespace app
