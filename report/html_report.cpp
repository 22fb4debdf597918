#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "report/enumerations.h"
#include "report/geometry.h"
#include "textio/out_file.h"

void CMolecule::WriteHtmlReport() const {
  textio::OutFile out(htmlPath);
  WriteHtmlReport(out);
}

bool CMolecule::WriteHtmlReport(textio::OutFile& out) const {
  // A stream that never opened takes no writes; skip the measuring too.
  if (!out.is_open()) return false;
  const NeighbourLists lists(*this);

  out << "<HTML><HEAD><HTML><BODY>" << "<H2>Bond Distances</H2>" << "\n";
  out << "<TABLE BORDER=1>\n";
  out << "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>" << "\n";
  ForEachBond(lists, [&](int first, int second) {
    out << "<TR><TD>" << first << "</TD><TD>" << second << "</TD><TD>"
        << BondDistance(*this, first, second) << "</TD></TR>\n";
  });

  out << "</TABLE>\n\n\n\n<H2>Angles</H2>\n";
  out << "<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD><TD>RayAtom</TD>"
         "<TD>Angle(Degrees)</TD></TR>\n";
  ForEachBondAngle(lists, [&](int ray1, int vertex, int ray2) {
    out << "<TR><TD><A NAME=\"A" << vertex << "\">" << ray1 << "</TD><TD>" << vertex
        << "</TD><TD>" << ray2 << "</TD><TD>"
        << RadiansToDegrees(BondAngle(*this, ray1, vertex, ray2)) << "</TD></TR>\n";
  });

  out << "</TABLE>\n\n\n\n<H2>Dihedral Angles</H2>\n";
  // No line end: the first row, or the closing tags, follow on this line.
  out << "<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD><TD>Central Atom</TD>"
         "<TD>End Atom</TD><TD>Angle(Degrees)</TD></TR>";
  ForEachDihedral(lists, [&](int end1, int central1, int central2, int end2) {
    out << "<TR><TD><A NAME=\"A" << central1 << "+" << central2 << "\"></A>" << end1
        << "</TD><TD>" << central1 << "</TD><TD>" << central2 << "</TD><TD>" << end2
        << "</TD><TD>"
        << RadiansToDegrees(DihedralAngle(*this, end1, central1, central2, end2))
        << "</TD></TR>\n";
  });
  out << "</TABLE></BODY></HTML>";
  return out.good();
}
