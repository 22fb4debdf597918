// Trimming a four-column atom name without branches: names of different
// lengths would mispredict.
#pragma once

namespace tessaline {

// By which of an atom name's four columns are blank (bit k for column k):
// where its trimmed text starts and how long it is.
struct NameTrims {
  unsigned char first[16], size[16];
  constexpr NameTrims() : first(), size() {
    for (int blanks = 0; blanks < 16; ++blanks) {
      int from = 0, past = 4;
      while (from < past && (blanks >> from & 1)) ++from;
      while (past > from && (blanks >> (past - 1) & 1)) --past;
      first[blanks] = static_cast<unsigned char>(from);
      size[blanks] = static_cast<unsigned char>(past - from);
    }
  }
};
inline constexpr NameTrims kNameTrims;

}  // namespace tessaline
