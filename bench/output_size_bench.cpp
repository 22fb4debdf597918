#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "formats/report/report_size.h"
#include "formats/vrml/vrml_world.h"

// The size counts that tessaline-batch makes before writing, on the largest
// molecule: the HTML report's, and all three of a run's outputs, each set
// beside writing the HTML report alone (BM_HtmlReport).

namespace {

void BM_PredictOutputSizes(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  tessaline::SceneOptions scene;
  scene.anchorAtoms = scene.anchorBonds = true;
  scene.reportLink = "big4999.htm";
  for (auto _ : state) {
    std::uint64_t total = tessaline::VrmlSize(m, scene) + tessaline::HtmlReportSize(m) + tessaline::TextReportSize(m);
    benchmark::DoNotOptimize(total);
  }
}

void BM_PredictHtmlReportSize(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  for (auto _ : state) benchmark::DoNotOptimize(tessaline::HtmlReportSize(m));
}

BENCHMARK(BM_PredictOutputSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredictHtmlReportSize)->Unit(benchmark::kMillisecond);

}  // namespace
