#include "formats/vrml/bond_stick.h"

#include <cmath>

#include "textio/text_writer.h"

namespace tessaline {

void WriteBondStick(const Scene& scene, const Stick& stick, const VrmlLinks& links, textio::TextWriter& out) {
  const Atom& first = scene.atom(stick.first);
  const Atom& second = scene.atom(stick.second);
  const float x1 = first.x, y1 = first.y, z1 = first.z;
  const float x2 = second.x, y2 = second.y, z2 = second.z;
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  const float dz = z1 - z2;
  const double dx2 = static_cast<double>(dx);
  const double dy2 = static_cast<double>(dy);
  const double dz2 = static_cast<double>(dz);
  const double length = std::sqrt(dx2 * dx2 + dy2 * dy2 + dz2 * dz2);
  const float lengthF = static_cast<float>(length);
  // Two atoms at one place give arccos(0/0); a browser rejects "nan" in a
  // rotation, and any angle about the zero axis draws the same.
  const float angle = length == 0 ? 0.0f : static_cast<float>(std::acos(dy2 / length));

  const MeanColor color = StickColor(scene, stick);
  out << (links.bonds ? "\nAnchor{\n" : "\nGroup{\n");
  out << "\tchildren[\n\t\tTransform{\n";
  out << "\t\t\ttranslation  " << x1 << ' ' << y1 << ' ' << z1 << '\n';
  out << "\t\t\trotation " << dz << " 0 " << -dx << ' ' << angle << '\n';
  out << "\t\t\tchildren[\n\t\t\t\tTransform{\n";
  out << "\t\t\t\t\ttranslation 0 " << -(static_cast<double>(lengthF) * 0.5) << " 0\n";
  out << "\t\t\t\t\tchildren[\n"
         "\t\t\t\t\t\tShape{\n"
         "\t\t\t\t\t\t\tappearance Appearance{\n"
         "\t\t\t\t\t\t\t\tmaterial Material{\n";
  out << "\t\t\t\t\t\t\t\t\tdiffuseColor "
      << color.red << ' ' << color.green << ' ' << color.blue << '\n';
  out << "\t\t\t\t\t\t\t\t}\n"
         "\t\t\t\t\t\t\t}\n"
         "\t\t\t\t\t\t\tgeometry Cylinder{\n"
         "\t\t\t\t\t\t\t\tradius 0.05\n";
  out << "\t\t\t\t\t\t\t\theight " << lengthF << '\n';
  out << "\t\t\t\t\t\t\t}\n"
         "\t\t\t\t\t\t}\n"
         "\t\t\t\t\t]\n"
         "\t\t\t\t}\n"
         "\t\t\t]\n"
         "\t\t}\n"
         "\t]\n";
  if (links.bonds) {
    out << "\tdescription \"" << lengthF << " Angstroms\"\n";
    const long long secondSerial = second.serial;
    WriteAnchorUrl(links, out, first.serial, &secondSerial);
  }
  out << "}\n";
}

}  // namespace tessaline
