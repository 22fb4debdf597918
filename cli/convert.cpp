#include "cli/convert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/input_warnings.h"
#include "cli/output_file.h"
#include "cli/utf8_path.h"
#include "cli/viewer_output.h"
#include "cli/viewer_page.h"
#include "report/html_report.h"
#include "report/report_size.h"
#include "report/text_report.h"
#include "textio/line_reader.h"
#include "textio/out_file.h"
#include "vrml/scene_writer.h"
#include "vrml/world_size.h"

namespace cli {

using tessaline::Status;

tessaline::PdbReadOptions ReadOptionsFor(const BatchOptions& o) {
  tessaline::BondRules bonds;
  bonds.useConect = o.useConect;
  if (o.useMaxBondLength) bonds.maxBondLength = o.maxBondLength;
  return tessaline::PdbReadOptions::AnySize(bonds);
}

tessaline::SceneOptions SceneOptionsFor(const BatchOptions& o, const tessaline::OutputPaths& paths) {
  tessaline::SceneOptions scene;
  scene.style = o.style;
  scene.hideHydrogens = o.hideHydrogens;
  scene.anchorAtoms = o.anchorAtoms;
  scene.anchorBonds = o.anchorBonds;
  if (o.linkToHtml) scene.reportLink = tessaline::FileNameOf(paths.html);
  return scene;
}

namespace {

// The system's reason, as errno holds it after a failed open.
Status CannotOpen() {
  return Status::Error(errno != 0 ? std::string("cannot open: ") + std::strerror(errno) : "cannot open");
}

}  // namespace

Status CheckInputFile(const std::string& input) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const auto status = fs::status(PathOf(input), ignored);
  if (fs::is_directory(status)) return Status::Error("is a folder, not a PDB file");
  // Devices and pipes could feed the reader for ever.
  if (fs::exists(status) && !fs::is_regular_file(status)) return Status::Error("is not a regular file");
  if (fs::exists(status)) return {};
  errno = 0;
  std::FILE* file = std::fopen(input.c_str(), "rb");
  if (file == nullptr) return CannotOpen();
  std::fclose(file);
  return {};
}

InputRead ReadInput(const std::string& input, const BatchOptions& o, tessaline::Molecule& molecule) {
  const Status checked = CheckInputFile(input);
  if (!checked.ok()) return {checked, ""};
  textio::LineReader reader;
  errno = 0;
  if (!reader.open(input)) return {CannotOpen(), ""};
  const std::string firstBytes = ProblemInFirstBytes(reader.buffered());
  tessaline::PdbReadResult result = tessaline::ReadPdb(reader, ReadOptionsFor(o));
  if (!result.complete()) return {result.status, ""};
  molecule = std::move(result.molecule);
  return {result.status, ConversionWarning(firstBytes, reader, molecule)};
}

std::vector<std::string> WriteOutputs(const tessaline::Molecule& m, const tessaline::OutputPaths& paths,
                                      const BatchOptions& o, const std::string& input) {
  const tessaline::SceneOptions scene = SceneOptionsFor(o, paths);
  std::vector<std::string> errors;
  // Counted before a byte is written: a few atoms at one place can imply
  // more rows than a disk holds.
  auto fits = [&](const char* what, const std::string& path, std::uint64_t size) {
    if (size <= o.maxOutputSize) return true;
    errors.push_back((input.empty() ? path : input) + ": " + what + " " + path + " would be about " +
                     textio::SizeText(size) + ", above the limit of " + textio::SizeText(o.maxOutputSize) +
                     " (--max-output-size raises it); not written");
    return false;
  };
  auto write = [&](const std::string& path, auto writer) {
    const Status written = WriteOutputFile(path, writer);
    if (!written.ok()) errors.push_back(path + ": " + written.reason());
  };
  if (o.writeVrml && fits("the world", paths.vrml, tessaline::VrmlSize(m, scene)))
    write(paths.vrml, [&](textio::OutFile& out) { (void)tessaline::WriteVrml(m, scene, out); });
  if (o.writeHtml && fits("the HTML report", paths.html, tessaline::HtmlReportSize(m)))
    write(paths.html, [&](textio::OutFile& out) { (void)tessaline::WriteHtmlReport(m, out); });
  if (o.writeText && fits("the text report", paths.text, tessaline::TextReportSize(m)))
    write(paths.text, [&](textio::OutFile& out) { (void)tessaline::WriteTextReport(m, out); });
  if (o.writeViewer) {
    const std::string page = ViewerPagePath(paths);
    const std::string report = tessaline::FileNameOf(paths.html);
    const std::uint64_t size = ViewerPageSize(tessaline::FileNameOf(paths.vrml), tessaline::VrmlSizeTally(m, scene),
                                              o.writeHtml ? std::optional<std::string_view>(report) : std::nullopt);
    if (fits("the viewer page", page, size)) {
      const auto viewer = WriteViewerFiles(
          paths, o.writeHtml, [&](textio::OutFile& out) { (void)tessaline::WriteVrml(m, scene, out); });
      errors.insert(errors.end(), viewer.begin(), viewer.end());
    }
  }
  return errors;
}

}  // namespace cli
