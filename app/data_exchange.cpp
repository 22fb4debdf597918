#include "app/data_exchange.h"

#include <string>

#include "app/float_text.h"
#include "app/win_app.h"

namespace {

bool IsRadioButton(HWND control) {
  return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

}  // namespace

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_failed) return;
  HWND box = GetDlgItem(pDX->m_hDialog, id);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessageA(box, BM_GETCHECK, 0, 0));
  } else {
    SendMessageA(box, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_failed) return;
  HWND first = GetDlgItem(pDX->m_hDialog, id);
  if (first == nullptr) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from its first button to the next control that starts a
  // group; only its radio buttons count.
  int position = 0;
  for (HWND control = first; control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (control != first && (GetWindowLongA(control, GWL_STYLE) & WS_GROUP) != 0) break;
    if (!IsRadioButton(control)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (value == -1 && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = position;
    } else {
      SendMessageA(control, BM_SETCHECK, position == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++position;
  }
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
  if (pDX->m_failed) return;
  HWND box = GetDlgItem(pDX->m_hDialog, id);
  if (!pDX->m_bSaveAndValidate) {
    SetWindowTextA(box, app::FloatToBoxText(value).c_str());
    return;
  }
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(box)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(box, &text[0], static_cast<int>(text.size()))));
  if (app::ParseBoxFloat(text, value)) return;
  AppMessageBox(pDX->m_hDialog, "Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
  // Focus and select the whole text, as the dialog does for the Tab key.
  SendMessageA(pDX->m_hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
  pDX->m_failed = true;
}
