#pragma once

class CMolecule;
class NeighbourLists;

namespace textio {
class OutFile;
}

// The atom pass of the ball-and-stick and space-filling styles: one node per
// shown atom in serial order, each shape defined once per reuse key.
void WriteAtomNodes(const CMolecule& molecule, const NeighbourLists& rows, textio::OutFile& out);
