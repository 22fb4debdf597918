// Placeholder until the reports land: every entry point exists so that the
// front ends link, and writes nothing.
#include "molecule/molecule.h"
#include "textio/out_file.h"

void CMolecule::WriteHtmlReport() const {}
void CMolecule::WriteTextReport() const {}
bool CMolecule::WriteHtmlReport(textio::OutFile&) const { return false; }
bool CMolecule::WriteTextReport(textio::OutFile&) const { return false; }
