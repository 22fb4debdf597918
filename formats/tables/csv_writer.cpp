#include "formats/tables/csv_writer.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "formats/tables/name_trims.h"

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

void CsvWriter::header(std::string_view joined) {
  char* p = reserve(joined.size() + 2);
  std::memcpy(p, joined.data(), joined.size());
  commit(CsvEndRow(p + joined.size()));
}

char* CsvText(char* out, std::string_view field) { return AppendText(out, field); }

void CsvWriter::flush() {
  if (used_ == 0) return;
  sink_.write(buffer_.get(), used_);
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

namespace {

// A column of an atom record (at most four bytes) as a field: Trimmed() and
// AppendText(), inline.
char* AppendColumn(char* out, const char* column, std::size_t width) {
  std::size_t first = 0, past = width;
  while (first < past && column[first] == ' ') ++first;
  while (past > first && column[past - 1] == ' ') --past;
  bool plain = true;
  for (std::size_t i = first; i < past; ++i) {
    const char c = column[i];
    plain = plain && Printable(c) && c != ',' && c != '"';
  }
  if (!plain) return AppendText(out, std::string_view(column + first, past - first));
  for (std::size_t i = first; i < past; ++i) *out++ = column[i];
  return out;
}

// Bytes that a field holds as they are.
struct PlainBytes {
  bool plain[256];
  constexpr PlainBytes() : plain() {
    for (int c = 0x20; c <= 0x7E; ++c) plain[c] = c != ',' && c != '"';
  }
};
constexpr PlainBytes kPlain;

// The atom name, in a few fixed moves for the plain names that nearly
// every atom has; its four bytes are written, the field's length counted.
char* AppendName(char* out, const char* name) {
  const auto* u = reinterpret_cast<const unsigned char*>(name);
  if (!(kPlain.plain[u[0]] && kPlain.plain[u[1]] && kPlain.plain[u[2]] && kPlain.plain[u[3]]))
    return AppendColumn(out, name, 4);
  const int blanks = (name[0] == ' ') | (name[1] == ' ') << 1 | (name[2] == ' ') << 2 | (name[3] == ' ') << 3;
  const int first = kNameTrims.first[blanks];
  for (int i = 0; i < 4; ++i) out[i] = name[(first + i) & 3];
  return out + kNameTrims.size[blanks];
}

}  // namespace

// The residue columns lie together in an identity: name, chain, number,
// insertion code.
constexpr std::size_t kResidueColumns = offsetof(AtomIdentity, insertionCode) + 1 - offsetof(AtomIdentity, residueName);
static_assert(kResidueColumns == 10, "the residue columns of AtomIdentity are not adjacent");

namespace {

// The name and alternate location fields of atoms ("CA,,", "HG12,B,"), by
// the five columns they come from. Structures repeat a few dozen names, so
// nearly every atom finds its fields here, formatted by an atom before.
class NameFields {
 public:
  char* append(char* out, const AtomIdentity& id) {
    std::uint64_t key = static_cast<unsigned char>(id.altLoc);
    for (int i = 0; i < 4; ++i) key = key << 8 | static_cast<unsigned char>(id.name[i]);
    key |= kUsed;
    Entry& e = entries_[(key * 0x9E3779B97F4A7C15ULL) >> 58];
    if (e.key != key) {
      char* p = AppendName(e.text, id.name);
      *p++ = ',';
      if (kPlain.plain[static_cast<unsigned char>(id.altLoc)]) {
        *p = id.altLoc;
        p += id.altLoc != ' ' ? 1 : 0;
      } else {
        p = AppendColumn(p, &id.altLoc, 1);
      }
      *p++ = ',';
      e.size = static_cast<unsigned char>(p - e.text);
      e.key = key;
    }
    std::memcpy(out, e.text, sizeof e.text);
    return out + e.size;
  }

 private:
  static constexpr std::uint64_t kUsed = std::uint64_t{1} << 63;  // no entry yet has it
  struct Entry {
    std::uint64_t key = 0;
    char text[16] = {};  // at most 10 + 1 + 4 + 1 bytes
    unsigned char size = 0;
  };
  Entry entries_[64];
};

}  // namespace

// Each atom formatted once, straight into one buffer. The columns of a
// residue are the same for all its atoms, so they are formatted once per
// residue.
AtomFields::AtomFields(const Molecule& m) {
  ends_.resize(m.size() + 1);
  text_.resize(m.size() * 24 + kMaxBytes);
  std::size_t used = 0, count = 0;
  // At most 8 + 1 + 6 + 1 + 11 + 1 + 4 + 1 bytes, and a number's scratch.
  char residue[64];
  std::size_t residueSize = 0;
  const AtomIdentity* previous = nullptr;
  SerialFields serials;
  auto names = std::make_unique<NameFields>();
  for (const Atom& atom : m.atoms()) {
    const AtomIdentity& id = atom.id;
    if (previous == nullptr || std::memcmp(id.residueName, previous->residueName, kResidueColumns) != 0) {
      char* p = AppendColumn(residue, id.residueName, 3);
      *p++ = ',';
      p = AppendColumn(p, id.chain, 2);
      *p++ = ',';
      if (const auto seq = ResidueNumber(id)) p = textio::FormatInt(p, *seq);
      *p++ = ',';
      p = AppendColumn(p, &id.insertionCode, 1);
      *p++ = ',';
      residueSize = static_cast<std::size_t>(p - residue);
    }
    previous = &id;
    if (text_.size() - used < 2 * kMaxBytes) text_.resize(2 * text_.size());
    // At most 12 + 16 bytes before the residue's 29: within kMaxBytes.
    char* const start = &text_[used];
    char* p = serials.append(start, atom.serial);
    *p++ = ',';
    p = names->append(p, id);
    std::memcpy(p, residue, 32);
    if (residueSize > 32) std::memcpy(p + 32, residue + 32, residueSize - 32);
    p += residueSize;
    used += static_cast<std::size_t>(p - start);
    ends_[++count] = used;
  }
  text_.resize(used + kMaxBytes);
}

}  // namespace tessaline
