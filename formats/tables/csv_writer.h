// Rows of comma-separated values as RFC 4180 has them: CR LF after every
// row, a field quoted when it holds a comma, a quote or a line break, its
// quotes doubled. Text is printable ASCII, so always UTF-8: any other byte of
// an input's columns is written as '?'. Numbers use '.' whatever the locale.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"
#include "textio/byte_sink.h"
#include "textio/number_format.h"
#include "textio/status.h"

namespace tessaline {

class AtomFields;

// Tables run to hundreds of thousands of rows of a few short fields each,
// so fields go straight into a fixed buffer: each call makes sure of room
// for its field once (kRoom bytes, more than any short field takes), and
// longer text goes the long way.
class CsvWriter {
 public:
  explicit CsvWriter(textio::ByteSink& sink) : sink_(sink) {}
  ~CsvWriter() { flush(); }
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // The header row.
  void header(std::initializer_list<std::string_view> names);
  void header(std::string_view joined);  // already joined with commas

  void text(std::string_view field);
  void integer(std::int64_t value) {
    char* p = field();
    used_ = static_cast<std::size_t>(textio::FormatInt(p, value) - buffer_);
  }
  // The shortest text that reads back as the same single-precision value:
  // every digit that the float holds and no more. Not a number: empty.
  void real(double value) {
    char* p = field();
    if (!std::isnan(value)) used_ = static_cast<std::size_t>(textio::FormatShortestFloat(p, static_cast<float>(value)) - buffer_);
  }
  void empty() { field(); }
  // Fields already formatted, ending in the comma before the next field.
  void fields(std::string_view formatted) {
    if (formatted.size() > kRoom) return long_fields(formatted);
    char* p = field();
    std::memcpy(p, formatted.data(), formatted.size());
    used_ += formatted.size();
    rowStart_ = true;
  }
  // The fields of atom i, as fields() writes them.
  inline void atom(const AtomFields& atoms, AtomIndex i);
  void end_row() {
    if (used_ > kBufferSize) flush();
    std::memcpy(buffer_ + used_, "\r\n", 2);
    used_ += 2;
    rowStart_ = true;
  }

  Status status() {
    flush();
    return sink_.status();
  }
  void flush();
  // Bytes written so far.
  std::uint64_t written() const { return flushed_ + used_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  static constexpr std::size_t kRoom = 128;

  // Where the next field goes, after its separator, with kRoom bytes free.
  char* field() {
    if (used_ > kBufferSize) flush();
    buffer_[used_] = ',';
    used_ += rowStart_ ? 0 : 1;
    rowStart_ = false;
    return buffer_ + used_;
  }
  void long_fields(std::string_view formatted);
  // Bytes of any length, as they are.
  void put(std::string_view bytes);

  textio::ByteSink& sink_;
  std::size_t used_ = 0;
  bool rowStart_ = true;
  std::uint64_t flushed_ = 0;
  char buffer_[kBufferSize + kRoom + 8];
};

// For fields(): a field as text() and real() write it, then its comma.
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

  // An atom's fields are at most this long, and the text goes on for at
  // least as many bytes past each start: a copy of this many bytes takes
  // the whole of any atom's fields in one fixed-size move.
  static constexpr std::size_t kMaxBytes = 64;

 private:
  friend class CsvWriter;
  std::string text_;
  std::vector<std::size_t> ends_;
};

inline void CsvWriter::atom(const AtomFields& atoms, AtomIndex i) {
  const auto at = static_cast<std::size_t>(i);
  const std::size_t start = atoms.ends_[at], size = atoms.ends_[at + 1] - start;
  char* p = field();
  std::memcpy(p, atoms.text_.data() + start, AtomFields::kMaxBytes);
  used_ += size;
  rowStart_ = true;
}

// The longest text of CsvWriter::real.
inline constexpr std::size_t kMaxRealBytes = 15;

}  // namespace tessaline
