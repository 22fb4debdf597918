#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <cstring>
#include <tuple>

#include "formats/report/enumerations.h"
#include "formats/report/geometry.h"
#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/number_format.h"

// Expected texts were worked out step by step outside this program, rounding
// to single precision exactly where the measures store a float. Each set of
// coordinates was picked because a different choice of precision (a float
// cosine, double differences, an unrounded projection, a double result...)
// prints another last digit for it.

namespace {

using Point = std::array<float, 3>;
using tessaline::BondAngle;
using tessaline::BondDistance;
using tessaline::DihedralAngle;
using tessaline::RadiansToDegrees;
using tessaline::Vector3;

std::string Printed(double value) {
  char text[textio::kMaxNumberChars];
  return std::string(text, textio::FormatReal(text, value));
}

tessaline::Atom At(Point p) { return testing_support::MakeAtom(1, 6, p[0], p[1], p[2]); }

TEST(Measures, BondDistanceIsTheDoubleLengthStoredAsFloat) {
  struct Row { Point a, b; const char* printed; };
  const std::vector<Row> rows = {
      {{0, 0, 0}, {1.5f, 0, 0}, "1.5"},
      {{0x1.68ccccp+4f, 0x1.a922dp+4f, -0x1.03374cp+4f},
       {0x1.0028f6p+3f, -0x1.cdd2f2p+2f, -0x1.553f7cp+1f}, "39.1959"},
      {{2, 2, 2}, {2, 2, 2}, "0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Printed(BondDistance(At(r.a), At(r.b))), r.printed);
  }
}

TEST(Measures, BondAngleInDegrees) {
  struct Row { Point ray1, vertex, ray2; const char* printed; };
  const std::vector<Row> rows = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, "90.0001"},
      {{0x1.305a1cp+4f, -0x1.26a3d8p+4f, 0x1.5e2d0ep+3f},
       {0x1.143d7p+4f, 0x1.6ef9dcp+2f, -0x1.b34396p+2f},
       {0x1.d61cacp+3f, -0x1.6d9168p+4f, -0x1.bde354p+3f}, "50.958"},
      {{0x1.126e98p+2f, 0x1.96354p+4f, -0x1.75cedap+4f},
       {-0x1.c91688p+4f, -0x1.5beb86p+4f, 0x1.cac084p-2f},
       {0x1.a3ae14p+3f, 0x1.90e56p+4f, -0x1.d9020cp+4f}, "6.93659"},
      {{-0x1.a98938p+4f, -0x1.8a6a7ep+4f, 0x1.de24dep+2f},
       {-0x1.9e7efap+3f, 0x1.3353f8p+2f, -0x1.c21cacp+2f},
       {-0x1.bf374cp+4f, 0x1.36ccccp+4f, -0x1.2ca3d8p+4f}, "117.671"},
      // Both rays at one point: the cosine rounds just above 1.
      {{0x1.07ae16p+0f, 0x1.5872bp+1f, -0x1.26b022p+3f},
       {0x1.09fbe8p+1f, 0x1.41cacp+1f, -0x1.160c4ap+3f},
       {0x1.07ae16p+0f, 0x1.5872bp+1f, -0x1.26b022p+3f}, "nan"},
      // Three atoms on a line: the cosine rounds just below -1.
      {{0x1.f0e56p+0f, -0x1.21cacp+1f, -0x1.573b64p+2f},
       {0x1.581062p-5f, -0x1.d74bc6p+1f, -0x1.da9fbep+1f},
       {-0x1.db645ap+0f, -0x1.466666p+2f, -0x1.06c8b4p+1f}, "nan"},
      {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, "nan"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Printed(RadiansToDegrees(BondAngle(At(r.ray1), At(r.vertex), At(r.ray2)))), r.printed)
        << r.printed;
  }
}

