#include "formats/gltf/gltf_format.h"

#include "formats/gltf/glb_file.h"

namespace tessaline {

namespace {

std::uint64_t Size(const OutputContext& c) { return GlbSize(c.scene); }

Status Write(const OutputContext& c, textio::ByteSink& sink) { return WriteGlb(c.scene, sink); }

}  // namespace

const OutputFormat kGlbFormat{"glb", "glb", "the glTF binary", true, false, true, Size, Write, kMostGlbBytes};

}  // namespace tessaline
