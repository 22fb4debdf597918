#include "cli/convert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/input_warnings.h"
#include "cli/output_file.h"
#include "cli/utf8_path.h"
#include "cli/viewer_output.h"
#include "report/html_report.h"
#include "report/text_report.h"
#include "textio/line_reader.h"
#include "textio/out_file.h"
#include "vrml/scene_writer.h"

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
                                      const BatchOptions& o) {
  const tessaline::SceneOptions scene = SceneOptionsFor(o, paths);
  std::vector<std::string> errors;
  auto write = [&](bool wanted, const std::string& path, auto writer) {
    if (!wanted) return;
    const Status written = WriteOutputFile(path, writer);
    if (!written.ok()) errors.push_back(path + ": " + written.reason());
  };
  write(o.writeVrml, paths.vrml, [&](textio::OutFile& out) { (void)tessaline::WriteVrml(m, scene, out); });
  write(o.writeHtml, paths.html, [&](textio::OutFile& out) { (void)tessaline::WriteHtmlReport(m, out); });
  write(o.writeText, paths.text, [&](textio::OutFile& out) { (void)tessaline::WriteTextReport(m, out); });
  if (o.writeViewer) {
    const auto viewer =
        WriteViewerFiles(paths, o.writeHtml, [&](textio::OutFile& out) { (void)tessaline::WriteVrml(m, scene, out); });
    errors.insert(errors.end(), viewer.begin(), viewer.end());
  }
  return errors;
}

}  // namespace cli
