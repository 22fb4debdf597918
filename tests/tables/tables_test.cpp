// The tables: atom identities as read, the CSV bytes, signs of torsions,
// what the residue torsions leave empty, the deviations' flags and library,
// and the size counts that the output limit relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/format_list.h"
#include "formats/tables/ideal_geometry.h"
#include "formats/tables/measures.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"
#include "support/shell_run.h"
#include "textio/byte_sink.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AnySizeRead;
using testing_support::ReadFile;
using testing_support::ReadPdbText;
using testing_support::SamplePath;
using testing_support::TempDir;
using testing_support::WriteFile;

// An atom record with every naming column: name as its four columns,
// chain as columns 21-22, number as columns 23-26.
std::string Record(int serial, const char* name, char alt, const char* residue, const char* chain,
                   const char* number, char icode, double x, double y, double z, const char* record = "ATOM  ") {
  char line[96];
  std::snprintf(line, sizeof line, "%-6s%5d %-4.4s%c%-3.3s%2.2s%4.4s%c   %8.3f%8.3f%8.3f  1.00  0.00\n", record,
                serial, name, alt, residue, chain, number, icode, x, y, z);
  return line;
}

const tessaline::OutputFormat& Format(std::string_view id) {
  return tessaline::OutputFormats()[tessaline::FormatIndex(id)];
}

std::string Written(std::string_view id, const tessaline::Molecule& m) {
  const tessaline::Scene scene;
  textio::StringSink sink;
  EXPECT_TRUE(Format(id).write({m, scene, "x.wrl", std::nullopt}, sink).ok());
  return sink.take();
}

// A CSV table without quoted fields, as rows of fields.
std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(AtomIdentity, TheReaderKeepsTheColumnsThatNameAnAtom) {
  TempDir dir;
  const std::string text = Record(1, " CA ", 'A', "GLY", " B", "  12", 'C', 1, 2, 3) +
                           Record(2, "FE1 ", ' ', "HEM", "AB", "A000", ' ', 0, 0, 0, "HETATM") +
                           "ATOM      3  N\n";
  const auto read = ReadPdbText(dir, text, AnySizeRead());
  ASSERT_TRUE(read.complete());
  const tessaline::Molecule& m = read.molecule;
  ASSERT_EQ(m.size(), 3u);
  const tessaline::AtomIdentity& a = m[0].id;
  EXPECT_EQ(std::string(a.name, 4), " CA ");
  EXPECT_EQ(a.altLoc, 'A');
  EXPECT_EQ(std::string(a.residueName, 3), "GLY");
  EXPECT_EQ(std::string(a.chain, 2), " B");
  EXPECT_EQ(std::string(a.residueNumber, 4), "  12");
  EXPECT_EQ(a.insertionCode, 'C');
  EXPECT_FALSE(a.hetero);
  EXPECT_TRUE(m[1].id.hetero);
  EXPECT_EQ(tessaline::Trimmed(m[1].id.chain, 2), "AB");
  EXPECT_EQ(tessaline::ResidueNumber(m[1].id), 10000);
  // A line cut short: the columns it lacks are blank.
  EXPECT_EQ(std::string(m[2].id.name, 4), " N  ");
  EXPECT_EQ(std::string(m[2].id.residueNumber, 4), "    ");
  EXPECT_EQ(m[2].id.insertionCode, ' ');
  EXPECT_FALSE(m[0].id.SameResidue(m[1].id));
  EXPECT_EQ(sizeof(tessaline::Atom), 48u);  // 32 before the identity
}

TEST(AtomIdentity, ResidueNumbers) {
  const struct {
    const char* columns;
    std::optional<std::int32_t> number;
  } kCases[] = {{"   1", 1},        {"  12", 12},       {"-999", -999},     {"9999", 9999},
                {"A000", 10000},    {"A001", 10001},    {"ZZZZ", 1223055},  {"a000", 1223056},
                {"    ", std::nullopt}, {"1 2 ", std::nullopt}, {"  1A", std::nullopt}, {"   -", std::nullopt},
                {"Aa00", std::nullopt}};
  for (const auto& c : kCases) {
    tessaline::AtomIdentity id;
    std::memcpy(id.residueNumber, c.columns, 4);
    EXPECT_EQ(tessaline::ResidueNumber(id), c.number) << c.columns;
  }
}

