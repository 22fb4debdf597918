// Inputs as the structure archive serves them: mmCIF files and gzip-packed
// files of either format. Each is checked against its PDB twin: the file
// that gemmi's own program writes from the mmCIF, or the unpacked file.
// Runs the built tessaline-batch, gzip and gemmi. POSIX shell only.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/shell_run.h"

#ifndef _WIN32

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellOutcome;
using testing_support::ReadFile;
using testing_support::RunShell;
using testing_support::SamplePath;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::TestDataPath;
using testing_support::WriteFile;

Outcome Batch(const std::string& arguments) { return RunShell(ShellQuote(TESSALINE_BATCH) + " " + arguments); }

void Gzip(const std::string& from, const std::string& to) {
  ASSERT_EQ(RunShell("gzip -n -c " + ShellQuote(from) + " > " + ShellQuote(to)).status, 0);
}

void Gunzip(const std::string& from, const std::string& to) {
  ASSERT_EQ(RunShell("gzip -d -c " + ShellQuote(from) + " > " + ShellQuote(to)).status, 0);
}

void GemmiConvert(const std::string& mmcif, const std::string& pdb) {
  const Outcome run = RunShell("gemmi convert " + ShellQuote(mmcif) + " " + ShellQuote(pdb) + " >/dev/null");
  ASSERT_EQ(run.status, 0) << run.err;
}

// Every file under folder, by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path().string());
  return files;
}

