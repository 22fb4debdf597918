#include "formats/report/html_report.h"

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "textio/text_writer.h"

namespace tessaline {

Status WriteHtmlReport(const Molecule& m, textio::TextWriter& out) {
  // A sink that cannot take bytes (a file that never opened) skips the measuring too.
  if (Status ready = out.status(); !ready.ok()) return ready;

  out << "<HTML><HEAD><HTML><BODY>" << "<H2>Bond Distances</H2>" << "\n";
  out << "<TABLE BORDER=1>\n";
  out << "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>" << "\n";
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    out << "<TR><TD>" << m[first].serial << "</TD><TD>" << m[second].serial << "</TD><TD>"
        << BondDistance(m[first], m[second]) << "</TD></TR>\n";
  });

  out << "</TABLE>\n\n\n\n<H2>Angles</H2>\n";
  out << "<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD><TD>RayAtom</TD>"
         "<TD>Angle(Degrees)</TD></TR>\n";
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    const std::int32_t v = m[vertex].serial;
    out << "<TR><TD><A NAME=\"A" << v << "\">" << m[ray1].serial << "</TD><TD>" << v << "</TD><TD>"
        << m[ray2].serial << "</TD><TD>" << RadiansToDegrees(BondAngle(m[ray1], m[vertex], m[ray2]))
        << "</TD></TR>\n";
  });

  out << "</TABLE>\n\n\n\n<H2>Dihedral Angles</H2>\n";
  // No line end: the first row, or the closing tags, follow on this line.
  out << "<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD><TD>Central Atom</TD>"
         "<TD>End Atom</TD><TD>Angle(Degrees)</TD></TR>";
  ForEachDihedral(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2) {
    const std::int32_t c1 = m[central1].serial, c2 = m[central2].serial;
    out << "<TR><TD><A NAME=\"A" << c1 << "+" << c2 << "\"></A>" << m[end1].serial << "</TD><TD>" << c1
        << "</TD><TD>" << c2 << "</TD><TD>" << m[end2].serial << "</TD><TD>"
        << RadiansToDegrees(DihedralAngle(m[end1], m[central1], m[central2], m[end2])) << "</TD></TR>\n";
  });
  out << "</TABLE></BODY></HTML>";
  return out.status();
}

}  // namespace tessaline