TEST(Tables, FieldsAreQuotedAsRfc4180AndOnlyPrintableAsciiIsWritten) {
  TempDir dir;
  // A comma and a quote in the atom name, a byte past ASCII in the
  // residue name, nothing in alt, chain and insertion code.
  const std::string text = Record(1, "C,\"1", ' ', "L\xE9G", "  ", "   7", ' ', 0, 0, 0, "HETATM") +
                           Record(2, " O  ", ' ', "L\xE9G", "  ", "   7", ' ', 1.5, 0, 0, "HETATM") +
                           "CONECT    1    2\n";
  const auto read = ReadPdbText(dir, text, AnySizeRead());
  ASSERT_TRUE(read.complete());
  EXPECT_EQ(Written("bonds", read.molecule),
            "serial_1,name_1,alt_1,residue_1,chain_1,seq_1,icode_1,"
            "serial_2,name_2,alt_2,residue_2,chain_2,seq_2,icode_2,length\r\n"
            "1,\"C,\"\"1\",,L?G,,7,,2,O,,L?G,,7,,1.5\r\n");
}

TEST(Tables, TorsionsAreSignedByTheIupacConvention) {
  auto at = [](float x, float y, float z) {
    tessaline::Atom a;
    a.x = x, a.y = y, a.z = z;
    return a;
  };
  // Looking along b -> c (+z), a points along +x; d along +y is a quarter
  // turn clockwise, along -y one anticlockwise.
  const tessaline::Atom a = at(1, 0, 0), b = at(0, 0, 0), c = at(0, 0, 1);
  EXPECT_DOUBLE_EQ(tessaline::TorsionDegrees(a, b, c, at(0, 1, 1)), 90.0);
  EXPECT_DOUBLE_EQ(tessaline::TorsionDegrees(a, b, c, at(0, -1, 1)), -90.0);
  EXPECT_DOUBLE_EQ(tessaline::TorsionDegrees(a, b, c, at(1, 0, 1)), 0.0);
  EXPECT_DOUBLE_EQ(tessaline::TorsionDegrees(a, b, c, at(-1, 0, 1)), 180.0);
  EXPECT_DOUBLE_EQ(tessaline::TorsionDegrees(a, b, c, at(-1, -1e-9f, 1)), 180.0);  // never -180
  EXPECT_NEAR(tessaline::TorsionDegrees(a, b, c, at(1, 1, 1)), 45.0, 1e-12);
  // No plane: a on the axis.
  EXPECT_TRUE(std::isnan(tessaline::TorsionDegrees(at(0, 0, -1), b, c, at(0, 1, 1))));
  EXPECT_TRUE(std::isnan(tessaline::AngleDegrees(a, a, c)));
  EXPECT_DOUBLE_EQ(tessaline::AngleDegrees(a, b, c), 90.0);
}

