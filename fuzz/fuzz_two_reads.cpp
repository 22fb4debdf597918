// Two inputs read in a row, as the dialog reads one file after another: what
// the first read leaves must never show through the second. The input is a
// settings byte, then the first file, the separator line, the second file.
//
// The second read must give exactly what the same read gives on its own:
// the same outcome, atoms, bonds and highest serial, and byte-identical
// outputs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "textio/text_writer.h"
#include "formats/vrml/vrml_world.h"

using fuzz_support::Require;

namespace {

constexpr std::string_view kSeparator = "\n@@NEXT@@\n";

tessaline::PdbReadOptions ReadOptions(unsigned bits) {
  tessaline::BondRules bonds;
  bonds.useConect = (bits & 1) != 0;
  if ((bits & 2) != 0) bonds.maxBondLength = 1.7f;
  return tessaline::PdbReadOptions::Dialog(bonds);
}

tessaline::SceneOptions Display(unsigned bits) {
  tessaline::SceneOptions scene;
  scene.style = static_cast<tessaline::DisplayStyle>((bits >> 4) & 3);
  scene.anchorAtoms = scene.anchorBonds = (bits & 0x40) != 0;
  if ((bits & 0x40) != 0) scene.reportLink = "report.htm";
  scene.hideHydrogens = (bits & 0x80) != 0;
  return scene;
}

std::string Outputs(const tessaline::Molecule& m, const tessaline::SceneOptions& scene) {
  using textio::TextWriter;
  return fuzz_support::WrittenInMemory([&](TextWriter& out) { return tessaline::WriteVrml(m, scene, out); }) + '\0' +
         fuzz_support::WrittenInMemory([&](TextWriter& out) { return tessaline::WriteHtmlReport(m, out); }) + '\0' +
         fuzz_support::WrittenInMemory([&](TextWriter& out) { return tessaline::WriteTextReport(m, out); });
}

// The dialog's read: a file that cannot be opened keeps the molecule.
void Read(const std::string& path, unsigned bits, tessaline::Molecule& molecule, tessaline::PdbReadResult& result) {
  result = tessaline::ReadPdbFile(path, ReadOptions(bits));
  if (result.stop != tessaline::PdbReadResult::Stop::kCannotOpen) molecule = std::move(result.molecule);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string firstPath = fuzz_support::ScratchFile("first.pdb");
  static const std::string secondPath = fuzz_support::ScratchFile("second.pdb");
  if (size == 0) return 0;
  const unsigned bits = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = rest.find(kSeparator);
  const std::string_view first = rest.substr(0, cut);
  const std::string_view second =
      cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
  fuzz_support::WriteBytes(firstPath, reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
  fuzz_support::WriteBytes(secondPath, reinterpret_cast<const std::uint8_t*>(second.data()), second.size());

  tessaline::Molecule reused;
  tessaline::PdbReadResult result;
  Read(firstPath, bits, reused, result);
  fuzz_support::CheckMolecule(reused, ReadOptions(bits));
  Read(secondPath, bits >> 2, reused, result);

  tessaline::Molecule alone;
  tessaline::PdbReadResult aloneResult;
  Read(secondPath, bits >> 2, alone, aloneResult);
  fuzz_support::CheckMolecule(alone, ReadOptions(bits >> 2));
  Require(result.stop == aloneResult.stop && result.line == aloneResult.line &&
              result.status.reason() == aloneResult.status.reason(),
          "the outcome of a read depends on the read before it");
  Require(fuzz_support::SameMolecule(reused, alone), "the first file shows through the second");
  Require(reused.highest_serial() == alone.highest_serial(), "highest serial depends on the read before");
  if (!fuzz_support::WritersFinishQuickly(alone)) return 0;
  const tessaline::SceneOptions scene = Display(bits);
  Require(Outputs(reused, scene) == Outputs(alone, scene), "the outputs depend on the read before");
  return 0;
}
