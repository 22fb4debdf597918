// Exchange between a dialog's controls and its members, in either direction.
// Once an exchange is refused, the later ones of the same pass do nothing, so
// members exchanged before it keep their new values.
#pragma once
#include <windows.h>

class CDataExchange {
 public:
  CDataExchange(HWND dialog, BOOL saveAndValidate)
      : m_hDialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

  HWND m_hDialog;
  // TRUE: controls to members; FALSE: members to controls.
  BOOL m_bSaveAndValidate;
  bool m_failed = false;
};

// A check box's state: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The position of the checked button in the radio group that starts at id,
// -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// A float in an edit box, shown with six significant digits. A text that is
// not a number shows "Please enter a number.", puts the focus in the box,
// keeps value and fails the exchange.
void DDX_Text(CDataExchange* pDX, int id, float& value);
