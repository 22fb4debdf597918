#pragma once
#include "molecule/molecule.h"

namespace tessaline {

// The class of a space-filling atom: its code (the reuse key and DEF
// suffix) and its sphere's radius, from its element and, for H, Li, C and
// O, from its bonded neighbours.
struct SphereClass {
  int code;
  float radius;
};

SphereClass ClassifySpaceFilling(const Molecule& molecule, AtomIndex atom);

}  // namespace tessaline
