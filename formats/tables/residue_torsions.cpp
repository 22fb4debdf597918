#include "formats/tables/residue_torsions.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "formats/tables/csv_writer.h"
#include "formats/tables/measures.h"
#include "formats/tables/residues.h"

namespace tessaline {

namespace {

// The chain that chi1 to chi4 walk along: N, CA, CB, X1 .. X4.
constexpr int kChain[] = {kSlotN, kSlotCA, kSlotCB, kSlotX1, kSlotX1 + 1, kSlotX1 + 2, kSlotX1 + 3};

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

Turn TurnOf(const Molecule& m, AtomIndex a, AtomIndex b, AtomIndex c, AtomIndex d) {
  if (a < 0 || b < 0 || c < 0 || d < 0) return Turn();
  return TorsionTurn(m[a], m[b], m[c], m[d]);
}
// Omega also decides cis or trans, from its double.
double Omega(const Molecule& m, AtomIndex a, AtomIndex b, AtomIndex c, AtomIndex d) {
  if (a < 0 || b < 0 || c < 0 || d < 0) return kNone;
  return TorsionDegrees(m[a], m[b], m[c], m[d]);
}

constexpr std::string_view kHeader = "chain,seq,icode,residue,phi,psi,omega,peptide,chi1,chi2,chi3,chi4";

Status Write(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  // Each residue's atoms found once (and for the deviations table too): a
  // row also takes atoms of the residues before and after it.
  const auto shared = TableResidues(c);
  const Residues& residues = *shared;
  const auto& links = residues.links;
  CsvWriter out(sink);
  out.header(kHeader);
  // The torsions of a batch of rows first, each step in a loop of its own
  // (measure_tables.cpp says why): their atan2 arguments, then their floats.
  constexpr int kTurns = 6;  // phi, psi, chi1 to chi4
  constexpr std::size_t kBatch = 64;
  struct Row {
    std::size_t residue;
    Turn turns[kTurns];
    double omega;
  };
  Row rows[kBatch];
  float angles[kBatch][kTurns];
  std::size_t count = 0;
  const auto drain = [&] {
    for (std::size_t i = 0; i < count; ++i)
      for (int j = 0; j < kTurns; ++j) angles[i][j] = TorsionFloat(rows[i].turns[j]);
    for (std::size_t i = 0; i < count; ++i) {
      const float* angle = angles[i];
      const double omega = rows[i].omega;
      // Four texts of at most four columns, a number, seven reals, "trans"
      // and the commas, with the room each field's writer asks.
      char* p = out.reserve(4 * 10 + textio::kMaxNumberChars + 7 * kCsvRealRoom + 16 + 12 + 2);
      const AtomIdentity& id = m[residues.residues[rows[i].residue].first].id;
      p = CsvText(p, Trimmed(id.chain, 2));
      *p++ = ',';
      if (const auto seq = ResidueNumber(id)) p = CsvInteger(p, *seq);
      *p++ = ',';
      p = CsvText(p, Trimmed(&id.insertionCode, 1));
      *p++ = ',';
      p = CsvText(p, Trimmed(id.residueName, 3));
      *p++ = ',';
      for (const double value : {static_cast<double>(angle[0]), static_cast<double>(angle[1]), omega}) {
        p = CsvReal(p, value);
        *p++ = ',';
      }
      if (!std::isnan(omega)) p = CsvCopy(p, std::fabs(omega) < 90.0 ? "cis" : "trans");
      for (int chi = 0; chi < 4; ++chi) {
        *p++ = ',';
        p = CsvReal(p, angle[2 + chi]);
      }
      out.commit(CsvEndRow(p));
    }
    count = 0;
  };
  for (std::size_t k = 0; k < residues.size(); ++k) {
    if (!links[k].backbone) continue;
    Row& row = rows[count];
    row = Row{k, {}, kNone};
    const AtomIndex* own = residues.atoms_of(k);
    if (k > 0 && links[k - 1].linkedToNext) row.turns[0] = TurnOf(m, residues.atoms_of(k - 1)[kSlotC], own[kSlotN], own[kSlotCA], own[kSlotC]);
    if (links[k].linkedToNext) {
      const AtomIndex* after = residues.atoms_of(k + 1);
      row.turns[1] = TurnOf(m, own[kSlotN], own[kSlotCA], own[kSlotC], after[kSlotN]);
      row.omega = Omega(m, own[kSlotCA], own[kSlotC], after[kSlotN], after[kSlotCA]);
    }
    const SideChain* side = SideChainOf(m, residues.residues[k]);
    for (int chi = 0; chi < 4; ++chi) {
      if (side == nullptr || side->atoms[chi] == nullptr) continue;
      const int* at = kChain + chi;
      row.turns[2 + chi] = TurnOf(m, own[at[0]], own[at[1]], own[at[2]], own[at[3]]);
    }
    if (++count == kBatch) drain();
  }
  drain();
  return out.status();
}

}  // namespace

// Linear in the atoms, so the size is the writer's own, counted.
const OutputFormat kResidueTorsionsFormat{"residues", "residues.csv", "the residue torsions table", false, false,
                                          true, nullptr, Write};

}  // namespace tessaline
