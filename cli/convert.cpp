#include "cli/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "cli/gzip_source.h"
#include "cli/input_kind.h"
#include "cli/input_warnings.h"
#include "cli/mmcif_to_pdb.h"
#include "cli/output_file.h"
#include "cli/utf8_path.h"
#include "cli/viewer_output.h"
#include "cli/viewer_page.h"
#include "report/html_report.h"
#include "report/report_size.h"
#include "report/text_report.h"
#include "textio/byte_source.h"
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

namespace {

// "line N: " for the line that the text read so far ends on.
std::string LineOfEnd(const std::string& text) {
  const auto newlines = std::count(text.begin(), text.end(), '\n');
  return "line " + std::to_string(newlines + 1) + ": ";
}

// The molecule of an mmCIF file, read from source, by way of its PDB text.
InputRead ReadMmcif(std::unique_ptr<textio::ByteSource> source, const std::string& input,
                    const tessaline::PdbReadOptions& options, tessaline::Molecule& molecule) {
  textio::AllBytes mmcif = textio::ReadAll(*source);
  source.reset();
  if (!mmcif.failure.empty()) return {Status::Error(LineOfEnd(mmcif.bytes) + mmcif.failure), ""};
  std::string pdb;
  const Status converted = MmcifToPdb(mmcif.bytes, tessaline::FileNameOf(input), pdb);
  if (!converted.ok()) return {converted, ""};
  mmcif.bytes = std::string();
  textio::LineReader reader;
  (void)reader.open(std::make_unique<textio::MemorySource>(std::move(pdb)));
  tessaline::PdbReadResult result = tessaline::ReadPdb(reader, options);
  if (!result.complete()) return {result.status, ""};
  molecule = std::move(result.molecule);
  return {result.status, ConversionWarning("", reader, molecule)};
}

InputRead ReadOpenedInput(const std::string& input, const BatchOptions& o, tessaline::Molecule& molecule) {
  const InputKind kind = KindOfInput(tessaline::FileNameOf(input));
  errno = 0;
  std::unique_ptr<textio::ByteSource> source = textio::FileSource::Open(input);
  if (source == nullptr) return {CannotOpen(), ""};
  if (kind.gzip) source = GzipSource(std::move(source));
  if (source == nullptr) return {Status::Error("out of memory"), ""};
  if (kind.mmcif) return ReadMmcif(std::move(source), input, ReadOptionsFor(o), molecule);

  textio::LineReader reader;
  errno = 0;
  if (!reader.open(std::move(source))) {
    if (kind.gzip && !reader.failure().empty()) return {Status::Error("line 1: " + reader.failure()), ""};
    return {CannotOpen(), ""};
  }
  const std::string firstBytes = ProblemInFirstBytes(reader.buffered());
  tessaline::PdbReadResult result = tessaline::ReadPdb(reader, ReadOptionsFor(o));
  if (!result.complete()) return {result.status, ""};
  molecule = std::move(result.molecule);
  return {result.status, ConversionWarning(firstBytes, reader, molecule)};
}

}  // namespace

InputRead ReadInput(const std::string& input, const BatchOptions& o, tessaline::Molecule& molecule) {
  const Status checked = CheckInputFile(input);
  if (!checked.ok()) return {checked, ""};
  try {
    return ReadOpenedInput(input, o, molecule);
  } catch (const std::bad_alloc&) {
    return {Status::Error("out of memory while reading"), ""};
  }
}

std::vector<std::string> WriteOutputs(const tessaline::Molecule& m, const tessaline::OutputPaths& paths,
                                      const BatchOptions& o, const std::string& input, std::mutex& scriptLock) {
  const tessaline::SceneOptions scene = SceneOptionsFor(o, paths);
  std::vector<std::string> errors;
  // Counted before a byte is written: a few atoms at one place can imply
  // more rows than a disk holds.
  auto fits = [&](const char* what, const std::string& path, std::uint64_t size) {
    if (size <= o.maxOutputSize) return true;
    const std::string limit = textio::SizeText(o.maxOutputSize, true);
    std::string about = textio::SizeText(size);
    if (about == limit) about = textio::SizeText(size, true);
    errors.push_back(input + ": " + what + " " + path + " would be about " + about +
                     ", above the limit of " + limit + " (--max-output-size raises it); not written");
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
          paths, o.writeHtml, [&](textio::OutFile& out) { (void)tessaline::WriteVrml(m, scene, out); }, scriptLock);
      errors.insert(errors.end(), viewer.begin(), viewer.end());
    }
  }
  return errors;
}

}  // namespace cli
