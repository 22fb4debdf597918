#include "cli/convert.h"

#include <filesystem>

#include "cli/output_file.h"
#include "cli/viewer_output.h"
#include "report/html_report.h"
#include "report/text_report.h"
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

Status ReadInput(const std::string& input, const BatchOptions& o, tessaline::Molecule& molecule) {
  std::error_code ignored;
  const auto status = std::filesystem::status(input, ignored);
  if (std::filesystem::is_directory(status)) return Status::Error("is a folder, not a PDB file");
  // Devices and pipes could feed the reader for ever.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return Status::Error("is not a regular file");
  tessaline::PdbReadResult result = tessaline::ReadPdbFile(input, ReadOptionsFor(o));
  if (result.complete()) molecule = std::move(result.molecule);
  return result.status;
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