TEST(Tables, AtomsFieldsCarryEachSerialOverAChangeOfDigits) {
  TempDir dir;
  // Pairs of atoms 1.5 Angstrom apart, 10 from the next pair, in serial
  // order: 9 to 10, 99 to 100, 9999 to 10000, 99999 to 100000 (hybrid-36
  // A0000), and gaps. Names of each width, left or right in their columns.
  const struct {
    const char* serial;
    const char* name;
    char alt;
  } kAtoms[] = {{"    8", " N  ", ' '}, {"    9", " CA ", ' '}, {"   10", "CA  ", 'A'}, {"   11", "HG12", ' '},
                {"   98", " O  ", ' '}, {"   99", " C  ", 'B'}, {"  100", " CA ", ' '}, {"  101", " N  ", ' '},
                {" 9998", " CB ", ' '}, {" 9999", " CA ", ' '}, {"10000", " CA ", ' '}, {"10001", "OXT ", ' '},
                {"99998", " N  ", ' '}, {"99999", " CA ", ' '}, {"A0000", " C  ", ' '}, {"A0001", " O  ", ' '}};
  std::string text;
  for (std::size_t k = 0; k < std::size(kAtoms); ++k) {
    std::string line = Record(1, kAtoms[k].name, kAtoms[k].alt, "GLY", " A", "   1", ' ', 10.0 * (k / 2) + 1.5 * (k % 2), 0, 0);
    line.replace(6, 5, kAtoms[k].serial);
    text += line;
  }
  const auto read = ReadPdbText(dir, text, AnySizeRead(1.7f));
  ASSERT_TRUE(read.complete());
  const auto rows = Rows(Written("bonds", read.molecule));
  const std::vector<std::string> kBonds = {
      "8,N,,GLY,A,1,,9,CA,,GLY,A,1,,1.5",          "10,CA,A,GLY,A,1,,11,HG12,,GLY,A,1,,1.5",
      "98,O,,GLY,A,1,,99,C,B,GLY,A,1,,1.5",        "100,CA,,GLY,A,1,,101,N,,GLY,A,1,,1.5",
      "9998,CB,,GLY,A,1,,9999,CA,,GLY,A,1,,1.5",   "10000,CA,,GLY,A,1,,10001,OXT,,GLY,A,1,,1.5",
      "99998,N,,GLY,A,1,,99999,CA,,GLY,A,1,,1.5", "100000,C,,GLY,A,1,,100001,O,,GLY,A,1,,1.5"};
  ASSERT_EQ(rows.size(), kBonds.size() + 1);
  for (std::size_t k = 0; k < kBonds.size(); ++k) {
    std::string joined;
    for (const std::string& field : rows[k + 1]) joined += (joined.empty() ? "" : ",") + field;
    EXPECT_EQ(joined, kBonds[k]);
  }
}

TEST(Tables, AnglesAndTorsionsAreAtan2sValueRoundedToFloat) {
  // The tables round bounds on each value, taken without atan2, to float;
  // the float must be the one atan2's own value rounds to, and the bounds
  // must hold that value. Coordinates as files give them, and the shapes
  // where the arithmetic is at its edge: straight, folded, flat, eclipsed.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coordinate(-99999, 99999);
  const auto at = [](double x, double y, double z) {
    tessaline::Atom a;
    a.x = static_cast<float>(x), a.y = static_cast<float>(y), a.z = static_cast<float>(z);
    return a;
  };
  const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int k = 0; k < 200000; ++k) {
    const auto any = [&] { return at(coordinate(random) / 1000.0, coordinate(random) / 1000.0, coordinate(random) / 1000.0); };
    tessaline::Atom a = any(), b = any(), c = any(), d = any();
    const double tilt = coordinate(random) * 1e-9;
    switch (k % 6) {
      case 1: c = at(2 * b.x - a.x, 2 * b.y - a.y + tilt, 2 * b.z - a.z); break;  // a, b, c nearly straight
      case 2: c = at(a.x + tilt, a.y, a.z); break;                                  // folded back onto a
      case 3: d = at(a.x + c.x - b.x, a.y + c.y - b.y + tilt, a.z + c.z - b.z); break;  // eclipsed
      case 4: d = at(2 * b.x - a.x + c.x - b.x, 2 * b.y - a.y + c.y - b.y, 2 * b.z - a.z + c.z - b.z + tilt); break;  // anti
      case 5: b = a; break;  // no length
      default: break;
    }
    const double angle = tessaline::AngleDegrees(a, b, c), torsion = tessaline::TorsionDegrees(a, b, c, d);
    ASSERT_TRUE(same(tessaline::AngleFloat(tessaline::AngleTurn(a, b, c)), static_cast<float>(angle))) << k;
    ASSERT_TRUE(same(tessaline::TorsionFloat(tessaline::TorsionTurn(a, b, c, d)), static_cast<float>(torsion))) << k;
    double low = 0, high = 0;
    if (tessaline::AngleBounds(tessaline::AngleTurn(a, b, c), low, high)) {
      ASSERT_TRUE(low <= angle && angle <= high) << k;
    } else {
      ASSERT_TRUE(std::isnan(angle)) << k;
    }
  }
}

