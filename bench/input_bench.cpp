// Reading inputs whatever their shape: folders nested deep under -r, and
// files whose records repeat (the same atom, the same CONECT pair, over and
// over), which must cost time and memory by the molecule, not by the file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "cli/input_list.h"
#include "molecule/pdb_reader.h"

namespace {

// A chain of `depth` folders "d" under a new folder, each holding x.pdb.
std::string NestedFolders(int depth) {
  const std::string top = bench_support::ScratchPath("nested-" + std::to_string(depth));
  std::filesystem::remove_all(top);
  std::filesystem::create_directory(top);
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < depth && fd >= 0; ++level) {
    close(openat(fd, "x.pdb", O_WRONLY | O_CREAT, 0644));
    mkdirat(fd, "d", 0755);
    const int inner = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = inner;
  }
  if (fd >= 0) close(fd);
  return top;
}

// Listing the files of depth nested folders with -r: linear in the folders,
// so the time per folder is the same at 1,000 and 2,000.
void BM_WalkNestedFolders(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::string top = NestedFolders(depth);
  std::size_t listed = 0;
  for (auto _ : state) listed = cli::ListInputs({top}, true).size();
  state.counters["listed"] = static_cast<double>(listed);
  std::filesystem::remove_all(top);
}

// An ATOM line as a file writes it: serial k + 1 on a lattice 2 Angstrom apart.
std::string AtomLine(int k) {
  char line[96];
  std::snprintf(line, sizeof line, "ATOM  %5d  CA  ALA A   1    %8.3f%8.3f%8.3f  1.00  0.00           C  \n", k + 1,
                k % 50 * 2.0, k / 50 % 50 * 2.0, k / 2500 * 2.0);
  return line;
}

// About 8 MB of records: distinct atoms in serial order (a molecule of a
// large file), or one atom's record again and again, or two atoms' records
// by turns with the same CONECT line after them again and again.
std::string RecordsFile(int shape) {
  const std::string path = bench_support::ScratchPath("records-" + std::to_string(shape) + ".pdb");
  std::ofstream out(path, std::ios::binary);
  constexpr int kLines = 99'999;
  for (int k = 0; k < kLines; ++k) {
    if (shape == 0) out << AtomLine(k);
    else if (shape == 1) out << AtomLine(0);
    else if (k % 2 == 0) out << AtomLine(1 - k / 2 % 2);
    else out << "CONECT    1    2    2    2    2    2    2                                        \n";
  }
  return path;
}

// Per line of the file, in one run: reading the same records again and
// again costs no more per line than reading a molecule of distinct atoms.
void BM_ReadRecords(benchmark::State& state) {
  const std::string path = RecordsFile(static_cast<int>(state.range(0)));
  const tessaline::PdbReadOptions options = bench_support::JobReadOptions();
  std::size_t atoms = 0;
  for (auto _ : state) atoms = tessaline::ReadPdbFile(path, options).molecule.size();
  state.counters["atoms"] = static_cast<double>(atoms);
  std::filesystem::remove(path);
}

BENCHMARK(BM_WalkNestedFolders)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
// 0: distinct atoms in order; 1: one atom repeated; 2: two atoms by turns and a repeated CONECT line.
BENCHMARK(BM_ReadRecords)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
