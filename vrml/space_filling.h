#pragma once

class CMolecule;
class NeighbourLists;

// Class code (the reuse key and DEF suffix) and radius of one space-filling
// atom, with the bonded serials taken from lists built for the molecule.
int ClassifySpaceFilling(const CMolecule& molecule, const NeighbourLists& rows, int serial,
                         float& radius);
