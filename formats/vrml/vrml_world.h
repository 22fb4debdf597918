// The VRML97 world: an encoding of the scene.
#pragma once
#include <cstdint>

#include "molecule/molecule.h"
#include "scene/scene.h"
#include "scene/scene_options.h"
#include "textio/status.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

// Writes the whole world to out; the result is the stream's. Of a scene
// whose strips were not searched (Scene::stripsFound) it writes the tests
// alone and fails.
Status WriteVrml(const Scene& scene, textio::TextWriter& out);

// The world of a molecule in one step.
Status WriteVrml(const Molecule& molecule, const SceneOptions& options, textio::TextWriter& out);

// The world's size, counted by writing it into a counter; for a scene whose
// strips were not found, what its tests alone take, which is less.
std::uint64_t VrmlSize(const Scene& scene);
std::uint64_t VrmlSize(const Molecule& molecule, const SceneOptions& options);

}  // namespace tessaline
