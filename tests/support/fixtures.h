#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "molecule/molecule.h"

namespace testing_support {

// A store as the program's static one starts: every table zero. On the heap,
// since the object is about 25 MB.
std::unique_ptr<CMolecule> NewMolecule();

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

// An ATOM (or other) record with serial, the four-character atom name in
// columns 13-16 and the coordinates in %8.3f columns, 54 characters long.
std::string AtomLine(int serial, const char* name, double x, double y, double z,
                     const char* record = "ATOM  ");

// A CONECT record for own bonded to each of others (up to six).
std::string ConectLine(int own, std::initializer_list<int> others);

// Writes text as a PDB file in dir and reads it into m; returns ReadPdb's result.
int ReadPdbText(CMolecule& m, const TempDir& dir, const std::string& text);

// Joins "\n" line ends into CR LF, as every output file stores them.
std::string Crlf(const std::string& text);

std::string SamplePath(const std::string& name);
std::string TestDataPath(const std::string& name);

}  // namespace testing_support
