#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "scene/scene_options.h"

namespace textio {
class OutFile;
}

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// The names in folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder);

// An ATOM (or other) record with serial, the four-character atom name in
// columns 13-16 and the coordinates in %8.3f columns, 54 characters long.
std::string AtomLine(int serial, const char* name, double x, double y, double z,
                     const char* record = "ATOM  ");

// A CONECT record for own bonded to each of others (up to six).
std::string ConectLine(int own, std::initializer_list<int> others);

// Writes text as a PDB file in dir and reads it.
tessaline::PdbReadResult ReadPdbText(const TempDir& dir, const std::string& text,
                                     const tessaline::PdbReadOptions& options);

// The options of the dialog and of tessaline-batch with CONECT bonds, and
// distance bonds when maxBondLength is given.
tessaline::PdbReadOptions DialogRead(std::optional<float> maxBondLength = std::nullopt, bool useConect = true);
tessaline::PdbReadOptions AnySizeRead(std::optional<float> maxBondLength = std::nullopt, bool useConect = true);

// Whatever write() puts into a fresh file, as stored.
std::string Written(const std::function<void(textio::OutFile&)>& write);

// The three outputs of a molecule as stored.
std::string WorldOf(const tessaline::Molecule& molecule, const tessaline::SceneOptions& options = {});
std::string HtmlReportOf(const tessaline::Molecule& molecule);
std::string TextReportOf(const tessaline::Molecule& molecule);

// Joins "\n" line ends into CR LF, as every output file stores them.
std::string Crlf(const std::string& text);

std::string SamplePath(const std::string& name);

// Writes the atom and CONECT records of a sample (as "pept.pdb") copies times
// over to path, each copy's serials moved on by serialsPerCopy (hybrid-36
// past 99,999) and its coordinates kept: a large input that reads as the
// sample does, many times.
void WriteTiledSample(const std::string& sample, int copies, int serialsPerCopy, const std::string& path);
std::string TestDataPath(const std::string& name);

}  // namespace testing_support
