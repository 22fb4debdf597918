#include <memory>

#include "scene/ribbon_units.h"
#include "scene/scene.h"
#include "scene/space_filling.h"

namespace tessaline {

namespace {

bool Hidden(const SceneOptions& o, const Atom& atom) { return o.hideHydrogens && atom.element == Element::kHydrogen; }

// The shape of each class code, by its first ball. Covers every value an
// element number or class code can take, so that any code, -1 included,
// shares the first definition.
class ShapeTable {
 public:
  ShapeTable() : index_(std::make_unique<std::int32_t[]>(kKeys)) {
    for (std::size_t k = 0; k < kKeys; ++k) index_[k] = -1;
  }
  std::int32_t Of(const ShapeClass& shape, std::vector<ShapeClass>& shapes) {
    std::int32_t& index = index_[static_cast<std::size_t>(shape.code + (1 << 15)) & (kKeys - 1)];
    if (index < 0) {
      index = static_cast<std::int32_t>(shapes.size());
      shapes.push_back(shape);
    }
    return index;
  }

 private:
  static constexpr std::size_t kKeys = 1 << 16;
  std::unique_ptr<std::int32_t[]> index_;
};

void AddBalls(const Molecule& m, const SceneOptions& o, Scene& scene) {
  const bool spaceFilling = o.style == DisplayStyle::kSpaceFilling;
  ShapeTable table;
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    const Atom& atom = m[i];
    if (atom.element == Element::kNone || Hidden(o, atom)) continue;
    SphereClass sphere{Number(atom.element), kBallRadius};
    if (spaceFilling) sphere = ClassifySpaceFilling(m, i);
    scene.balls.push_back({i, table.Of({sphere.code, sphere.radius, atom.color}, scene.shapes)});
  }
}

void AddSticks(const Molecule& m, const SceneOptions& o, Scene& scene) {
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    if (Hidden(o, m[i])) continue;
    for (AtomIndex j : m.neighbours(i)) {
      if (j <= i || Hidden(o, m[j])) continue;
      scene.sticks.push_back({i, j});
    }
  }
}

}  // namespace

Scene BuildScene(const Molecule& m, const SceneOptions& o, SceneBudget budget) {
  Scene scene;
  scene.molecule = &m;
  scene.style = o.style;
  scene.anchorAtoms = o.anchorAtoms;
  scene.anchorBonds = o.anchorBonds;
  if (o.reportLink) scene.reportAddress = PercentEncodedName(*o.reportLink);
  if (o.style == DisplayStyle::kRibbons) {
    scene.ribbonTests = RibbonCandidates(m);
    scene.stripsFound = scene.ribbonTests <= budget.ribbonTests;
    if (scene.stripsFound) scene.strips = FindRibbonStrips(m);
    return scene;
  }
  if (o.style != DisplayStyle::kStick) AddBalls(m, o, scene);
  if (o.style != DisplayStyle::kSpaceFilling) AddSticks(m, o, scene);
  return scene;
}

MeanColor StickColor(const Scene& scene, const Stick& stick) {
  const Color& a = scene.atom(stick.first).color;
  const Color& b = scene.atom(stick.second).color;
  const double red1 = a.red, green1 = a.green, blue1 = a.blue;
  const double red2 = b.red, green2 = b.green, blue2 = b.blue;
  return {(red1 + red2) * 0.5, (green1 + green2) * 0.5, (blue1 + blue2) * 0.5};
}

}  // namespace tessaline
