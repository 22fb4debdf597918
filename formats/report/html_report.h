// The HTML report of a molecule: bond distances, bond angles and
// dihedral angles, one row each, in the order of enumerations.h.
#pragma once
#include "molecule/molecule.h"
#include "textio/status.h"

namespace textio {
class TextWriter;
}

namespace tessaline {

struct ReportMeasures;

// Writes the whole report to out; the result is the stream's.
Status WriteHtmlReport(const Molecule& molecule, textio::TextWriter& out);
// The same with the rows' measures already worked out (MeasureReportRows).
Status WriteHtmlReport(const Molecule& molecule, textio::TextWriter& out, const ReportMeasures& measures);

}  // namespace tessaline
