#include "app/converter_app.h"

#include "app/converter_dlg.h"

CConverterApp theApp;

BOOL CConverterApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();

  CConverterDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // No message loop of our own: the dialog's was the program's only one.
  return FALSE;
}
