// The glTF 2.0 binary file (.glb): an encoding of the scene. One glTF unit
// is one Angstrom and positions are the molecule's own; every ball and stick
// is a node that uses its class's mesh, each ribbon strip a mesh of its own.
#pragma once
#include <cstdint>

#include "scene/scene.h"
#include "textio/byte_sink.h"
#include "textio/status.h"

namespace tessaline {

// The largest file GLB's header can state.
inline constexpr std::uint64_t kMostGlbBytes = 0xFFFFFFFFu;

// Writes the whole file. A scene whose strips were not searched
// (Scene::stripsFound) has nothing to encode, nor has a file above
// kMostGlbBytes: nothing is written and the result says why.
Status WriteGlb(const Scene& scene, textio::ByteSink& sink);

// The exact size WriteGlb writes, counted without building the file. For a
// scene whose strips were not searched, the size of the world's tests,
// which the search's budget keeps above the size limit.
std::uint64_t GlbSize(const Scene& scene);

// The parts of the size, for the benchmarks: the JSON chunk's text and the
// binary chunk's data, each before padding; of the text, what the nodes and
// the scene's list of them take; and the meshes.
struct GlbParts {
  std::uint64_t json = 0;
  std::uint64_t binary = 0;
  std::uint64_t nodes = 0;
  std::uint64_t meshes = 0;
};
GlbParts GlbPartSizes(const Scene& scene);

}  // namespace tessaline
