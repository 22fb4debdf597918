#include "formats/tables/csv_writer.h"

#include <charconv>
#include <cmath>

namespace tessaline {

namespace {

bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

// Printable ASCII but for the comma and the quote needs no quotes; a
// non-printable byte becomes '?', which needs none either.
void AppendText(std::string& text, std::string_view field) {
  bool quote = false, plain = true;
  for (char c : field) {
    quote = quote || c == ',' || c == '"';
    plain = plain && Printable(c);
  }
  if (!quote && plain) {
    text += field;
    return;
  }
  if (quote) text += '"';
  for (char c : field) {
    if (c == '"') text += '"';
    text += Printable(c) ? c : '?';
  }
  if (quote) text += '"';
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

void CsvWriter::text(std::string_view field) {
  separate();
  AppendText(buffer_, field);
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
  flushed_ += buffer_.size();
  sink_.write(buffer_);
  buffer_.clear();
}

std::string AtomColumns(std::string_view suffix) {
  std::string columns;
  for (std::string_view name : kAtomColumns) {
    if (!columns.empty()) columns += ',';
    columns.append(name).append(suffix);
  }
  return columns;
}

namespace {

void AppendField(std::string& text, std::string_view field) {
  AppendText(text, field);
  text += ',';
}

void AppendInteger(std::string& text, std::int64_t value) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  text += ',';
}

}  // namespace

// Each atom formatted once, straight into one string.
AtomFields::AtomFields(const Molecule& m) {
  ends_.reserve(m.size() + 1);
  ends_.push_back(0);
  text_.reserve(m.size() * 24);
  for (const Atom& atom : m.atoms()) {
    const AtomIdentity& id = atom.id;
    AppendInteger(text_, atom.serial);
    AppendField(text_, Trimmed(id.name, 4));
    AppendField(text_, Trimmed(&id.altLoc, 1));
    AppendField(text_, Trimmed(id.residueName, 3));
    AppendField(text_, Trimmed(id.chain, 2));
    if (const auto seq = ResidueNumber(id)) AppendInteger(text_, *seq);
    else text_ += ',';
    AppendField(text_, Trimmed(&id.insertionCode, 1));
    ends_.push_back(text_.size());
  }
}

}  // namespace tessaline
