// What a molecule looks like in one style, whatever the encoding: the balls,
// sticks and ribbon strips of a world, each with what its anchor says and
// where it links. Built once per conversion (BuildScene); the formats encode
// it. Positions, serials and colours stay in the molecule, which the scene
// refers to and must not outlive.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "scene/scene_options.h"

namespace tessaline {

// One shape shared by every ball of its class: the first ball of a class
// defines it, colour included.
struct ShapeClass {
  int code;      // element number, or the space-filling class code
  float radius;  // kBallRadius in the styles with sticks
  Color color;
};

inline constexpr float kBallRadius = 0.3f;

struct Ball {
  AtomIndex atom;
  std::int32_t shape;  // index into Scene::shapes
};

// From the first atom to the second, in the mean colour of the two.
struct Stick {
  AtomIndex first;
  AtomIndex second;
};

// Triangles over consecutive points, both faces shown by a strip of each
// winding: triangle k joins points k-2, k-1 and k.
struct RibbonStrip {
  std::vector<AtomIndex> points;
  bool firstWinding;  // the first of the two passes over the units
};

struct Scene {
  const Molecule* molecule = nullptr;
  DisplayStyle style = DisplayStyle::kBallAndStick;
  bool anchorAtoms = false;
  bool anchorBonds = false;
  // The report's file name percent-encoded for a link ("a#b.htm" gives
  // "a%23b.htm"); anchors link to "#" without one.
  std::optional<std::string> reportAddress;

  std::vector<ShapeClass> shapes;  // in order of first use
  std::vector<Ball> balls;         // serial order
  std::vector<Stick> sticks;       // lower serial first, in serial order of it

  // The six-atom links the ribbon style tested for planarity, and whether
  // the strips were found: a scene whose tests exceed its budget is only
  // counted, never encoded.
  std::uint64_t ribbonTests = 0;
  bool stripsFound = true;
  std::vector<RibbonStrip> strips;

  const Atom& atom(AtomIndex i) const { return (*molecule)[i]; }
};

// The most ribbon tests a scene build runs; a molecule implying more gets
// a scene that only counts them (see Scene::stripsFound).
struct SceneBudget {
  std::uint64_t ribbonTests = UINT64_MAX;
};

Scene BuildScene(const Molecule& molecule, const SceneOptions& options, SceneBudget budget = {});

// A stick's colour, each channel the mean of its atoms' in double precision.
struct MeanColor {
  double red, green, blue;
};
MeanColor StickColor(const Scene& scene, const Stick& stick);

// A file name as a relative address: '#', '%', '?', ':', '\\' and every byte that
// is not printable ASCII are percent-encoded, so that a browser reads the
// whole name as the file beside the world; all else is unchanged.
std::string PercentEncodedName(std::string_view name);

}  // namespace tessaline