// The number of lines in text, as the reader counts them.
long Lines(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// An mmCIF file of count carbon atoms in a row 1.5 apart, one residue each.
std::string RowOfAtoms(int count) {
  std::ostringstream cif;
  cif << "data_row\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
         "_atom_site.label_alt_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_seq_id\n_atom_site.Cartn_x\n"
         "_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n"
         "_atom_site.auth_seq_id\n_atom_site.auth_asym_id\n_atom_site.pdbx_PDB_model_num\n";
  for (int i = 1; i <= count; ++i)
    cif << "HETATM " << i << " C C1 . MTH A . " << (i % 600) * 1.5 << " " << (i / 600) * 4.0 << " 0 1 10 " << i
        << " A 1\n";
  return cif.str();
}

const char* const kStyles[] = {
    "--style ball-and-stick --anchor-atoms --anchor-bonds --link-html --max-bond-length 1.7",
    "--style stick --max-bond-length 1.7",
    "--style space-filling --hide-hydrogens --anchor-atoms",
    "--style ribbons --max-bond-length 1.7",
};

// mmCIF and packed inputs give the bytes of their PDB twins in every style.
// Each case puts its input in dir/in and a twin of the same base name in
// dir/twin.
TEST(ArchiveInput, EveryOutputIsThatOfThePdbTwin) {
  TempDir dir;
  const fs::path in = dir.path() / "in", twin = dir.path() / "twin";
  fs::create_directories(in);
  fs::create_directories(twin);
  auto at = [](const fs::path& folder, const std::string& name) { return (folder / name).string(); };
  const struct {
    const char* input;
    const char* twin;
    void (*make)(const std::string& input, const std::string& twin, const TempDir& dir);
    bool allStyles;
  } kCases[] = {
      {"pept_mmcif.cif", "pept_mmcif.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         fs::copy_file(SamplePath("pept_mmcif.cif"), input);
         GemmiConvert(input, twin);
       },
       true},
      // Hydrogens, and the twin of the unpacked file.
      {"il2_mmcif.cif.gz", "il2_mmcif.pdb",
       [](const std::string& input, const std::string& twin, const TempDir& dir) {
         fs::copy_file(SamplePath("il2_mmcif.cif.gz"), input);
         Gunzip(input, dir.file("il2_unpacked.cif"));
         GemmiConvert(dir.file("il2_unpacked.cif"), twin);
       },
       true},
      // Element symbols in the atom names, no CONECT from mmCIF.
      {"small02.cif", "small02.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         fs::copy_file(TestDataPath("archive/small02.cif"), input);
         GemmiConvert(input, twin);
       },
       true},
      // What the PDB columns cannot hold: a chain name of six characters
      // (gemmi's program refuses it), a residue name of five and sequence
      // number -5000 (it would shift or garble the atom lines). The atoms are
      // those of the same file without them.
      {"too_wide.cif", "too_wide.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         fs::copy_file(TestDataPath("archive/too_wide.cif"), input);
         GemmiConvert(TestDataPath("archive/small02.cif"), twin);
       },
       true},
      {"pept.pdb.gz", "pept.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         fs::copy_file(SamplePath("pept.pdb"), twin);
         Gzip(twin, input);
       },
       true},
      {"pdb1abc.ent.gz", "pdb1abc.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         fs::copy_file(SamplePath("big4999.pdb"), twin);
         Gzip(twin, input);
       },
       true},
      // Two gzip members one after the other, as `cat a.gz b.gz` joins them.
      {"joined.pdb.gz", "joined.pdb",
       [](const std::string& input, const std::string& twin, const TempDir& dir) {
         const std::string text = ReadFile(SamplePath("small02.pdb"));
         WriteFile(twin, text);
         WriteFile(dir.file("a"), text.substr(0, 1000));
         WriteFile(dir.file("b"), text.substr(1000));
         Gzip(dir.file("a"), dir.file("a.gz"));
         Gzip(dir.file("b"), dir.file("b.gz"));
         WriteFile(input, ReadFile(dir.file("a.gz")) + ReadFile(dir.file("b.gz")));
       },
       true},
      // More atoms than five decimal columns number: serials go on in
      // hybrid-36 and reach the report in decimal.
      {"row.cif", "row.pdb",
       [](const std::string& input, const std::string& twin, const TempDir&) {
         WriteFile(input, RowOfAtoms(100100));
         GemmiConvert(input, twin);
         ASSERT_NE(ReadFile(twin).find("\nHETATMA0000"), std::string::npos);  // serial 100,000 in hybrid-36
       },
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    c.make(at(in, c.input), at(twin, c.twin), dir);
    if (testing::Test::HasFatalFailure()) return;
    std::vector<std::string> styles(std::begin(kStyles), std::end(kStyles));
    if (!c.allStyles) styles = {"--only text --max-bond-length 1.7"};
    for (std::size_t k = 0; k < styles.size(); ++k) {
      SCOPED_TRACE(styles[k]);
      const fs::path outIn = dir.path() / ("out_in" + std::to_string(k)), outTwin = dir.path() / ("out_twin" + std::to_string(k));
      fs::remove_all(outIn);
      fs::remove_all(outTwin);
      fs::create_directories(outIn);
      fs::create_directories(outTwin);
      const Outcome read = Batch("-q -o " + ShellQuote(outIn.string()) + " " + styles[k] + " " + ShellQuote(at(in, c.input)));
      const Outcome twinRead = Batch("-q -o " + ShellQuote(outTwin.string()) + " " + styles[k] + " " + ShellQuote(at(twin, c.twin)));
      ASSERT_EQ(read.status, 0) << read.err;
      ASSERT_EQ(twinRead.status, 0) << twinRead.err;
      EXPECT_EQ(read.err, "");
      const auto files = Files(outIn);
      EXPECT_FALSE(files.empty());
      EXPECT_TRUE(files == Files(outTwin));
    }
    fs::remove(at(twin, c.twin));
  }
}

