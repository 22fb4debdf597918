// Drives Tessaline.exe in real windows, as a person would, and checks what it
// shows and writes:
//   tessaline_driver EXE WORK REF [SHOTS]
// WORK holds 1abc.pdb and model.wrl (the same small molecule), big.pdb (the
// same with an atom serial above 4999 on line 21), crowd.pdb (200 atoms at one
// place) and an empty folder out. REF holds
// the files the core library writes for each group of settings
// (<case>.wrl/.htm/.txt, written by app_reference_writer). SHOTS, when given,
// receives pictures of the dialog and the About box.
#include <windows.h>

#include <cstdio>
#include <string>

#include "checks.h"
#include "dialog_ids.h"
#include "screenshot.h"
#include "template_checks.h"
#include "throwing_dialog.h"
#include "window_probe.h"

namespace {

std::string g_work;
std::string g_ref;
std::string g_shots;

std::string Work(const std::string& name) { return g_work + "\\" + name; }
std::string Ref(const std::string& name) { return g_ref + "\\" + name; }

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

// A message box over owner, captioned caption: it says text (or, with
// wholeText false, a text that starts with it), and button closes it.
bool AnswerMessage(DWORD pid, HWND owner, const std::string& caption, const std::string& text, int button,
                   const std::string& what, bool wholeText = true) {
  HWND box = WaitForWindow(pid, caption, owner);
  if (!Check(box != nullptr, what + ": a message box appears")) return false;
  std::string shown = MessageTextOf(box);
  for (char& c : shown) {
    if (c == '\n' || c == '\r') c = ' ';  // one line in the log
  }
  if (wholeText) {
    CheckEqual(shown, text, what + ": its text");
  } else {
    Check(shown.compare(0, text.size(), text) == 0, what + ": it says \"" + shown + "\"",
          "expected a text that starts \"" + text + "\"");
  }
  Check(GetWindow(box, GW_OWNER) == owner, what + ": it belongs to its window");
  return Check(PressMessageButton(box, button), what + ": its button closes it");
}

bool AnswerMessage(const Program& program, const std::string& text, const std::string& what,
                   bool wholeText = true) {
  return AnswerMessage(program.process.dwProcessId, program.dialog, "Tessaline", text, IDOK, what, wholeText);
}

bool NoMessageBox(const Program& program) {
  return WaitForWindow(program.process.dwProcessId, "Tessaline", program.dialog, 300) == nullptr;
}

bool NoTemporaries(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\.*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  return false;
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

void CheckAboutBox(const Program& program, const std::string& how) {
  HWND about = WaitForWindow(program.process.dwProcessId, "About Tessaline");
  if (!Check(about != nullptr, "About box from " + how)) return;
  if (how == "the button") CheckAboutTemplate(about, program.dialog);
  Check(ControlWithText(about, "Tessaline Version 1.0") != nullptr, "About box text");
  CheckEqual(TextOf(GetDlgItem(about, IDOK)), "OK", "About box OK button");
  Check(GetWindow(about, GW_OWNER) == program.dialog, "About box belongs to the dialog");
  Check(!IsWindowEnabled(program.dialog), "the dialog waits while the About box is open");
  if (how == "the button") Shoot(about, "about");
  PostMessageA(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
  Check(WaitUntilGone(about), "OK closes the About box");
  Settle(program.dialog);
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
  Check(!FileExists(Work("out\\scene.wrl")), "out\\scene.wrl does not exist yet");
  Check(SaveVrmlAs(program, Work("out\\scene")), "Save VRML As chooser takes a new name without extension");
  MakeAll(dialog);
  CheckOutputs("out\\scene", "scene", "after Save VRML As");
  CheckSameFile(Work("1abc.wrl"), Ref("custom.wrl"), "the old world is left alone");
  DeleteFileA(Work("out\\scene.wrl").c_str());
  Click(dialog, kRereadPdb);
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("out\\scene.wrl"), Ref("scene.wrl"), "ReRead PDB still reads the old input");

  // An existing file as the world: the chooser asks first. No keeps the
  // chooser open and the names as they were; Yes takes the name.
  const DWORD pid = program.process.dwProcessId;
  ClickLater(dialog, kSaveVrmlAs);
  HWND chooser = TypeInChooser(pid, "Save VRML File As..", Work("1abc.wrl"));
  AnswerMessage(pid, chooser, "Save VRML File As..", "", IDNO, "an existing world is asked about", false);
  Settle(chooser);
  Check(IsWindowVisible(chooser), "No leaves the chooser open");
  Check(AnswerChooser(pid, "Save VRML File As..", ""), "then Cancel closes it");
  Settle(dialog);
  DeleteFileA(Work("out\\scene.wrl").c_str());
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("out\\scene.wrl"), Ref("scene.wrl"), "after No the world keeps its name");
  CheckSameFile(Work("1abc.wrl"), Ref("custom.wrl"), "after No the existing file is left alone");
  ClickLater(dialog, kSaveVrmlAs);
  chooser = TypeInChooser(pid, "Save VRML File As..", Work("1abc.wrl"));
  AnswerMessage(pid, chooser, "Save VRML File As..", "", IDYES, "the question again", false);
  Check(WaitUntilGone(chooser), "Yes closes the chooser");
  Settle(dialog);
  DeleteFileA(Work("1abc.wrl").c_str());
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("1abc.wrl"), Ref("custom.wrl"), "after Yes the world takes the existing name");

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
  ClickLater(dialog, kSaveVrmlAs);
  HWND chooser = TypeInChooser(program.process.dwProcessId, "Save VRML File As..", Work("1abc.pdb"));
  AnswerMessage(program.process.dwProcessId, chooser, "Save VRML File As..", "", IDYES,
                "Save VRML As on the input's own name asks first", false);
  Check(WaitUntilGone(chooser), "Save VRML As on the input's own name");
  Settle(dialog);
  ReadWholeFile(Work("1abc.pdb"), before);
  Click(dialog, kMakeVrml);
  ReadWholeFile(Work("1abc.pdb"), after);
  Check(!before.empty() && after == before, "Make VRML keeps the input chosen as the world");

