#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "textio/out_file.h"
#include "formats/vrml/vrml_world.h"

namespace {

using tessaline::DisplayStyle;

std::size_t WriteWorldTo(const std::string& path, DisplayStyle style) {
  tessaline::SceneOptions scene;
  scene.style = style;
  return bench_support::WrittenSize(
      path, [&](textio::OutFile& out) { return tessaline::WriteVrml(bench_support::BigSample(), scene, out); });
}

// Each style writes the big sample's world; its floor writes the same number
// of bytes to the same kind of file.
void WriteWorld(benchmark::State& state, DisplayStyle style) {
  const std::string path = bench_support::ScratchPath("world.wrl");
  std::size_t bytes = 0;
  for (auto _ : state) bytes = WriteWorldTo(path, style);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  std::filesystem::remove(path);
}

void WriteFloor(benchmark::State& state, DisplayStyle style) {
  const std::string path = bench_support::ScratchPath("floor.txt");
  const std::size_t bytes = WriteWorldTo(path, style);
  for (auto _ : state) bench_support::WriteBytes(path, bytes);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  std::filesystem::remove(path);
}

BENCHMARK_CAPTURE(WriteWorld, BallAndStick, DisplayStyle::kBallAndStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, BallAndStick, DisplayStyle::kBallAndStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, Stick, DisplayStyle::kStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, Stick, DisplayStyle::kStick)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, SpaceFilling, DisplayStyle::kSpaceFilling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, SpaceFilling, DisplayStyle::kSpaceFilling)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteWorld, Ribbons, DisplayStyle::kRibbons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteFloor, Ribbons, DisplayStyle::kRibbons)->Unit(benchmark::kMillisecond);

}  // namespace
