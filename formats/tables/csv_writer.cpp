#include "formats/tables/csv_writer.h"

#include <charconv>
#include <cmath>

namespace tessaline {

namespace {

bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

// The bytes text() writes for field.
std::size_t FieldBytes(std::string_view field) {
  std::size_t quotes = 0, commas = 0;
  for (char c : field) {
    quotes += c == '"';
    commas += c == ',';
  }
  return field.size() + quotes + (quotes + commas > 0 ? 2 : 0);
}

std::size_t IntegerBytes(std::int64_t value) {
  char digits[24];
  return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

constexpr std::string_view kAtomColumns[] = {"serial", "name", "alt", "residue", "chain", "seq", "icode"};

}  // namespace

void CsvWriter::header(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) text(name);
  end_row();
}

void CsvWriter::header(const std::string& joined) {
  buffer_ += joined;
  rowStart_ = false;
  end_row();
}

// Printable ASCII but for the comma and the quote needs no quotes; a
// non-printable byte becomes '?', which needs none either.
void CsvWriter::text(std::string_view field) {
  separate();
  bool quote = false;
  for (char c : field) quote = quote || c == ',' || c == '"';
  if (quote) buffer_ += '"';
  for (char c : field) {
    if (c == '"') buffer_ += '"';
    buffer_ += Printable(c) ? c : '?';
  }
  if (quote) buffer_ += '"';
  if (buffer_.size() >= kBufferSize) flush();
}

void CsvWriter::integer(std::int64_t value) {
  separate();
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, result.ptr);
}

void CsvWriter::real(double value) {
  separate();
  if (std::isnan(value)) return;
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
  buffer_.append(digits, result.ptr);
}

void CsvWriter::end_row() {
  buffer_ += "\r\n";
  rowStart_ = true;
  if (buffer_.size() >= kBufferSize) flush();
}

void CsvWriter::flush() {
  if (buffer_.empty()) return;
  sink_.write(buffer_);
  buffer_.clear();
}

void CsvWriter::atom(const Atom& atom) {
  const AtomIdentity& id = atom.id;
  integer(atom.serial);
  text(Trimmed(id.name, 4));
  text(Trimmed(&id.altLoc, 1));
  text(Trimmed(id.residueName, 3));
  text(Trimmed(id.chain, 2));
  if (const auto seq = ResidueNumber(id)) integer(*seq);
  else empty();
  text(Trimmed(&id.insertionCode, 1));
}

std::string AtomColumns(std::string_view suffix) {
  std::string columns;
  for (std::string_view name : kAtomColumns) {
    if (!columns.empty()) columns += ',';
    columns.append(name).append(suffix);
  }
  return columns;
}

std::size_t AtomFieldBytes(const Atom& atom) {
  const AtomIdentity& id = atom.id;
  const auto seq = ResidueNumber(id);
  return 7 +  // a comma after each field, or the row's end after the last
         IntegerBytes(atom.serial) + FieldBytes(Trimmed(id.name, 4)) + FieldBytes(Trimmed(&id.altLoc, 1)) +
         FieldBytes(Trimmed(id.residueName, 3)) + FieldBytes(Trimmed(id.chain, 2)) + (seq ? IntegerBytes(*seq) : 0) +
         FieldBytes(Trimmed(&id.insertionCode, 1));
}

}  // namespace tessaline
