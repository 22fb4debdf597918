// The ideal bond lengths and angles that the deviations table scores
// against: the library in ideal_geometry.csv, built into the program.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/status.h"

namespace tessaline {

struct IdealAtom {
  int residue;  // -1 the residue before, 0 this one, +1 the next
  std::string name;
};

struct IdealEntry {
  bool angle;                    // else a bond
  std::vector<IdealAtom> atoms;  // two or three
  std::string label;             // the atoms as "CA-C-+N"
  std::optional<double> ideal;   // none: not held for this residue
  double sigma = 0;
};

struct IdealLibrary {
  std::string source;  // the library file's text
  // The entries that apply to a standard amino acid, by its name: for each
  // pair or triple of atoms the row that names it, else the "*" row.
  std::vector<IdealEntry> For(std::string_view residueName) const;

  std::vector<std::pair<std::string, IdealEntry>> rows;  // residues column, entry
};

// The library built in; a status that says which line is wrong, should it
// not parse.
const IdealLibrary& IdealGeometry();
Status IdealGeometryStatus();

// A library from text in the form of ideal_geometry.csv.
Status ParseIdealLibrary(std::string_view text, IdealLibrary& library);

// The built-in file's text.
std::string_view IdealGeometryText();

}  // namespace tessaline
