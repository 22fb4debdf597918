#include <string>

#include "scene/scene.h"

namespace tessaline {

std::string PercentEncodedName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address;
  address.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // '?' would start a query, ':' a scheme (javascript:x.htm, https:x.htm),
    // and browsers read a backslash as '/' (a name on Linux may hold one).
    if (byte == '#' || byte == '%' || byte == '?' || byte == ':' || byte == '\\' || byte < 32 || byte >= 127) {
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