// Bad input fails with one line that names the file and, where there is
// one, the line; nothing is written for it and the run goes on.
TEST(ArchiveInput, DamagedPackedOrCutShortInputFailsAndTheRunGoesOn) {
  TempDir dir;
  const std::string pept = ReadFile(SamplePath("pept.pdb"));
  const std::string cif = ReadFile(SamplePath("pept_mmcif.cif"));
  WriteFile(dir.file("pept.pdb"), pept);
  Gzip(dir.file("pept.pdb"), dir.file("pept.pdb.gz"));
  const std::string packed = ReadFile(dir.file("pept.pdb.gz"));
  WriteFile(dir.file("pept.cif"), cif);
  Gzip(dir.file("pept.cif"), dir.file("pept.cif.gz"));
  const std::string packedCif = ReadFile(dir.file("pept.cif.gz"));
  for (const char* made : {"pept.pdb", "pept.pdb.gz", "pept.cif", "pept.cif.gz"}) fs::remove(dir.file(made));

  std::string damaged = packed;
  for (std::size_t i = 200; i < 260; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  std::string badCheck = packedCif;
  badCheck[badCheck.size() - 6] = static_cast<char>(badCheck[badCheck.size() - 6] ^ 0xff);  // the CRC-32
  // Cut inside the row of atom 50.
  const std::size_t row50 = cif.find("\n50 C C ") + 1;
  const std::string row50Line = std::to_string(Lines(cif.substr(0, row50)) + 1);
  // gemmi names a loop with too few values by the line of its loop_.
  const std::string loopLine = std::to_string(Lines(cif.substr(0, cif.find("loop_\n_atom_site."))) + 1);
  const struct {
    const char* name;
    std::string bytes;
    std::string error;  // a regular expression
  } kCases[] = {
      {"cut.pdb.gz", packed.substr(0, packed.size() / 2), "line [0-9]+: truncated gzip data \\(the file ends inside the stream\\)"},
      {"damaged.pdb.gz", damaged, "line [0-9]+: damaged gzip data \\(.+\\)"},
      {"check.cif.gz", badCheck, "line " + std::to_string(Lines(cif) + 1) + ": damaged gzip data \\(incorrect data check\\)"},
      {"trailing.pdb.gz", packed + "junk", "line " + std::to_string(Lines(pept) + 1) + ": damaged gzip data \\(.+\\)"},
      {"zeros_then_junk.pdb.gz", packed + std::string(512, '\0') + "junk",
       "line " + std::to_string(Lines(pept) + 1) + ": damaged gzip data \\(bytes after the zeros that end it\\)"},
      {"plain.pdb.gz", pept, "line 1: not gzip data"},
      {"empty.cif.gz", "", "line 1: truncated gzip data \\(the file ends inside the stream\\)"},
      {"cell_only.cif", "data_x\n_cell.length_a 10\n", "no _atom_site table: not an mmCIF coordinate file"},
      {"second_block.cif", "data_x\n_cell.length_a 10\ndata_y\n" + cif.substr(cif.find("loop_\n_atom_site.")),
       "the first data block, data_x, has no _atom_site table \\(data_y has one; only the first block is read\\)"},
      {"no_id.cif", "data_x\nloop_\n_atom_site.type_symbol\n_atom_site.Cartn_x\nC 0\n",
       "the _atom_site table of data_x has no id column"},
      {"no_block.cif", "# nothing but a comment\n", "no data block: not an mmCIF file"},
      {"cut.cif", cif.substr(0, row50 + 12), "line " + loopLine + ": Wrong number of values in the loop"},
      {"quote.cif", cif.substr(0, row50) + "51 C 'C\n", "line " + row50Line + ": .+"},
      {"no_z.cif", "data_x\nloop_\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.Cartn_x\n1 C 0\n",
       "no atoms read from _atom_site: it needs the columns .+"},
  };
  std::string args = "--max-bond-length 1.7";
  for (const auto& c : kCases) {
    WriteFile(dir.file(c.name), c.bytes);
    args += " " + ShellQuote(dir.file(c.name));
  }
  fs::copy_file(SamplePath("pept_mmcif.cif"), dir.file("good.cif"));
  // Zeros that pad a packed file to a block end it, as gzip reads it.
  WriteFile(dir.file("padded.pdb.gz"), packed + std::string(10000, '\0'));
  const Outcome run = Batch(args + " " + ShellQuote(dir.file("good.cif")) + " " + ShellQuote(dir.file("padded.pdb.gz")));
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.err);
  std::string line;
  for (const auto& c : kCases) {
    std::getline(lines, line);
    const std::string start = "tessaline-batch: " + dir.file(c.name) + ": ";
    ASSERT_EQ(line.substr(0, start.size()), start);
    EXPECT_TRUE(std::regex_match(line.substr(start.size()), std::regex(c.error))) << line;
  }
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("tessaline-batch: 2 files converted, 14 failed", 0), 0u) << line;
  std::vector<std::string> outputs;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() != ".gz" && entry.path().extension() != ".cif") outputs.push_back(entry.path().filename().string());
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<std::string>{"good.htm", "good.txt", "good.wrl", "padded.htm", "padded.txt", "padded.wrl"}));
  EXPECT_TRUE(ReadFile(dir.file("padded.txt")) == ReadFile(dir.file("good.txt")));
}

