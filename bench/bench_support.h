#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "textio/status.h"

namespace textio {
class OutFile;
}

namespace bench_support {

// The largest sample: 4994 atoms, serials up to 4999.
std::string BigSamplePath();

// CONECT records and distance bonds at 1.7, files of any size.
tessaline::PdbReadOptions JobReadOptions();

// The big sample read with JobReadOptions.
const tessaline::Molecule& BigSample();

// A scratch file path in the temporary folder (memory-backed where there is
// one), unique to this process.
std::string ScratchPath(const std::string& name);

// Writes size bytes of text to path through the same output file type the
// writers use: the floor that a writer of that many bytes is measured against.
void WriteBytes(const std::string& path, std::size_t size);

// Reads the whole file in large blocks and returns its size: the input half
// of the floor.
std::size_t ReadBytes(const std::string& path);

// Runs write on a new file at path and returns the file's size.
std::size_t WrittenSize(const std::string& path, const std::function<tessaline::Status(textio::OutFile&)>& write);

// The big sample repeated `copies` times on a lattice 100 Angstrom apart,
// serials renumbered copy after copy (hybrid-36 past 99,999) and its CONECT
// records with them; written once to a scratch file whose path is returned.
std::string TiledBigSample(int copies);

}  // namespace bench_support