  Click(dialog, kExit);
  Check(WaitForExit(program, 10000), "Exit ends the program");
}

// Inputs of the other kinds and names of any characters: a PDB file packed
// with gzip is read and named as what it unpacks to; a report named in UTF-8
// is linked by its percent-encoded UTF-8 bytes, as browsers look for it.
void RunInputKindsSession(const std::string& exe) {
  Program program;
  if (!Check(StartProgram(exe, program), "the dialog opens for other inputs")) return;
  HWND dialog = program.dialog;
  Check(OpenPdb(program, Work("packed.pdb.gz")), "Open PDB on packed.pdb.gz");
  MakeAll(dialog);
  CheckOutputs("packed", "default", "a packed input");
  Check(NoMessageBox(program), "a packed input reads without a message");

  Click(dialog, kAnchorAtoms);
  Click(dialog, kLinkToHtml);
  const std::string accented = "mol\xC3\xA9" "cule";
  Check(OpenPdb(program, Work(accented + ".pdb")), "Open PDB on a name with an accent");
  MakeAll(dialog);
  CheckOutputs(accented, "accent", "a name with an accent");
  std::string world;
  Check(ReadWholeFile(Work(accented + ".wrl"), world) && world.find("\"mol%C3%A9cule.htm#") != std::string::npos,
        "the world links the report by its UTF-8 name, percent-encoded");
  Click(dialog, kExit);
  Check(WaitForExit(program, 10000), "Exit ends the program");
}

