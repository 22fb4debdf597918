#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "textio/out_file.h"

// Each report on the largest molecule, next to the time the output file type
// takes for the same number of bytes of plain text.

namespace {

std::size_t WriteReportTo(const std::string& path, bool html) {
  const tessaline::Molecule& m = bench_support::BigSample();
  return bench_support::WrittenSize(path, [&](textio::OutFile& out) {
    return html ? tessaline::WriteHtmlReport(m, out) : tessaline::WriteTextReport(m, out);
  });
}

void Report(benchmark::State& state, bool html) {
  const std::string path = bench_support::ScratchPath("report");
  std::size_t bytes = 0;
  for (auto _ : state) bytes = WriteReportTo(path, html);
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove(path);
}

void Floor(benchmark::State& state, bool html) {
  const std::string path = bench_support::ScratchPath("floor");
  const std::size_t bytes = WriteReportTo(path, html);
  for (auto _ : state) bench_support::WriteBytes(path, bytes);
  state.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove(path);
}

void BM_HtmlReport(benchmark::State& state) { Report(state, true); }
void BM_HtmlReport_WriteBytesFloor(benchmark::State& state) { Floor(state, true); }
void BM_TextReport(benchmark::State& state) { Report(state, false); }
void BM_TextReport_WriteBytesFloor(benchmark::State& state) { Floor(state, false); }

BENCHMARK(BM_HtmlReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlReport_WriteBytesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReport_WriteBytesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
