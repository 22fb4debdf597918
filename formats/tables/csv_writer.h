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
  void end_row();

  // The serial and the six naming columns of an atom: serial, name, alt,
  // residue, chain, seq, icode (seq as a number, empty when blank).
  void atom(const Atom& atom);

  Status status() {
    flush();
    return sink_.status();
  }
  void flush();

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void separate() {
    if (!rowStart_) buffer_ += ',';
    rowStart_ = false;
  }

  textio::ByteSink& sink_;
  std::string buffer_;
  bool rowStart_ = true;
};

// The columns of CsvWriter::atom, each name followed by suffix ("_1").
std::string AtomColumns(std::string_view suffix);

// The bytes CsvWriter::atom writes for this atom, with a comma after it.
std::size_t AtomFieldBytes(const Atom& atom);

// The longest text of CsvWriter::real.
inline constexpr std::size_t kMaxRealBytes = 15;

}  // namespace tessaline