TEST(Tables, TablesThatShareWorkWriteWhatEachWritesAlone) {
  // One conversion's tables share the atoms' fields, the residues' index
  // and the deviations' sums; in either order, alone or after the others,
  // each writes the same bytes.
  const std::vector<std::string_view> kTables = {"bonds", "angles", "torsions", "residues", "deviations", "rmsz"};
  for (const char* sample : {"pept.pdb", "il2.pdb", "big4999.pdb"}) {
    const auto read = tessaline::ReadPdbFile(SamplePath(sample), AnySizeRead(1.7f));
    ASSERT_TRUE(read.complete());
    const tessaline::Scene scene;
    for (const bool reversed : {false, true}) {
      tessaline::OutputShare share;
      tessaline::OutputContext shared{read.molecule, scene, "x.wrl", std::nullopt};
      shared.share = &share;
      for (std::size_t k = 0; k < kTables.size(); ++k) {
        const std::string_view id = kTables[reversed ? kTables.size() - 1 - k : k];
        if (Format(id).sizeBound) (void)Format(id).sizeBound(shared);
        textio::StringSink sink;
        ASSERT_TRUE(Format(id).write(shared, sink).ok());
        EXPECT_EQ(sink.bytes(), Written(id, read.molecule)) << sample << " " << id;
      }
    }
  }
}

TEST(Tables, SizeCountsHoldEverySampleAndTheLimitRefusesEachTable) {
  for (const char* sample : {"pept.pdb", "small02.pdb", "il2.pdb"}) {
    const auto read = tessaline::ReadPdbFile(SamplePath(sample), AnySizeRead(1.7f));
    ASSERT_TRUE(read.complete());
    for (std::string_view id : {"bonds", "angles", "torsions"}) {
      const tessaline::Scene scene;
      const std::uint64_t bound = Format(id).sizeBound({read.molecule, scene, "", std::nullopt});
      const std::uint64_t size = Written(id, read.molecule).size();
      EXPECT_GE(bound, size) << sample << " " << id;
      EXPECT_LE(bound, size + size / 5) << sample << " " << id;  // within a fifth: a limit refuses no table it fits
    }
  }
#ifndef _WIN32
  // Each table alone under a limit one byte below its size: refused with
  // its name and not written; at its size: written.
  for (std::string_view id : {"bonds", "angles", "torsions", "residues", "deviations", "rmsz"}) {
    TempDir dir;
    const auto read = tessaline::ReadPdbFile(SamplePath("pept.pdb"), AnySizeRead(1.7f));
    const tessaline::Scene scene;
    const tessaline::OutputFormat& format = Format(id);
    const std::uint64_t size = format.sizeBound ? format.sizeBound({read.molecule, scene, "", std::nullopt})
                                                : Written(id, read.molecule).size();
    const std::string out = dir.file("pept." + std::string(format.suffix));
    for (const std::uint64_t limit : {size - 1, size}) {
      const auto run = testing_support::RunShell(testing_support::CommandLine(
          TESSALINE_BATCH, {"-q", "--max-bond-length", "1.7", "--only", std::string(id), "--max-output-size",
                            std::to_string(limit), "-o", dir.path().string(), SamplePath("pept.pdb")}));
      const bool fits = limit == size;
      EXPECT_EQ(run.status, fits ? 0 : 1) << id << run.err;
      EXPECT_EQ(fs::exists(out), fits) << id;
      if (!fits) {
        EXPECT_NE(run.err.find(std::string(format.what) + " " + out + " would be about"), std::string::npos)
            << run.err;
      } else {
        EXPECT_LE(fs::file_size(out), size);
      }
    }
  }
#endif
}

// pept.pdb with one change made by edit to its atom lines.
tessaline::Molecule EditedPept(const std::function<void(std::vector<std::string>&)>& edit) {
  std::vector<std::string> lines = Lines(SamplePath("pept.pdb"));
  edit(lines);
  TempDir dir;
  const auto read = ReadPdbText(dir, Joined(lines), AnySizeRead());
  EXPECT_TRUE(read.complete());
  return read.molecule;
}

