#include "app/dialog.h"

#include <exception>
#include <new>
#include <string>

#include "app/data_exchange.h"
#include "app/win_app.h"

namespace {

// No exception may unwind through the system's dialog code: a handler that
// throws is stopped here, the person told, and the dialog goes on. Handlers
// change their state and files only once nothing can throw any more.
void ReportStoppedHandler(HWND window, const char* what) {
  const char* const kOutOfMemory = "Not enough memory: the command was stopped and no file was written.";
  if (what != nullptr) {
    try {
      const std::string text = std::string("The command failed (") + what + ") and no file was written.";
      AppMessageBox(window, text.c_str(), MB_OK | MB_ICONERROR);
      return;
    } catch (...) {
      // No memory left for the text itself.
    }
  }
  AppMessageBox(window, kOutOfMemory, MB_OK | MB_ICONERROR);
}

}  // namespace

CDialog::CDialog(UINT templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

INT_PTR CDialog::DoModal() {
  HWND owner = m_parent;
  CWinApp* application = AfxGetApp();
  if (owner == nullptr && application != nullptr && application->m_pMainWnd != nullptr &&
      application->m_pMainWnd != this) {
    owner = application->m_pMainWnd->GetSafeHwnd();
  }
  const INT_PTR result =
      DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_templateId), owner, DialogProc,
                      reinterpret_cast<LPARAM>(this));
  m_hWnd = nullptr;
  return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(m_hWnd, saveAndValidate);
  DoDataExchange(&dx);
  return dx.m_failed ? FALSE : TRUE;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnClicked(int) { return false; }

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return Handle(window, message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    ReportStoppedHandler(window, nullptr);
  } catch (const std::exception& error) {
    ReportStoppedHandler(window, error.what());
  } catch (...) {
    ReportStoppedHandler(window, "unknown error");
  }
  return TRUE;
}

INT_PTR CDialog::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    dialog->m_hWnd = window;
    return dialog->OnInitDialog();
  }
  // Messages sent before WM_INITDIALOG find no dialog yet.
  CDialog* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (dialog == nullptr) return FALSE;
  return dialog->Dispatch(message, wParam, lParam);
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    if (id == IDOK) {
      OnOK();
      return TRUE;
    }
    if (id == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
    return OnClicked(id) ? TRUE : FALSE;
  }
  INT_PTR result = FALSE;
  return OnMessage(message, wParam, lParam, result) ? result : FALSE;
}
