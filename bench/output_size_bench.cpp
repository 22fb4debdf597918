#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "formats/report/report_size.h"
#include "formats/vrml/vrml_world.h"

// The size counts that tessaline-batch makes before writing, on the largest
// molecule: the HTML report's, and all three of a run's outputs, each set
// beside writing the HTML report alone (BM_HtmlReport).

namespace {

// The reports' counts, by formula: the rows are combinatorial. The world's
// size is its writer's own, run into a counter that keeps the bytes, which
// the job then writes without running the writer again.
void BM_PredictReportSizes(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  for (auto _ : state) benchmark::DoNotOptimize(tessaline::HtmlReportSize(m) + tessaline::TextReportSize(m));
}

void BM_PredictHtmlReportSize(benchmark::State& state) {
  const tessaline::Molecule& m = bench_support::BigSample();
  for (auto _ : state) benchmark::DoNotOptimize(tessaline::HtmlReportSize(m));
}

BENCHMARK(BM_PredictReportSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredictHtmlReportSize)->Unit(benchmark::kMillisecond);

}  // namespace
