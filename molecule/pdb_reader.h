// Reads the atom records (ATOM, HETATM) and bonds (CONECT) of a PDB file.
// Only the fixed columns count: serial in 7-11, element in 13-14,
// coordinates in 31-54 (%8.3f), and the atom's identity in 13-27 (atom name,
// alternate location, residue name, chain, residue number, insertion code); CONECT names its own serial in 7-11 and up
// to six bonded serials after it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "textio/status.h"

namespace textio {
class LineReader;
}

namespace tessaline {

// Where bonds come from. Bond rules take effect only at a read.
struct BondRules {
  bool useConect = true;
  // Also bond every two atoms closer than this, in Angstrom.
  std::optional<float> maxBondLength;
};

// The coordinates of the atom record on one line of a text that a program
// wrote for the reader (an mmCIF file's atoms as PDB text), where the
// columns cannot hold them.
struct ExactPosition {
  long line = 0;
  float x = 0, y = 0, z = 0;
};

struct PdbReadOptions {
  BondRules bonds;
  // An atom serial above maxSerial stops the read.
  std::int32_t maxSerial = 4999;
  // An atom record beyond this many stops the read.
  std::size_t maxAtomRecords = 5000;
  // Serials of more than five digits written in hybrid-36 ("A0000" is 100000).
  bool hybrid36 = false;
  // Coordinates that replace those in the columns, by ascending line.
  const std::vector<ExactPosition>* exactPositions = nullptr;

  // The dialog's limits: serials 0 to 4999, 5000 atom records.
  static PdbReadOptions Dialog(const BondRules& bonds) { return {bonds}; }
  // Any size: every five-column serial, hybrid-36 included, any number of records.
  static PdbReadOptions AnySize(const BondRules& bonds) {
    return {bonds, INT32_MAX, static_cast<std::size_t>(-1), true};
  }
};

struct PdbReadResult {
  enum class Stop {
    kNone,            // the whole file was read
    kCannotOpen,      // nothing was read
    kSerialTooLarge,  // an atom serial above the limit stopped the read
    kTooManyAtoms,    // an atom record beyond the limit stopped the read
    kReadError,       // the file failed part-way
    kTooManyBonds,    // the distance rule found more bonds than a molecule has
  };

  // What was read. After a stop, the atoms and CONECT bonds of the lines
  // before it, without distance bonds; after kCannotOpen and kTooManyBonds,
  // no atoms.
  Molecule molecule;
  Stop stop = Stop::kNone;
  long line = 0;                  // line (1-based) where the read stopped, else 0
  std::int32_t serial = 0;        // the serial that stopped it, for kSerialTooLarge
  // Atom records passed over because their serial columns hold no number
  // ("A000 " without hybrid-36, "!!!!!"), and the line of the first.
  long unreadSerials = 0;
  long firstUnreadSerialLine = 0;
  Status status;                  // ok, or the reason: "line 812: atom serial 6000 is above 4999"

  bool complete() const { return stop == Stop::kNone; }
};

// Reads every line the reader gives.
PdbReadResult ReadPdb(textio::LineReader& reader, const PdbReadOptions& options);

// Opens path and reads it; kCannotOpen with the system's reason when it cannot.
PdbReadResult ReadPdbFile(const std::string& path, const PdbReadOptions& options);

}  // namespace tessaline
