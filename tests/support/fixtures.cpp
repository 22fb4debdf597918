#include "support/fixtures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "molecule/hybrid36.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "textio/out_file.h"
#include "formats/vrml/vrml_world.h"

namespace testing_support {

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  for (int attempt = 0;; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() /
                     ("tessaline-test-" + std::to_string(std::random_device{}()) + "-" +
                      std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
    if (attempt > 100) throw std::runtime_error("cannot create a temporary folder");
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string AtomLine(int serial, const char* name, double x, double y, double z, const char* record) {
  char line[128];
  std::snprintf(line, sizeof line, "%-6.6s%5d %-4.4s %3s %c%4d    %8.3f%8.3f%8.3f", record, serial, name,
                "ALA", 'A', 1, x, y, z);
  return line;
}

std::string ConectLine(int own, std::initializer_list<int> others) {
  char field[16];
  std::snprintf(field, sizeof field, "CONECT%5d", own);
  std::string line = field;
  for (int other : others) {
    std::snprintf(field, sizeof field, "%5d", other);
    line += field;
  }
  return line;
}

tessaline::PdbReadResult ReadPdbText(const TempDir& dir, const std::string& text,
                                     const tessaline::PdbReadOptions& options) {
  const std::string path = dir.file("input.pdb");
  WriteFile(path, text);
  return tessaline::ReadPdbFile(path, options);
}

namespace {

tessaline::BondRules Bonds(std::optional<float> maxBondLength, bool useConect) {
  tessaline::BondRules bonds;
  bonds.useConect = useConect;
  bonds.maxBondLength = maxBondLength;
  return bonds;
}

}  // namespace

tessaline::PdbReadOptions DialogRead(std::optional<float> maxBondLength, bool useConect) {
  return tessaline::PdbReadOptions::Dialog(Bonds(maxBondLength, useConect));
}

tessaline::PdbReadOptions AnySizeRead(std::optional<float> maxBondLength, bool useConect) {
  return tessaline::PdbReadOptions::AnySize(Bonds(maxBondLength, useConect));
}

std::string Written(const std::function<void(textio::OutFile&)>& write) {
  TempDir dir;
  const std::string path = dir.file("written");
  {
    textio::OutFile out(path);
    write(out);
    if (!out.close()) throw std::runtime_error("cannot write " + path);
  }
  return ReadFile(path);
}

std::string WorldOf(const tessaline::Molecule& molecule, const tessaline::SceneOptions& options) {
  return Written([&](textio::OutFile& out) {
    if (!tessaline::WriteVrml(molecule, options, out).ok()) throw std::runtime_error("world not written");
  });
}

std::string HtmlReportOf(const tessaline::Molecule& molecule) {
  return Written([&](textio::OutFile& out) {
    if (!tessaline::WriteHtmlReport(molecule, out).ok()) throw std::runtime_error("report not written");
  });
}

std::string TextReportOf(const tessaline::Molecule& molecule) {
  return Written([&](textio::OutFile& out) {
    if (!tessaline::WriteTextReport(molecule, out).ok()) throw std::runtime_error("report not written");
  });
}

std::string Crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string SamplePath(const std::string& name) { return std::string(TESSALINE_SAMPLES) + "/" + name; }
std::string TestDataPath(const std::string& name) { return std::string(TESSALINE_TEST_DATA) + "/" + name; }

void WriteTiledSample(const std::string& sample, int copies, int serialsPerCopy, const std::string& path) {
  std::ifstream in(SamplePath(sample), std::ios::binary);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("ATOM  ", 0) == 0 || line.rfind("HETATM", 0) == 0 || line.rfind("CONECT", 0) == 0)
      records.push_back(line);
  }
  std::ofstream out(path, std::ios::binary);
  for (long copy = 0; copy < copies; ++copy) {
    const long shift = copy * serialsPerCopy;
    for (std::string line : records) {
      const bool conect = line.rfind("CONECT", 0) == 0;
      for (std::size_t at = 6; at + 5 <= line.size() && at <= (conect ? 31u : 6u); at += 5) {
        const std::string field = line.substr(at, 5);
        if (field.find_first_not_of(' ') == std::string::npos) continue;
        const auto moved = tessaline::EncodeHybrid36(static_cast<std::int32_t>(std::stol(field) + shift));
        line.replace(at, 5, *moved);
      }
      out << line << '\n';
    }
  }
}

}  // namespace testing_support
