#include "formats/tables/ideal_geometry.h"

#include <charconv>
#include <map>

namespace tessaline {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool Number(std::string_view text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::optional<IdealAtom> AtomOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int residue = 0;
  if (text[0] == '+' || text[0] == '-') {
    residue = text[0] == '+' ? 1 : -1;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  return IdealAtom{residue, std::string(text)};
}

// The atoms of an entry as one key: "-C N CA".
std::string KeyOf(const IdealEntry& e) {
  std::string key;
  for (const IdealAtom& a : e.atoms) key += (a.residue < 0 ? "-" : a.residue > 0 ? "+" : "") + a.name + " ";
  return key;
}

}  // namespace

Status ParseIdealLibrary(std::string_view text, IdealLibrary& library) {
  library.rows.clear();
  library.source = std::string(text);
  int lineNumber = 0;
  bool header = true;
  for (std::string_view line : Split(text, '\n')) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto bad = [&](const std::string& why) {
      return Status::Error("ideal geometry line " + std::to_string(lineNumber) + ": " + why);
    };
    if (header) {
      if (line != "kind,residues,atom1,atom2,atom3,ideal,sigma") return bad("not the header");
      header = false;
      continue;
    }
    const std::vector<std::string_view> f = Split(line, ',');
    if (f.size() != 7) return bad("not seven fields");
    IdealEntry entry;
    if (f[0] != "bond" && f[0] != "angle") return bad("kind is neither bond nor angle");
    entry.angle = f[0] == "angle";
    for (int k = 2; k < (entry.angle ? 5 : 4); ++k) {
      const auto atom = AtomOf(f[static_cast<std::size_t>(k)]);
      if (!atom) return bad("an atom is missing");
      entry.atoms.push_back(*atom);
    }
    if (!entry.angle && !f[4].empty()) return bad("a bond of three atoms");
    for (int k = 2; k < (entry.angle ? 5 : 4); ++k)
      entry.label.append(k > 2 ? "-" : "").append(f[static_cast<std::size_t>(k)]);
    if (f[5].empty() != f[6].empty()) return bad("an ideal value without its deviation, or the other way");
    if (!f[5].empty()) {
      double ideal = 0, sigma = 0;
      if (!Number(f[5], ideal) || !Number(f[6], sigma) || !(sigma > 0)) return bad("not a value and a deviation");
      entry.ideal = ideal;
      entry.sigma = sigma;
    }
    library.rows.emplace_back(std::string(f[1]), std::move(entry));
  }
  if (header) return Status::Error("ideal geometry: no header");
  return {};
}

std::vector<IdealEntry> IdealLibrary::For(std::string_view residueName) const {
  std::map<std::string, const IdealEntry*> chosen;  // by atoms, in order of first appearance below
  std::vector<std::string> order;
  for (const auto& [residues, entry] : rows) {
    const std::string key = KeyOf(entry);
    bool names = false;
    for (std::string_view name : Split(residues, ' ')) names = names || name == residueName;
    const auto at = chosen.find(key);
    if (at == chosen.end()) {
      order.push_back(key);
      chosen[key] = residues == "*" || names ? &entry : nullptr;
    } else if (names) {
      at->second = &entry;
    }
  }
  std::vector<IdealEntry> entries;
  for (const std::string& key : order)
    if (const IdealEntry* e = chosen[key]; e != nullptr && e->ideal) entries.push_back(*e);
  return entries;
}

const IdealLibrary& IdealGeometry() {
  static const IdealLibrary library = [] {
    IdealLibrary parsed;
    (void)ParseIdealLibrary(IdealGeometryText(), parsed);
    return parsed;
  }();
  return library;
}

// Parsed once, as the library is: every table of every input asks.
Status IdealGeometryStatus() {
  static const Status status = [] {
    IdealLibrary parsed;
    return ParseIdealLibrary(IdealGeometryText(), parsed);
  }();
  return status;
}

}  // namespace tessaline
