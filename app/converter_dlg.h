#pragma once
#include <string_view>
#include <string>

#include "app/dialog.h"
#include "app/resource.h"
#include "molecule/molecule.h"
#include "conversion/name_rules.h"
#include "conversion/settings.h"

// The main dialog: bond, display and anchor settings, and the seven command
// buttons that read the chosen file and write its outputs. Between commands
// it keeps the molecule last read, the input's path and the output paths.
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
  tessaline::ConversionSettings Settings() const;
  // Writes the output of the format with this id, as the three commands do.
  void MakeOutput(std::string_view id);
  // Reads path into the molecule; false when it cannot be opened.
  bool Read(const std::string& path);

  tessaline::Molecule m_molecule;
  std::string m_pdbPath;
  tessaline::OutputPaths m_paths;
};
