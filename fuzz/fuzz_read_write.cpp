// Arbitrary bytes as a PDB file: read with both size limits and the bond
// rules, then every writer, each output checked against its predicted size,
// and every other format of the list likewise. The bond rules and the world's style, anchors
// and hidden hydrogens come from a hash of the input, so that mutations of
// one input reach every combination while a run stays short.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/report_size.h"
#include "formats/report/text_report.h"
#include "textio/text_writer.h"
#include "formats/format_list.h"
#include "formats/vrml/vrml_world.h"
#include "scene/scene.h"

using fuzz_support::Require;

namespace {

const char kVrmlHeader[] = "#VRML V2.0 utf8\r\nNavigationInfo{\r\n";
const char kHtmlStart[] = "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\r\n";
const char kHtmlEnd[] = "</TABLE></BODY></HTML>";
const char kTextStart[] = "Bond Distances\r\nBond Between\r\n";

// Four styles; no anchors, both kinds linked to the report, atoms only
// or bonds only without the link; hydrogens hidden or shown.
constexpr int kVrmlCombinations = 32;

// The links name the report by the text after the last backslash, so this
// name puts a quotation mark into every url of the world.
const char kReportLink[] = "po\"rt.htm";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

tessaline::SceneOptions SceneFor(int combination) {
  tessaline::SceneOptions scene;
  scene.style = static_cast<tessaline::DisplayStyle>(combination & 3);
  const int anchors = (combination >> 2) & 3;
  scene.anchorAtoms = anchors == 1 || anchors == 2;
  scene.anchorBonds = anchors == 1 || anchors == 3;
  if (anchors == 1) scene.reportLink = kReportLink;
  scene.hideHydrogens = (combination & 16) != 0;
  return scene;
}

void WriteWorld(const tessaline::Molecule& m, int combination) {
  const tessaline::SceneOptions scene = SceneFor(combination);
  const std::string world =
      fuzz_support::WrittenInMemory([&](textio::TextWriter& out) { return tessaline::WriteVrml(m, scene, out); });
  Require(StartsWith(world, kVrmlHeader), "world without its header");
  Require(world.size() <= tessaline::VrmlSize(m, scene), "world larger than predicted");
}

void WriteReports(const tessaline::Molecule& m) {
  const std::string html =
      fuzz_support::WrittenInMemory([&](textio::TextWriter& out) { return tessaline::WriteHtmlReport(m, out); });
  Require(StartsWith(html, kHtmlStart) && EndsWith(html, kHtmlEnd), "HTML report not whole");
  Require(html.size() <= tessaline::HtmlReportSize(m), "HTML report larger than predicted");
  const std::string text =
      fuzz_support::WrittenInMemory([&](textio::TextWriter& out) { return tessaline::WriteTextReport(m, out); });
  Require(StartsWith(text, kTextStart), "text report not whole");
  Require(text.size() == tessaline::TextReportSize(m), "text report not of its predicted size");
}

// Every format of the list, the glTF file and the tables among them: whole,
// and never larger than its size bound (or its own count).
void WriteEveryFormat(const tessaline::Molecule& m, int combination) {
  const tessaline::Scene scene = tessaline::BuildScene(m, SceneFor(combination));
  const tessaline::OutputContext context{m, scene, "world.wrl", std::string_view(kReportLink)};
  for (const tessaline::OutputFormat* format : tessaline::OutputFormats()) {
    textio::StringSink written;
    if (!format->write(context, written).ok()) continue;  // a scene the format refuses
    std::uint64_t bound = 0;
    if (format->sizeBound != nullptr) {
      bound = format->sizeBound(context);
    } else {
      textio::CountingSink counted;
      Require(format->write(context, counted).ok(), "a writer that wrote once fails to count");
      bound = counted.count();
    }
    Require(written.bytes().size() <= bound, "an output larger than its size bound");
  }
}

unsigned Hash(const std::uint8_t* data, std::size_t size) {
  unsigned h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string input = fuzz_support::ScratchFile("input.pdb");
  fuzz_support::WriteBytes(input, data, size);
  const unsigned hash = Hash(data, size);

  tessaline::BondRules bonds;
  bonds.useConect = (hash & 1) != 0;
  if ((hash & 2) != 0) bonds.maxBondLength = 1.7f;
  for (const auto& options : {tessaline::PdbReadOptions::Dialog(bonds), tessaline::PdbReadOptions::AnySize(bonds)}) {
    const tessaline::PdbReadResult read = tessaline::ReadPdbFile(input, options);
    Require(read.complete() == read.status.ok(), "status and stop disagree");
    Require(read.complete() || read.line > 0 || read.stop == tessaline::PdbReadResult::Stop::kTooManyBonds ||
                read.stop == tessaline::PdbReadResult::Stop::kCannotOpen,
            "a stopped read names no line");
    const tessaline::Molecule& m = read.molecule;
    fuzz_support::CheckMolecule(m, options);
    // Both limits read most files alike: the writers run after the second.
    if (!options.hybrid36 || !fuzz_support::WritersFinishQuickly(m)) continue;
    WriteWorld(m, static_cast<int>((hash >> 2) % kVrmlCombinations));
    WriteReports(m);
    WriteEveryFormat(m, static_cast<int>((hash >> 7) % kVrmlCombinations));
  }
  return 0;
}
