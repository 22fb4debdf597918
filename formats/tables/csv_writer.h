// Rows of comma-separated values as RFC 4180 has them: CR LF after every
// row, a field quoted when it holds a comma, a quote or a line break, its
// quotes doubled. Text is printable ASCII, so always UTF-8: any other byte of
// an input's columns is written as '?'. Numbers use '.' whatever the locale.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"
#include "textio/byte_sink.h"
#include "textio/status.h"

namespace tessaline {

class CsvWriter {
 public:
  explicit CsvWriter(textio::ByteSink& sink) : sink_(sink) { buffer_.reserve(kBufferSize + 256); }
  ~CsvWriter() { flush(); }
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // The header row.
  void header(std::initializer_list<std::string_view> names);
  void header(const std::string& joined);  // already joined with commas

  void text(std::string_view field);
  void integer(std::int64_t value);
  // The shortest text that reads back as the same single-precision value:
  // every digit that the float holds and no more. Not a number: empty.
  void real(double value);
  void empty() { separate(); }
  // Fields already formatted, ending in the comma before the next field.
  void fields(std::string_view formatted) {
    separate();
    buffer_ += formatted;
    rowStart_ = true;
  }
  void end_row();

  Status status() {
    flush();
    return sink_.status();
  }
  void flush();
  // Bytes written so far.
  std::uint64_t written() const { return flushed_ + buffer_.size(); }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void separate() {
    if (!rowStart_) buffer_ += ',';
    rowStart_ = false;
  }

  textio::ByteSink& sink_;
  std::string buffer_;
  bool rowStart_ = true;
  std::uint64_t flushed_ = 0;
};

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

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The longest text of CsvWriter::real.
inline constexpr std::size_t kMaxRealBytes = 15;

}  // namespace tessaline
