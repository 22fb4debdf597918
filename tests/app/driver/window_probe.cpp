#include "window_probe.h"

#include <cstdio>

namespace {

struct Search {
  DWORD pid;
  const std::string* caption;  // or, when null, the class name
  const std::string* className;
  HWND except;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  Search* search = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || window == search->except || !IsWindowVisible(window)) return TRUE;
  if (search->caption != nullptr ? TextOf(window) != *search->caption
                                 : ClassOf(window) != *search->className) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

HWND WaitForMatch(Search search, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    search.found = nullptr;
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (GetTickCount() - start > ms) return nullptr;
    Sleep(50);
  }
}

// The file-name box of a chooser: the edit inside the file-name combo box
// (0x47c, itself a combo inside a combo in some versions), else the plain
// file-name edit (0x480).
HWND FileNameBox(HWND chooser) {
  for (HWND outer = GetDlgItem(chooser, 0x47c); outer != nullptr;
       outer = FindWindowExA(outer, nullptr, nullptr, nullptr)) {
    if (ClassOf(outer) == "Edit") return outer;
    HWND edit = FindWindowExA(outer, nullptr, "Edit", nullptr);
    if (edit != nullptr) return edit;
  }
  return GetDlgItem(chooser, 0x480);
}

BOOL CALLBACK PrintChild(HWND window, LPARAM) {
  std::printf("  child id 0x%x class %s text \"%s\" parent id 0x%x\n", GetDlgCtrlID(window),
              ClassOf(window).c_str(), TextOf(window).c_str(), GetDlgCtrlID(GetParent(window)));
  return TRUE;
}

}  // namespace

void PrintChildren(HWND window) { EnumChildWindows(window, PrintChild, 0); }

bool StartProgram(const std::string& exe, Program& program, const std::string& arguments,
                  const std::string& caption) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program.process)) {
    std::printf("cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
    return false;
  }
  WaitForInputIdle(program.process.hProcess, 20000);
  program.dialog = WaitForWindow(program.process.dwProcessId, caption, nullptr, 30000);
  if (program.dialog != nullptr) Settle(program.dialog);
  return program.dialog != nullptr;
}

bool WaitForExit(Program& program, DWORD ms) {
  if (program.process.hProcess == nullptr) return true;
  const bool ended = WaitForSingleObject(program.process.hProcess, ms) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(program.process.hProcess, 1);
    WaitForSingleObject(program.process.hProcess, 5000);
  }
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
  program.process = {};
  program.dialog = nullptr;
  return ended;
}

HWND WaitForWindow(DWORD pid, const std::string& caption, HWND except, DWORD ms) {
  return WaitForMatch({pid, &caption, nullptr, except, nullptr}, ms);
}

HWND WaitForClass(DWORD pid, const std::string& className, DWORD ms) {
  return WaitForMatch({pid, nullptr, &className, nullptr, nullptr}, ms);
}

bool WaitUntilGone(HWND window, DWORD ms) {
  const DWORD start = GetTickCount();
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (GetTickCount() - start > ms) return false;
    Sleep(50);
  }
  return true;
}

void Settle(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                      5000, &length);
  return std::string(text);
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

std::vector<HWND> ChildrenInOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

HWND ControlWithText(HWND parent, const std::string& text) {
  for (HWND child : ChildrenInOrder(parent)) {
    if (TextOf(child) == text) return child;
  }
  return nullptr;
}

void Click(HWND dialog, int id) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_NORMAL, 60000, &ignored);
  Settle(dialog);
}

void ClickLater(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SetText(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CheckState(HWND dialog, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

void PressKey(HWND window, WORD key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

std::string MessageTextOf(HWND box) {
  std::string longest;
  for (HWND child : ChildrenInOrder(box)) {
    if (ClassOf(child) != "Static") continue;
    const std::string text = TextOf(child);
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

bool PressMessageButton(HWND box, int button) {
  HWND control = GetDlgItem(box, button);
  if (control == nullptr) return false;
  PostMessageA(control, BM_CLICK, 0, 0);
  return WaitUntilGone(box);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

HWND TypeInChooser(DWORD pid, const std::string& title, const std::string& name) {
  HWND chooser = WaitForWindow(pid, title);
  if (chooser == nullptr) {
    std::printf("no chooser \"%s\"\n", title.c_str());
    return nullptr;
  }
  Settle(chooser);
  HWND box = FileNameBox(chooser);
  if (box == nullptr) {
    std::printf("chooser \"%s\" has no file-name box\n", title.c_str());
    PrintChildren(chooser);
    return nullptr;
  }
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageA(GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
  return chooser;
}

bool AnswerChooser(DWORD pid, const std::string& title, const std::string& name) {
  HWND chooser = nullptr;
  if (name.empty()) {
    chooser = WaitForWindow(pid, title);
    if (chooser == nullptr) {
      std::printf("no chooser \"%s\"\n", title.c_str());
      return false;
    }
    Settle(chooser);
    PostMessageA(GetDlgItem(chooser, IDCANCEL), BM_CLICK, 0, 0);
  } else {
    chooser = TypeInChooser(pid, title, name);
    if (chooser == nullptr) return false;
  }
  if (WaitUntilGone(chooser)) return true;
  PrintWindowsOf(pid);
  return false;
}

namespace {
BOOL CALLBACK PrintTopLevel(HWND window, LPARAM pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != static_cast<DWORD>(pid) || !IsWindowVisible(window)) return TRUE;
  std::printf(" window \"%s\" class %s\n", TextOf(window).c_str(), ClassOf(window).c_str());
  PrintChildren(window);
  return TRUE;
}
}  // namespace

void PrintWindowsOf(DWORD pid) { EnumWindows(PrintTopLevel, static_cast<LPARAM>(pid)); }
