#include <gtest/gtest.h>

#include <set>
#include <string>

#include "molecule/molecule.h"
#include "support/fixtures.h"

// The world's atom and bond anchors link into the HTML report by name. Each
// link must find its anchor exactly when the report has rows for it: angle
// rows for an atom with two or more neighbours, dihedral rows for a bond
// whose atoms each have another neighbour.

namespace {

using testing_support::ReadFile;
using testing_support::SamplePath;
using testing_support::TempDir;

// Every text between an occurrence of prefix and the next double quote.
std::set<std::string> Quoted(const std::string& text, const std::string& prefix) {
  std::set<std::string> found;
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    at += prefix.size();
    found.insert(text.substr(at, text.find('"', at) - at));
  }
  return found;
}

int Neighbours(const CMolecule& m, int s) {
  int count = 0;
  for (int k = 0; k <= m.highestSerial; ++k) count += m.bonded[s][k] != 0;
  return count;
}

TEST(ReportAnchorContract, EveryWorldLinkFindsItsAnchorExactlyWhenTheReportHasRowsForIt) {
  TempDir dir;
  auto m = testing_support::NewMolecule();
  m->pdbPath = SamplePath("il2.pdb");
  m->useConect = true;
  m->useMaxBondLength = true;
  m->maxBondLength = 1.7f;
  ASSERT_EQ(m->ReadPdb(), 1);
  m->vrmlPath = dir.file("il2.wrl");
  m->htmlPath = dir.file("il2.htm");
  m->displayMode = BallAndStick;
  m->anchorAtoms = m->anchorBonds = m->linkToHtml = true;
  ASSERT_EQ(m->WriteVrml(), 1);
  m->WriteHtmlReport();

  const std::string world = ReadFile(m->vrmlPath);
  std::set<std::string> atomLinks, bondLinks;
  for (const std::string& name : Quoted(world, "url \"il2.htm#"))
    (name.find('+') == std::string::npos ? atomLinks : bondLinks).insert(name);
  const std::set<std::string> anchors = Quoted(ReadFile(m->htmlPath), "<A NAME=\"");
  ASSERT_GT(atomLinks.size(), 2000u);
  ASSERT_GT(bondLinks.size(), 2000u);

  int atomsWithAnchor = 0, bondsWithAnchor = 0;
  for (int s = 0; s <= m->highestSerial; ++s) {
    if (m->element[s] == 0) continue;
    const std::string name = "A" + std::to_string(s);
    ASSERT_EQ(atomLinks.count(name), 1u) << name;
    const bool expected = Neighbours(*m, s) >= 2;
    EXPECT_EQ(anchors.count(name), expected ? 1u : 0u) << name;
    atomsWithAnchor += expected;
    for (int t = s + 1; t <= m->highestSerial; ++t) {
      if (!m->bonded[s][t]) continue;
      const std::string bond = name + "+" + std::to_string(t);
      ASSERT_EQ(bondLinks.count(bond), 1u) << bond;
      const bool dihedral = Neighbours(*m, s) >= 2 && Neighbours(*m, t) >= 2;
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
