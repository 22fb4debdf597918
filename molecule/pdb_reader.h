#pragma once
#include <string>

class CMolecule;

// How a read ended, for callers that report more than ReadPdb's 1 or 0.
struct PdbReadResult {
  enum Outcome {
    kRead,            // the whole file was read
    kCannotOpen,      // nothing in the store changed
    kSerialTooLarge,  // an atom serial of kMaxAtoms or more stopped the read
    kTooManyAtoms,    // a record beyond kMaxAtoms atom records stopped the read
    kReadError,       // the file failed part-way; the lines before it count
  };
  Outcome outcome = kRead;
  long line = 0;    // line (1-based) where the read stopped, else 0
  int serial = 0;   // the serial that stopped it, for kSerialTooLarge
};

// Reads the PDB file at path into the store with the store's bond settings.
PdbReadResult ReadPdbFile(CMolecule& molecule, const std::string& path);

// What a stopped read is called in messages, e.g. "atom serial 6000 is above 4999".
std::string DescribePdbReadResult(const PdbReadResult& result);
