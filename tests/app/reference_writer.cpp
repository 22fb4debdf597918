// Writes what the dialog program must write for given settings, with the
// core library alone:
//   app_reference_writer PDB SETTINGS HTML_PATH OUT_WRL OUT_HTM OUT_TXT
// SETTINGS is "conect,maxlen,length,mode,atoms,bonds,hide,link" (0/1 flags,
// length as typed in the dialog). HTML_PATH is the report path as the program
// holds it (a Windows path); only its file name reaches the world's links.
// An output the core does not write is removed, as the program leaves none.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "textio/out_file.h"
#include "conversion/name_rules.h"
#include "formats/vrml/vrml_world.h"

namespace {

struct Settings {
  tessaline::BondRules bonds;
  tessaline::SceneOptions scene;
  bool link = false;
};

bool ParseSettings(const char* text, Settings& s) {
  int conect = 0, maxlen = 0, mode = 0, atoms = 0, bonds = 0, hide = 0, link = 0;
  float length = 0.0f;
  if (std::sscanf(text, "%d,%d,%f,%d,%d,%d,%d,%d", &conect, &maxlen, &length, &mode, &atoms, &bonds,
                  &hide, &link) != 8) {
    return false;
  }
  s.bonds.useConect = conect != 0;
  if (maxlen != 0) s.bonds.maxBondLength = length;
  s.scene.style = static_cast<tessaline::DisplayStyle>(mode);
  s.scene.anchorAtoms = atoms != 0;
  s.scene.anchorBonds = bonds != 0;
  s.scene.hideHydrogens = hide != 0;
  s.link = link != 0;
  return true;
}

template <class Write>
void WriteOrRemove(const char* path, Write write) {
  bool written = false;
  {
    textio::OutFile out(path);
    written = write(out).ok() && out.close();
  }
  if (!written) std::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s PDB SETTINGS HTML_PATH OUT_WRL OUT_HTM OUT_TXT\n", argv[0]);
    return 2;
  }
  Settings settings;
  if (!ParseSettings(argv[2], settings)) {
    std::fprintf(stderr, "bad settings: %s\n", argv[2]);
    return 2;
  }
  const tessaline::PdbReadResult read =
      tessaline::ReadPdbFile(argv[1], tessaline::PdbReadOptions::Dialog(settings.bonds));
  // A read that stops early keeps the atoms before the stop, as the dialog does.
  if (read.stop == tessaline::PdbReadResult::Stop::kCannotOpen) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  if (settings.link) settings.scene.reportLink = tessaline::FileNameOf(argv[3], tessaline::PathStyle::kWindows);
  const tessaline::Molecule& m = read.molecule;
  WriteOrRemove(argv[4], [&](textio::OutFile& out) { return tessaline::WriteVrml(m, settings.scene, out); });
  WriteOrRemove(argv[5], [&](textio::OutFile& out) { return tessaline::WriteHtmlReport(m, out); });
  WriteOrRemove(argv[6], [&](textio::OutFile& out) { return tessaline::WriteTextReport(m, out); });
  return 0;
}
