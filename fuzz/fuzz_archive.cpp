// Arbitrary bytes as the batch tool's packed and mmCIF inputs. The first
// byte chooses: bit 0, the rest is gzip data; bit 1, what it holds (or the
// rest itself) is mmCIF, read by way of gemmi's PDB text. A packed PDB file
// read as a stream must give what its unpacked bytes give when read whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "conversion/gzip_source.h"
#include "conversion/mmcif_to_pdb.h"
#include "fuzz_support.h"
#include "molecule/pdb_reader.h"
#include "textio/byte_source.h"
#include "textio/line_reader.h"

using fuzz_support::Require;

namespace {

tessaline::PdbReadResult ReadFrom(std::unique_ptr<textio::ByteSource> source, const tessaline::PdbReadOptions& options) {
  textio::LineReader reader;
  if (!reader.open(std::move(source))) return {};  // a damaged start: nothing to read
  tessaline::PdbReadResult read = tessaline::ReadPdb(reader, options);
  Require(read.complete() == read.status.ok(), "status and stop disagree");
  Require(read.complete() || read.line > 0 || read.stop == tessaline::PdbReadResult::Stop::kTooManyBonds,
          "a stopped read names no line");
  fuzz_support::CheckMolecule(read.molecule, options);
  return read;
}

std::unique_ptr<textio::ByteSource> Memory(std::string bytes) {
  return std::make_unique<textio::MemorySource>(std::move(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool packed = (data[0] & 1) != 0, mmcif = (data[0] & 2) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  tessaline::BondRules bonds;
  bonds.maxBondLength = 1.7f;
  const auto options = tessaline::PdbReadOptions::AnySize(bonds);

  std::string text = rest;
  if (packed) {
    const textio::AllBytes unpacked = textio::ReadAll(*tessaline::GzipSource(Memory(rest)));
    if (!mmcif) {
      const tessaline::PdbReadResult streamed = ReadFrom(tessaline::GzipSource(Memory(rest)), options);
      if (unpacked.failure.empty() && streamed.complete()) {
        const tessaline::PdbReadResult whole = ReadFrom(Memory(unpacked.bytes), options);
        Require(whole.complete() && fuzz_support::SameMolecule(streamed.molecule, whole.molecule),
                "a packed file read as a stream differs from its bytes read whole");
      }
      return 0;
    }
    if (!unpacked.failure.empty()) return 0;
    text = unpacked.bytes;
  }
  if (!mmcif) return 0;
  std::string pdb;
  std::vector<tessaline::ExactPosition> exact;
  const tessaline::Status converted = tessaline::MmcifToPdb(text, "input.cif", pdb, exact);
  Require(converted.ok() || converted.reason().find('\n') == std::string::npos, "a message of more than one line");
  if (!converted.ok()) return 0;
  tessaline::PdbReadOptions withExact = options;
  withExact.exactPositions = &exact;
  (void)ReadFrom(Memory(std::move(pdb)), withExact);
  return 0;
}
