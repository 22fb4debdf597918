#include "molecule/pdb_reader.h"

#include <cerrno>
#include <cstring>

#include "molecule/hybrid36.h"
#include "molecule/molecule_builder.h"
#include "textio/line_reader.h"

namespace tessaline {

namespace {

using Line = char[textio::LineReader::kLineBufferSize];

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool RecordIs(const Line& line, const char* name) { return std::memcmp(line, name, 6) == 0; }

// A five-column serial: the first four columns add their digit times 10000,
// 1000, 100 and 10 where they hold a digit; the last is taken as a digit
// whatever it holds, so a stray character there shifts the value.
std::int32_t ReadDecimalSerial(const char* field) {
  static const int kWeights[4] = {10000, 1000, 100, 10};
  std::int32_t serial = 0;
  for (int i = 0; i < 4; ++i)
    if (IsDigit(field[i])) serial += (field[i] - '0') * kWeights[i];
  return serial + (static_cast<signed char>(field[4]) - '0');
}

std::int32_t ReadSerial(const char* field, bool hybrid36) {
  if (hybrid36) {
    if (const auto value = DecodeHybrid36(field)) return *value;
  }
  return ReadDecimalSerial(field);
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

Atom ReadAtom(const Line& line, std::int32_t serial) {
  Atom atom;
  // A short line ends in a NUL inside these columns: blank, as a PDB line
  // padded to its full width would be.
  char columns[15];
  std::memcpy(columns, line + 12, sizeof columns);
  for (char& c : columns)
    if (c == '\0') c = ' ';
  AtomIdentity& id = atom.id;
  std::memcpy(id.name, columns, 4);
  id.altLoc = columns[4];
  std::memcpy(id.residueName, columns + 5, 3);
  std::memcpy(id.chain, columns + 8, 2);
  std::memcpy(id.residueNumber, columns + 10, 4);
  id.insertionCode = columns[14];
  id.hetero = line[0] == 'H';
  atom.serial = serial;
  atom.symbol[0] = IsDigit(line[12]) ? ' ' : line[12];
  atom.symbol[1] = line[13];
  atom.element = ElementFromSymbol(atom.symbol[0], atom.symbol[1]);
  atom.color = ElementColor(atom.element);
  atom.x = ReadCoordinate(line + 30);
  atom.y = ReadCoordinate(line + 38);
  atom.z = ReadCoordinate(line + 46);
  return atom;
}

// A bonded-serial field counts when its last column holds a digit (or, with
// hybrid-36, when the whole field is one).
void ReadConect(const Line& line, bool hybrid36, MoleculeBuilder& builder) {
  const std::int32_t own = ReadSerial(line + 6, hybrid36);
  for (int field = 11; field <= 36; field += 5) {
    if (!IsDigit(line[field + 4]) && !(hybrid36 && DecodeHybrid36(line + field))) continue;
    builder.AddBond(own, ReadSerial(line + field, hybrid36));
  }
}

std::string Stopped(long line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

}  // namespace

PdbReadResult ReadPdb(textio::LineReader& reader, const PdbReadOptions& options) {
  using Stop = PdbReadResult::Stop;
  PdbReadResult result;
  MoleculeBuilder builder;
  auto stop = [&](Stop why, long line, const std::string& reason) {
    result.stop = why;
    result.line = line;
    result.status = Status::Error(Stopped(line, reason));
    (void)builder.Build(result.molecule);  // no distance rule: cannot fail
    return std::move(result);
  };

  const ExactPosition* exact = nullptr;
  const ExactPosition* exactEnd = nullptr;
  if (options.exactPositions != nullptr) {
    exact = options.exactPositions->data();
    exactEnd = exact + options.exactPositions->size();
  }

  Line line;
  std::memset(line, ' ', sizeof line);
  while (reader.ReadLine(line)) {
    if (RecordIs(line, "ATOM  ") || RecordIs(line, "HETATM")) {
      const std::int32_t serial = ReadSerial(line + 6, options.hybrid36);
      if (serial > options.maxSerial) {
        result.serial = serial;
        return stop(Stop::kSerialTooLarge, reader.line_number(),
                    "atom serial " + std::to_string(serial) + " is above " + std::to_string(options.maxSerial));
      }
      if (serial < 0 && result.unreadSerials++ == 0) result.firstUnreadSerialLine = reader.line_number();
      if (serial >= 0) {
        if (builder.atom_records() == options.maxAtomRecords) {
          return stop(Stop::kTooManyAtoms, reader.line_number(),
                      "more than " + std::to_string(options.maxAtomRecords) + " atom records");
        }
        Atom atom = ReadAtom(line, serial);
        while (exact != exactEnd && exact->line < reader.line_number()) ++exact;
        if (exact != exactEnd && exact->line == reader.line_number()) {
          atom.x = exact->x;
          atom.y = exact->y;
          atom.z = exact->z;
        }
        builder.AddAtom(atom);
      }
    } else if (options.bonds.useConect && RecordIs(line, "CONECT")) {
      ReadConect(line, options.hybrid36, builder);
    }
    std::memset(line, ' ', sizeof line);
  }
  // A failed read is not the end of the file: stop as for a serial out of
  // range, rather than report a molecule cut short as read.
  if (reader.failed())
    return stop(Stop::kReadError, reader.next_line_number(), reader.failure());

  result.status = builder.Build(result.molecule, options.bonds.maxBondLength);
  if (!result.status.ok()) result.stop = Stop::kTooManyBonds;
  return result;
}

PdbReadResult ReadPdbFile(const std::string& path, const PdbReadOptions& options) {
  textio::LineReader reader;
  errno = 0;
  if (!reader.open(path)) {
    const int error = errno;
    PdbReadResult result;
    result.stop = PdbReadResult::Stop::kCannotOpen;
    result.status = Status::Error(error != 0 ? std::string("cannot open: ") + std::strerror(error) : "cannot open");
    return result;
  }
  return ReadPdb(reader, options);
}

}  // namespace tessaline