// The third run: commands that fail say so, name the file and change
// nothing else; commands that succeed stay silent.
void RunFailureSession(const std::string& exe) {
  Program program;
  if (!Check(StartProgram(exe, program), "the dialog opens for failures")) return;
  HWND dialog = program.dialog;
  Check(OpenPdb(program, Work("1abc.pdb")), "Open PDB on 1abc.pdb");
  RemoveOutputs("1abc");

  // Another program holds big.pdb open without sharing: it cannot be read.
  HANDLE held = CreateFileA(Work("big.pdb").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  Check(held != INVALID_HANDLE_VALUE, "big.pdb held open without sharing");
  ClickLater(dialog, kOpenPdb);
  Check(AnswerChooser(program.process.dwProcessId, "Open PDB File", Work("big.pdb")), "Open PDB on the held file");
  AnswerMessage(program, Work("big.pdb") + ": cannot open: Permission denied", "a file that cannot be opened");
  CloseHandle(held);
  Settle(dialog);
  MakeAll(dialog);
  CheckOutputs("1abc", "default", "after a failed Open PDB: the old names and molecule");
  Check(!FileExists(Work("big.wrl")) && !FileExists(Work("big.htm")) && !FileExists(Work("big.txt")),
        "nothing is written under the name of the file that could not be opened");
  Check(NoMessageBox(program), "successful commands stay silent");

  // A read that stops early keeps the atoms before the stop and says where.
  const std::string stopped = Work("big.pdb") + ": line 21: atom serial 6000 is above 4999; the atoms before it were kept";
  ClickLater(dialog, kOpenPdb);
  Check(AnswerChooser(program.process.dwProcessId, "Open PDB File", Work("big.pdb")), "Open PDB on big.pdb");
  AnswerMessage(program, stopped, "a read stopped by a large serial");
  Settle(dialog);
  MakeAll(dialog);
  CheckOutputs("big", "stopped", "the atoms before the stop");
  ClickLater(dialog, kRereadPdb);
  AnswerMessage(program, stopped, "ReRead PDB of that file");
  Settle(dialog);

  // A folder that has gone since the world was named there.
  CreateDirectoryA(Work("gone").c_str(), nullptr);
  Check(SaveVrmlAs(program, Work("gone\\scene")), "Save VRML As into the folder gone");
  Check(RemoveDirectoryA(Work("gone").c_str()) != 0, "the folder is removed");
  const struct {
    int button;
    const char* name;
  } makes[] = {{kMakeVrml, "scene.wrl"}, {kMakeHtml, "scene.htm"}, {kMakeText, "scene.txt"}};
  for (const auto& make : makes) {
    ClickLater(dialog, make.button);
    AnswerMessage(program,
                  Work(std::string("gone\\") + make.name) + ": cannot create a file beside it: No such file or directory",
                  std::string("Make into a folder gone: ") + make.name);
    Settle(dialog);
  }

  // A folder in the way of the world: the rename fails, the folder stays,
  // and no temporary is left beside it.
  CopyFileA(Work("1abc.pdb").c_str(), Work("held.pdb").c_str(), FALSE);
  CreateDirectoryA(Work("held.wrl").c_str(), nullptr);
  Check(OpenPdb(program, Work("held.pdb")), "Open PDB on held.pdb");
  ClickLater(dialog, kMakeVrml);
  AnswerMessage(program, Work("held.wrl") + ": cannot replace it: ", "Make VRML over a folder", false);
  Settle(dialog);
  Check((GetFileAttributesA(Work("held.wrl").c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            GetFileAttributesA(Work("held.wrl").c_str()) != INVALID_FILE_ATTRIBUTES,
        "the folder is left as it was");
  Check(NoTemporaries(g_work), "no temporary file is left behind");
  RemoveDirectoryA(Work("held.wrl").c_str());
  Click(dialog, kMakeVrml);
  CheckSameFile(Work("held.wrl"), Ref("default.wrl"), "once the folder is gone, the world is written");
  Check(NoMessageBox(program), "and nothing is said");

  // Outputs predicted above 2 GiB are asked about first; No writes nothing.
  // The world of the same molecule is far smaller: no question.
  Click(dialog, kUseMaxBondLength);
  Check(OpenPdb(program, Work("crowd.pdb")), "Open PDB on crowd.pdb with a maximum bond length");
  const struct {
    int button;
    const char* name;
  } huge[] = {{kMakeHtml, "crowd.htm"}, {kMakeText, "crowd.txt"}};
  for (const auto& make : huge) {
    ClickLater(dialog, make.button);
    AnswerMessage(program.process.dwProcessId, dialog, "Tessaline", Work(make.name) + ": would be about ", IDNO,
                  std::string("a huge ") + make.name + " is asked about", false);
    Settle(dialog);
    Check(!FileExists(Work(make.name)), std::string("No writes no ") + make.name);
  }
  Click(dialog, kMakeVrml);
  Check(FileExists(Work("crowd.wrl")) && NoMessageBox(program), "the world below the limit is written unasked");
  // Yes goes on to write: seen, without tens of gigabytes, through a folder
  // that has gone.
  CreateDirectoryA(Work("gone").c_str(), nullptr);
  Check(SaveVrmlAs(program, Work("gone\\crowd")), "Save VRML As into the folder gone, again");
  RemoveDirectoryA(Work("gone").c_str());
  ClickLater(dialog, kMakeText);
  AnswerMessage(program.process.dwProcessId, dialog, "Tessaline", Work("gone\\crowd.txt") + ": would be about ", IDYES,
                "the huge report asked about again", false);
  AnswerMessage(program, Work("gone\\crowd.txt") + ": cannot create a file beside it: No such file or directory",
                "after Yes the write is tried");
  Settle(dialog);

  Click(dialog, kExit);
  Check(WaitForExit(program, 10000), "Exit ends the program");
}

// Our dialog layer stops an exception at the dialog procedure: it says so,
// the dialog goes on, and a file being replaced keeps its old bytes.
void RunExceptionSession() {
  char driver[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, driver, MAX_PATH);
  const std::string kept = Work("kept.txt");
  const std::string old = "the old contents\r\n";
  HANDLE file = CreateFileA(kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
  CloseHandle(file);

  Program program;
  if (!Check(StartProgram(driver, program, "--throwing-dialog \"" + kept + "\"", "Throwing"),
             "the throwing dialog opens")) {
    return;
  }
  const DWORD pid = program.process.dwProcessId;
  ClickLater(program.dialog, kThrowOutOfMemory);
  AnswerMessage(pid, program.dialog, "tessaline_driver",
                "Not enough memory: the command was stopped and no file was written.", IDOK,
                "a handler out of memory");
  Settle(program.dialog);
  Check(IsWindowVisible(program.dialog) && IsWindowEnabled(program.dialog), "the dialog goes on");
  ClickLater(program.dialog, kThrowWhileWriting);
  AnswerMessage(pid, program.dialog, "tessaline_driver",
                "The command failed (writer stopped) and no file was written.", IDOK, "a writer that throws");
  Settle(program.dialog);
  std::string bytes;
  Check(ReadWholeFile(kept, bytes) && bytes == old, "the file being replaced keeps its old bytes");
  Check(NoTemporaries(g_work), "and its temporary is removed");
  Click(program.dialog, IDOK);
  Check(WaitForExit(program, 10000), "Exit ends the throwing dialog");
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
  if (argc == 3 && std::string(argv[1]) == "--throwing-dialog") return RunThrowingDialog(argv[2]);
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
                               {"custom.wrl", "badnumber.wrl"},
                               {"custom.wrl", "showh.wrl"}};
  for (const auto& pair : distinct) {
    std::string a;
    std::string b;
    if (ReadWholeFile(Ref(pair[0]), a) && ReadWholeFile(Ref(pair[1]), b)) {
      Check(a != b, std::string("references ") + pair[0] + " and " + pair[1] + " differ");
    }
  }

  CheckVersionRecord(exe);
  CheckTemplateRectangles(exe);
  RunMainSession(exe);
  RunNamingSession(exe);
  RunInputKindsSession(exe);
  RunFailureSession(exe);
  RunExceptionSession();
  RunClosingSessions(exe);

  std::printf("%d failure(s)\n", FailureCount());
  return FailureCount() == 0 ? 0 : 1;
}