bool Is(const std::string& line, int seq, const char* name) {
  return line.rfind("ATOM", 0) == 0 && std::stoi(line.substr(22, 4)) == seq &&
         line.substr(12, 4) == std::string(name);
}

TEST(ResidueTorsions, ABreakAMissingAtomOrAnAlternateLocationLeavesOnlyItsValuesEmpty) {
  const auto whole = Rows(Written("residues", EditedPept([](std::vector<std::string>&) {})));
  ASSERT_EQ(whole.size(), 14u);  // header and 13 residues
  for (std::size_t k = 2; k + 1 < whole.size(); ++k)
    for (std::size_t f = 4; f <= 7; ++f) ASSERT_FALSE(whole[k][f].empty()) << k << " " << f;
  enum Column { kPhi = 4, kPsi, kOmega, kPeptide, kChi1, kChi2 };
  const struct {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::set<std::pair<int, int>> emptied;  // (row, column); row k is residue k
  } kCases[] = {
      {"residues 5 on moved 3 Angstrom away",
       [](std::vector<std::string>& lines) {
         for (std::string& line : lines) {
           if (line.rfind("ATOM", 0) != 0 || std::stoi(line.substr(22, 4)) < 5) continue;
           char x[9];
           std::snprintf(x, sizeof x, "%8.3f", std::stod(line.substr(30, 8)) + 3.0);
           line.replace(30, 8, x);
         }
       },
       {{4, kPsi}, {4, kOmega}, {4, kPeptide}, {5, kPhi}}},
      {"residue 2 without CB", [](std::vector<std::string>& lines) {
         lines.erase(std::remove_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return Is(line, 2, " CB "); }),
                     lines.end());
       },
       {{2, kChi1}}},
      {"residue 8's CA at two places",
       [](std::vector<std::string>& lines) {
         for (auto line = lines.begin(); line != lines.end(); ++line) {
           if (!Is(*line, 8, " CA ")) continue;
           std::string b = *line;
           (*line)[16] = 'A';
           b[16] = 'B';
           lines.insert(line + 1, b);
           break;
         }
       },
       {{7, kOmega}, {7, kPeptide}, {8, kPhi}, {8, kPsi}, {8, kOmega}, {8, kPeptide}, {8, kChi1}, {8, kChi2}}},
  };
  for (const auto& c : kCases) {
    const auto rows = Rows(Written("residues", EditedPept(c.edit)));
    ASSERT_EQ(rows.size(), whole.size()) << c.what;
    for (std::size_t k = 1; k < rows.size(); ++k)
      for (std::size_t f = 0; f < rows[k].size(); ++f) {
        const bool emptied = c.emptied.count({static_cast<int>(k), static_cast<int>(f)}) > 0;
        const std::string& was = whole[k][f];
        // Moved coordinates round differently in the last digits.
        if (emptied || was.empty() || f < 4 || f == kPeptide) {
          EXPECT_EQ(rows[k][f], emptied ? "" : was) << c.what << ": residue " << k << " field " << f;
        } else {
          EXPECT_NEAR(std::stod(rows[k][f]), std::stod(was), 1e-3) << c.what << ": residue " << k << " field " << f;
        }
      }
  }
}

TEST(ResidueTorsions, OmegaNearZeroIsCisAndNear180Trans) {
  // Two residues whose peptide bond lies in the xy plane; the second CA on
  // the side of the first (cis) or opposite (trans).
  for (const bool cis : {true, false}) {
    TempDir dir;
    const std::string text = Record(1, " N  ", ' ', "ALA", " A", "   1", ' ', -1.2, 1.8, 0) +
                             Record(2, " CA ", ' ', "ALA", " A", "   1", ' ', -0.5, 1.3, 0) +
                             Record(3, " C  ", ' ', "ALA", " A", "   1", ' ', 0, 0, 0) +
                             Record(4, " N  ", ' ', "ALA", " A", "   2", ' ', 1.33, 0, 0) +
                             Record(5, " CA ", ' ', "ALA", " A", "   2", ' ', 2.0, cis ? 1.3 : -1.3, 0) +
                             Record(6, " C  ", ' ', "ALA", " A", "   2", ' ', 3.4, cis ? 1.0 : -1.0, 0.5);
    const auto read = ReadPdbText(dir, text, AnySizeRead());
    const auto rows = Rows(Written("residues", read.molecule));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][6], cis ? "0" : "180");
    EXPECT_EQ(rows[1][7], cis ? "cis" : "trans");
    EXPECT_EQ(rows[2][6], "");  // no next residue
    EXPECT_EQ(rows[2][7], "");
  }
}

