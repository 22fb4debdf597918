#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "textio/text_writer.h"

namespace fuzz_support {

// A folder for the fuzz input and the writers' outputs, made once per
// process (in /dev/shm when there is one) and removed at exit.
std::string ScratchFile(const char* name);

// Overwrites path with the bytes; aborts when it cannot, since that is a
// fault of the machine and not of the code under test.
void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
// The file's bytes, at most limit of them from its start.
std::string ReadBytes(const std::string& path, std::size_t limit = static_cast<std::size_t>(-1));

// Runs write on an output file in memory and returns its bytes; aborts
// when the writer or the stream fails.
std::string WrittenInMemory(const std::function<tessaline::Status(textio::TextWriter&)>& write);

// Checks what every read must leave (aborts otherwise): atoms in strictly
// ascending serial order within the options' limits, neighbour lists
// ascending and symmetric, no atom bonded to itself.
void CheckMolecule(const tessaline::Molecule& molecule, const tessaline::PdbReadOptions& options);

// The writers' work is small enough for one run: every output predicted at
// 128 KiB or less, which keeps the fuzzer at well over a thousand runs a
// second without losing coverage. The reports list every bond angle and
// dihedral, which grows with the fourth power of the atom count when many
// atoms share a place (an input of blank coordinate columns is one clique),
// and the ribbons test every candidate link; such inputs say nothing new and
// would only stall the fuzzer.
bool WritersFinishQuickly(const tessaline::Molecule& molecule);

// Same atoms (bit for bit) and same bonds.
bool SameMolecule(const tessaline::Molecule& a, const tessaline::Molecule& b);

// Aborts with the message when the condition is false (kept in release builds).
void Require(bool condition, const char* message);

}  // namespace fuzz_support
