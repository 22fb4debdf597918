#include "template_checks.h"

#include <cstdio>
#include <vector>

#include "checks.h"
#include "dialog_ids.h"
#include "window_probe.h"

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08lx", value);
  return text;
}

namespace {

struct Expected {
  int id;
  const char* className;
  const char* text;
  DWORD style;  // beyond WS_CHILD | WS_VISIBLE
  int x, y, width, height;
};

const Expected kMainControls[] = {
    {IDOK, "Button", "E&xit", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 141, 78, 14},
    {-1, "Button", "Files", BS_GROUPBOX, 7, 7, 83, 49},
    {kOpenPdb, "Button", "&Open PDB", BS_PUSHBUTTON | WS_TABSTOP, 13, 19, 70, 14},
    {kSaveVrmlAs, "Button", "&Save VRML As...", BS_PUSHBUTTON | WS_TABSTOP, 13, 36, 70, 14},
    {-1, "Button", "Make Files", BS_GROUPBOX, 7, 66, 83, 90},
    {kMakeVrml, "Button", "Make &VRML", BS_PUSHBUTTON | WS_TABSTOP, 15, 76, 68, 14},
    {kMakeHtml, "Button", "Make &HTML", BS_PUSHBUTTON | WS_TABSTOP, 15, 94, 68, 14},
    {kMakeText, "Button", "Make &Text", BS_PUSHBUTTON | WS_TABSTOP, 15, 111, 68, 14},
    {kRereadPdb, "Button", "Re&Read PDB", BS_PUSHBUTTON | WS_TABSTOP, 15, 135, 68, 14},
    {-1, "Button", "Bonds", BS_GROUPBOX, 102, 7, 110, 54},
    {kUseConect, "Button", "Use 'CONECT'", BS_AUTOCHECKBOX | WS_TABSTOP, 108, 18, 63, 10},
    {kUseMaxBondLength, "Button", "Use Max Bond Length", BS_AUTOCHECKBOX | WS_TABSTOP, 108, 30, 87, 10},
    {kMaxBondLength, "Edit", "1.7", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 166, 42, 40, 14},
    {-1, "Static", "Max Bond Length:", SS_LEFT | WS_GROUP, 105, 44, 59, 8},
    {-1, "Button", "Display", BS_GROUPBOX, 101, 83, 110, 72},
    {kBallAndStick, "Button", "Ball and Stick", BS_AUTORADIOBUTTON | WS_GROUP, 107, 92, 59, 10},
    {kStick, "Button", "Stick", BS_AUTORADIOBUTTON, 107, 103, 32, 10},
    {kSpaceFilling, "Button", "Space Filling", BS_AUTORADIOBUTTON, 107, 114, 56, 10},
    {kRibbons, "Button", "Ribbons", BS_AUTORADIOBUTTON, 107, 126, 42, 10},
    {kHideHydrogens, "Button", "Hide Hydrogens", BS_AUTOCHECKBOX | WS_TABSTOP, 107, 140, 67, 10},
    {-1, "Button", "Anchors", BS_GROUPBOX, 221, 7, 79, 61},
    {kAnchorBonds, "Button", "Bonds", BS_AUTOCHECKBOX | WS_TABSTOP, 229, 18, 36, 10},
    {kAnchorAtoms, "Button", "Atoms", BS_AUTOCHECKBOX | WS_TABSTOP, 229, 34, 35, 10},
    {kLinkToHtml, "Button", "Link to HTML", BS_AUTOCHECKBOX | WS_TABSTOP, 229, 51, 59, 10},
    {kAbout, "Button", "&About", BS_PUSHBUTTON | WS_TABSTOP, 222, 123, 78, 14},
};

RECT ClientRectOf(HWND control, HWND dialog) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Dialog units become pixels through two base units that depend on the font;
// the layout is right when one pair maps every rectangle exactly.
template <std::size_t N>
bool LayoutMatches(HWND dialog, const std::vector<HWND>& children, const Expected (&expected)[N],
                   int width, int height) {
  RECT client;
  GetClientRect(dialog, &client);
  for (int bx = 1; bx <= 40; ++bx) {
    for (int by = 1; by <= 60; ++by) {
      if (client.right != MulDiv(width, bx, 4) || client.bottom != MulDiv(height, by, 8)) continue;
      bool all = children.size() == N;
      for (std::size_t i = 0; all && i < N; ++i) {
        const RECT r = ClientRectOf(children[i], dialog);
        all = r.left == MulDiv(expected[i].x, bx, 4) && r.top == MulDiv(expected[i].y, by, 8);
        // An icon control takes the size of its icon.
        if (std::string(expected[i].className) == "Static" && (expected[i].style & 0x1F) == SS_ICON) continue;
        all = all && r.right - r.left == MulDiv(expected[i].width, bx, 4) &&
              r.bottom - r.top == MulDiv(expected[i].height, by, 8);
      }
      if (all) return true;
    }
  }
  return false;
}

template <std::size_t N>
void CheckControls(HWND dialog, const Expected (&expected)[N], int width, int height,
                   const std::string& prefix) {
  const std::vector<HWND> children = ChildrenInOrder(dialog);
  Check(children.size() == N, prefix + "count " + std::to_string(N), std::to_string(children.size()));
  const DWORD kCompared = 0xFFFF | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_CHILD | WS_VISIBLE | WS_DISABLED;
  for (std::size_t i = 0; i < children.size() && i < N; ++i) {
    const Expected& e = expected[i];
    const std::string at = prefix + std::to_string(i + 1) + " \"" + e.text + "\"";
    HWND c = children[i];
    Check(GetDlgCtrlID(c) == (e.id == -1 ? 0xFFFF : e.id) || GetDlgCtrlID(c) == e.id, at + " id",
          std::to_string(GetDlgCtrlID(c)));
    CheckEqual(ClassOf(c), e.className, at + " class");
    // An icon control's text names its icon resource, not a caption.
    const bool icon = std::string(e.className) == "Static" && (e.style & 0x1F) == SS_ICON;
    if (!icon) CheckEqual(TextOf(c), e.text, at + " text");
    DWORD got = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)) & kCompared;
    // An automatic radio button takes the tab stop while it is checked.
    if ((e.style & 0xF) == BS_AUTORADIOBUTTON) got &= ~static_cast<DWORD>(WS_TABSTOP);
    // Edit boxes of a dialog draw their border as a sunken client edge.
    if (e.id == kMaxBondLength && (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) got |= WS_BORDER;
    Check(got == (e.style | WS_CHILD | WS_VISIBLE), at + " styles",
          Hex(got) + " expected " + Hex(e.style | WS_CHILD | WS_VISIBLE));
  }
  Check(LayoutMatches(dialog, children, expected, width, height),
        prefix + "rectangles are the listed ones in dialog units");
}

