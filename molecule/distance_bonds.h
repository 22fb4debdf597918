#pragma once

class CMolecule;

// Bonds every pair of positions i < j of the serial list whose atoms lie
// closer than maxBondLength (double-precision distance, strictly less).
// Uses a cell grid; gives exactly the bonds of AddDistanceBondsAllPairs.
void AddDistanceBonds(CMolecule& molecule);

// The reference: compares every pair of the serial list.
void AddDistanceBondsAllPairs(CMolecule& molecule);
