#include "bench_support.h"

#include <filesystem>
#include <string_view>

#include "textio/out_file.h"
#include <unistd.h>

namespace bench_support {

std::string BigSamplePath() { return std::string(TESSALINE_SAMPLES) + "/big4999.pdb"; }

std::unique_ptr<CMolecule> ReadBigSample() {
  auto m = std::make_unique<CMolecule>();
  m->pdbPath = BigSamplePath();
  m->useConect = true;
  m->useMaxBondLength = true;
  m->maxBondLength = 1.7f;
  m->ReadPdb();
  return m;
}

std::string ScratchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tessaline-bench-" + std::to_string(getpid()) + "-" + name))
      .string();
}

void WriteBytes(const std::string& path, std::size_t size) {
  // Lines of 40 characters with a line end, as typical output lines go.
  static const std::string_view kLine = "\t\t\ttranslation 12.345 -6.789 10.1112\n";
  textio::OutFile out(path);
  std::size_t written = 0;
  while (written < size) {
    out << kLine;
    written += kLine.size() + 1;
  }
}

}  // namespace bench_support
