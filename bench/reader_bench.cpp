#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "molecule/distance_bonds.h"
#include "molecule/pdb_reader.h"

namespace {

void ReadBig(benchmark::State& state, bool distanceBonds) {
  tessaline::PdbReadOptions options = bench_support::JobReadOptions();
  if (!distanceBonds) options.bonds.maxBondLength.reset();
  std::size_t atoms = 0;
  for (auto _ : state) atoms = tessaline::ReadPdbFile(bench_support::BigSamplePath(), options).molecule.size();
  state.counters["atoms"] = static_cast<double>(atoms);
}

void BM_ReadPdb_WithoutDistanceBonds(benchmark::State& state) { ReadBig(state, false); }
void BM_ReadPdb_WithDistanceBonds(benchmark::State& state) { ReadBig(state, true); }

using AddBonds = void (*)(const std::vector<tessaline::Atom>&, float, std::vector<tessaline::AtomPair>&);

void DistanceBonds(benchmark::State& state, AddBonds add) {
  const auto& atoms = bench_support::BigSample().atoms();
  std::vector<tessaline::AtomPair> pairs;
  for (auto _ : state) {
    pairs.clear();
    add(atoms, 1.7f, pairs);
    benchmark::ClobberMemory();
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
}

void GridBonds(const std::vector<tessaline::Atom>& atoms, float length, std::vector<tessaline::AtomPair>& pairs) {
  tessaline::AddDistanceBonds(atoms, length, pairs);
}

void BM_DistanceBonds_Grid(benchmark::State& state) { DistanceBonds(state, GridBonds); }
void BM_DistanceBonds_AllPairs(benchmark::State& state) { DistanceBonds(state, tessaline::AddDistanceBondsAllPairs); }

BENCHMARK(BM_ReadPdb_WithoutDistanceBonds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPdb_WithDistanceBonds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceBonds_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceBonds_AllPairs)->Unit(benchmark::kMillisecond);

}  // namespace
