// What a world shows and how its parts link to the report.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tessaline {

enum class DisplayStyle : std::int16_t {
  kBallAndStick = 0,
  kStick = 1,
  kSpaceFilling = 2,
  kRibbons = 3,
};

struct SceneOptions {
  DisplayStyle style = DisplayStyle::kBallAndStick;
  // Leaves out hydrogen atoms and every bond to one (ribbons ignore it).
  bool hideHydrogens = false;
  // Wraps each atom, or each bond, in an anchor with a description.
  bool anchorAtoms = false;
  bool anchorBonds = false;
  // The report's file name that anchors link to ("1abc.htm" gives
  // "1abc.htm#A12"); without one they link to "#".
  std::optional<std::string> reportLink;
};

}  // namespace tessaline
