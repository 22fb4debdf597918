#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "molecule/molecule.h"

namespace {

CMolecule& Big() {
  static const auto molecule = bench_support::ReadBigSample();
  return *molecule;
}

// Each style writes the big sample's world; its floor writes the same number
// of bytes to the same kind of file.
void WriteWorld(benchmark::State& state, DisplayMode mode) {
  CMolecule* m = &Big();
  m->displayMode = mode;
  m->vrmlPath = bench_support::ScratchPath("world.wrl");
  for (auto _ : state) benchmark::DoNotOptimize(m->WriteVrml());
  const auto bytes = std::filesystem::file_size(m->vrmlPath);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  std::filesystem::remove(m->vrmlPath);
}

void WriteFloor(benchmark::State& state, DisplayMode mode) {
  CMolecule* m = &Big();
  m->displayMode = mode;
  m->vrmlPath = bench_support::ScratchPath("size.wrl");
  m->WriteVrml();
  const auto bytes = std::filesystem::file_size(m->vrmlPath);
  std::filesystem::remove(m->vrmlPath);
  const std::string path = bench_support::ScratchPath("floor.txt");
  for (auto _ : state) bench_support::WriteBytes(path, bytes);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  std::filesystem::remove(path);
}

BENCHMARK_CAPTURE(WriteWorld, BallAndStick, BallAndStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, BallAndStick, BallAndStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, Stick, Stick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, Stick, Stick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, SpaceFilling, SpaceFilling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, SpaceFilling, SpaceFilling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, Ribbons, Ribbons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, Ribbons, Ribbons)->Unit(benchmark::kMillisecond);

}  // namespace
