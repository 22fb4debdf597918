/*
 * Tallies the size of the world WriteVrml writes without formatting anything, following the same
 * branches and passes. Each literal is added once per node that writes it, each real at
 * kMaxRealChars, each integer at its exact width, and each character that may take an escape
 * through quotes, so each part is counted at its largest. A shared shape is counted both as a USE
 * in every atom node and as a definition on top. Ribbons are counted as if each kept unit started
 * its own strip.
 */
#include "vrml/world_size.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "vrml/ribbons.h"
#include "vrml/vrml_text.h"

namespace tessaline {

using textio::SatCount;
using textio::SizeTally;
using textio::kMaxRealChars;

namespace {

bool Hidden(const SceneOptions& o, const Atom& atom) { return o.hideHydrogens && atom.element == Element::kHydrogen; }

std::uint64_t SerialChars(const Atom& atom) { return static_cast<std::uint64_t>(textio::IntChars(atom.serial)); }

// The report link inside a url string, escapes included.
void AddLink(SizeTally& size, const SceneOptions& o, std::uint64_t times) {
  // Walks the already escaped url text: quote and backslash characters go through quotes, and
  // every other character, percent-encodings included, is counted as text.
  for (const char c : UrlText(*o.reportLink)) {
    if (c == '"' || c == '\\') size.quotes(SatCount(times));
    else size.text(std::string_view(&c, 1), times);
  }
}

// An anchor's url line without the serials after "#A".
void AddUrl(SizeTally& size, const SceneOptions& o, std::uint64_t times) {
  if (!o.reportLink) return size.text("\turl [\"#\"]\n", times);
  size.text("\turl \"#A\"\n", times);
  AddLink(size, o, times);
}

constexpr int kSpaceFillingKeyChars = 3;  // class codes run to 531

// Space-filling classes an element's atoms can fall in.
int SphereClasses(int element) {
  // These counts match the codes space filling can give: hydrogen five (11 to 15), elements 3, 6
  // and 8 two each, every other element one.
  switch (element) {
    case 1: return 5;
    case 3: case 6: case 8: return 2;
    default: return 1;
  }
}

void AddAtomNodes(SizeTally& size, const Molecule& m, const SceneOptions& o) {
  const bool spaceFilling = o.style == DisplayStyle::kSpaceFilling;
  std::uint64_t shown = 0, keyChars = 0, serialChars = 0;
  auto seen = std::make_unique<std::bitset<1 << 16>>();
  std::uint64_t definitions = 0, definitionKeyChars = 0;
  for (const Atom& atom : m.atoms()) {
    if (atom.element == Element::kNone || Hidden(o, atom)) continue;
    ++shown;
    serialChars += SerialChars(atom);
    const int element = Number(atom.element);
    const int chars = spaceFilling ? kSpaceFillingKeyChars : textio::IntChars(element);
    keyChars += static_cast<std::uint64_t>(chars);
    // Same mapping as the atom pass's reuse table, but keyed by element: each element adds its
    // classes' definitions once, whether or not every class occurs.
    const auto bit = static_cast<std::size_t>(element + (1 << 15)) & 0xFFFF;
    if (seen->test(bit)) continue;
    seen->set(bit);
    const int classes = spaceFilling ? SphereClasses(element) : 1;
    definitions += static_cast<std::uint64_t>(classes);
    definitionKeyChars += static_cast<std::uint64_t>(classes * chars);
  }
  size.text(o.anchorAtoms ? "\nAnchor{\n" : "\nGroup {\n", shown);
  size.text("\tchildren [\n\t\tTransform{\n\t\t\ttranslation   \n", shown);
  // Three coordinates per node, each at the widest real; the blanks in the literal above are their
  // separators.
  size.plain(SatCount(3 * kMaxRealChars) * shown);
  // Every node reuses a shape, and each definition is counted on top.
  size.text("\t\t\tchildren USE A\n", shown);
  size.plain(keyChars);
  size.text("\t\t}\n\t]\n}\n", shown);
  if (o.anchorAtoms) {
    size.text("\tdescription \"  - Atom #\"\n", shown);
    size.quotes(SatCount(4) * shown);  // two symbol characters, each maybe escaped
    size.plain(serialChars);
    AddUrl(size, o, shown);
    // The url repeats the serial after "#A", which only a report link writes.
    if (o.reportLink) size.plain(serialChars);
  }
  size.text(
      "\t\t\tchildren [\n"
      "\t\t\t\tDEF A Shape{\n"
      "\t\t\t\t\tappearance Appearance{\n"
      "\t\t\t\t\t\tmaterial Material{\n"
      "\t\t\t\t\t\t\tdiffuseColor   \n"
      "\t\t\t\t\t\t}\n"
      "\t\t\t\t\t}\n"
      "\t\t\t\t\tgeometry Sphere{\n"
      "\t\t\t\t\t\tradius \n"
      "\t\t\t\t\t}\n"
      "\t\t\t\t}\n"
      "\t\t\t]\n",
      definitions);
  size.plain(SatCount(4 * kMaxRealChars) * definitions);
  size.plain(definitionKeyChars);
}

void AddBondSticks(SizeTally& size, const Molecule& m, const SceneOptions& o) {
  // Each stick is counted from both of its atoms.
  std::uint64_t ends = 0, serialChars = 0;
  const bool named = o.anchorBonds && o.reportLink;
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    if (Hidden(o, m[i])) continue;
    std::uint64_t shown = 0;
    for (AtomIndex j : m.neighbours(i)) shown += Hidden(o, m[j]) ? 0 : 1;
    ends += shown;
    // Adding this atom's serial width once per shown bond gives, over a stick's two ends, both
    // serials of its "#A<s1>+<s2>".
    if (named) serialChars += shown * SerialChars(m[i]);
  }
  // A chain A-B-C listed both ways gives ends 1 + 2 + 1 = 4, so two sticks.
  const std::uint64_t sticks = ends / 2;
  size.text(o.anchorBonds ? "\nAnchor{\n" : "\nGroup{\n", sticks);
  size.text(
      "\tchildren[\n\t\tTransform{\n"
      "\t\t\ttranslation    \n"
      "\t\t\trotation  0  \n"
      "\t\t\tchildren[\n\t\t\t\tTransform{\n"
      "\t\t\t\t\ttranslation 0  0\n"
      "\t\t\t\t\tchildren[\n"
      "\t\t\t\t\t\tShape{\n"
      "\t\t\t\t\t\t\tappearance Appearance{\n"
      "\t\t\t\t\t\t\t\tmaterial Material{\n"
      "\t\t\t\t\t\t\t\t\tdiffuseColor   \n"
      "\t\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t\tgeometry Cylinder{\n"
      "\t\t\t\t\t\t\t\tradius 0.05\n"
      "\t\t\t\t\t\t\t\theight \n"
      "\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t}\n"
      "\t\t\t\t\t]\n"
      "\t\t\t\t}\n"
      "\t\t\t]\n"
      "\t\t}\n"
      "\t]\n"
      "}\n",
      sticks);
  // Translation, rotation, half length, colour, height.
  size.plain(SatCount(11 * kMaxRealChars) * sticks);
  if (o.anchorBonds) {
    size.text("\tdescription \" Angstroms\"\n", sticks);
    size.plain(SatCount(kMaxRealChars) * sticks);
    AddUrl(size, o, sticks);
    if (o.reportLink) {
      size.text("+", sticks);
      size.plain(serialChars);
    }
  }
}

}  // namespace

