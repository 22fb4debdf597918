#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "formats/format_list.h"
#include "scene/scene.h"
#include "textio/file_sink.h"

// Every CSV table of the largest molecule, against its HTML report
// (report_bench.cpp); and what the molecule holds per atom, at 5,000 atoms
// and at a million (the any-size read).

namespace {

constexpr std::string_view kTables[] = {"bonds", "angles", "torsions", "residues", "deviations", "rmsz"};

// As one conversion writes them: what the tables share (the atoms' fields,
// the RMSZ table's sums) made afresh each time.
void BM_CsvTables_Big4999(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  const tessaline::Scene scene;
  const std::string path = bench_support::ScratchPath("table.csv");
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    tessaline::OutputShare share;
    tessaline::OutputContext context{m, scene, "job.wrl", std::nullopt};
    context.share = &share;
    bytes = 0;
    for (std::string_view id : kTables) {
      {
        textio::FileSink sink;
        (void)sink.open(path);
        (void)tessaline::OutputFormats()[tessaline::FormatIndex(id)].write(context, sink);
      }
      bytes += std::filesystem::file_size(path);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove(path);
}

// One table at a time, sharing nothing: which of them costs what.
void BM_CsvTable_Big4999(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  const tessaline::Scene scene;
  const tessaline::OutputContext context{m, scene, "job.wrl", std::nullopt};
  const std::string_view id = kTables[state.range(0)];
  state.SetLabel(std::string(id));
  for (auto _ : state) {
    textio::CountingSink sink;
    (void)tessaline::OutputFormats()[tessaline::FormatIndex(id)].write(context, sink);
    benchmark::DoNotOptimize(sink.count());
  }
}

// The bytes of the atoms and neighbour lists, over the atoms: what the
// identity columns cost.
void MoleculeBytes(benchmark::State& state, const std::string& input) {
  std::size_t atoms = 0, bytes = 0;
  for (auto _ : state) {
    const tessaline::Molecule m = tessaline::ReadPdbFile(input, bench_support::JobReadOptions()).molecule;
    atoms = m.size();
    bytes = m.atoms().capacity() * sizeof(tessaline::Atom) + (m.size() + 1) * sizeof(std::int32_t) +
            2 * m.bond_count() * sizeof(tessaline::AtomIndex);
  }
  state.counters["atoms"] = static_cast<double>(atoms);
  state.counters["atom_bytes"] = static_cast<double>(sizeof(tessaline::Atom));
  state.counters["bytes_per_atom"] = static_cast<double>(bytes) / static_cast<double>(atoms);
}

void BM_MoleculeBytesPerAtom(benchmark::State& state) {
  MoleculeBytes(state, state.range(0) == 1 ? bench_support::BigSamplePath()
                                           : bench_support::TiledBigSample(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_CsvTables_Big4999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvTable_Big4999)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoleculeBytesPerAtom)->Arg(1)->Arg(201)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
