#include "app/converter_dlg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/about_dlg.h"
#include "app/command_messages.h"
#include "app/converter_app.h"
#include "app/data_exchange.h"
#include "app/file_choosers.h"
#include "app/output_names.h"
#include "conversion/convert.h"
#include "conversion/measured_output.h"
#include "conversion/output_file.h"
#include "formats/format_list.h"
#include "scene/scene.h"
#include "textio/size_tally.h"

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

// Counted before a byte is written: a few atoms at one place can imply more
// rows than a disk holds. Above this the person is asked first.
constexpr std::uint64_t kMaxOutputSize = textio::kDefaultMaxOutputSize;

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

// The dialog's settings as the conversion takes them, with its read limits
// and size limit as policy.
tessaline::ConversionSettings CConverterDlg::Settings() const {
  tessaline::ConversionSettings settings;
  settings.readLimits = tessaline::ReadLimits::kDialog;
  settings.maxOutputSize = kMaxOutputSize;
  settings.useConect = m_useConect != 0;
  settings.useMaxBondLength = m_useMaxBondLength != 0;
  settings.maxBondLength = m_maxBondLength;
  settings.style = static_cast<tessaline::DisplayStyle>(m_displayMode);
  settings.anchorAtoms = m_anchorAtoms != 0;
  settings.anchorBonds = m_anchorBonds != 0;
  settings.hideHydrogens = m_hideHydrogens != 0;
  settings.linkToHtml = m_linkToHtml != 0;
  return settings;
}

// A PDB or mmCIF file, either packed with gzip. A file that cannot be read
// leaves the molecule as it was; a read that stops early keeps the atoms read
// so far. Either is said in a message.
bool CConverterDlg::Read(const std::string& path) {
  tessaline::PdbReadResult result = tessaline::ReadInput(path, tessaline::ReadOptionsFor(Settings())).read;
  const std::string problem = app::ReadMessage(path, result);
  const bool opened = result.stop != tessaline::PdbReadResult::Stop::kCannotOpen;
  if (opened) m_molecule = std::move(result.molecule);
  if (!problem.empty()) {
    AppMessageBox(m_hWnd, problem.c_str(), MB_OK | (opened ? MB_ICONEXCLAMATION : MB_ICONERROR));
  }
  return opened;
}

// A refused bond length keeps the last one. A file that cannot be opened
// keeps the previous input, its molecule and the output names.
void CConverterDlg::OnOpenPdb() {
  UpdateData(TRUE);
  std::string name = app::RunOpenPdbChooser();
  // Cancelled: no path is touched and nothing is read.
  if (!app::IsUsableChosenName(name)) return;
  std::optional<tessaline::OutputPaths> paths = tessaline::PathsBesideInput(name);
  if (!paths || !Read(name)) return;
  // Moves cannot fail: the names change only together.
  m_pdbPath = std::move(name);
  m_paths = std::move(*paths);
}

void CConverterDlg::OnSaveVrmlAs() {
  const std::string name = app::RunSaveVrmlChooser();
  if (!app::IsUsableChosenName(name)) return;
  std::optional<tessaline::OutputPaths> paths = tessaline::PathsBesideWorld(name);
  if (paths) m_paths = std::move(*paths);
}

void CConverterDlg::OnRereadPdb() {
  UpdateData(TRUE);
  if (!m_pdbPath.empty()) (void)Read(m_pdbPath);
}

// A derived name can equal the input's (an input named *.wrl, *.htm or *.txt):
// the input is kept and that output is not written. No path yet (no input
// opened) writes nothing and says nothing; an output predicted above the
// limit is written only when the person says Yes.
void CConverterDlg::MakeOutput(std::string_view id) {
  const std::string& path = m_paths.of(id);
  if (path.empty() || app::WritesOverInput(path, m_pdbPath)) return;
  const tessaline::ConversionSettings settings = Settings();
  const tessaline::SceneOptions options = tessaline::SceneOptionsFor(settings, m_paths);
  tessaline::Scene scene =
      tessaline::BuildScene(m_molecule, options, {tessaline::RibbonTestBudget(settings.maxOutputSize)});
  const std::string worldName = tessaline::FileNameOf(m_paths.of(tessaline::kWorldId));
  const std::string reportName = tessaline::FileNameOf(m_paths.of(tessaline::kHtmlReportId));
  const tessaline::OutputContext context{m_molecule, scene, worldName, reportName};
  const tessaline::OutputFormat& format = tessaline::OutputFormats()[tessaline::FormatIndex(id)];
  tessaline::MeasuredOutput measured = tessaline::Measure(format, context);
  if (measured.size > settings.maxOutputSize) {
    if (AppMessageBox(m_hWnd, app::SizeQuestion(path, measured.size, settings.maxOutputSize).c_str(),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      return;
    }
    // Yes to a world whose ribbons were too many to search: search them now.
    if (!scene.stripsFound) {
      scene = tessaline::BuildScene(m_molecule, options);
      measured.bytes.reset();
    }
  }
  const tessaline::OutputName name = m_paths.worldNamed && id == tessaline::kWorldId
                                         ? tessaline::OutputName::kNamed
                                         : tessaline::OutputName::kPlanned;
  const tessaline::Status written = tessaline::WriteOutputFile(
      path, [&](textio::ByteSink& sink) { tessaline::WriteMeasured(format, context, measured, sink); }, name);
  if (!written.ok()) AppMessageBox(m_hWnd, app::WriteMessage(path, written).c_str(), MB_OK | MB_ICONERROR);
}

void CConverterDlg::OnMakeVrml() {
  UpdateData(TRUE);
  MakeOutput(tessaline::kWorldId);
}

void CConverterDlg::OnMakeHtml() { MakeOutput(tessaline::kHtmlReportId); }

void CConverterDlg::OnMakeText() { MakeOutput(tessaline::kTextReportId); }

void CConverterDlg::OnAbout() {
  CAboutDlg dlgAbout;
  dlgAbout.DoModal();
}
