#include "molecule/pdb_reader.h"

#include <algorithm>
#include <cstring>

#include "molecule/distance_bonds.h"
#include "molecule/molecule.h"
#include "textio/line_reader.h"

namespace {

using Line = char[textio::LineReader::kLineBufferSize];

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool RecordIs(const Line& line, const char* name) { return std::memcmp(line, name, 6) == 0; }

// A five-column serial: the first four columns add their digit times 10000,
// 1000, 100 and 10 where they hold a digit; the last is taken as a digit
// whatever it holds, so a stray character there shifts the value.
int ReadSerial(const char* field) {
  static const int kWeights[4] = {10000, 1000, 100, 10};
  int serial = 0;
  for (int i = 0; i < 4; ++i)
    if (IsDigit(field[i])) serial += (field[i] - '0') * kWeights[i];
  return serial + (static_cast<signed char>(field[4]) - '0');
}

// An eight-column coordinate in the form of %8.3f, digit by digit. The
// weight runs in double precision and steps by the single-precision 0.1;
// the decimal point's position does not step it. Minus signs in the first
// four positions each negate the value.
float ReadCoordinate(const char* field) {
  const double kStep = 0.1f;
  double weight = 1000;
  float value = 0;
  for (int i = 0; i < 8; ++i) {
    if (IsDigit(field[i])) value = static_cast<float>(value + (field[i] - '0') * weight);
    if (i != 4) weight *= kStep;
  }
  for (int i = 0; i < 4; ++i)
    if (field[i] == '-') value = -value;
  return value;
}

bool InTable(int serial) { return serial >= 0 && serial < kMaxAtoms; }

enum class LineOutcome { kGoOn, kSerialTooLarge, kTooManyAtoms };

LineOutcome ReadAtomRecord(CMolecule& m, const Line& line, int& serial) {
  const int s = ReadSerial(line + 6);
  serial = s;
  if (s >= kMaxAtoms) return LineOutcome::kSerialTooLarge;
  if (s < 0) return LineOutcome::kGoOn;
  if (m.atomCount == kMaxAtoms) return LineOutcome::kTooManyAtoms;

  char first = line[12];
  if (IsDigit(first)) first = ' ';
  m.symbolFirst[s] = first;
  m.symbolSecond[s] = line[13];
  m.element[s] = CMolecule::ElementFromSymbol(first, line[13]);
  CMolecule::ElementColor(m.element[s], m.red[s], m.green[s], m.blue[s]);
  m.x[s] = ReadCoordinate(line + 30);
  m.y[s] = ReadCoordinate(line + 38);
  m.z[s] = ReadCoordinate(line + 46);
  m.serials[m.atomCount++] = s;
  return LineOutcome::kGoOn;
}

void ReadConectRecord(CMolecule& m, const Line& line) {
  const int own = ReadSerial(line + 6);
  if (!InTable(own)) return;
  for (int field = 11; field <= 36; field += 5) {
    if (!IsDigit(line[field + 4])) continue;
    const int other = ReadSerial(line + field);
    if (!InTable(other)) continue;
    m.bonded[own][other] = 1;
    m.bonded[other][own] = 1;
  }
}

void SetHighestSerial(CMolecule& m) {
  m.highestSerial = m.serials[0];
  for (int k = 0; k < m.atomCount; ++k) m.highestSerial = std::max(m.highestSerial, m.serials[k]);
}

}  // namespace

PdbReadResult ReadPdbFile(CMolecule& m, const std::string& path) {
  PdbReadResult result;
  textio::LineReader reader;
  if (!reader.open(path)) {
    result.outcome = PdbReadResult::kCannotOpen;
    return result;
  }

  std::fill(&m.element[0], &m.element[0] + kMaxAtoms, std::int16_t{0});
  std::memset(m.bonded, 0, sizeof m.bonded);
  m.atomCount = 0;

  Line line;
  std::memset(line, ' ', sizeof line);
  while (reader.ReadLine(line)) {
    if (RecordIs(line, "ATOM  ") || RecordIs(line, "HETATM")) {
      int serial = 0;
      LineOutcome outcome = ReadAtomRecord(m, line, serial);
      if (outcome != LineOutcome::kGoOn) {
        result.outcome = outcome == LineOutcome::kSerialTooLarge ? PdbReadResult::kSerialTooLarge
                                                                 : PdbReadResult::kTooManyAtoms;
        result.line = reader.line_number();
        result.serial = serial;
        return result;
      }
    } else if (m.useConect && RecordIs(line, "CONECT")) {
      ReadConectRecord(m, line);
    }
    std::memset(line, ' ', sizeof line);
  }
  // A failed read is not the end of the file: stop as for a serial out of
  // range, rather than report a molecule cut short as read.
  if (reader.failed()) {
    result.outcome = PdbReadResult::kReadError;
    result.line = reader.line_number() + 1;
    return result;
  }

  if (m.useMaxBondLength) AddDistanceBonds(m);
  SetHighestSerial(m);
  return result;
}

std::string DescribePdbReadResult(const PdbReadResult& result) {
  switch (result.outcome) {
    case PdbReadResult::kRead: return "read";
    case PdbReadResult::kCannotOpen: return "cannot open the file";
    case PdbReadResult::kSerialTooLarge:
      return "line " + std::to_string(result.line) + ": atom serial " + std::to_string(result.serial) +
             " is above " + std::to_string(kMaxAtoms - 1);
    case PdbReadResult::kTooManyAtoms:
      return "line " + std::to_string(result.line) + ": more than " + std::to_string(kMaxAtoms) +
             " atom records";
    case PdbReadResult::kReadError:
      return "line " + std::to_string(result.line) + ": the file could not be read further";
  }
  return "";
}

int CMolecule::ReadPdb() { return ReadPdbFile(*this, pdbPath).outcome == PdbReadResult::kRead ? 1 : 0; }
