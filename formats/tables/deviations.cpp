#include "formats/tables/deviations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "formats/tables/csv_writer.h"
#include "formats/tables/ideal_geometry.h"
#include "formats/tables/measures.h"
#include "formats/tables/residues.h"

namespace tessaline {

namespace {

// Text kept with room past it, so that a row takes it in one move of a
// fixed size; longer text the long way.
class Padded {
 public:
  static constexpr std::size_t kMove = 32;
  void assign(std::string text) {
    size_ = text.size();
    text_ = std::move(text);
    if (text_.size() < kMove) text_.resize(kMove, '\0');
  }
  char* put(char* out) const {
    if (size_ > kMove) return CsvCopy(out, std::string_view(text_.data(), size_));
    std::memcpy(out, text_.data(), kMove);
    return out + size_;
  }
  std::size_t size() const { return size_; }

 private:
  std::string text_;
  std::size_t size_ = 0;
};

// An entry of the library as it applies to one amino acid, its atoms given
// as a residue (-1, 0, +1) and a place in Plan::names, and the fields of
// its rows that do not change.
struct Scored {
  bool angle;
  double ideal, sigma;
  int count;
  int residue[3];
  int name[3];  // in Plan::names
  int slot[3];  // a TableSlot, when the plan fits them
  Padded label;   // "N-CA,"
  Padded values;  // ideal and sigma: "1.456,0.015,"
};

// The library resolved once: the atom names it measures from, and for each
// of the twenty amino acids its entries in order.
struct Plan {
  std::vector<AtomName> names;
  std::array<std::vector<Scored>, 20> scored;
  bool inTableSlots = true;  // each name is one of the slots the tables share
};

const Plan& ThePlan() {
  static const Plan plan = [] {
    Plan p;
    const IdealLibrary& library = IdealGeometry();
    for (std::size_t a = 0; a < 20; ++a) {
      for (const IdealEntry& entry : library.For(kAminoAcids[a])) {
        Scored s{entry.angle, *entry.ideal, entry.sigma, static_cast<int>(entry.atoms.size()), {0, 0, 0}, {0, 0, 0},
                 {0, 0, 0}, {}, {}};
        for (int k = 0; k < s.count; ++k) {
          const IdealAtom& atom = entry.atoms[static_cast<std::size_t>(k)];
          const AtomName name = NameOf(atom.name);
          std::size_t at = 0;
          while (at < p.names.size() && p.names[at] != name) ++at;
          if (at == p.names.size()) p.names.push_back(name);
          s.residue[k] = atom.residue;
          s.name[k] = static_cast<int>(at);
          constexpr AtomName kSlots[] = {NameOf("N"), NameOf("CA"), NameOf("C"), NameOf("O"), NameOf("CB")};
          static_assert(kSlotN == 0 && kSlotCA == 1 && kSlotC == 2 && kSlotO == 3 && kSlotCB == 4);
          s.slot[k] = -1;
          for (int slot = 0; slot < 5; ++slot)
            if (kSlots[slot] == name) s.slot[k] = slot;
          p.inTableSlots = p.inTableSlots && s.slot[k] >= 0;
        }
        std::string label, values;
        AppendField(label, entry.label);
        AppendReal(values, *entry.ideal);
        AppendReal(values, entry.sigma);
        s.label.assign(std::move(label));
        s.values.assign(std::move(values));
        p.scored[a].push_back(std::move(s));
      }
    }
    return p;
  }();
  return plan;
}

// One measure against its entry. Angles come as bounds (measures.h): the
// value that AngleDegrees gives lies in [low, high], its Z-score in
// [zLow, zHigh]. Where those decide what is written, that is what the
// value itself would write; else exact() takes the value itself.
struct Deviation {
  AtomIndex residue;  // its first atom
  const Scored* scored;
  AtomIndex atoms[3];
  double low, high;
  double zLow, zHigh;