// Coordinates that the PDB columns cannot hold keep their values: bonded by
// distance, each pair is as far apart as in the file; one beyond any float
// fails its input with its atom named.
TEST(ArchiveInput, CoordinatesWiderThanThePdbColumnsKeepTheirValues) {
  TempDir dir;
  const std::string head = RowOfAtoms(0);
  const std::string rows =
      "HETATM 1 C C1 . MTH A . 10234.567 1 2 1 10 1 A 1\n"
      "HETATM 2 C C1 . MTH A . 10235.567 1 2 1 10 2 A 1\n"
      "HETATM 3 C C1 . MTH A . 0 -1016.723 5 1 10 3 A 1\n"
      "HETATM 4 C C1 . MTH A . 0 -1015.223 5 1 10 4 A 1\n";
  WriteFile(dir.file("wide.cif"), head + rows + "HETATM 5 C C1 . MTH A . 3 4 5 1 10 5 A 1\n");
  WriteFile(dir.file("bomb.cif"), head + rows + "HETATM 5 C C1 . MTH A . 3 4 1e308 1 10 5 A 1\n");
  const Outcome run = Batch("--max-bond-length 1.7 --only text " + ShellQuote(dir.file("wide.cif")) + " " +
                            ShellQuote(dir.file("bomb.cif")));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("tessaline-batch: " + dir.file("bomb.cif") + ": atom 5: coordinate 1e+308 is too large\n", 0),
            0u)
      << run.err;
  const std::string report = ReadFile(dir.file("wide.txt"));
  EXPECT_EQ(report.substr(0, report.find("\r\n\r\n")),
            "Bond Distances\r\nBond Between\r\nAtom#  -  Atom#       Distance\r\n"
            "    1         2              1\r\n"
            "    3         4            1.5");
}

// What a packed file holds is judged as any file's bytes are, never its
// packing.
TEST(ArchiveInput, APackedFileIsJudgedByWhatItHolds) {
  TempDir dir;
  WriteFile(dir.file("empty.pdb"), "");
  Gzip(dir.file("empty.pdb"), dir.file("empty.pdb.gz"));
  Gzip(dir.file("empty.pdb.gz"), dir.file("twice.pdb.gz"));
  fs::copy_file(SamplePath("small02.pdb"), dir.file("small02.pdb"));
  Gzip(dir.file("small02.pdb"), dir.file("small02.pdb.gz"));
  const Outcome run = Batch("--only text " + ShellQuote(dir.file("empty.pdb.gz")) + " " + ShellQuote(dir.file("twice.pdb.gz")) +
                            " " + ShellQuote(dir.file("small02.pdb.gz")));
  EXPECT_EQ(run.status, 0);
  const std::string p = "tessaline-batch: " + dir.path().string() + "/";
  EXPECT_EQ(run.err.substr(0, run.err.find("tessaline-batch: 3 files")),
            p + "empty.pdb.gz: warning: no atom records\n" + p +
                "twice.pdb.gz: warning: looks compressed (gzip), not PDB text\n");
}

// Memory that runs out while an input is read fails that input alone.
TEST(ArchiveInput, RunningOutOfMemoryFailsTheInput) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's own memory needs no limit: the native run covers it";
#endif
#endif
  TempDir dir;
  // 400 MB of blanks in a comment of an mmCIF file, packed to well under 1 MB.
  ASSERT_EQ(RunShell("{ printf 'data_x\\n#'; head -c 400000000 /dev/zero | tr '\\0' ' '; } | gzip -1 > " +
                  ShellQuote(dir.file("big.cif.gz")))
                .status,
            0);
  fs::copy_file(SamplePath("small02.pdb"), dir.file("small02.pdb"));
  const Outcome run = RunShell("ulimit -v 300000; exec " + ShellQuote(TESSALINE_BATCH) + " --only text " +
                            ShellQuote(dir.file("big.cif.gz")) + " " + ShellQuote(dir.file("small02.pdb")));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.substr(0, run.err.find("tessaline-batch: 1 file")),
            "tessaline-batch: " + dir.file("big.cif.gz") + ": out of memory while reading\n");
  EXPECT_TRUE(fs::exists(dir.file("small02.txt")));
  EXPECT_FALSE(fs::exists(dir.file("big.txt")));
}

}  // namespace

#endif
