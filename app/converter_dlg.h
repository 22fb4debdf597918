#pragma once
#include "app/dialog.h"
#include "app/resource.h"

// The main dialog: bond, display and anchor settings, and the seven command
// buttons that turn them into operations on the molecule store.
class CConverterDlg : public CDialog {
 public:
  explicit CConverterDlg(HWND parent = nullptr);

  int m_useConect = 0;
  int m_anchorBonds = 0;
  int m_useMaxBondLength = 0;
  int m_displayMode = -1;
  int m_hideHydrogens = 0;
  int m_anchorAtoms = 0;
  int m_linkToHtml = 0;
  float m_maxBondLength = 0.0f;
  HICON m_hIcon;

  void OnAbout();
  void OnMakeHtml();
  void OnMakeText();
  void OnMakeVrml();
  void OnOpenPdb();
  void OnRereadPdb();
  void OnSaveVrmlAs();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool OnClicked(int id) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  bool OnSysCommand(UINT id, LPARAM lParam);
  bool OnPaint();
  HCURSOR OnQueryDragIcon();

 private:
  void CopyBondSettings();
  void CopyDisplaySettings();
};
