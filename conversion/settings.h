// What a conversion is asked to do, as either program sets it.
#pragma once
#include <bitset>
#include <cstdint>
#include <string_view>

#include "formats/format_list.h"
#include "scene/scene_options.h"
#include "textio/size_tally.h"

namespace tessaline {

// Formats by their position in the list.
using FormatSet = std::bitset<16>;

// The formats written when no list is given.
inline FormatSet DefaultFormats() {
  FormatSet set;
  const FormatList list = OutputFormats();
  for (std::size_t i = 0; i < list.size; ++i) set[i] = list[i].byDefault;
  return set;
}

// How far a read goes: any size, or the dialog's limits (serials up to 4999,
// 5000 atom records), where a read that stops keeps what came before.
enum class ReadLimits { kAnySize, kDialog };

// The defaults are the dialog's, but for the read limits.
struct ConversionSettings {
  ReadLimits readLimits = ReadLimits::kAnySize;
  bool useConect = true;
  bool useMaxBondLength = false;
  float maxBondLength = 1.7f;
  DisplayStyle style = DisplayStyle::kBallAndStick;
  bool hideHydrogens = false;
  bool anchorAtoms = false;
  bool anchorBonds = false;
  bool linkToHtml = false;
  FormatSet formats = DefaultFormats();
  // An output predicted above this many bytes is refused, or asked about.
  std::uint64_t maxOutputSize = textio::kDefaultMaxOutputSize;

  bool writes(std::string_view id) const { return formats[FormatIndex(id)]; }
  void choose(std::string_view id, bool chosen = true) { formats[FormatIndex(id)] = chosen; }
};

}  // namespace tessaline
