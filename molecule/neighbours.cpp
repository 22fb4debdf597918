#include "molecule/neighbours.h"

#include <algorithm>
#include <cstring>

#include "molecule/molecule.h"

NeighbourLists::NeighbourLists(const CMolecule& m)
    : last_(std::min<int>(m.highestSerial, kMaxAtoms - 1)) {
  if (last_ < 0) last_ = -1;
  const int n = last_ + 1;
  offsets_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int s = 0; s < n; ++s) {
    const unsigned char* row = m.bonded[s];
    int k = 0;
    // Skip empty stretches eight bytes at a time: rows are mostly zero.
    while (k < n) {
      if (k + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, row + k, sizeof word);
        if (word == 0) {
          k += 8;
          continue;
        }
      }
      if (row[k] != 0) serials_.push_back(k);
      ++k;
    }
    offsets_[static_cast<std::size_t>(s) + 1] = static_cast<std::int32_t>(serials_.size());
  }
}
