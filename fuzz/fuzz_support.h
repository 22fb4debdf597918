#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "molecule/molecule.h"

namespace fuzz_support {

// A folder for the fuzz input and the writers' outputs, made once per
// process (in /dev/shm when there is one) and removed at exit.
std::string ScratchFile(const char* name);

// Overwrites path with the bytes; aborts when it cannot, since that is a
// fault of the machine and not of the code under test.
void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
// The file's bytes, at most limit of them from its start.
std::string ReadBytes(const std::string& path, std::size_t limit = static_cast<std::size_t>(-1));

// Zeroes every table that ReadPdb leaves alone (all but element and the
// bond matrix, which it clears itself), so that a run starts from the same
// store whatever ran before it and a finding reproduces on its own.
void ResetLeftovers(CMolecule& molecule);

// What the targets need to know about a store after a read, from one pass
// over the bond matrix.
struct StoreShape {
  // The writers' work is small enough for one run. The reports list every
  // bond angle and dihedral, which grows with the fourth power of the atom
  // count when many atoms share a place (an input of blank coordinate
  // columns is one clique); such inputs say nothing new and would only stall
  // the fuzzer.
  bool writersFinishQuickly = true;
  // Some bond within the walked range ends in an empty slot; the writers
  // then read tables that an earlier read left behind.
  bool bondTouchesEmptySlot = false;
};

// Checks what every read must leave (highestSerial in the table, the bond
// matrix symmetric and 0 or 1 over the walked range; aborts otherwise) and
// measures the rest.
StoreShape InspectStore(const CMolecule& molecule);

// Aborts with the message when the condition is false (kept in release builds).
void Require(bool condition, const char* message);

#ifdef TESSALINE_VRML_PENDING
constexpr bool kVrmlWriterReady = false;
#else
constexpr bool kVrmlWriterReady = true;
#endif
#ifdef TESSALINE_REPORT_PENDING
constexpr bool kReportWritersReady = false;
#else
constexpr bool kReportWritersReady = true;
#endif

}  // namespace fuzz_support