// For each N, carbonyl C on it, any other C on it as alpha, times the O on
// the carbonyl, times the N on each C on the carbonyl.
std::uint64_t RibbonCandidates(const Molecule& m) {
  const auto n = static_cast<AtomIndex>(m.size());
  auto count = [&m](AtomIndex i, Element e) {
    std::uint64_t k = 0;
    for (AtomIndex j : m.neighbours(i)) k += m[j].element == e ? 1 : 0;
    return k;
  };
  std::vector<std::uint64_t> nitrogens(m.size(), 0);
  // Only carbons get an N count, so in the next loop a neighbour of the carbonyl adds previous-N
  // choices only when it is a carbon, as the search's previous alpha must be.
  for (AtomIndex i = 0; i < n; ++i)
    if (m[i].element == Element::kCarbon) nitrogens[static_cast<std::size_t>(i)] = count(i, Element::kNitrogen);
  // Per carbonyl carbon: its O times the N on its C.
  std::vector<SatCount> tails(m.size(), 0);
  for (AtomIndex c = 0; c < n; ++c) {
    if (m[c].element != Element::kCarbon) continue;
    std::uint64_t prev = 0;
    for (AtomIndex j : m.neighbours(c)) prev += nitrogens[static_cast<std::size_t>(j)];
    tails[static_cast<std::size_t>(c)] = SatCount(count(c, Element::kOxygen)) * prev;
  }
  SatCount matches = 0;
  for (AtomIndex i = 0; i < n; ++i) {
    if (m[i].element != Element::kNitrogen) continue;
    const std::uint64_t carbons = count(i, Element::kCarbon);
    // The alpha must be a carbon other than the carbonyl, so with k carbons on the N each carbonyl
    // has k - 1 alphas. Example: an N with two carbons, one bearing one O and one carbon that
    // carries one N, gives 1 x 1 x 1 = 1 match if the other carbon adds none.
    if (carbons < 2) continue;
    for (AtomIndex c : m.neighbours(i))
      if (m[c].element == Element::kCarbon) matches += SatCount(carbons - 1) * tails[static_cast<std::size_t>(c)];
  }
  return matches.value();
}

namespace {

void AddRibbons(SizeTally& size, const Molecule& m) {
  const std::uint64_t candidates = RibbonCandidates(m);
  // Search writes "#test" for every match before testing it, so this line is counted per
  // candidate, kept or not.
  size.text("#test\n", candidates);
  // Each kept unit at most starts a strip of its own, in each of two passes;
  // point indices stay below 10000.
  const std::uint64_t units = std::min<std::uint64_t>(candidates, kMaxPeptideUnits);
  SizeTally strip;
  strip.text(kRibbonStripHead);
  // The five points of a strip head, each three reals with blanks and a comma.
  strip.text("\t\t\t\t\t\t  ,\n", 5);
  strip.plain(5 * 3 * kMaxRealChars);
  strip.text("\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex[\n");
  // The three fixed triangles, with three indices of up to four digits each.
  strip.text("\t\t\t\t\t, , , -1,\n", 3);
  strip.plain(3 * 3 * 4);
  strip.text("\t\t\t\t]\n\t\t\t\tcreaseAngle 3.146\n\t\t\t}\n\t\t}\n\t]\n}\n");
  size.add(strip, 2 * units);
}

}  // namespace

// Same header and style branches as WriteVrml, so the two must change together.
SizeTally VrmlSizeTally(const Molecule& m, const SceneOptions& o) {
  SizeTally size;
  size.text("#VRML V2.0 utf8\nNavigationInfo{\n\ttype \"EXAMINE\"\n}\n");
  if (o.style == DisplayStyle::kRibbons) {
    AddRibbons(size, m);
  } else {
    if (o.style != DisplayStyle::kStick) AddAtomNodes(size, m, o);
    if (o.style != DisplayStyle::kSpaceFilling) AddBondSticks(size, m, o);
  }
  return size;
}

}  // namespace tessaline
