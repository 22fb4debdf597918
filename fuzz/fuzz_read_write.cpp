// Arbitrary bytes as a PDB file: read with each bond rule, then every writer
// in every combination of style, anchors and hidden hydrogens.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "molecule/molecule.h"

using fuzz_support::Require;

namespace {

const char kVrmlHeader[] = "#VRML V2.0 utf8\r\nNavigationInfo{\r\n";
const char kHtmlStart[] = "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\r\n";
const char kHtmlEnd[] = "</TABLE></BODY></HTML>";
const char kTextStart[] = "Bond Distances\r\nBond Between\r\n";

// Four styles; no anchors, both kinds linked to the report, atoms only
// or bonds only without the link; hydrogens hidden or shown.
constexpr int kVrmlCombinations = 32;
// Every writer call scans the bond matrix over the walked range and writes
// every atom and bond. For molecules beyond this size a read is followed by
// one world (its combination taken from the input) instead of all of them,
// so that large inputs do not take most of the fuzzer's time; mutations
// of them still reach every combination.
constexpr int kEveryCombinationUpToAtoms = 50;
constexpr int kEveryCombinationUpToSerial = 333;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void WriteWorld(CMolecule& m, int combination) {
  m.displayMode = static_cast<std::int16_t>(combination & 3);
  const int anchors = (combination >> 2) & 3;
  m.anchorAtoms = anchors == 1 || anchors == 2;
  m.anchorBonds = anchors == 1 || anchors == 3;
  m.linkToHtml = anchors == 1;
  m.hideHydrogens = (combination & 16) != 0;
  const int opened = m.WriteVrml();
  if (!fuzz_support::kVrmlWriterReady) return;
  Require(opened == 1, "WriteVrml could not open a writable path");
  Require(StartsWith(fuzz_support::ReadBytes(m.vrmlPath, sizeof kVrmlHeader), kVrmlHeader),
          "world without its header");
}

void WriteReports(const CMolecule& m) {
  m.WriteHtmlReport();
  m.WriteTextReport();
  if (!fuzz_support::kReportWritersReady) return;
  const std::string html = fuzz_support::ReadBytes(m.htmlPath);
  Require(StartsWith(html, kHtmlStart) && EndsWith(html, kHtmlEnd), "HTML report not whole");
  Require(StartsWith(fuzz_support::ReadBytes(m.textPath, sizeof kTextStart), kTextStart),
          "text report not whole");
}

unsigned Hash(const std::uint8_t* data, std::size_t size) {
  unsigned h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<CMolecule> store = [] {
    auto m = std::make_unique<CMolecule>();
    m->pdbPath = fuzz_support::ScratchFile("input.pdb");
    m->vrmlPath = fuzz_support::ScratchFile("world.wrl");
    // The links name the report by the text after the last backslash, so
    // this name puts a quotation mark into every url of the world.
    m->htmlPath = fuzz_support::ScratchFile("re\\po\"rt.htm");
    m->textPath = fuzz_support::ScratchFile("report.txt");
    m->maxBondLength = 1.7f;
    return m;
  }();
  CMolecule& m = *store;
  fuzz_support::WriteBytes(m.pdbPath, data, size);
  fuzz_support::ResetLeftovers(m);
  const unsigned hash = Hash(data, size);

  for (int rules = 0; rules < 4; ++rules) {
    m.useConect = (rules & 1) != 0;
    m.useMaxBondLength = (rules & 2) != 0;
    const int result = m.ReadPdb();
    Require(result == 0 || result == 1, "ReadPdb result other than 0 and 1");
    if (!fuzz_support::InspectStore(m).writersFinishQuickly) continue;
    if (m.atomCount <= kEveryCombinationUpToAtoms && m.highestSerial <= kEveryCombinationUpToSerial) {
      for (int combination = 0; combination < kVrmlCombinations; ++combination) WriteWorld(m, combination);
    } else {
      WriteWorld(m, static_cast<int>((hash + rules) % kVrmlCombinations));
    }
    WriteReports(m);
  }
  return 0;
}