const Expected kAboutControls[] = {
    {-1, "Static", "icon 128", SS_ICON, 11, 17, 20, 20},
    {-1, "Static", "Tessaline Version 1.0", SS_LEFT | SS_NOPREFIX | WS_GROUP, 40, 10, 119, 8},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 7, 32, 14},
};

// Reads the control rectangles of an extended dialog template: the header,
// menu, class, caption and font, then per control a DWORD-aligned record
// (help id, styles, rectangle, id) followed by its class, text and extra
// bytes.
class TemplateReader {
 public:
  TemplateReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool Read(std::vector<RECT>& rectangles) {
    if (Word(0) != 1 || Word(2) != 0xFFFF) return false;  // not DLGTEMPLATEEX
    const DWORD style = Dword(12);
    const unsigned count = Word(16);
    at_ = 26;
    SkipNameOrOrdinal();  // menu
    SkipNameOrOrdinal();  // class
    SkipText();           // caption
    if ((style & DS_SETFONT) != 0) {
      at_ += 6;
      SkipText();
    }
    for (unsigned i = 0; i < count && at_ < size_; ++i) {
      at_ = (at_ + 3) & ~static_cast<std::size_t>(3);
      const std::size_t item = at_;
      if (item + 24 > size_) return false;
      RECT r;
      r.left = static_cast<short>(Word(item + 12));
      r.top = static_cast<short>(Word(item + 14));
      r.right = static_cast<short>(Word(item + 16));   // width
      r.bottom = static_cast<short>(Word(item + 18));  // height
      rectangles.push_back(r);
      at_ = item + 24;
      SkipNameOrOrdinal();
      SkipNameOrOrdinal();
      at_ += 2 + Word(at_);
    }
    return rectangles.size() == count;
  }

