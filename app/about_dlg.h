#pragma once
#include "app/dialog.h"
#include "app/resource.h"

// The About box: icon, version line and OK; nothing of its own to exchange.
class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