// The atoms and residue numbers of the rows flagged as outliers.
std::vector<std::string> Flagged(const tessaline::Molecule& m) {
  std::vector<std::string> flagged;
  for (const auto& row : Rows(Written("deviations", m)))
    if (row.back() == "true") flagged.push_back(row[1] + row[2] + " " + row[4] + " " + row[5]);
  return flagged;
}

TEST(Deviations, AStretchedBondIsFlaggedThereAndNowhereElse) {
  const auto unchanged = EditedPept([](std::vector<std::string>&) {});
  EXPECT_TRUE(Flagged(unchanged).empty());
  // Residue 6's C and everything after it moved 0.2 Angstrom along CA -> C:
  // only the CA-C bond of residue 6 changes.
  const auto stretched = EditedPept([](std::vector<std::string>& lines) {
    double ca[3] = {0, 0, 0}, c[3] = {0, 0, 0};
    for (const std::string& line : lines)
      for (int k = 0; k < 3; ++k) {
        if (Is(line, 6, " CA ")) ca[k] = std::stod(line.substr(30 + 8 * k, 8));
        if (Is(line, 6, " C  ")) c[k] = std::stod(line.substr(30 + 8 * k, 8));
      }
    const double length = std::sqrt((c[0] - ca[0]) * (c[0] - ca[0]) + (c[1] - ca[1]) * (c[1] - ca[1]) +
                                    (c[2] - ca[2]) * (c[2] - ca[2]));
    bool moving = false;
    for (std::string& line : lines) {
      moving = moving || Is(line, 6, " C  ");
      if (!moving || line.rfind("ATOM", 0) != 0) continue;
      for (int k = 0; k < 3; ++k) {
        char field[9];
        std::snprintf(field, sizeof field, "%8.3f",
                      std::stod(line.substr(30 + 8 * k, 8)) + 0.2 * (c[k] - ca[k]) / length);
        line.replace(30 + 8 * k, 8, field);
      }
    }
  });
  EXPECT_EQ(Flagged(stretched), std::vector<std::string>{"E6 LEU CA-C"});
}

TEST(Deviations, TheSamplesAreFlaggedWhereCheckedByHand) {
  // big4999 (1TII): strained N-CA-C angles at Cys81 of chains D, F, G and H
  // (99.4 degrees in D, Z -4.3) and at Gly76 of chain A (100.4, Z -5.1), and
  // CB-CA-C at Phe130 of chain A (118.7, Z 4.2), each measured with gemmi.
  // The prolines after the cis peptides Tyr55-Pro56 and Ser87-Pro88 (C-N-CA
  // about 128) are within the table's value for all prolines.
  const auto big = tessaline::ReadPdbFile(SamplePath("big4999.pdb"), AnySizeRead());
  EXPECT_EQ(Flagged(big.molecule),
            (std::vector<std::string>{"D81 CYS N-CA-C", "F81 CYS N-CA-C", "G81 CYS N-CA-C", "H81 CYS N-CA-C",
                                      "A76 GLY N-CA-C", "A130 PHE CB-CA-C"}));
  for (const char* sample : {"il2.pdb", "pept.pdb", "small02.pdb"})
    EXPECT_TRUE(Flagged(tessaline::ReadPdbFile(SamplePath(sample), AnySizeRead()).molecule).empty()) << sample;
}

