#include <string>

#include "scene/scene.h"

namespace tessaline {

std::string AtomDescription(const Atom& atom) {
  return std::string(atom.symbol, 2) + "  - Atom #" + std::to_string(atom.serial);
}

std::string AtomLink(const Scene& scene, const Atom& atom) {
  if (!scene.reportAddress) return "#";
  return *scene.reportAddress + "#A" + std::to_string(atom.serial);
}

std::string BondLink(const Scene& scene, const Atom& first, const Atom& second) {
  if (!scene.reportAddress) return "#";
  return *scene.reportAddress + "#A" + std::to_string(first.serial) + '+' + std::to_string(second.serial);
}

std::string PercentEncodedName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address;
  address.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '#' || byte == '%' || byte < 32 || byte >= 127) {
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 15];
    } else {
      address += c;
    }
  }
  return address;
}

}  // namespace tessaline