 private:
  unsigned Word(std::size_t at) const { return at + 2 <= size_ ? data_[at] | (data_[at + 1] << 8) : 0; }
  DWORD Dword(std::size_t at) const { return Word(at) | (static_cast<DWORD>(Word(at + 2)) << 16); }
  void SkipText() {
    while (at_ < size_ && Word(at_) != 0) at_ += 2;
    at_ += 2;
  }
  void SkipNameOrOrdinal() {
    if (Word(at_) == 0xFFFF) {
      at_ += 4;
    } else {
      SkipText();
    }
  }
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

template <std::size_t N>
void CheckTemplateOf(HMODULE module, int id, const Expected (&expected)[N], const std::string& name) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
  const unsigned char* data =
      found != nullptr ? static_cast<const unsigned char*>(LockResource(LoadResource(module, found))) : nullptr;
  std::vector<RECT> rectangles;
  if (!Check(data != nullptr && TemplateReader(data, SizeofResource(module, found)).Read(rectangles) &&
                 rectangles.size() == N,
             name + " template lists its controls")) {
    return;
  }
  for (std::size_t i = 0; i < N; ++i) {
    const RECT& r = rectangles[i];
    const Expected& e = expected[i];
    Check(r.left == e.x && r.top == e.y && r.right == e.width && r.bottom == e.height,
          name + " template control " + std::to_string(i + 1) + " \"" + e.text + "\" at " + std::to_string(e.x) +
              ", " + std::to_string(e.y) + " size " + std::to_string(e.width) + " x " + std::to_string(e.height),
          std::to_string(r.left) + ", " + std::to_string(r.top) + " size " + std::to_string(r.right) + " x " +
              std::to_string(r.bottom));
  }
}

}  // namespace

void CheckTemplateRectangles(const std::string& exe) {
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!Check(module != nullptr, "the program's resources load")) return;
  CheckTemplateOf(module, 102, kMainControls, "main dialog");
  CheckTemplateOf(module, 100, kAboutControls, "About box");
  FreeLibrary(module);
}

void CheckMainTemplate(HWND dialog) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  const DWORD wanted = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  Check((style & wanted) == wanted && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0,
        "dialog styles: popup, visible, caption, system menu, modal frame, no minimise or maximise box",
        Hex(style));
  Check((GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0, "dialog extended style app-window");
  CheckEqual(ClassOf(dialog), "#32770", "dialog class");
  RECT frame;
  GetWindowRect(dialog, &frame);
  // Its client area would start at 0, 0; the system keeps the frame on screen.
  Check(frame.left == 0 && frame.top == 0, "dialog at 0, 0",
        std::to_string(frame.left) + ", " + std::to_string(frame.top));

  CheckControls(dialog, kMainControls, 307, 162, "control ");
}

void CheckAboutTemplate(HWND about, HWND dialog) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(about, GWL_STYLE));
  const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  Check((style & wanted) == wanted, "About box styles", Hex(style));
  CheckControls(about, kAboutControls, 217, 55, "About box control ");
  // Position 0, 0 of a dialog with an owner puts its client area at the
  // owner's client corner.
  POINT corner = {0, 0};
  POINT aboutCorner = {0, 0};
  ClientToScreen(dialog, &corner);
  ClientToScreen(about, &aboutCorner);
  Check(aboutCorner.x == corner.x && aboutCorner.y == corner.y, "About box at 0, 0 of the dialog",
        std::to_string(aboutCorner.x - corner.x) + ", " + std::to_string(aboutCorner.y - corner.y));
}

void CheckVersionRecord(const std::string& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
  std::string data(size, '\0');
  if (!Check(size > 0 && GetFileVersionInfoA(exe.c_str(), 0, size, &data[0]), "version record")) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueA(&data[0], "\\", reinterpret_cast<void**>(&fixed), &length)) {
    Check(fixed->dwFileVersionMS == 0x10000 && fixed->dwFileVersionLS == 1 &&
              fixed->dwProductVersionMS == 0x10000 && fixed->dwProductVersionLS == 1,
          "file and product version 1.0.0.1");
  }
  const char* strings[][2] = {{"FileVersion", "1, 0, 0, 1"},
                              {"ProductVersion", "1, 0, 0, 1"},
                              {"FileDescription", "Tessaline MFC Application"},
                              {"InternalName", "Tessaline"},
                              {"OriginalFilename", "Tessaline.EXE"},
                              {"ProductName", "Tessaline Application"}};
  for (const auto& s : strings) {
    char* value = nullptr;
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + s[0];
    const bool found = VerQueryValueA(&data[0], key.c_str(), reinterpret_cast<void**>(&value), &length);
    CheckEqual(found && value != nullptr ? value : "(none)", s[1], std::string("version string ") + s[0]);
  }
}
