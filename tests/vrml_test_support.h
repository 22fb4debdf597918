#pragma once
// Small builders shared by the scene writer tests.
#include <string>

#include "molecule/molecule.h"
#include "support/fixtures.h"
#include "textio/out_file.h"

namespace vrml_test {

struct AtomSpec {
  int serial;
  int element;
  float x, y, z;
  float red, green, blue;
  char first = ' ';
  char second = 'C';
};

inline void Place(CMolecule& m, const AtomSpec& a) {
  m.element[a.serial] = static_cast<std::int16_t>(a.element);
  m.x[a.serial] = a.x;
  m.y[a.serial] = a.y;
  m.z[a.serial] = a.z;
  m.red[a.serial] = a.red;
  m.green[a.serial] = a.green;
  m.blue[a.serial] = a.blue;
  m.symbolFirst[a.serial] = a.first;
  m.symbolSecond[a.serial] = a.second;
  if (a.serial > m.highestSerial) m.highestSerial = a.serial;
}

inline void Bond(CMolecule& m, int a, int b) {
  m.bonded[a][b] = 1;
  m.bonded[b][a] = 1;
}

// The world as WriteVrml stores it.
inline std::string World(CMolecule& m, const testing_support::TempDir& dir) {
  m.vrmlPath = dir.file("world.wrl");
  if (m.WriteVrml() != 1) return "<not written>";
  return testing_support::ReadFile(m.vrmlPath);
}

// Whatever write() puts into a fresh file.
template <class Write>
std::string Written(const testing_support::TempDir& dir, Write write) {
  const std::string path = dir.file("piece.txt");
  {
    textio::OutFile out(path);
    write(out);
  }
  return testing_support::ReadFile(path);
}

inline std::string Golden(const std::string& name) {
  return testing_support::Crlf(testing_support::ReadFile(testing_support::TestDataPath("vrml/" + name)));
}

inline int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

inline const char* kHeader = "#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n";

}  // namespace vrml_test
