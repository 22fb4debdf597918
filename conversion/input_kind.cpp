#include "conversion/input_kind.h"

#include <cctype>

namespace tessaline {

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return false;
  return true;
}

}  // namespace

std::string_view WithoutGzipSuffix(std::string_view name) {
  return EndsWithNoCase(name, ".gz") ? name.substr(0, name.size() - 3) : name;
}

InputKind KindOfInput(std::string_view name) {
  InputKind kind;
  const std::string_view unpacked = WithoutGzipSuffix(name);
  kind.gzip = unpacked.size() != name.size();
  kind.mmcif = EndsWithNoCase(unpacked, ".cif") || EndsWithNoCase(unpacked, ".mmcif");
  return kind;
}

bool IsStructureFileName(std::string_view name) {
  const std::string_view unpacked = WithoutGzipSuffix(name);
  for (const std::string_view ending : {".pdb", ".ent", ".cif", ".mmcif"})
    if (unpacked.size() > ending.size() && EndsWithNoCase(unpacked, ending)) return true;
  return false;
}

}  // namespace tessaline
