// Drives Tessaline.exe in real windows, as a person would, and checks what it
// shows and writes:
//   tessaline_driver EXE WORK REF [SHOTS]
// WORK holds 1abc.pdb and model.wrl (copies of one sample) and out\scene.wrl
// (an empty file, since the save chooser wants an existing name). REF holds
// the files the core library writes for each group of settings
// (<case>.wrl/.htm/.txt, written by app_reference_writer). SHOTS, when given,
// receives pictures of the dialog and the About box.
#include <windows.h>

#include <cstdio>
#include <string>

#include "checks.h"
#include "screenshot.h"
#include "window_probe.h"

namespace {

const int kExit = IDOK;
const int kOpenPdb = 1000, kSaveVrmlAs = 1001, kMakeVrml = 1003, kMakeHtml = 1005, kMakeText = 1006,
          kRereadPdb = 1007, kUseConect = 1008, kUseMaxBondLength = 1009, kMaxBondLength = 1010,
          kBallAndStick = 1011, kStick = 1012, kSpaceFilling = 1013, kRibbons = 1014,
          kHideHydrogens = 1015, kAnchorBonds = 1016, kAnchorAtoms = 1017, kLinkToHtml = 1018,
          kAbout = 1019;

std::string g_work;
std::string g_ref;
std::string g_shots;

std::string Work(const std::string& name) { return g_work + "\\" + name; }
std::string Ref(const std::string& name) { return g_ref + "\\" + name; }

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08lx", value);
  return text;
}

void Shoot(HWND window, const std::string& name) {
  if (g_shots.empty()) return;
  Settle(window);
  Sleep(300);  // let the window finish drawing
  Check(SaveWindowPicture(window, g_shots + "\\" + name + ".bmp"), "picture " + name);
}

void RemoveOutputs(const std::string& base) {
  DeleteFileA(Work(base + ".wrl").c_str());
  DeleteFileA(Work(base + ".htm").c_str());
  DeleteFileA(Work(base + ".txt").c_str());
}

// The three outputs at WORK\base.* hold what the core writes for case.
void CheckOutputs(const std::string& base, const std::string& refCase, const std::string& what) {
  CheckSameFile(Work(base + ".wrl"), Ref(refCase + ".wrl"), what + ": " + base + ".wrl");
  CheckSameFile(Work(base + ".htm"), Ref(refCase + ".htm"), what + ": " + base + ".htm");
  CheckSameFile(Work(base + ".txt"), Ref(refCase + ".txt"), what + ": " + base + ".txt");
}

void MakeAll(HWND dialog) {
  Click(dialog, kMakeVrml);
  Click(dialog, kMakeHtml);
  Click(dialog, kMakeText);
}

bool OpenPdb(const Program& program, const std::string& typed) {
  ClickLater(program.dialog, kOpenPdb);
  const bool answered = AnswerChooser(program.process.dwProcessId, "Open PDB File", typed);
  Settle(program.dialog);
  return answered;
}

bool SaveVrmlAs(const Program& program, const std::string& typed) {
  ClickLater(program.dialog, kSaveVrmlAs);
  const bool answered = AnswerChooser(program.process.dwProcessId, "Save VRML File As..", typed);
  Settle(program.dialog);
  return answered;
}