TEST(Measures, DihedralAngleInDegrees) {
  struct Row { Point end1, central1, central2, end2; const char* printed; };
  const std::vector<Row> rows = {
      // Axis along z: the plane vector (0, 1, 0).
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, "0"},
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {-1, 0, 1}, "180"},
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, "90.0001"},
      // Axis along x; the mirror image measures the same.
      {{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 1}, "90.0001"},
      {{0, 1, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, -1}, "90.0001"},
      {{-0x1.5cf5c2p+3f, -0x1.2ac084p+4f, -0x1.04ed92p+3f},
       {-0x1.c4c084p+4f, 0x1.d570a4p+3f, 0x1.04ac08p+2f},
       {-0x1.28e56p+2f, 0x1.79b22ep+4f, -0x1.48ccccp+3f},
       {0x1.2dc29p+2f, 0x1.9c8f5cp+4f, 0x1.ad0e56p+1f}, "98.331"},
      {{0x1.577ceep+4f, -0x1.c18938p-2f, -0x1.9ba5e4p+0f},
       {-0x1.66f9dcp+2f, 0x1.ca9fbep+4f, -0x1.1c6a7ep+0f},
       {0x1.b922dp+4f, -0x1.2f645ap+4f, -0x1.c2e978p+4f},
       {-0x1.ab851ep+0f, -0x1.212b02p+4f, -0x1.d35c28p+3f}, "97.1663"},
      // Zero-length end vector, zero-length axis.
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, "nan"},
      {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}, "nan"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Printed(RadiansToDegrees(DihedralAngle(At(r.end1), At(r.central1), At(r.central2), At(r.end2)))),
              r.printed)
        << r.printed;
  }
}

TEST(DihedralAngle, CisIsExactlyZeroAndTransIsPiAsFloat) {
  const Vector3 axis{0, 0, -1};
  EXPECT_EQ(axis.DihedralAngle({1, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(axis.DihedralAngle({1, 0, 0}, {-1, 0, 0}), 0x1.921fb6p+1f);
  EXPECT_EQ(axis.DihedralAngle({3, 4, 5}, {6, 8, -1}), 0.0f);
}

// The reports measure a bond's dihedrals with its frame worked out once: the
// same rows and the same bits as measuring each on its own, on every sample.
TEST(DihedralAngle, TheReportsRowsMeasureAsEachAlone) {
  tessaline::BondRules bonds;
  bonds.maxBondLength = 1.7f;
  for (const char* sample : {"small02.pdb", "pept.pdb", "il2.pdb", "big4999.pdb"}) {
    const tessaline::Molecule m =
        tessaline::ReadPdbFile(testing_support::SamplePath(sample), tessaline::PdbReadOptions::AnySize(bonds))
            .molecule;
    using Row = std::tuple<tessaline::AtomIndex, tessaline::AtomIndex, tessaline::AtomIndex, tessaline::AtomIndex,
                           std::uint32_t>;
    const auto bits = [](float angle) {
      std::uint32_t b;
      std::memcpy(&b, &angle, sizeof b);
      return b;
    };
    std::vector<Row> alone, together;
    tessaline::ForEachDihedral(m, [&](auto end1, auto central1, auto central2, auto end2) {
      alone.emplace_back(end1, central1, central2, end2, bits(DihedralAngle(m[end1], m[central1], m[central2], m[end2])));
    });
    tessaline::ForEachDihedralAngle(m, [&](auto end1, auto central1, auto central2, auto end2, float angle) {
      together.emplace_back(end1, central1, central2, end2, bits(angle));
    });
    EXPECT_GT(alone.size(), 10u) << sample;
    EXPECT_EQ(alone, together) << sample;
  }
}

TEST(RadiansToDegrees, UsesPiAs3_14159InDouble) {
  EXPECT_EQ(RadiansToDegrees(1.0), 0x1.ca5ddb05cc3e9p+5);
  EXPECT_EQ(RadiansToDegrees(0x1.921fb6p+0f), 0x1.68001495ad120p+6);  // pi/2 as float
  struct Row { float radians; const char* printed; };
  for (const Row& r : {Row{0x1.921fb6p+0f, "90.0001"}, Row{0x1.0c1524p+0f, "60.0001"},
                       Row{0x1.0c1524p+1f, "120"}, Row{0x1.921fb6p+1f, "180"}})
    EXPECT_EQ(Printed(RadiansToDegrees(r.radians)), r.printed);
}

}  // namespace
