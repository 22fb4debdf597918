// Finding and working the windows of another process the way a person
// would: by caption, by control id, with clicks and typed text.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The program under test, started by the driver and ended by its own id.
struct Program {
  PROCESS_INFORMATION process = {};
  HWND dialog = nullptr;
};

// Starts exe with arguments and waits for its main dialog, captioned caption.
bool StartProgram(const std::string& exe, Program& program, const std::string& arguments = "",
                  const std::string& caption = "Tessaline");
// Waits up to ms for the process to end; on time-out it is terminated and
// false returned.
bool WaitForExit(Program& program, DWORD ms);

// A visible top-level window of process pid with this caption, other than
// `except`, waited for up to ms.
HWND WaitForWindow(DWORD pid, const std::string& caption, HWND except = nullptr, DWORD ms = 10000);
bool WaitUntilGone(HWND window, DWORD ms = 10000);
// A visible top-level window of process pid with this class name.
HWND WaitForClass(DWORD pid, const std::string& className, DWORD ms = 10000);
// Returns once the window's thread is back in its message loop.
void Settle(HWND window);

std::string TextOf(HWND window);
std::string ClassOf(HWND window);
std::vector<HWND> ChildrenInOrder(HWND parent);
HWND ControlWithText(HWND parent, const std::string& text);

// Clicks a button and returns when its handler has finished.
void Click(HWND dialog, int id);
// Clicks a button whose handler opens a window of its own (a chooser, a
// message box, the About box) and returns at once.
void ClickLater(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& text);
int CheckState(HWND dialog, int id);
void PressKey(HWND window, WORD key);
HWND FocusOf(HWND window);
// The text a message box shows: its longest static text (the other static
// holds its icon).
std::string MessageTextOf(HWND box);
// Presses a message box's button (IDOK, IDYES, IDNO) and returns whether
// the box closed.
bool PressMessageButton(HWND box, int button);
// Lists every descendant window, for failure reports.
void PrintChildren(HWND window);
void PrintWindowsOf(DWORD pid);

// Answers a file chooser of process pid: types name into its file-name box
// and presses OK, or presses Cancel when name is empty. Returns whether the
// chooser was found and closed.
bool AnswerChooser(DWORD pid, const std::string& title, const std::string& name);
// Types name into the chooser's file-name box and presses OK without waiting
// for the chooser to close; returns the chooser, or null when not found.
HWND TypeInChooser(DWORD pid, const std::string& title, const std::string& name);
