#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "molecule/molecule.h"
#include "molecule/neighbours.h"

// Each report on the largest molecule, next to the time the output file type
// takes for the same number of bytes of plain text.

namespace {

using Writer = void (CMolecule::*)() const;

Writer WriterOf(bool html) {
  return html ? static_cast<Writer>(&CMolecule::WriteHtmlReport)
              : static_cast<Writer>(&CMolecule::WriteTextReport);
}

std::uintmax_t ReportBytes(const CMolecule& m, Writer write,
                           const std::string& path) {
  (m.*write)();
  return std::filesystem::file_size(path);
}

void Report(benchmark::State& state, bool html) {
  auto m = bench_support::ReadBigSample();
  m->htmlPath = bench_support::ScratchPath("report.htm");
  m->textPath = bench_support::ScratchPath("report.txt");
  const Writer write = WriterOf(html);
  const std::string& path = html ? m->htmlPath : m->textPath;
  for (auto _ : state) (m.get()->*write)();
  state.counters["bytes"] = static_cast<double>(ReportBytes(*m, write, path));
  std::filesystem::remove(path);
}

void Floor(benchmark::State& state, bool html) {
  auto m = bench_support::ReadBigSample();
  m->htmlPath = bench_support::ScratchPath("size.htm");
  m->textPath = bench_support::ScratchPath("size.txt");
  const Writer write = WriterOf(html);
  const auto bytes = ReportBytes(*m, write, html ? m->htmlPath : m->textPath);
  const std::string path = bench_support::ScratchPath("floor");
  for (auto _ : state) bench_support::WriteBytes(path, bytes);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  std::filesystem::remove(m->htmlPath);
  std::filesystem::remove(m->textPath);
}

void BM_HtmlReport(benchmark::State& state) { Report(state, true); }
void BM_HtmlReport_WriteBytesFloor(benchmark::State& state) { Floor(state, true); }
void BM_TextReport(benchmark::State& state) { Report(state, false); }
void BM_TextReport_WriteBytesFloor(benchmark::State& state) { Floor(state, false); }

// The part of both reports that reads the whole bond matrix once.
void BM_ReportNeighbourLists(benchmark::State& state) {
  auto m = bench_support::ReadBigSample();
  for (auto _ : state) benchmark::DoNotOptimize(NeighbourLists(*m).last());
}

BENCHMARK(BM_ReportNeighbourLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlReport_WriteBytesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextReport_WriteBytesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