// What a chooser shows before it is answered: its filters, the first one
// selected, and no owner, so the dialog stays usable behind it.
void CheckChooser(const Program& program, const std::string& title, const std::string& firstFilter,
                  const std::string& secondFilter) {
  HWND chooser = WaitForWindow(program.process.dwProcessId, title);
  if (!Check(chooser != nullptr, "the chooser \"" + title + "\" opens")) return;
  HWND types = GetDlgItem(chooser, 0x470);
  CheckEqual(TextOf(types), firstFilter, title + ": first filter shown");
  const LRESULT count = SendMessageA(types, CB_GETCOUNT, 0, 0);
  std::string second;
  if (count == 2 && SendMessageW(types, CB_GETLBTEXTLEN, 1, 0) < 255) {
    // The chooser's lists hold wide text.
    wchar_t wide[256] = {};
    SendMessageW(types, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(wide));
    char text[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    second = text;
  }
  Check(count == 2 && second == secondFilter, title + ": two filters, the second \"" + secondFilter + "\"",
        std::to_string(count) + " filters, second \"" + second + "\"");
  Check(GetWindow(chooser, GW_OWNER) == nullptr && IsWindowEnabled(program.dialog),
        title + ": no owner, the dialog stays enabled");
}

// "Please enter a number." from the program, answered with OK.
bool AnswerNumberMessage(const Program& program) {
  HWND box = WaitForWindow(program.process.dwProcessId, "Tessaline", program.dialog);
  if (!Check(box != nullptr, "a message box appears")) return false;
  Check(ControlWithText(box, "Please enter a number.") != nullptr, "it says \"Please enter a number.\"");
  Check(GetWindow(box, GW_OWNER) == program.dialog, "it belongs to the dialog");
  PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  return Check(WaitUntilGone(box), "OK closes it");
}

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
                   const std::string& prefix);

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

void CheckInitialStates(HWND dialog) {
  const int checks[][2] = {{kUseConect, 1}, {kUseMaxBondLength, 0}, {kBallAndStick, 1}, {kStick, 0},
                           {kSpaceFilling, 0}, {kRibbons, 0}, {kHideHydrogens, 0}, {kAnchorBonds, 0},
                           {kAnchorAtoms, 0}, {kLinkToHtml, 0}};
  for (const auto& c : checks) {
    Check(CheckState(dialog, c[0]) == c[1], "state of control " + std::to_string(c[0]) + " at start",
          std::to_string(CheckState(dialog, c[0])));
  }
  CheckEqual(TextOf(GetDlgItem(dialog, kMaxBondLength)), "1.7", "bond length box at start");
  HWND focus = FocusOf(dialog);
  Check(focus == GetDlgItem(dialog, kExit), "the focus starts on Exit, the first control that takes it",
        "focus on id " + std::to_string(GetDlgCtrlID(focus)));
}

const Expected kAboutControls[] = {
    {-1, "Static", "icon 128", SS_ICON, 11, 17, 20, 20},
    {-1, "Static", "Tessaline Version 1.0", SS_LEFT | SS_NOPREFIX | WS_GROUP, 40, 10, 119, 8},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 7, 32, 14},
};

void CheckAboutBox(const Program& program, const std::string& how) {
  HWND about = WaitForWindow(program.process.dwProcessId, "About Tessaline");
  if (!Check(about != nullptr, "About box from " + how)) return;
  if (how == "the button") {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(about, GWL_STYLE));
    const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    Check((style & wanted) == wanted, "About box styles", Hex(style));
    CheckControls(about, kAboutControls, 217, 55, "About box control ");
    // Position 0, 0 of a dialog with an owner puts its client area at the
    // owner's client corner.
    POINT corner = {0, 0};
    POINT aboutCorner = {0, 0};
    ClientToScreen(program.dialog, &corner);
    ClientToScreen(about, &aboutCorner);
    Check(aboutCorner.x == corner.x && aboutCorner.y == corner.y, "About box at 0, 0 of the dialog",
          std::to_string(aboutCorner.x - corner.x) + ", " + std::to_string(aboutCorner.y - corner.y));
  }
  Check(ControlWithText(about, "Tessaline Version 1.0") != nullptr, "About box text");
  CheckEqual(TextOf(GetDlgItem(about, IDOK)), "OK", "About box OK button");
  Check(GetWindow(about, GW_OWNER) == program.dialog, "About box belongs to the dialog");
  Check(!IsWindowEnabled(program.dialog), "the dialog waits while the About box is open");
  if (how == "the button") Shoot(about, "about");
  PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
  Check(WaitUntilGone(about), "OK closes the About box");
  Settle(program.dialog);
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