  void bound(double lowest, double highest) {
    low = lowest;
    high = highest;
    // Monotonic in the value, so the Z-score's bounds.
    zLow = (low - scored->ideal) / scored->sigma;
    zHigh = (high - scored->ideal) / scored->sigma;
  }
  void exact(const Molecule& m) {
    const double value = scored->angle ? AngleDegrees(m[atoms[0]], m[atoms[1]], m[atoms[2]])
                                       : Distance(m[atoms[0]], m[atoms[1]]);
    bound(value, value);
  }
  // |z| > kOutlierZ, the same over the bounds.
  bool outlier_decided() const {
    return (zLow > kOutlierZ) == (zHigh > kOutlierZ) && (zLow < -kOutlierZ) == (zHigh < -kOutlierZ);
  }
  bool outlier() const { return std::fabs(zLow) > kOutlierZ; }
};

// Deviations are measured and written this many at a time.
constexpr std::size_t kDeviationBatch = 128;

// visit(Deviation* batch, count) for every entry of the library whose
// atoms the structure has, residue by residue in serial order, a batch at
// a time. Each residue's atoms
// are found once, by the names the library measures from. Angles come as
// bounds, or exactly. The measures are taken a batch at a time, each step
// in a loop of its own (as measure_tables.cpp does).
template <typename Visit>
void ForEachDeviation(const OutputContext& c, bool exactly, Visit&& visit) {
  const Molecule& m = c.molecule;
  const Plan& plan = ThePlan();
  // The residues the residue torsions table looks up too, where the plan's
  // names are among them; else by the plan's names.
  std::shared_ptr<const Residues> found;
  if (plan.inTableSlots) {
    found = TableResidues(c);
  } else {
    struct SameNames final : ResidueNames {
      const AtomName* names;
      const AtomName* of(const Atom&) const override { return names; }
    } names;
    names.names = plan.names.data();
    found = std::make_shared<Residues>(ResiduesOf(m, plan.names.size(), names));
  }
  const Residues& residues = *found;
  const auto& links = residues.links;
  constexpr std::size_t kBatch = kDeviationBatch;
  std::vector<Deviation> batch(kBatch);
  std::vector<Turn> turns(kBatch);
  std::vector<char> defined(kBatch);
  std::size_t count = 0;
  const auto drain = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      const Deviation& d = batch[i];
      if (d.scored->angle) turns[i] = AngleTurn(m[d.atoms[0]], m[d.atoms[1]], m[d.atoms[2]]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      Deviation& d = batch[i];
      double low = 0, high = 0;
      if (d.scored->angle && !exactly) {
        defined[i] = AngleBounds(turns[i], low, high);
        d.bound(low, high);
      } else {
        d.exact(m);
        defined[i] = !std::isnan(d.low);
      }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      batch[kept] = batch[i];
      kept += defined[i] ? 1 : 0;
    }
    visit(batch.data(), kept);
    count = 0;
  };
  for (std::size_t k = 0; k < residues.size(); ++k) {
    const int acid = AminoAcidOf(m, residues.residues[k]);
    if (acid < 0) continue;
    // The residues before and after, where linked; else none.
    const AtomIndex* around[3] = {k > 0 && links[k - 1].linkedToNext ? residues.atoms_of(k - 1) : nullptr,
                                  residues.atoms_of(k), links[k].linkedToNext ? residues.atoms_of(k + 1) : nullptr};
    for (const Scored& s : plan.scored[static_cast<std::size_t>(acid)]) {
      Deviation& d = batch[count];
      d = Deviation{residues.residues[k].first, &s, {-1, -1, -1}, 0, 0, 0, 0};
      const int* at = plan.inTableSlots ? s.slot : s.name;
      bool all = true;
      for (int a = 0; a < s.count && all; ++a) {
        const AtomIndex* in = around[s.residue[a] + 1];
        d.atoms[a] = in != nullptr ? in[at[a]] : -1;
        all = d.atoms[a] >= 0;
      }
      if (all && ++count == kBatch) drain();
    }
  }
  drain();
}

// What the RMSZ table writes, summed over the deviations in their order:
// for each kind (bonds, angles) the count, the outliers and each sum of
// squares both over the least and over the greatest |z| of each bound.
// Every step of a sum is monotonic in each, so the sum of the Z-scores
// themselves lies between; where the two give one float, that is what it
// gives. The deviations table sums them as it goes, for the RMSZ table of
// the same conversion.
struct RmszSums {
  struct Sum {
    std::uint64_t count = 0, outliers = 0;
    double squares = 0, squaresHigh = 0;
    double rmsz() const { return std::sqrt(squares / static_cast<double>(count)); }
    bool decided() const {
      return count == 0 ||
             static_cast<float>(rmsz()) == static_cast<float>(std::sqrt(squaresHigh / static_cast<double>(count)));
    }
  } sums[2];