TEST(Deviations, TheLibraryHoldsThePublishedValues) {
  ASSERT_TRUE(tessaline::IdealGeometryStatus().ok()) << tessaline::IdealGeometryStatus().reason();
  const std::string_view text = tessaline::IdealGeometryText();
  EXPECT_NE(text.find("R. A. Engh and R. Huber (2001)"), std::string_view::npos);
  EXPECT_NE(text.find("International Tables for Crystallography, Volume F"), std::string_view::npos);
  // Entries read off Tables 18.3.2.2 and 18.3.2.3 of the chapter.
  const struct {
    const char* residue;
    const char* atoms;
    double ideal, sigma;
  } kPublished[] = {
      {"ALA", "N CA", 1.459, 0.020},    {"GLY", "N CA", 1.456, 0.015},   {"PRO", "N CA", 1.468, 0.017},
      {"SER", "CA C", 1.525, 0.026},    {"GLY", "CA C", 1.514, 0.016},   {"LEU", "C O", 1.229, 0.019},
      {"LEU", "CA CB", 1.535, 0.022},   {"ALA", "CA CB", 1.521, 0.033},  {"VAL", "CA CB", 1.542, 0.023},
      {"PRO", "CA C", 1.524, 0.020},    {"GLY", "C O", 1.232, 0.016},    {"PRO", "CA CB", 1.531, 0.020},
      {"GLY", "CA C O", 120.6, 1.8},    {"GLY", "-C N CA", 122.3, 2.1},  {"ALA", "N CA CB", 110.4, 1.5},
      {"LYS", "-C N", 1.336, 0.023},    {"ASP", "N CA C", 111.0, 2.7},   {"GLY", "N CA C", 113.1, 2.5},
      {"PRO", "N CA C", 112.1, 2.6},    {"GLU", "CA C O", 120.1, 2.1},   {"GLU", "CA C +N", 117.2, 2.2},
      {"GLU", "O C +N", 122.7, 1.6},    {"GLU", "-C N CA", 121.7, 2.5},  {"PRO", "-C N CA", 122.0, 4.2},
      {"MET", "N CA CB", 110.6, 1.8},   {"PRO", "N CA CB", 103.1, 1.2},  {"THR", "CB CA C", 111.3, 2.0},
  };
  for (const auto& p : kPublished) {
    bool found = false;
    for (const tessaline::IdealEntry& e : tessaline::IdealGeometry().For(p.residue)) {
      std::string atoms;
      for (const auto& a : e.atoms)
        atoms += (atoms.empty() ? "" : " ") + std::string(a.residue < 0 ? "-" : a.residue > 0 ? "+" : "") + a.name;
      if (atoms != p.atoms) continue;
      found = true;
      EXPECT_EQ(*e.ideal, p.ideal) << p.residue << " " << p.atoms;
      EXPECT_EQ(e.sigma, p.sigma) << p.residue << " " << p.atoms;
    }
    EXPECT_TRUE(found) << p.residue << " " << p.atoms;
  }
  // Not held for proline: the peptide C-N, whose column does not say which
  // residue of the link it means; so no general value either.
  for (const tessaline::IdealEntry& e : tessaline::IdealGeometry().For("PRO"))
    EXPECT_FALSE(!e.angle && e.atoms[0].name == "C" && e.atoms[1].name == "N");
}

TEST(Deviations, ALibraryLineThatIsWrongIsNamed) {
  const struct {
    const char* text;
    const char* error;
  } kCases[] = {
      {"kind,residues,atom1,atom2,atom3,ideal,sigma\nbond,*,N,CA,,1.459\n", "ideal geometry line 2: not seven fields"},
      {"kind,residues,atom1,atom2,atom3,ideal,sigma\nbond,*,N,CA,,1.459,0\n",
       "ideal geometry line 2: not a value and a deviation"},
      {"# no header\n", "ideal geometry: no header"},
      {"kind,residues,atom1,atom2,atom3,ideal,sigma\ntorsion,*,N,CA,C,1,1\n",
       "ideal geometry line 2: kind is neither bond nor angle"},
  };
  for (const auto& c : kCases) {
    tessaline::IdealLibrary library;
    const tessaline::Status status = tessaline::ParseIdealLibrary(c.text, library);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.reason(), c.error);
  }
}

}  // namespace
