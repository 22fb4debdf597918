#pragma once
#include <cstdint>
#include <string>

namespace textio {
class OutFile;
}

// Capacity of every per-atom table and of each side of the bond matrix;
// atoms are stored under their PDB serial number, 0 to kMaxAtoms - 1.
constexpr int kMaxAtoms = 5000;

enum DisplayMode : std::int16_t {
  BallAndStick = 0,
  Stick = 1,
  SpaceFilling = 2,
  Ribbons = 3,
};

// The molecule store: settings, file paths, one slot per serial number for
// each atom property, and a dense bond matrix. ReadPdb is the only writer of
// the tables; the scene writer and the reports only read them.
//
// The program keeps one instance with static storage. The object is about
// 25 MB, so any other instance belongs on the heap.
class CMolecule {
 public:
  CMolecule() = default;

  float maxBondLength = 0.0f;
  bool useConect = false;
  bool anchorBonds = false;
  bool useMaxBondLength = false;
  bool anchorAtoms = false;
  bool linkToHtml = false;
  bool hideHydrogens = false;
  std::int16_t displayMode = BallAndStick;
  std::string textPath;
  std::string htmlPath;
  std::string pdbPath;
  std::string vrmlPath;

  // A slot holds an atom exactly when element[s] is not 0; the other tables
  // of an empty slot keep whatever an earlier read left there.
  char symbolFirst[kMaxAtoms] = {};
  char symbolSecond[kMaxAtoms] = {};
  std::int16_t element[kMaxAtoms] = {};
  float x[kMaxAtoms] = {};
  float y[kMaxAtoms] = {};
  float z[kMaxAtoms] = {};
  float red[kMaxAtoms] = {};
  float green[kMaxAtoms] = {};
  float blue[kMaxAtoms] = {};
  // Symmetric, 0 or 1. May join serials whose slots hold no atom.
  unsigned char bonded[kMaxAtoms][kMaxAtoms] = {};
  // Serials of the atom records in file order; internal to the reader.
  std::int32_t serials[kMaxAtoms] = {};
  std::int32_t highestSerial = 0;
  std::int32_t atomCount = 0;

  // molecule/pdb_reader.cpp: 1 when the whole file was read, 0 when it cannot
  // be opened or the read stopped early.
  int ReadPdb();

  // molecule/elements.cpp
  static std::int16_t ElementFromSymbol(char first, char second);
  static void ElementColor(std::int16_t element, float& red, float& green, float& blue);

  // vrml/: 1 when the file was opened, 0 when it cannot be.
  int WriteVrml() const;
  // Writes the world to an open file; returns whether the stream stayed good.
  bool WriteVrml(textio::OutFile& out) const;
  void WriteAtomSphere(int element, float red, float green, float blue, textio::OutFile& out) const;
  void WriteBondStick(float x1, float y1, float z1, float red1, float green1, float blue1,
                      float x2, float y2, float z2, float red2, float green2, float blue2,
                      textio::OutFile& out, int serial1, int serial2) const;
  int ClassifySpaceFillingAtom(int serial, float& radius) const;
  void WriteRibbons(textio::OutFile& out) const;
  // The report's file name as the world's links name it.
  std::string HtmlFileName() const;

  // report/
  void WriteHtmlReport() const;
  void WriteTextReport() const;
  // The same reports to an open file; return whether the stream stayed good.
  bool WriteHtmlReport(textio::OutFile& out) const;
  bool WriteTextReport(textio::OutFile& out) const;
};
