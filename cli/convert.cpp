#include "cli/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/output_file.h"
#include "cli/viewer_output.h"
#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "textio/out_file.h"

namespace cli {

namespace {

template <typename T, std::size_t N>
void Zero(T (&table)[N]) {
  std::fill(table, table + N, T{});
}

}  // namespace

void ApplySettings(CMolecule& m, const BatchOptions& o) {
  m.useConect = o.useConect;
  m.useMaxBondLength = o.useMaxBondLength;
  m.maxBondLength = o.maxBondLength;
  m.anchorAtoms = o.anchorAtoms;
  m.anchorBonds = o.anchorBonds;
  m.hideHydrogens = o.hideHydrogens;
  m.linkToHtml = o.linkToHtml;
  m.displayMode = o.style;
}

void ClearAtomTables(CMolecule& m) {
  Zero(m.symbolFirst);
  Zero(m.symbolSecond);
  Zero(m.element);
  Zero(m.x);
  Zero(m.y);
  Zero(m.z);
  Zero(m.red);
  Zero(m.green);
  Zero(m.blue);
  Zero(m.serials);
  m.highestSerial = 0;
  m.atomCount = 0;
}

std::string ReadInput(CMolecule& m, const std::string& input) {
  std::error_code ignored;
  const auto status = std::filesystem::status(input, ignored);
  if (std::filesystem::is_directory(status)) return "is a folder, not a PDB file";
  // Devices and pipes could feed the reader for ever.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return "is not a regular file";
  ClearAtomTables(m);
  m.pdbPath = input;
  errno = 0;
  const PdbReadResult result = ReadPdbFile(m, input);
  const int error = errno;
  switch (result.outcome) {
    case PdbReadResult::kRead: return "";
    case PdbReadResult::kCannotOpen:
      return error != 0 ? std::string("cannot open: ") + std::strerror(error) : "cannot open";
    default: return DescribePdbReadResult(result);
  }
}

std::vector<std::string> WriteOutputs(CMolecule& m, const OutputPaths& paths, const BatchOptions& o) {
  // The world's links name the report by the path it really gets.
  m.vrmlPath = paths.vrml;
  m.htmlPath = paths.html;
  m.textPath = paths.text;

  std::vector<std::string> errors;
  auto write = [&](bool wanted, const std::string& path, auto writer) {
    if (!wanted) return;
    const std::string error = WriteOutputFile(path, writer);
    if (!error.empty()) errors.push_back(path + ": " + error);
  };
  write(o.writeVrml, paths.vrml, [&](textio::OutFile& out) { m.WriteVrml(out); });
  write(o.writeHtml, paths.html, [&](textio::OutFile& out) { m.WriteHtmlReport(out); });
  write(o.writeText, paths.text, [&](textio::OutFile& out) { m.WriteTextReport(out); });
  if (o.writeViewer) {
    const auto viewer = WriteViewerFiles(paths, o.writeHtml, [&](textio::OutFile& out) { m.WriteVrml(out); });
    errors.insert(errors.end(), viewer.begin(), viewer.end());
  }
  return errors;
}

}  // namespace cli
