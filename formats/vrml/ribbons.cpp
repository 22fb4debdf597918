#include "formats/vrml/ribbons.h"

#include "textio/text_writer.h"

namespace tessaline {

namespace {

void WritePoint(const Atom& atom, textio::TextWriter& out) {
  out << "\t\t\t\t\t\t" << atom.x << ' ' << atom.y << ' ' << atom.z << ",\n";
}

// Triangle k joins points k-2, k-1, k; the two windings order each one
// oppositely so that both faces show.
void WriteStripTail(textio::TextWriter& out, bool firstWinding, int lastPoint) {
  out << "\t\t\t\t\t]\n"
         "\t\t\t\t}\n"
         "\t\t\t\tcoordIndex[\n";
  if (firstWinding) {
    out << "\t\t\t\t\t0, 1, 2, -1,\n\t\t\t\t\t3, 2, 1, -1,\n\t\t\t\t\t2, 3, 4, -1,\n";
  } else {
    out << "\t\t\t\t\t2, 1, 0, -1,\n\t\t\t\t\t1, 2, 3, -1,\n\t\t\t\t\t4, 3, 2, -1,\n";
  }
  for (int k = 5; k <= lastPoint; ++k) {
    const bool ascending = (k % 2 == 0) == firstWinding;
    if (ascending) {
      out << "\t\t\t\t\t" << k - 2 << ", " << k - 1 << ", " << k << ", -1,\n";
    } else {
      out << "\t\t\t\t\t" << k << ", " << k - 1 << ", " << k - 2 << ",-1,\n";
    }
  }
  out << "\t\t\t\t]\n"
         "\t\t\t\tcreaseAngle 3.146\n"
         "\t\t\t}\n"
         "\t\t}\n"
         "\t]\n"
         "}\n";
}

}  // namespace

void WriteRibbonTests(const Scene& scene, textio::TextWriter& out) { out.repeat("#test\n", scene.ribbonTests); }

void WriteRibbons(const Scene& scene, textio::TextWriter& out) {
  WriteRibbonTests(scene, out);
  for (const RibbonStrip& strip : scene.strips) {
    out << kRibbonStripHead;
    for (AtomIndex point : strip.points) WritePoint(scene.atom(point), out);
    WriteStripTail(out, strip.firstWinding, static_cast<int>(strip.points.size()) - 1);
  }
}

}  // namespace tessaline
