#include "molecule/neighbours.h"

#include <algorithm>
#include <cstring>

#include "molecule/molecule.h"

namespace {

bool AllZero64(const unsigned char* bytes) {
  std::uint64_t any = 0;
  for (int i = 0; i < 64; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    any |= word;
  }
  return any == 0;
}

}  // namespace

NeighbourLists::NeighbourLists(const CMolecule& m)
    : last_(std::min<int>(m.highestSerial, kMaxAtoms - 1)) {
  if (last_ < 0) last_ = -1;
  const int n = last_ + 1;
  offsets_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int s = 0; s < n; ++s) {
    const unsigned char* row = m.bonded[s];
    int k = 0;
    // Rows are mostly zero: skip them 64 bytes at a time.
    for (; k + 64 <= n; k += 64) {
      if (!AllZero64(row + k)) {
        for (int i = k; i < k + 64; ++i)
          if (row[i] != 0) serials_.push_back(i);
      }
    }
    for (; k < n; ++k)
      if (row[k] != 0) serials_.push_back(k);
    offsets_[static_cast<std::size_t>(s) + 1] = static_cast<std::int32_t>(serials_.size());
  }
}