// The first run: everything a session of work does, ended with Escape.
void RunMainSession(const std::string& exe) {
  Program program;
  if (!Check(StartProgram(exe, program), "the dialog opens")) return;
  HWND dialog = program.dialog;
  CheckMainTemplate(dialog);
  CheckInitialStates(dialog);
  Shoot(dialog, "dialog");

  ClickLater(dialog, kAbout);
  CheckAboutBox(program, "the button");
  // The system menu by keyboard: its last item, chosen with End and Enter.
  PostMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  Check(WaitForClass(program.process.dwProcessId, "#32768") != nullptr, "the system menu opens");
  PressKey(dialog, VK_END);
  PressKey(dialog, VK_RETURN);
  CheckAboutBox(program, "the last item of the system menu");

  // Open, then the three Make commands beside the input.
  ClickLater(dialog, kOpenPdb);
  CheckChooser(program, "Open PDB File", "PDB File *.pdb", "All Files *.*");
  Check(AnswerChooser(program.process.dwProcessId, "Open PDB File", Work("1abc.pdb")),
        "Open PDB chooser takes a typed name");
  Settle(dialog);
  MakeAll(dialog);
  CheckOutputs("1abc", "default", "after Open PDB");

  // Cancel in either chooser changes nothing: the same files are written again.
  Check(OpenPdb(program, ""), "Cancel in the Open PDB chooser");
  ClickLater(dialog, kSaveVrmlAs);
  CheckChooser(program, "Save VRML File As..", "VRML File *.wrl", "All Files *.*");
  Check(AnswerChooser(program.process.dwProcessId, "Save VRML File As..", ""),
        "Cancel in the Save VRML As chooser");
  Settle(dialog);
  RemoveOutputs("1abc");
  MakeAll(dialog);
  CheckOutputs("1abc", "default", "after both choosers were cancelled");

  // Use 'CONECT' reaches the bonds only through a read.
  Click(dialog, kUseConect);
  Check(CheckState(dialog, kUseConect) == 0, "Use 'CONECT' unchecked by a click");
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("1abc.wrl"), Ref("default.wrl"), "Use 'CONECT' cleared, no read: same world");
  Click(dialog, kRereadPdb);
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("1abc.wrl"), Ref("noconect.wrl"), "after ReRead PDB the bonds follow");

  // Display and anchor settings reach the store through Make VRML only.
  Click(dialog, kUseMaxBondLength);
  SetText(dialog, kMaxBondLength, "1.45");
  Click(dialog, kStick);
  Check(CheckState(dialog, kStick) == 1 && CheckState(dialog, kBallAndStick) == 0,
        "a radio button click clears the others");
  Click(dialog, kAnchorAtoms);
  Click(dialog, kAnchorBonds);
  Click(dialog, kLinkToHtml);
  Click(dialog, kHideHydrogens);
  Click(dialog, kMakeHtml);
  CheckSameFile(Work("1abc.htm"), Ref("noconect.htm"), "Make HTML reads no control");
  Click(dialog, kRereadPdb);
  MakeAll(dialog);
  CheckOutputs("1abc", "custom", "new settings after ReRead PDB and Make VRML");

  // Save VRML As: new output names, the input still read from the old path.
  Check(SaveVrmlAs(program, Work("out\\scene")), "Save VRML As chooser takes a name without extension");
  DeleteFileA(Work("out\\scene.wrl").c_str());
  MakeAll(dialog);
  CheckOutputs("out\\scene", "scene", "after Save VRML As");
  CheckSameFile(Work("1abc.wrl"), Ref("custom.wrl"), "the old world is left alone");
  DeleteFileA(Work("out\\scene.wrl").c_str());
  Click(dialog, kRereadPdb);
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("out\\scene.wrl"), Ref("scene.wrl"), "ReRead PDB still reads the old input");

  // A bond length that is not a number: refused, and Open PDB goes on with the
  // last accepted length. Make VRML too, with the display mode exchanged
  // before the refused box already taken.
  SetText(dialog, kMaxBondLength, "abc");
  Click(dialog, kBallAndStick);
  ClickLater(dialog, kOpenPdb);
  AnswerNumberMessage(program);
  Check(AnswerChooser(program.process.dwProcessId, "Open PDB File", Work("1abc.pdb")),
        "the chooser follows the message");
  Settle(dialog);
  // Make VRML pulls the controls too: the same message, and it goes on.
  ClickLater(dialog, kMakeVrml);
  AnswerNumberMessage(program);
  Settle(dialog);
  CheckSameFile(Work("1abc.wrl"), Ref("badnumber.wrl"), "the read used the last accepted length");

  // Exit with that text keeps the dialog open, with the focus in the box.
  ClickLater(dialog, kExit);
  AnswerNumberMessage(program);
  Settle(dialog);
  Check(IsWindow(dialog) && IsWindowVisible(dialog), "Exit with a refused number keeps the dialog open");
  HWND focus = FocusOf(dialog);
  Check(focus == GetDlgItem(dialog, kMaxBondLength), "the focus is in the bond length box",
        "focus on id " + std::to_string(GetDlgCtrlID(focus)) + " " + ClassOf(focus));

  // Escape closes it anyway.
  PressKey(GetDlgItem(dialog, kMaxBondLength), VK_ESCAPE);
  Check(WaitForExit(program, 10000), "Escape ends the program");
}

