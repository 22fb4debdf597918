#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "formats/gltf/glb_file.h"
#include "formats/vrml/vrml_world.h"
#include "molecule/pdb_reader.h"
#include "scene/scene.h"
#include "textio/file_sink.h"
#include "textio/out_file.h"

// The glTF binary file against the world of the same scene: the big sample
// in ball and stick with atom and bond anchors linked to the report, each
// written to a file; and the big sample tiled to a million atoms, written to
// the null device. Each file's bytes are counters, with what the nodes take
// of the JSON and the size the same scene would take with one node per
// mesh and per-instance transforms in the binary chunk
// (EXT_mesh_gpu_instancing), estimated.

namespace {

tessaline::SceneOptions JobScene() {
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  options.reportLink = "job.htm";
  return options;
}

// Instancing: a translation per ball (12 bytes), translation, rotation and
// scale per stick (40), and per mesh a node, three accessors and three
// buffer views (about 600 bytes of JSON) in place of the nodes' JSON.
double InstancedEstimate(const tessaline::Scene& scene, const tessaline::GlbParts& parts) {
  return 28.0 + static_cast<double>(parts.json - parts.nodes) + 600.0 * static_cast<double>(parts.meshes) +
         static_cast<double>(parts.binary) + 12.0 * static_cast<double>(scene.balls.size()) +
         40.0 * static_cast<double>(scene.sticks.size());
}

void SizeCounters(benchmark::State& state, const tessaline::Scene& scene) {
  const tessaline::GlbParts parts = tessaline::GlbPartSizes(scene);
  state.counters["glb_bytes"] = static_cast<double>(tessaline::GlbSize(scene));
  state.counters["wrl_bytes"] = static_cast<double>(tessaline::VrmlSize(scene));
  state.counters["json_bytes"] = static_cast<double>(parts.json);
  state.counters["node_json_bytes"] = static_cast<double>(parts.nodes);
  state.counters["bin_bytes"] = static_cast<double>(parts.binary);
  state.counters["instanced_bytes_est"] = InstancedEstimate(scene, parts);
}

void WriteGlbFile(const tessaline::Scene& scene, const std::string& path) {
  textio::FileSink out;
  out.open(path);
  benchmark::DoNotOptimize(tessaline::WriteGlb(scene, out).ok());
  out.close();
}

void WriteWrlFile(const tessaline::Scene& scene, const std::string& path) {
  textio::OutFile out(path);
  benchmark::DoNotOptimize(tessaline::WriteVrml(scene, out).ok());
  out.close();
}

template <bool kGlb>
void BigSampleFile(benchmark::State& state) {
  const tessaline::Scene scene = tessaline::BuildScene(bench_support::BigSample(), JobScene());
  const std::string path = bench_support::ScratchPath(kGlb ? "big.glb" : "big.wrl");
  for (auto _ : state) kGlb ? WriteGlbFile(scene, path) : WriteWrlFile(scene, path);
  SizeCounters(state, scene);
  std::filesystem::remove(path);
}

template <bool kGlb>
void MillionAtoms(benchmark::State& state) {
  static const tessaline::Molecule molecule =
      tessaline::ReadPdbFile(bench_support::TiledBigSample(201), bench_support::JobReadOptions()).molecule;
  const tessaline::Scene scene = tessaline::BuildScene(molecule, JobScene());
  for (auto _ : state) kGlb ? WriteGlbFile(scene, "/dev/null") : WriteWrlFile(scene, "/dev/null");
  state.counters["atoms"] = static_cast<double>(molecule.size());
  SizeCounters(state, scene);
}

BENCHMARK_TEMPLATE(BigSampleFile, true)->Name("Glb_Big4999")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BigSampleFile, false)->Name("Wrl_Big4999")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(MillionAtoms, true)->Name("Glb_MillionAtoms")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_TEMPLATE(MillionAtoms, false)->Name("Wrl_MillionAtoms")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
