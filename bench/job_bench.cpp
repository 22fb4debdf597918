#include <benchmark/benchmark.h>

#include <filesystem>

#include <mutex>

#include "bench_support.h"
#include "conversion/convert.h"
#include "conversion/name_rules.h"
#include "formats/format_list.h"
#include "molecule/pdb_reader.h"

// The whole job of one input as tessaline-batch does it, through the
// conversion library (read with CONECT and distance bonds at 1.7; ball and
// stick with atom and bond anchors linked to the report; both reports; each
// output measured against the size limit, then written through a
// temporary), against the floor of its input and output bytes, and per atom
// at 5,000 and at a million atoms.

namespace {

struct JobOutputs {
  std::string world, html, text;
};

tessaline::ConversionSettings JobSettings() {
  tessaline::ConversionSettings settings;
  settings.useMaxBondLength = true;
  settings.maxBondLength = 1.7f;
  settings.anchorAtoms = settings.anchorBonds = settings.linkToHtml = true;
  return settings;
}

// Returns the bytes written in all.
std::size_t RunJob(const std::string& input, const JobOutputs& out) {
  const tessaline::ConversionSettings settings = JobSettings();
  const tessaline::InputRead read = tessaline::ReadInput(input, tessaline::ReadOptionsFor(settings));
  tessaline::OutputPaths paths = *tessaline::PathsBesideWorld(out.world);
  paths.byFormat[tessaline::FormatIndex(tessaline::kHtmlReportId)] = out.html;
  paths.byFormat[tessaline::FormatIndex(tessaline::kTextReportId)] = out.text;
  std::mutex scriptLock;
  const tessaline::OutputsWritten written =
      tessaline::WriteOutputs(read.read.molecule, paths, settings, input, scriptLock);
  std::size_t bytes = 0;
  for (const tessaline::WrittenOutput& output : written.written) bytes += output.size;
  return bytes;
}

JobOutputs ScratchOutputs() {
  return {bench_support::ScratchPath("job.wrl"), bench_support::ScratchPath("job.htm"),
          bench_support::ScratchPath("job.txt")};
}

void RemoveOutputs(const JobOutputs& out) {
  for (const std::string* path : {&out.world, &out.html, &out.text}) std::filesystem::remove(*path);
}

void BM_WholeJob_Big4999(benchmark::State& state) {
  const JobOutputs out = ScratchOutputs();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = RunJob(bench_support::BigSamplePath(), out);
  state.counters["bytes_written"] = static_cast<double>(bytes);
  RemoveOutputs(out);
}

// Reads the input and writes as many bytes as the job writes, in the same
// three files.
void BM_WholeJob_Big4999_IoFloor(benchmark::State& state) {
  const JobOutputs out = ScratchOutputs();
  (void)RunJob(bench_support::BigSamplePath(), out);
  const auto world = static_cast<std::size_t>(std::filesystem::file_size(out.world));
  const auto html = static_cast<std::size_t>(std::filesystem::file_size(out.html));
  const auto text = static_cast<std::size_t>(std::filesystem::file_size(out.text));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench_support::ReadBytes(bench_support::BigSamplePath()));
    bench_support::WriteBytes(out.world, world);
    bench_support::WriteBytes(out.html, html);
    bench_support::WriteBytes(out.text, text);
  }
  state.counters["bytes_written"] = static_cast<double>(world + html + text);
  RemoveOutputs(out);
}

// The job on the big sample tiled `copies` times, reported per atom. The
// outputs go to the scratch folder, memory-backed where there is one.
void BM_WholeJobPerAtom(benchmark::State& state) {
  const std::string input = bench_support::TiledBigSample(static_cast<int>(state.range(0)));
  const JobOutputs out = ScratchOutputs();
  const std::size_t atoms = tessaline::ReadPdbFile(input, bench_support::JobReadOptions()).molecule.size();
  for (auto _ : state) benchmark::DoNotOptimize(RunJob(input, out));
  RemoveOutputs(out);
  state.counters["atoms"] = static_cast<double>(atoms);
  state.counters["per_atom"] = benchmark::Counter(static_cast<double>(atoms) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WholeJob_Big4999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJob_Big4999_IoFloor)->Unit(benchmark::kMillisecond);
// One copy (4,994 atoms) and 201 copies (1,003,794 atoms, serials to 1,005,000).
BENCHMARK(BM_WholeJobPerAtom)->Arg(1)->Arg(201)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
