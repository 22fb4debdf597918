#pragma once
#include <cstdint>
#include <vector>

class CMolecule;

// The bond matrix over serials 0 to highestSerial as one list per row: for
// each serial s, the serials k in that range with bonded[s][k] nonzero, in
// ascending order (s itself included when the diagonal is set). Built once
// per writer call, so that passes over bonded tuples cost what they visit
// instead of a scan of the whole matrix.
class NeighbourLists {
 public:
  explicit NeighbourLists(const CMolecule& molecule);

  // Serials covered: 0 to last(), or none when last() is -1.
  int last() const { return last_; }

  const std::int32_t* begin(int serial) const { return serials_.data() + offsets_[serial]; }
  const std::int32_t* end(int serial) const { return serials_.data() + offsets_[serial + 1]; }
  int count(int serial) const { return offsets_[serial + 1] - offsets_[serial]; }

  struct Row {
    const std::int32_t* first;
    const std::int32_t* past;
    const std::int32_t* begin() const { return first; }
    const std::int32_t* end() const { return past; }
  };
  Row of(int serial) const { return {begin(serial), end(serial)}; }

 private:
  int last_;
  std::vector<std::int32_t> offsets_;
  std::vector<std::int32_t> serials_;
};
