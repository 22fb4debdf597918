#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "molecule/distance_bonds.h"
#include "molecule/molecule.h"

namespace {

void ReadBig(benchmark::State& state, bool distanceBonds) {
  auto m = std::make_unique<CMolecule>();
  m->pdbPath = bench_support::BigSamplePath();
  m->useConect = true;
  m->useMaxBondLength = distanceBonds;
  m->maxBondLength = 1.7f;
  for (auto _ : state) benchmark::DoNotOptimize(m->ReadPdb());
  state.counters["atoms"] = m->atomCount;
}

void BM_ReadPdb_WithoutDistanceBonds(benchmark::State& state) { ReadBig(state, false); }
void BM_ReadPdb_WithDistanceBonds(benchmark::State& state) { ReadBig(state, true); }

void DistanceBonds(benchmark::State& state, void (*add)(CMolecule&)) {
  auto m = bench_support::ReadBigSample();
  for (auto _ : state) {
    add(*m);
    benchmark::ClobberMemory();
  }
}

void BM_DistanceBonds_Grid(benchmark::State& state) { DistanceBonds(state, AddDistanceBonds); }
void BM_DistanceBonds_AllPairs(benchmark::State& state) { DistanceBonds(state, AddDistanceBondsAllPairs); }

BENCHMARK(BM_ReadPdb_WithoutDistanceBonds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPdb_WithDistanceBonds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceBonds_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceBonds_AllPairs)->Unit(benchmark::kMillisecond);

}  // namespace
