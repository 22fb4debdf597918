#include "formats/tables/csv_writer.h"

#include <algorithm>

namespace tessaline {

namespace {

bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

// Printable ASCII but for the comma and the quote needs no quotes; a
// non-printable byte becomes '?', which needs none either. Writes at most
// 2 * size + 2 bytes.
char* AppendText(char* out, std::string_view field) {
  bool quote = false, plain = true;
  for (char c : field) {
    quote = quote || c == ',' || c == '"';
    plain = plain && Printable(c);
  }
  if (!quote && plain) {
    std::memcpy(out, field.data(), field.size());
    return out + field.size();
  }
  if (quote) *out++ = '"';
  for (char c : field) {
    if (c == '"') *out++ = '"';
    *out++ = Printable(c) ? c : '?';
  }
  if (quote) *out++ = '"';
  return out;
}

constexpr std::string_view kAtomColumns[] = {"serial", "name", "alt", "residue", "chain", "seq", "icode"};

}  // namespace

void CsvWriter::header(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) text(name);
  end_row();
}

void CsvWriter::header(std::string_view joined) {
  (void)field();
  put(joined);
  end_row();
}

void CsvWriter::text(std::string_view field) {
  char* p = this->field();
  if (2 * field.size() + 2 <= kRoom) {
    used_ = static_cast<std::size_t>(AppendText(p, field) - buffer_);
    return;
  }
  std::string quoted(2 * field.size() + 2, '\0');
  quoted.resize(static_cast<std::size_t>(AppendText(quoted.data(), field) - quoted.data()));
  put(quoted);
}

void CsvWriter::long_fields(std::string_view formatted) {
  (void)field();
  put(formatted);
  rowStart_ = true;
}

void CsvWriter::put(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ >= kBufferSize) flush();
    const std::size_t part = std::min(bytes.size(), kBufferSize - used_);
    std::memcpy(buffer_ + used_, bytes.data(), part);
    used_ += part;
    bytes.remove_prefix(part);
  }
}

void CsvWriter::flush() {
  if (used_ == 0) return;
  flushed_ += used_;
  sink_.write(buffer_, used_);
  used_ = 0;
}

void AppendField(std::string& text, std::string_view field) {
  char quoted[2 * 64 + 2];
  if (2 * field.size() + 2 > sizeof quoted) {
    std::string longer(2 * field.size() + 2, '\0');
    text.append(longer.data(), AppendText(longer.data(), field));
  } else {
    text.append(quoted, AppendText(quoted, field));
  }
  text += ',';
}

void AppendReal(std::string& text, double value) {
  char digits[textio::kMaxNumberChars];
  if (!std::isnan(value)) text.append(digits, textio::FormatShortestFloat(digits, static_cast<float>(value)));
  text += ',';
}

std::string AtomColumns(std::string_view suffix) {
  std::string columns;
  for (std::string_view name : kAtomColumns) {
    if (!columns.empty()) columns += ',';
    columns.append(name).append(suffix);
  }
  return columns;
}

// Each atom formatted once, straight into one string. The columns of a
// residue are the same for all its atoms, so they are formatted once per
// residue.
AtomFields::AtomFields(const Molecule& m) {
  ends_.reserve(m.size() + 1);
  ends_.push_back(0);
  text_.reserve(m.size() * 24 + kMaxBytes);
  char residue[40];
  std::size_t residueSize = 0;
  const AtomIdentity* previous = nullptr;
  for (const Atom& atom : m.atoms()) {
    const AtomIdentity& id = atom.id;
    if (previous == nullptr || !id.SameResidue(*previous)) {
      char* p = residue;
      p = AppendText(p, Trimmed(id.residueName, 3));
      *p++ = ',';
      p = AppendText(p, Trimmed(id.chain, 2));
      *p++ = ',';
      if (const auto seq = ResidueNumber(id)) p = textio::FormatInt(p, *seq);
      *p++ = ',';
      p = AppendText(p, Trimmed(&id.insertionCode, 1));
      *p++ = ',';
      residueSize = static_cast<std::size_t>(p - residue);
    }
    previous = &id;
    // At most 12 + 11 + 5 bytes before the residue's 29: within kMaxBytes.
    char fields[kMaxBytes];
    char* p = textio::FormatInt(fields, atom.serial);
    *p++ = ',';
    p = AppendText(p, Trimmed(id.name, 4));
    *p++ = ',';
    p = AppendText(p, Trimmed(&id.altLoc, 1));
    *p++ = ',';
    std::memcpy(p, residue, residueSize);
    p += residueSize;
    text_.append(fields, static_cast<std::size_t>(p - fields));
    ends_.push_back(text_.size());
  }
  text_.append(kMaxBytes, '\0');
}

}  // namespace tessaline
