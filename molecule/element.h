// Chemical elements as the PDB reader names them from the two element
// columns of an atom record, and the colour each is drawn in.
#pragma once
#include <cstdint>

namespace tessaline {

// The atomic number for a recognised symbol. Two values are not elements:
// kUnknown for a symbol that is not recognised (drawn, in a shape of its
// own), kNone for names such as CX or HG21 that name no atom to draw. Any
// other int16 value may be held too; the writers treat it as unrecognised.
enum class Element : std::int16_t {
  kUnknown = -1,
  kNone = 0,
  kHydrogen = 1,
  kLithium = 3,
  kCarbon = 6,
  kNitrogen = 7,
  kOxygen = 8,
  kSulfur = 16,
};

constexpr int Number(Element element) { return static_cast<int>(element); }
constexpr Element ElementNumbered(int number) { return static_cast<Element>(number); }

struct Color {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// Columns 13 and 14 of an atom record, first already blanked when a digit.
Element ElementFromSymbol(char first, char second);

Color ElementColor(Element element);

}  // namespace tessaline