  // d's outlier flag decided.
  void add(const Deviation& d) {
    Sum& s = sums[d.scored->angle ? 1 : 0];
    ++s.count;
    s.outliers += d.outlier() ? 1 : 0;
    const double least = std::max(std::max(d.zLow, -d.zHigh), 0.0);
    const double greatest = std::max(std::fabs(d.zLow), std::fabs(d.zHigh));
    s.squares += least * least;
    s.squaresHigh += greatest * greatest;
  }
  bool decided() const { return sums[0].decided() && sums[1].decided(); }
};

// The deviations table's rows, in batches as the measures tables write
// theirs (measure_tables.cpp): first each row's value and Z-score, taken
// exactly where their bounds leave what is written open, and formatted
// into slots of their own; then the rows put together.
class DeviationRows {
 public:
  DeviationRows(const Molecule& m, CsvWriter& out)
      : m_(m), out_(out), serials_(m.size() + 1), serialSizes_(m.size() + 1) {
    // Atoms recur in several rows: each serial formatted once, at k + 1 for
    // atom k, and none at 0.
    SerialFields text_of;
    for (std::size_t k = 0; k < m.size(); ++k) {
      char text[textio::kMaxNumberChars] = {};
      const auto size = static_cast<std::size_t>(text_of.append(text, m[static_cast<AtomIndex>(k)].serial) - text);
      serialSizes_[k + 1] = size <= sizeof serials_[k + 1] ? static_cast<unsigned char>(size) : kLong;
      std::memcpy(&serials_[k + 1], text, sizeof serials_[k + 1]);
    }
    for (const auto& entries : ThePlan().scored)
      for (const Scored& s : entries) fixed_ = std::max(fixed_, s.label.size() + s.values.size());
  }

  // A batch of rows, at most kDeviationBatch.
  void add(Deviation* batch, std::size_t count) {
    batch_ = batch;
    count_ = count;
    drain();
  }

  // The RMSZ table's sums, all rows written.
  const RmszSums& sums() const { return sums_; }

 private:
  static constexpr std::size_t kBatch = kDeviationBatch;
  static constexpr std::size_t kPrefixMove = 48;
  // Past any entry's own fields longer than a move: the kind and the
  // residue's fields, the entry's, three serials and two reals with their
  // writers' room, the flag and the commas.
  static constexpr std::size_t kRowRoom =
      kPrefixMove + 2 * Padded::kMove + 3 * (textio::kMaxNumberChars + 1) + 2 * 17 + 8 + 2;

  void drain() {
    for (std::size_t i = 0; i < count_; ++i) {
      Deviation& d = batch_[i];
      if (static_cast<float>(d.low) != static_cast<float>(d.high) ||
          static_cast<float>(d.zLow) != static_cast<float>(d.zHigh) || !d.outlier_decided())
        d.exact(m_);
      sums_.add(d);
    }
    for (std::size_t i = 0; i < count_; ++i)
      sizes_[i][0] = static_cast<unsigned char>(CsvReal(texts_[i][0], batch_[i].low) - texts_[i][0]);
    for (std::size_t i = 0; i < count_; ++i)
      sizes_[i][1] = static_cast<unsigned char>(CsvReal(texts_[i][1], batch_[i].zLow) - texts_[i][1]);
    char* p = out_.reserve(count_ * (fixed_ + kRowRoom));
    for (std::size_t i = 0; i < count_; ++i) {
      const Deviation& d = batch_[i];
      const Scored& s = *d.scored;
      p = residue(p, d.residue, s.angle);
      p = s.label.put(p);
      for (AtomIndex a : d.atoms) {
        p = serial(p, a);
        *p++ = ',';
      }
      std::memcpy(p, texts_[i][0], 16);
      p += sizes_[i][0];
      *p++ = ',';
      p = s.values.put(p);
      std::memcpy(p, texts_[i][1], 16);
      p = CsvEndRow(CsvCopy(p + sizes_[i][1], d.outlier() ? ",true" : ",false"));
    }
    out_.commit(p);
  }

