// The application object of our small dialog layer on the Win32 API: one
// static instance, whose InitInstance the program's entry point runs.
#pragma once
#include <windows.h>

class CDialog;

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Returns FALSE to end the program at once (a dialog program's normal case).
  virtual BOOL InitInstance() = 0;

  // The dialog that owner-less dialogs belong to while it runs.
  CDialog* m_pMainWnd = nullptr;
  // The module's file name without folder and extension, the title of the
  // layer's message boxes.
  const char* AppName();

 private:
  char m_appName[MAX_PATH] = {};
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// A message box owned by owner with the application's name as its title;
// returns the button pressed (IDOK, IDYES, IDNO).
int AppMessageBox(HWND owner, const char* text, UINT type);

// Control containers and the three-dimensional look of dialog controls need
// no set-up on the systems we run on; kept so that InitInstance reads as the
// program's start-up always did.
inline void AfxEnableControlContainer() {}
inline void Enable3dControlsStatic() {}
