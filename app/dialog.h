// The dialog base of our small layer on the Win32 API: a modal dialog from a
// template, data exchange between controls and members, and the routing of
// button clicks to member handlers.
#pragma once
#include <windows.h>

#include <cstddef>

class CDataExchange;

class CDialog {
 public:
  // No parent: the dialog belongs to the application's main window, if any.
  explicit CDialog(UINT templateId, HWND parent = nullptr);
  virtual ~CDialog() = default;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Runs the dialog until EndDialog; returns its result, -1 when it cannot
  // be created.
  INT_PTR DoModal();
  // TRUE: controls to members, with validation; FALSE: members to controls.
  // Returns FALSE when a control's text was refused.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(int result);
  HWND GetSafeHwnd() const { return m_hWnd; }

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  // Shows the members in the controls; TRUE leaves the focus to the system.
  virtual BOOL OnInitDialog();
  // IDOK: closes the dialog only when the controls' values are accepted.
  virtual void OnOK();
  // IDCANCEL (Escape, close box): closes without reading the controls.
  virtual void OnCancel();
  // A click on any button other than IDOK and IDCANCEL; true when handled.
  virtual bool OnClicked(int id);
  // Any other message; true when handled, with the dialog procedure's result.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

  HWND m_hWnd = nullptr;

 private:
  // Catches whatever Handle throws: nothing unwinds into the system's code.
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_templateId;
  HWND m_parent;
};

// One line of a dialog's click map: the control id and its handler.
template <class Dialog>
struct ClickEntry {
  int id;
  void (Dialog::*handler)();
};

// Runs the handler that the map gives for id; false when there is none.
template <class Dialog, std::size_t N>
bool RouteClick(Dialog& dialog, const ClickEntry<Dialog> (&map)[N], int id) {
  for (const ClickEntry<Dialog>& entry : map) {
    if (entry.id == id) {
      (dialog.*entry.handler)();
      return true;
    }
  }
  return false;
}
