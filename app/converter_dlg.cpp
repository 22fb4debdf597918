#include "app/converter_dlg.h"

#include <cstdint>
#include <string>

#include "app/about_dlg.h"
#include "app/converter_app.h"
#include "app/data_exchange.h"
#include "app/file_choosers.h"
#include "app/output_names.h"

namespace {

const ClickEntry<CConverterDlg> kClickMap[] = {
    {IDC_ABOUT, &CConverterDlg::OnAbout},
    {IDC_MAKE_HTML, &CConverterDlg::OnMakeHtml},
    {IDC_MAKE_TEXT, &CConverterDlg::OnMakeText},
    {IDC_MAKE_VRML, &CConverterDlg::OnMakeVrml},
    {IDC_OPEN_PDB, &CConverterDlg::OnOpenPdb},
    {IDC_REREAD_PDB, &CConverterDlg::OnRereadPdb},
    {IDC_SAVE_VRML_AS, &CConverterDlg::OnSaveVrmlAs},
};

void SetOutputPaths(const app::OutputPaths& paths) {
  theMolecule.textPath = paths.text;
  theMolecule.htmlPath = paths.html;
  theMolecule.vrmlPath = paths.vrml;
}

}  // namespace

CConverterDlg::CConverterDlg(HWND parent)
    : CDialog(IDD_CONVERTER_DIALOG, parent),
      m_hIcon(LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

void CConverterDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_USE_CONECT, m_useConect);
  DDX_Check(pDX, IDC_ANCHOR_BONDS, m_anchorBonds);
  DDX_Check(pDX, IDC_USE_MAX_BOND_LENGTH, m_useMaxBondLength);
  DDX_Radio(pDX, IDC_BALL_AND_STICK, m_displayMode);
  DDX_Check(pDX, IDC_HIDE_HYDROGENS, m_hideHydrogens);
  DDX_Check(pDX, IDC_ANCHOR_ATOMS, m_anchorAtoms);
  DDX_Check(pDX, IDC_LINK_TO_HTML, m_linkToHtml);
  // Last, so that a refused number leaves every other member updated.
  DDX_Text(pDX, IDC_MAX_BOND_LENGTH, m_maxBondLength);
}

BOOL CConverterDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
  if (systemMenu != nullptr) {
    char about[256] = {};
    if (LoadStringA(AfxGetInstanceHandle(), IDS_ABOUTBOX, about, sizeof(about)) > 0) {
      AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, about);
    }
  }

  SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  m_maxBondLength = 1.7f;
  m_useConect = 1;
  m_displayMode = 0;
  UpdateData(FALSE);
  return TRUE;
}

bool CConverterDlg::OnClicked(int id) { return RouteClick(*this, kClickMap, id); }

bool CConverterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_SYSCOMMAND:
      return OnSysCommand(static_cast<UINT>(wParam), lParam);
    case WM_PAINT:
      return OnPaint();
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<INT_PTR>(OnQueryDragIcon());
      return true;
    default:
      return false;
  }
}

bool CConverterDlg::OnSysCommand(UINT id, LPARAM) {
  if ((id & 0xFFF0) != IDM_ABOUTBOX) return false;
  CAboutDlg dlgAbout;
  dlgAbout.DoModal();
  return true;
}

// Only the minimised dialog paints anything of its own: its icon, centred.
bool CConverterDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int x = (client.right - client.left - iconWidth + 1) / 2;
  const int y = (client.bottom - client.top - iconHeight + 1) / 2;
  DrawIcon(dc, x, y, m_hIcon);
  EndPaint(m_hWnd, &paint);
  return true;
}

HCURSOR CConverterDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CConverterDlg::CopyBondSettings() {
  theMolecule.useConect = m_useConect != 0;
  theMolecule.useMaxBondLength = m_useMaxBondLength != 0;
  theMolecule.maxBondLength = m_maxBondLength;
}

void CConverterDlg::CopyDisplaySettings() {
  theMolecule.anchorAtoms = m_anchorAtoms != 0;
  theMolecule.anchorBonds = m_anchorBonds != 0;
  theMolecule.hideHydrogens = m_hideHydrogens != 0;
  theMolecule.linkToHtml = m_linkToHtml != 0;
  theMolecule.displayMode = static_cast<std::int16_t>(m_displayMode);
}

// The commands ignore every result; a refused bond length keeps the last one.
void CConverterDlg::OnOpenPdb() {
  UpdateData(TRUE);
  CopyBondSettings();
  const std::string name = app::RunOpenPdbChooser();
  // Cancelled: no path is touched and nothing is read.
  if (!app::IsUsableChosenName(name)) return;
  theMolecule.pdbPath = name;
  SetOutputPaths(app::PathsBesideInput(name));
  theMolecule.ReadPdb();
}

void CConverterDlg::OnSaveVrmlAs() {
  const std::string name = app::RunSaveVrmlChooser();
  if (!app::IsUsableChosenName(name)) return;
  SetOutputPaths(app::PathsBesideWorld(name));
}

void CConverterDlg::OnRereadPdb() {
  UpdateData(TRUE);
  CopyBondSettings();
  theMolecule.ReadPdb();
}

// A derived name can equal the input's (an input named *.wrl, *.htm or *.txt):
// the input is kept and that output is not written.
void CConverterDlg::OnMakeVrml() {
  UpdateData(TRUE);
  CopyDisplaySettings();
  if (app::WritesOverInput(theMolecule.vrmlPath, theMolecule.pdbPath)) return;
  theMolecule.WriteVrml();
}

void CConverterDlg::OnMakeHtml() {
  if (app::WritesOverInput(theMolecule.htmlPath, theMolecule.pdbPath)) return;
  theMolecule.WriteHtmlReport();
}

void CConverterDlg::OnMakeText() {
  if (app::WritesOverInput(theMolecule.textPath, theMolecule.pdbPath)) return;
  theMolecule.WriteTextReport();
}

void CConverterDlg::OnAbout() {
  CAboutDlg dlgAbout;
  dlgAbout.DoModal();
}
