#include "molecule/molecule.h"

// Anchors link to the report beside the world, so only the file name counts;
// a path may use either separator.
std::string CMolecule::HtmlFileName() const {
  const std::size_t cut = htmlPath.find_last_of("\\/");
  return cut == std::string::npos ? htmlPath : htmlPath.substr(cut + 1);
}
