/*
 * Writes one bond as a VRML cylinder node. The outer Transform moves to the first atom and rotates
 * the y axis onto the direction from the second atom to the first. The inner Transform then shifts
 * by minus half the length along y, which the rotation turns toward the second atom, so the
 * cylinder, centred on its own origin, spans the two atoms. The colour is the mean of the two
 * atoms' colours, and anchors add the length and a report link naming both serials.
 */
#include <cmath>

#include "molecule/molecule.h"
#include "textio/out_file.h"
#include "vrml/vrml_text.h"

void CMolecule::WriteBondStick(float x1, float y1, float z1, float red1, float green1, float blue1,
                               float x2, float y2, float z2, float red2, float green2, float blue2,
                               textio::OutFile& out, int serial1, int serial2) const {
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

  out << (anchorBonds ? "\nAnchor{\n" : "\nGroup{\n");
  out << "\tchildren[\n\t\tTransform{\n";
  out << "\t\t\ttranslation  " << x1 << ' ' << y1 << ' ' << z1 << '\n';
  // The axis (dz, 0, -dx) is the y axis crossed with the difference: for a first atom at the
  // origin and a second at (2, 0, 0) it is (0, 0, 2) with angle acos(0) = pi/2, which turns +y
  // onto -x.
  out << "\t\t\trotation " << dz << " 0 " << -dx << ' ' << angle << '\n';
  out << "\t\t\tchildren[\n\t\t\t\tTransform{\n";
  out << "\t\t\t\t\ttranslation 0 " << -(static_cast<double>(lengthF) * 0.5) << " 0\n";
  out << "\t\t\t\t\tchildren[\n"
         "\t\t\t\t\t\tShape{\n"
         "\t\t\t\t\t\t\tappearance Appearance{\n"
         "\t\t\t\t\t\t\t\tmaterial Material{\n";
  out << "\t\t\t\t\t\t\t\t\tdiffuseColor "
      << (static_cast<double>(red1) + static_cast<double>(red2)) * 0.5 << ' '
      << (static_cast<double>(green1) + static_cast<double>(green2)) * 0.5 << ' '
      << (static_cast<double>(blue1) + static_cast<double>(blue2)) * 0.5 << '\n';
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
  if (anchorBonds) {
    out << "\tdescription \"" << lengthF << " Angstroms\"\n";
    if (linkToHtml) {
      out << "\turl \"";
      WriteUrlText(out, HtmlFileName());
      out << "#A" << serial1 << '+' << serial2 << "\"\n";
    } else {
      out << "\turl [\"#\"]\n";
    }
  }
  out << "}\n";
}