  // The kind and the residue's fields, formatted at its first row for
  // either kind; at most 6 + 33 bytes, moved as kPrefixMove.
  char* residue(char* out, AtomIndex first, bool angle) {
    if (first != formatted_) {
      const AtomIdentity& id = m_[first].id;
      char fields[64];
      char* p = CsvText(fields, Trimmed(id.chain, 2));
      *p++ = ',';
      if (const auto seq = ResidueNumber(id)) p = CsvInteger(p, *seq);
      *p++ = ',';
      p = CsvText(p, Trimmed(&id.insertionCode, 1));
      *p++ = ',';
      p = CsvText(p, Trimmed(id.residueName, 3));
      *p++ = ',';
      const auto size = static_cast<std::size_t>(p - fields);
      for (const bool kind : {false, true}) {
        const std::string_view name = kind ? "angle," : "bond,";
        std::memcpy(prefixes_[kind], name.data(), name.size());
        std::memcpy(prefixes_[kind] + name.size(), fields, size);
        prefixSizes_[kind] = name.size() + size;
      }
      formatted_ = first;
    }
    std::memcpy(out, prefixes_[angle], kPrefixMove);
    return out + prefixSizes_[angle];
  }

  // An atom's serial from serials_, none (-1) as nothing.
  char* serial(char* out, AtomIndex a) {
    const auto at = static_cast<std::size_t>(a + 1);
    if (serialSizes_[at] == kLong) return CsvInteger(out, m_[a].serial);
    std::memcpy(out, &serials_[at], sizeof serials_[at]);
    return out + serialSizes_[at];
  }

  static constexpr unsigned char kLong = 0xFF;  // more than eight characters
  const Molecule& m_;
  CsvWriter& out_;
  std::size_t fixed_ = 0;  // the longest of an entry's own fields
  std::size_t count_ = 0;
  Deviation* batch_ = nullptr;
  char texts_[kBatch][2][kCsvRealRoom];
  unsigned char sizes_[kBatch][2];
  char prefixes_[2][64] = {};  // bonds', angles'
  std::size_t prefixSizes_[2] = {};
  AtomIndex formatted_ = -1;
  std::vector<std::uint64_t> serials_;
  std::vector<unsigned char> serialSizes_;
  RmszSums sums_;
};

Status WriteDeviations(const OutputContext& c, textio::ByteSink& sink) {
  if (Status library = IdealGeometryStatus(); !library.ok()) return library;
  CsvWriter out(sink);
  out.header("kind,chain,seq,icode,residue,atoms,serial_1,serial_2,serial_3,value,ideal,sigma,z,outlier");
  auto rows = std::make_unique<DeviationRows>(c.molecule, out);
  ForEachDeviation(c, false, [&](Deviation* batch, std::size_t count) { rows->add(batch, count); });
  const RmszSums& sums = rows->sums();
  if (c.share != nullptr) c.share->get<RmszSums>([&] { return std::make_shared<RmszSums>(sums); });
  return out.status();
}

// From the deviations table's sums where the conversion wrote that table;
// else a walk of its own, and where that leaves a float open, a walk of
// the values themselves.
Status WriteRmsz(const OutputContext& c, textio::ByteSink& sink) {
  if (Status library = IdealGeometryStatus(); !library.ok()) return library;
  RmszSums sums;
  const std::shared_ptr<RmszSums> shared = c.share != nullptr ? c.share->find<RmszSums>() : nullptr;
  if (shared != nullptr && shared->decided()) {
    sums = *shared;
  } else {
    for (const bool exactly : {false, true}) {
      sums = RmszSums();
      ForEachDeviation(c, exactly, [&](Deviation* batch, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
          if (!batch[i].outlier_decided()) batch[i].exact(c.molecule);
          sums.add(batch[i]);
        }
      });
      if (sums.decided()) break;
    }
  }
  CsvWriter out(sink);
  out.header("bonds,bond_rmsz,bond_outliers,angles,angle_rmsz,angle_outliers");
  char* p = out.reserve(6 * textio::kMaxNumberChars + 8);
  for (const RmszSums::Sum& s : sums.sums) {
    p = CsvInteger(p, static_cast<std::int64_t>(s.count));
    *p++ = ',';
    if (s.count > 0) p = CsvReal(p, s.rmsz());
    *p++ = ',';
    p = CsvInteger(p, static_cast<std::int64_t>(s.outliers));
    if (&s == &sums.sums[0]) *p++ = ',';
  }
  out.commit(CsvEndRow(p));
  return out.status();
}

}  // namespace

// Linear in the atoms, so the sizes are the writers' own, counted.
const OutputFormat kDeviationsFormat{"deviations", "deviations.csv", "the deviations table", false, false, true,
                                     nullptr, WriteDeviations};
const OutputFormat kRmszFormat{"rmsz", "rmsz.csv", "the RMSZ table", false, false, true, nullptr, WriteRmsz};

}  // namespace tessaline
