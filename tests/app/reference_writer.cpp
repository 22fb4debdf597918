// Writes what the dialog program must write for given settings, with the
// core library alone:
//   app_reference_writer PDB SETTINGS HTML_PATH OUT_WRL OUT_HTM OUT_TXT
// SETTINGS is "conect,maxlen,length,mode,atoms,bonds,hide,link" (0/1 flags,
// length as typed in the dialog). HTML_PATH is the report path as the program
// holds it (a Windows path); only its file name reaches the world's links.
// An output the core does not write is removed, as the program leaves none.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "molecule/molecule.h"
#include "textio/out_file.h"

namespace {

bool ParseSettings(const char* text, CMolecule& m) {
  int conect = 0, maxlen = 0, mode = 0, atoms = 0, bonds = 0, hide = 0, link = 0;
  float length = 0.0f;
  if (std::sscanf(text, "%d,%d,%f,%d,%d,%d,%d,%d", &conect, &maxlen, &length, &mode, &atoms, &bonds,
                  &hide, &link) != 8) {
    return false;
  }
  m.useConect = conect != 0;
  m.useMaxBondLength = maxlen != 0;
  m.maxBondLength = length;
  m.displayMode = static_cast<std::int16_t>(mode);
  m.anchorAtoms = atoms != 0;
  m.anchorBonds = bonds != 0;
  m.hideHydrogens = hide != 0;
  m.linkToHtml = link != 0;
  return true;
}

template <class Write>
void WriteOrRemove(const char* path, Write write) {
  bool written = false;
  {
    textio::OutFile out(path);
    written = write(out) && out.close();
  }
  if (!written) std::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s PDB SETTINGS HTML_PATH OUT_WRL OUT_HTM OUT_TXT\n", argv[0]);
    return 2;
  }
  auto m = std::make_unique<CMolecule>();
  if (!ParseSettings(argv[2], *m)) {
    std::fprintf(stderr, "bad settings: %s\n", argv[2]);
    return 2;
  }
  m->pdbPath = argv[1];
  if (m->ReadPdb() != 1) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  m->htmlPath = argv[3];
  WriteOrRemove(argv[4], [&](textio::OutFile& out) { return m->WriteVrml(out); });
  WriteOrRemove(argv[5], [&](textio::OutFile& out) { return m->WriteHtmlReport(out); });
  WriteOrRemove(argv[6], [&](textio::OutFile& out) { return m->WriteTextReport(out); });
  return 0;
}
