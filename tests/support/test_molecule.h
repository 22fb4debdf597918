// How tests make molecules: atoms and bonds as a reader finds them, put
// through MoleculeBuilder, so that no test depends on how a Molecule is laid
// out. Header only, so that the test programs outside tessaline_tests can
// use it too.
#pragma once
#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "molecule/element.h"
#include "molecule/molecule.h"
#include "molecule/molecule_builder.h"

namespace testing_support {

// An atom as the reader makes it: the colour of its element, the symbol
// columns given.
inline tessaline::Atom MakeAtom(int serial, int element, float x = 0, float y = 0, float z = 0,
                                char first = ' ', char second = 'C') {
  tessaline::Atom atom;
  atom.serial = serial;
  atom.symbol[0] = first;
  atom.symbol[1] = second;
  atom.element = tessaline::ElementNumbered(element);
  atom.x = x;
  atom.y = y;
  atom.z = z;
  atom.color = tessaline::ElementColor(atom.element);
  return atom;
}

class TestMolecule {
 public:
  // The atom added, to be adjusted (colour, symbol, place) before Build.
  tessaline::Atom& Add(const tessaline::Atom& atom) { return atoms_.emplace_back(atom); }
  tessaline::Atom& Add(int serial, int element, float x = 0, float y = 0, float z = 0) {
    return Add(MakeAtom(serial, element, x, y, z));
  }
  // In file order, as CONECT records give them.
  TestMolecule& Bond(int serial1, int serial2) {
    bonds_.emplace_back(serial1, serial2);
    return *this;
  }
  // Drops every bond between the two serials added so far.
  void Unbond(int serial1, int serial2) {
    bonds_.erase(std::remove_if(bonds_.begin(), bonds_.end(),
                                [&](const std::pair<int, int>& b) {
                                  return (b.first == serial1 && b.second == serial2) ||
                                         (b.first == serial2 && b.second == serial1);
                                }),
                 bonds_.end());
  }
  // The atom last added with serial.
  tessaline::Atom& At(int serial) {
    for (auto at = atoms_.rbegin(); at != atoms_.rend(); ++at)
      if (at->serial == serial) return *at;
    throw std::out_of_range("no atom " + std::to_string(serial));
  }

  tessaline::Molecule Build(std::optional<float> maxBondLength = std::nullopt) const {
    tessaline::MoleculeBuilder builder;
    for (const tessaline::Atom& atom : atoms_) builder.AddAtom(atom);
    for (const auto& [a, b] : bonds_) builder.AddBond(a, b);
    tessaline::Molecule molecule;
    const tessaline::Status built = builder.Build(molecule, maxBondLength);
    if (!built.ok()) throw std::runtime_error(built.reason());
    return molecule;
  }

 private:
  std::deque<tessaline::Atom> atoms_;  // references stay valid as atoms are added
  std::vector<std::pair<int, int>> bonds_;
};

}  // namespace testing_support
