#include "conversion/mmcif_to_pdb.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <streambuf>
#include <stdexcept>

#define GEMMI_WRITE_IMPLEMENTATION
#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/to_pdb.hpp>
#undef GEMMI_WRITE_IMPLEMENTATION

namespace tessaline {

namespace {

// gemmi names the place of a syntax error as "NAME:LINE:COLUMN: what"; the
// batch tool's messages say "line LINE: what" after the file's name.
std::string ReasonOf(const std::string& what, const std::string& name) {
  const std::string prefix = name + ":";
  if (what.compare(0, prefix.size(), prefix) != 0) return what;
  std::size_t at = prefix.size();
  const std::size_t line_start = at;
  while (at < what.size() && what[at] >= '0' && what[at] <= '9') ++at;
  if (at == line_start || at == what.size() || what[at] != ':') return what.substr(prefix.size());
  const std::string line = what.substr(line_start, at - line_start);
  ++at;
  while (at < what.size() && what[at] >= '0' && what[at] <= '9') ++at;
  if (at < what.size() && what[at] == ':') ++at;
  while (at < what.size() && what[at] == ' ') ++at;
  return "line " + line + ": " + what.substr(at);
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// What the PDB format has no room for, and no output of ours shows, is cut
// to fit, so that every atom line keeps its columns: chain names of more
// than two characters (gemmi's writer refuses them), residue names of more
// than three (it would widen the line), and sequence numbers that neither
// four digits nor hybrid-36 hold, or none at all (its encoder reads outside
// its table for them).
void FitToPdbColumns(gemmi::Structure& st) {
  constexpr int kLowestSeqNum = -999;
  constexpr int kHighestSeqNum = 1000000;
  for (gemmi::Model& model : st.models)
    for (gemmi::Chain& chain : model.chains) {
      if (chain.name.size() > 2) chain.name.resize(2);
      for (gemmi::Residue& residue : chain.residues) {
        if (residue.name.size() > 3) residue.name.resize(3);
        if (!residue.seqid.num.has_value() || *residue.seqid.num < kLowestSeqNum ||
            *residue.seqid.num > kHighestSeqNum)
          residue.seqid.num = 0;
      }
    }
}

// Whether gemmi's "%8.3f" of the coordinate keeps to its eight columns.
bool FitsColumns(double value) { return value + 1e-10 < 9999.9995 && value > -999.9995; }

// Moves the coordinates that the columns cannot hold out of the structure:
// each such atom's place among all atoms in writing order and its
// coordinates, the atom itself put at the origin. Fails on a coordinate that
// no float holds.
tessaline::Status TakeWideCoordinates(gemmi::Structure& st, std::vector<std::pair<std::size_t, ExactPosition>>& wide) {
  std::size_t place = 0;
  for (gemmi::Model& model : st.models)
    for (gemmi::Chain& chain : model.chains)
      for (gemmi::Residue& residue : chain.residues)
        for (gemmi::Atom& atom : residue.atoms) {
          const gemmi::Position p = atom.pos;
          if (!FitsColumns(p.x) || !FitsColumns(p.y) || !FitsColumns(p.z)) {
            for (const double v : {p.x, p.y, p.z})
              if (!std::isfinite(static_cast<float>(v)))
                return tessaline::Status::Error("atom " + std::to_string(atom.serial) + ": coordinate " +
                                                gemmi::to_str(v) + " is too large");
            wide.push_back({place, {0, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}});
            atom.pos = gemmi::Position(0, 0, 0);
          }
          ++place;
        }
  return {};
}

// The line of each wide atom's record in the text gemmi wrote: its atom
// records come in the order of the atoms, one line each.
std::vector<ExactPosition> ByLine(const std::string& pdb, const std::vector<std::pair<std::size_t, ExactPosition>>& wide) {
  std::vector<ExactPosition> exact;
  exact.reserve(wide.size());
  std::size_t place = 0;
  long line = 1;
  auto next = wide.begin();
  for (std::size_t at = 0; at < pdb.size() && next != wide.end(); ++line) {
    const std::size_t end = std::min(pdb.find('\n', at), pdb.size());
    if (pdb.compare(at, 6, "ATOM  ") == 0 || pdb.compare(at, 6, "HETATM") == 0) {
      if (next->first == place) {
        exact.push_back(next->second);
        exact.back().line = line;
        ++next;
      }
      ++place;
    }
    at = end + 1;
  }
  return exact;
}

// Appends what a stream writes to a string, with no copy of its own.
class StringBuffer final : public std::streambuf {
 public:
  explicit StringBuffer(std::string& to) : to_(to) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) to_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    to_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& to_;
};

// The atoms are read from the _atom_site table of the first data block, by
// its id column among others: which of these is missing, said apart.
tessaline::Status CheckAtomTable(gemmi::cif::Document& doc) {
  using tessaline::Status;
  if (doc.blocks.empty()) return Status::Error("no data block: not an mmCIF file");
  gemmi::cif::Block& first = doc.blocks[0];
  if (first.has_tag("_atom_site.id")) return {};
  if (first.find_mmcif_category("_atom_site.").ok())
    return Status::Error("the _atom_site table of data_" + first.name + " has no id column");
  for (gemmi::cif::Block& block : doc.blocks)
    if (block.find_mmcif_category("_atom_site.").ok())
      return Status::Error("the first data block, data_" + first.name + ", has no _atom_site table (data_" +
                           block.name + " has one; only the first block is read)");
  return Status::Error("no _atom_site table: not an mmCIF coordinate file");
}

}  // namespace

tessaline::Status MmcifToPdb(std::string mmcif, const std::string& name, std::string& pdb,
                             std::vector<ExactPosition>& exact) {
  try {
    // Each of the text, its parsed document, the structure and the PDB text
    // is dropped once the next is made: the document alone is many times
    // the text.
    gemmi::Structure st;
    {
      gemmi::cif::Document doc = gemmi::cif::read_memory(mmcif.data(), mmcif.size(), name.c_str());
      mmcif = std::string();
      const tessaline::Status table = CheckAtomTable(doc);
      if (!table.ok()) return table;
      st = gemmi::make_structure(doc);
    }
    // gemmi reads no atom from a table that lacks one of the columns it needs.
    if (st.models.empty())
      return tessaline::Status::Error(
          "no atoms read from _atom_site: it needs the columns id, type_symbol, label_alt_id, label_asym_id, "
          "Cartn_x, Cartn_y, Cartn_z, occupancy, B_iso_or_equiv and auth_seq_id");
    FitToPdbColumns(st);
    std::vector<std::pair<std::size_t, ExactPosition>> wide;
    const tessaline::Status held = TakeWideCoordinates(st, wide);
    if (!held.ok()) return held;
    // The atom records as gemmi's PDB writer numbers and writes them; the
    // header records say nothing that the PDB reader takes.
    pdb.clear();
    StringBuffer buffer(pdb);
    std::ostream out(&buffer);
    gemmi::write_minimal_pdb(st, out);
    st = gemmi::Structure();
    exact = ByLine(pdb, wide);
    return {};
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return tessaline::Status::Error(OneLine(ReasonOf(e.what(), name)));
  }
}

}  // namespace tessaline
