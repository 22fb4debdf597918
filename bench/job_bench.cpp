#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/report_size.h"
#include "formats/report/text_report.h"
#include "textio/out_file.h"
#include "formats/vrml/vrml_world.h"
#include "formats/vrml/vrml_world.h"

// The whole job of one input as tessaline-batch does it (read with CONECT and
// distance bonds at 1.7; ball and stick with atom and bond anchors linked to
// the report; both reports, each counted against the output size limit
// first), against the floor of its input and output
// bytes, and per atom at 5,000 and at a million atoms.

namespace {

struct JobOutputs {
  std::string world, html, text;
};

// Returns the bytes written in all.
std::size_t RunJob(const std::string& input, const JobOutputs& out) {
  const tessaline::PdbReadResult read = tessaline::ReadPdbFile(input, bench_support::JobReadOptions());
  tessaline::SceneOptions scene;
  scene.anchorAtoms = scene.anchorBonds = true;
  scene.reportLink = "job.htm";
  const tessaline::Molecule& m = read.molecule;
  const std::uint64_t predicted =
      tessaline::VrmlSize(m, scene) + tessaline::HtmlReportSize(m) + tessaline::TextReportSize(m);
  benchmark::DoNotOptimize(predicted);
  return bench_support::WrittenSize(out.world, [&](textio::OutFile& f) { return tessaline::WriteVrml(m, scene, f); }) +
         bench_support::WrittenSize(out.html, [&](textio::OutFile& f) { return tessaline::WriteHtmlReport(m, f); }) +
         bench_support::WrittenSize(out.text, [&](textio::OutFile& f) { return tessaline::WriteTextReport(m, f); });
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
  const std::size_t world = bench_support::WrittenSize(out.world, [](textio::OutFile& f) {
    tessaline::SceneOptions scene;
    scene.anchorAtoms = scene.anchorBonds = true;
    scene.reportLink = "job.htm";
    return tessaline::WriteVrml(bench_support::BigSample(), scene, f);
  });
  const std::size_t html = bench_support::WrittenSize(
      out.html, [](textio::OutFile& f) { return tessaline::WriteHtmlReport(bench_support::BigSample(), f); });
  const std::size_t text = bench_support::WrittenSize(
      out.text, [](textio::OutFile& f) { return tessaline::WriteTextReport(bench_support::BigSample(), f); });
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
// outputs go to the null device, so that the figure is the program's cost
// and not the disk's.
void BM_WholeJobPerAtom(benchmark::State& state) {
  const std::string input = bench_support::TiledBigSample(static_cast<int>(state.range(0)));
  const JobOutputs out{"/dev/null", "/dev/null", "/dev/null"};
  const std::size_t atoms = tessaline::ReadPdbFile(input, bench_support::JobReadOptions()).molecule.size();
  for (auto _ : state) benchmark::DoNotOptimize(RunJob(input, out));
  state.counters["atoms"] = static_cast<double>(atoms);
  state.counters["per_atom"] = benchmark::Counter(static_cast<double>(atoms) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WholeJob_Big4999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJob_Big4999_IoFloor)->Unit(benchmark::kMillisecond);
// One copy (4,994 atoms) and 201 copies (1,003,794 atoms, serials to 1,005,000).
BENCHMARK(BM_WholeJobPerAtom)->Arg(1)->Arg(201)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
