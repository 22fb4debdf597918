// Rows of comma-separated values as RFC 4180 has them: CR LF after every
// row, a field quoted when it holds a comma, a quote or a line break, its
// quotes doubled. Text is printable ASCII, so always UTF-8: any other byte of
// an input's columns is written as '?'. Numbers use '.' whatever the locale.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"
#include "textio/byte_sink.h"
#include "textio/number_format.h"
#include "textio/status.h"

namespace tessaline {

// Tables run to hundreds of thousands of rows of a few short fields each.
// Rows are written straight into the buffer through a pointer: reserve()
// makes room for the most that the rows to come can take, the fields below
// write at that pointer and return its new end, CsvEndRow() ends a row, and
// commit() takes the rows up to there. The writers copy some fields in
// moves of a fixed size, past the field's end: the room asked for counts
// those bytes too.
class CsvWriter {
 public:
  explicit CsvWriter(textio::ByteSink& sink) : sink_(sink), buffer_(new char[kCapacity]) {}
  ~CsvWriter() { flush(); }
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // The header row: its names joined with commas.
  void header(std::string_view joined);

  char* reserve(std::size_t most) {
    if (used_ + most > capacity_) {
      flush();
      if (most > capacity_) buffer_.reset(new char[capacity_ = most]);
    }
    return buffer_.get() + used_;
  }
  void commit(char* end) {
    used_ = static_cast<std::size_t>(end - buffer_.get());
    if (used_ >= kBufferSize) flush();
  }

  Status status() {
    flush();
    return sink_.status();
  }
  void flush();

 private:
  // Written on once this full; room for a batch of rows past that. Below
  // the size that the allocator maps afresh each time.
  static constexpr std::size_t kBufferSize = 1 << 16;
  static constexpr std::size_t kCapacity = kBufferSize + (1 << 16);

  textio::ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;  // not cleared: only what rows wrote is read
  std::size_t capacity_ = kCapacity;
  std::size_t used_ = 0;
};

inline char* CsvEndRow(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

// The fields, each written at out; each returns the end of what it wrote.

// Text, quoted when it must be: at most 2 * size + 2 bytes.
char* CsvText(char* out, std::string_view field);
// The shortest text that reads back as the same single-precision value:
// every digit that the float holds and no more. Not a number: nothing.
// kCsvRealRoom bytes of room.
inline constexpr std::size_t kCsvRealRoom = textio::kMaxNumberChars;
inline char* CsvReal(char* out, float value) {
  return std::isnan(value) ? out : textio::FormatShortestFloat(out, value);
}
inline char* CsvReal(char* out, double value) { return CsvReal(out, static_cast<float>(value)); }
// kMaxNumberChars bytes of room.
inline char* CsvInteger(char* out, std::int64_t value) { return textio::FormatInt(out, value); }
// Bytes written as they are, in a few moves of a fixed size.
inline char* CsvCopy(char* out, std::string_view bytes) {
  const char* from = bytes.data();
  const std::size_t n = bytes.size();
  if (n > 32) {
    std::memcpy(out, from, n);
  } else if (n >= 16) {
    std::memcpy(out, from, 16);
    std::memcpy(out + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(out, from, 8);
    std::memcpy(out + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(out, from, 4);
    std::memcpy(out + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
  }
  return out + n;
}

// Serials in ascending order, mostly one apart: the text of the one before
// with its last digit raised, where that digit is not a 9.
class SerialFields {
 public:
  // kMaxNumberChars bytes of room.
  char* append(char* out, std::int32_t serial) {
    if (serial < 0 || serial >= 100000000) {
      valid_ = false;
      return textio::FormatInt(out, serial);
    }
    if (valid_ && serial == last_ + 1 && ((text_ >> (8 * (size_ - 1))) & 0xFF) != '9') {
      text_ += std::uint64_t{1} << (8 * (size_ - 1));
    } else {
      size_ = textio::detail::DecimalDigits(static_cast<std::uint32_t>(serial));
      text_ = textio::detail::EightDigits(static_cast<std::uint32_t>(serial)) >> (8 * (8 - size_));
    }
    valid_ = true;
    last_ = serial;
    textio::detail::StoreBytes(out, text_);
    return out + size_;
  }

 private:
  bool valid_ = false;      // last_ and text_ hold a serial below 10^8
  std::int32_t last_ = 0;
  std::uint64_t text_ = 0;  // its digits, the first in the lowest byte
  int size_ = 1;
};

// A field as CsvText writes it, then its comma, onto text: for fields that
// rows repeat, formatted once.
void AppendField(std::string& text, std::string_view field);
void AppendReal(std::string& text, double value);

// The seven columns that name an atom: serial, name, alt, residue, chain,
// seq (a number, empty when blank), icode; each name followed by suffix ("_1").
std::string AtomColumns(std::string_view suffix);

// The fields of AtomColumns for every atom of a molecule, formatted
// once, each atom's followed by a comma: rows of many atoms then copy them.
class AtomFields {
 public:
  explicit AtomFields(const Molecule& molecule);
  std::string_view operator[](AtomIndex i) const {
    const auto at = static_cast<std::size_t>(i);
    return std::string_view(text_).substr(ends_[at], ends_[at + 1] - ends_[at]);
  }

  // An atom's fields are at most kMaxBytes long, and the text goes on for
  // at least as many bytes past each start: copy() moves the whole of any
  // atom's fields in one fixed-size move, of half that for most atoms.
  static constexpr std::size_t kMaxBytes = 64;
  char* copy(char* out, AtomIndex i) const {
    const auto at = static_cast<std::size_t>(i);
    const std::size_t start = ends_[at], size = ends_[at + 1] - start;
    if (size <= kMaxBytes / 2) {
      std::memcpy(out, text_.data() + start, kMaxBytes / 2);
    } else {
      std::memcpy(out, text_.data() + start, kMaxBytes);
    }
    return out + size;
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The longest text of CsvReal.
inline constexpr std::size_t kMaxRealBytes = 15;

}  // namespace tessaline
