#include "bench_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "molecule/hybrid36.h"
#include "textio/out_file.h"

namespace bench_support {

namespace fs = std::filesystem;

std::string BigSamplePath() { return std::string(TESSALINE_SAMPLES) + "/big4999.pdb"; }

tessaline::PdbReadOptions JobReadOptions() {
  tessaline::BondRules bonds;
  bonds.useConect = true;
  bonds.maxBondLength = 1.7f;
  return tessaline::PdbReadOptions::AnySize(bonds);
}

const tessaline::Molecule& BigSample() {
  static const tessaline::Molecule molecule = tessaline::ReadPdbFile(BigSamplePath(), JobReadOptions()).molecule;
  return molecule;
}

std::string ScratchPath(const std::string& name) {
  const fs::path shm = "/dev/shm";
  const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
  return (base / ("tessaline-bench-" + std::to_string(getpid()) + "-" + name)).string();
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

std::size_t ReadBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  static std::vector<char> block(1 << 16);
  std::size_t total = 0, got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) total += got;
  std::fclose(file);
  return total;
}

std::size_t WrittenSize(const std::string& path, const std::function<tessaline::Status(textio::OutFile&)>& write) {
  {
    textio::OutFile out(path);
    (void)write(out);
  }
  std::error_code ignored;
  return static_cast<std::size_t>(fs::file_size(path, ignored));
}

namespace {

std::string Serial(long serial) { return *tessaline::EncodeHybrid36(static_cast<std::int32_t>(serial)); }

}  // namespace

// Removes the tiled files when the program ends.
struct TiledFiles {
  std::map<int, std::string> paths;
  ~TiledFiles() {
    std::error_code ignored;
    for (const auto& [copies, path] : paths) fs::remove(path, ignored);
  }
};

std::string TiledBigSample(int copies) {
  static TiledFiles tiled;
  auto& made = tiled.paths;
  auto known = made.find(copies);
  if (known != made.end()) return known->second;

  std::ifstream in(BigSamplePath(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0 || line.rfind("CONECT", 0) == 0)
      lines.push_back(line);
  }
  const std::string path = ScratchPath("tiled-" + std::to_string(copies) + ".pdb");
  std::ofstream out(path, std::ios::binary);
  constexpr long kSerialsPerCopy = 5000;
  for (int copy = 0; copy < copies; ++copy) {
    const long shift = copy * kSerialsPerCopy;
    const double dx = 100.0 * (copy % 6), dy = 100.0 * (copy / 6 % 6), dz = 100.0 * (copy / 36);
    for (const std::string& line : lines) {
      std::string text = line;
      text.resize(std::max<std::size_t>(text.size(), 54), ' ');
      if (line.rfind("CONECT", 0) == 0) {
        for (std::size_t field = 6; field + 5 <= line.size() && field <= 31; field += 5) {
          const std::string digits = line.substr(field, 5);
          if (digits.find_first_not_of(' ') == std::string::npos) continue;
          text.replace(field, 5, Serial(std::stol(digits) + shift));
        }
      } else {
        text.replace(6, 5, Serial(std::stol(line.substr(6, 5)) + shift));
        const double offsets[3] = {dx, dy, dz};
        for (int axis = 0; axis < 3; ++axis) {
          char field[16];
          std::snprintf(field, sizeof field, "%8.3f", std::stod(line.substr(30 + 8 * axis, 8)) + offsets[axis]);
          text.replace(30 + 8 * axis, 8, field);
        }
      }
      out << text << '\n';
    }
  }
  made[copies] = path;
  return path;
}

}  // namespace bench_support