// The second run: commands before any input, an input that a derived name
// would overwrite, and Exit.
void RunNamingSession(const std::string& exe) {
  Program program;
  if (!Check(StartProgram(exe, program), "the dialog opens again")) return;
  HWND dialog = program.dialog;
  // Before any Open PDB every path is empty: the commands read and write nothing.
  Click(dialog, kRereadPdb);
  MakeAll(dialog);
  Check(IsWindow(dialog) && IsWindowEnabled(dialog), "ReRead PDB and Make before any Open PDB do nothing");
  Check(OpenPdb(program, Work("model.wrl")), "Open PDB on a file named model.wrl");
  std::string before;
  ReadWholeFile(Work("model.wrl"), before);
  MakeAll(dialog);
  std::string after;
  ReadWholeFile(Work("model.wrl"), after);
  Check(!before.empty() && after == before, "Make VRML does not write over its input");
  CheckSameFile(Work("model.htm"), Ref("default.htm"), "Make HTML still writes model.htm");
  CheckSameFile(Work("model.txt"), Ref("default.txt"), "Make Text still writes model.txt");

  // Nor when the input's own name is chosen for the world.
  Check(OpenPdb(program, Work("1abc.pdb")), "Open PDB on 1abc.pdb");
  Check(SaveVrmlAs(program, Work("1abc.pdb")), "Save VRML As on the input's own name");
  ReadWholeFile(Work("1abc.pdb"), before);
  Click(dialog, kMakeVrml);
  ReadWholeFile(Work("1abc.pdb"), after);
  Check(!before.empty() && after == before, "Make VRML keeps the input chosen as the world");

  Click(dialog, kExit);
  Check(WaitForExit(program, 10000), "Exit ends the program");
}

// Short runs for the other two ways out.
void RunClosingSessions(const std::string& exe) {
  Program program;
  if (Check(StartProgram(exe, program), "the dialog opens for Enter")) {
    PressKey(GetDlgItem(program.dialog, kMaxBondLength), VK_RETURN);
    Check(WaitForExit(program, 10000), "Enter in the bond length box activates Exit");
  }
  if (Check(StartProgram(exe, program), "the dialog opens for the close box")) {
    PostMessageA(program.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(WaitForExit(program, 10000), "the close box ends the program");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::printf("usage: tessaline_driver EXE WORK REF [SHOTS]\n");
    return 2;
  }
  const std::string exe = argv[1];
  g_work = argv[2];
  g_ref = argv[3];
  if (argc > 4) g_shots = argv[4];

  // The steps below tell settings apart only where the core's outputs differ.
  const char* distinct[][2] = {{"default.wrl", "noconect.wrl"},
                               {"noconect.htm", "custom.htm"},
                               {"custom.wrl", "scene.wrl"},
                               {"custom.wrl", "badnumber.wrl"}};
  for (const auto& pair : distinct) {
    std::string a;
    std::string b;
    if (ReadWholeFile(Ref(pair[0]), a) && ReadWholeFile(Ref(pair[1]), b)) {
      Check(a != b, std::string("references ") + pair[0] + " and " + pair[1] + " differ");
    }
  }

  CheckVersionRecord(exe);
  RunMainSession(exe);
  RunNamingSession(exe);
  RunClosingSessions(exe);

  std::printf("%d failure(s)\n", FailureCount());
  return FailureCount() == 0 ? 0 : 1;
}
