#pragma once
#include <memory>
#include <string>

#include "molecule/molecule.h"

namespace bench_support {

// The largest molecule the store holds: 4994 atoms, serials up to 4999.
std::string BigSamplePath();

// A heap store with the big sample read, CONECT on and distance bonds at 1.7.
std::unique_ptr<CMolecule> ReadBigSample();

// A scratch file path in the temporary folder, unique to this process.
std::string ScratchPath(const std::string& name);

// Writes size bytes of text to path through the same output file type the
// writers use: the floor that a writer of that many bytes is measured against.
void WriteBytes(const std::string& path, std::size_t size);

}  // namespace bench_support
