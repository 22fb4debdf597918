#include <gtest/gtest.h>

#include <set>
#include <string>

#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"

// The world's atom and bond anchors link into the HTML report by name. Each
// link must find its anchor exactly when the report has rows for it: angle
// rows for an atom with two or more neighbours, dihedral rows for a bond
// whose atoms each have another neighbour.

namespace {

using testing_support::SamplePath;

// Every text between an occurrence of prefix and the next double quote.
std::set<std::string> Quoted(const std::string& text, const std::string& prefix) {
  std::set<std::string> found;
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    at += prefix.size();
    found.insert(text.substr(at, text.find('"', at) - at));
  }
  return found;
}

TEST(ReportAnchorContract, EveryWorldLinkFindsItsAnchorExactlyWhenTheReportHasRowsForIt) {
  const tessaline::PdbReadResult read =
      tessaline::ReadPdbFile(SamplePath("il2.pdb"), testing_support::DialogRead(1.7f));
  ASSERT_TRUE(read.complete()) << read.status.reason();
  const tessaline::Molecule& m = read.molecule;
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  options.reportLink = "il2.htm";

  const std::string world = testing_support::WorldOf(m, options);
  std::set<std::string> atomLinks, bondLinks;
  for (const std::string& name : Quoted(world, "url \"il2.htm#"))
    (name.find('+') == std::string::npos ? atomLinks : bondLinks).insert(name);
  const std::set<std::string> anchors = Quoted(testing_support::HtmlReportOf(m), "<A NAME=\"");
  ASSERT_GT(atomLinks.size(), 2000u);
  ASSERT_GT(bondLinks.size(), 2000u);

  int atomsWithAnchor = 0, bondsWithAnchor = 0;
  for (tessaline::AtomIndex i = 0; i < static_cast<tessaline::AtomIndex>(m.size()); ++i) {
    if (m[i].element == tessaline::Element::kNone) continue;
    const std::string name = "A" + std::to_string(m[i].serial);
    ASSERT_EQ(atomLinks.count(name), 1u) << name;
    const bool expected = m.neighbours(i).size() >= 2;
    EXPECT_EQ(anchors.count(name), expected ? 1u : 0u) << name;
    atomsWithAnchor += expected;
    for (tessaline::AtomIndex j : m.neighbours(i)) {
      if (j <= i) continue;
      const std::string bond = name + "+" + std::to_string(m[j].serial);
      ASSERT_EQ(bondLinks.count(bond), 1u) << bond;
      const bool dihedral = m.neighbours(i).size() >= 2 && m.neighbours(j).size() >= 2;
      EXPECT_EQ(anchors.count(bond), dihedral ? 1u : 0u) << bond;
      bondsWithAnchor += dihedral;
    }
  }
  // Every anchor the report defines is one the world links to, and both kinds
  // occur with and without a target (hydrogens end chains).
  for (const std::string& name : anchors)
    EXPECT_TRUE(atomLinks.count(name) + bondLinks.count(name) == 1) << name;
  EXPECT_LT(atomsWithAnchor, static_cast<int>(atomLinks.size()));
  EXPECT_LT(bondsWithAnchor, static_cast<int>(bondLinks.size()));
  EXPECT_EQ(anchors.size(), static_cast<std::size_t>(atomsWithAnchor + bondsWithAnchor));
}

}  // namespace
