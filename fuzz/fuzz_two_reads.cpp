// Two inputs read in a row into one store: what the first leaves in the
// slots must never show through the second. The input is a settings byte,
// then the first file, the separator line, the second file.
//
// The second read must give what the same read gives on a clean store: the
// same result, atoms, bonds and highest serial, and byte-identical outputs
// whenever no bond ends in a slot that the second file leaves empty (those
// bonds are drawn from whatever the slot last held, as specified).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "molecule/molecule.h"

using fuzz_support::Require;

namespace {

constexpr std::string_view kSeparator = "\n@@NEXT@@\n";

std::unique_ptr<CMolecule> NewStore(const char* input) {
  auto m = std::make_unique<CMolecule>();
  m->pdbPath = fuzz_support::ScratchFile(input);
  m->vrmlPath = fuzz_support::ScratchFile("world.wrl");
  m->htmlPath = fuzz_support::ScratchFile("report.htm");
  m->textPath = fuzz_support::ScratchFile("report.txt");
  m->maxBondLength = 1.7f;
  return m;
}

void SetBondRules(CMolecule& m, unsigned bits) {
  m.useConect = (bits & 1) != 0;
  m.useMaxBondLength = (bits & 2) != 0;
}

struct Outputs {
  std::string vrml, html, text;
};

Outputs WriteAll(const CMolecule& m) {
  const int opened = m.WriteVrml();
  Require(opened == 1 || !fuzz_support::kVrmlWriterReady, "WriteVrml could not open a writable path");
  m.WriteHtmlReport();
  m.WriteTextReport();
  return {fuzz_support::ReadBytes(m.vrmlPath), fuzz_support::ReadBytes(m.htmlPath),
          fuzz_support::ReadBytes(m.textPath)};
}

void SetDisplay(CMolecule& m, unsigned bits) {
  m.displayMode = static_cast<std::int16_t>((bits >> 4) & 3);
  m.anchorAtoms = m.anchorBonds = m.linkToHtml = (bits & 0x40) != 0;
  m.hideHydrogens = (bits & 0x80) != 0;
}

template <typename T>
bool SameTable(const T* a, const T* b) {
  return std::memcmp(a, b, sizeof(T) * kMaxAtoms) == 0;
}

// Every table the writers read, in the slots that hold an atom.
bool SameAtoms(const CMolecule& a, const CMolecule& b) {
  if (!SameTable(a.element, b.element)) return false;
  for (int s = 0; s < kMaxAtoms; ++s) {
    if (a.element[s] == 0) continue;
    if (a.symbolFirst[s] != b.symbolFirst[s] || a.symbolSecond[s] != b.symbolSecond[s]) return false;
    // Bitwise, so that equal NaNs compare equal.
    const float* fa[] = {&a.x[s], &a.y[s], &a.z[s], &a.red[s], &a.green[s], &a.blue[s]};
    const float* fb[] = {&b.x[s], &b.y[s], &b.z[s], &b.red[s], &b.green[s], &b.blue[s]};
    for (int i = 0; i < 6; ++i)
      if (std::memcmp(fa[i], fb[i], sizeof(float)) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<CMolecule> reused = NewStore("first.pdb");
  static const std::unique_ptr<CMolecule> clean = NewStore("second.pdb");
  if (size == 0) return 0;
  const unsigned bits = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = rest.find(kSeparator);
  const std::string_view first = rest.substr(0, cut);
  const std::string_view second =
      cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());

  CMolecule& m = *reused;
  CMolecule& c = *clean;
  fuzz_support::WriteBytes(m.pdbPath, reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
  fuzz_support::WriteBytes(c.pdbPath, reinterpret_cast<const std::uint8_t*>(second.data()), second.size());
  fuzz_support::ResetLeftovers(m);
  fuzz_support::ResetLeftovers(c);

  SetBondRules(m, bits);
  m.ReadPdb();
  fuzz_support::InspectStore(m);
  const std::int32_t highestBefore = m.highestSerial;

  // The second file is read through the first store's path.
  m.pdbPath.swap(c.pdbPath);
  SetBondRules(m, bits >> 2);
  const int result = m.ReadPdb();
  m.pdbPath.swap(c.pdbPath);
  fuzz_support::InspectStore(m);

  SetBondRules(c, bits >> 2);
  Require(c.ReadPdb() == result, "the result of a read depends on the read before it");
  Require(SameAtoms(m, c), "atoms of the first file show through the second");
  Require(std::memcmp(m.bonded, c.bonded, sizeof m.bonded) == 0, "bonds of the first file survive the second");
  Require(m.atomCount == c.atomCount, "atom count depends on the read before");

  if (result == 0) {
    Require(m.highestSerial == highestBefore, "a stopped read changed highestSerial");
    return 0;
  }
  if (m.atomCount == 0) {
    Require(m.highestSerial == m.serials[0], "an empty read must take highestSerial from the serial list");
    return 0;
  }
  Require(m.highestSerial == c.highestSerial, "highestSerial depends on the read before");
  const fuzz_support::StoreShape shape = fuzz_support::InspectStore(c);
  if (shape.bondTouchesEmptySlot || !shape.writersFinishQuickly) return 0;

  SetDisplay(m, bits);
  SetDisplay(c, bits);
  const Outputs afterTwo = WriteAll(m);
  const Outputs afterOne = WriteAll(c);
  Require(afterTwo.vrml == afterOne.vrml, "the world depends on the read before");
  Require(afterTwo.html == afterOne.html, "the HTML report depends on the read before");
  Require(afterTwo.text == afterOne.text, "the text report depends on the read before");
  return 0;
}
