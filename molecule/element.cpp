#include <array>
#include <cstdint>

#include "molecule/element.h"

namespace tessaline {

namespace {

struct Symbol {
  const char* letters;
  std::int16_t element;
};

// Recognised symbols, upper case. One-letter symbols are stored after a
// blank, as they stand in the element field of a PDB atom record.
constexpr Symbol kSymbols[] = {
    {" H", 1},  {" B", 5},  {" C", 6},  {" N", 7},  {" O", 8},  {" F", 9},  {" P", 15},
    {" S", 16}, {" K", 19}, {" V", 23}, {" Y", 39}, {" I", 53}, {"AG", 47}, {"AL", 13},
    {"AR", 18}, {"AS", 33}, {"BE", 4},  {"BR", 35}, {"CA", 20}, {"CD", 48}, {"CL", 17},
    {"CO", 27}, {"CR", 24}, {"FE", 26}, {"GA", 31}, {"GE", 32}, {"HE", 2},  {"IN", 49},
    {"KR", 36}, {"LI", 3},  {"MG", 12}, {"MN", 25}, {"MO", 42}, {"NA", 11}, {"NB", 41},
    {"NE", 10}, {"PD", 46}, {"RB", 37}, {"RH", 45}, {"RU", 44}, {"SC", 21}, {"SE", 34},
    {"SI", 14}, {"SR", 38}, {"TC", 43}, {"TI", 22}, {"XE", 54}, {"ZN", 30}, {"ZR", 40},
};

constexpr int kRows = 27;  // row 0: blank; rows 1 to 26: 'A' to 'Z'
constexpr int kOtherwise = 26;

using Table = std::array<std::array<std::int16_t, 27>, kRows>;

constexpr int RowOf(char first) { return first == ' ' ? 0 : first - 'A' + 1; }

// An unknown second letter gives 0 after C, F and H (so that names such as
// CX or HG21 yield no atom at all) and -1 after every other first letter.
constexpr Table BuildTable() {
  Table table{};
  for (auto& row : table)
    for (auto& cell : row) cell = -1;
  for (char first : {'C', 'F', 'H'}) table[RowOf(first)][kOtherwise] = 0;
  for (const Symbol& s : kSymbols) table[RowOf(s.letters[0])][s.letters[1] - 'A'] = s.element;
  return table;
}

constexpr Table kTable = BuildTable();

constexpr bool IsUpper(signed char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(signed char c) { return c >= 'a' && c <= 'z'; }

Color ColorOf(int element) {
  switch (element) {
    case 1: return {0.9f, 0.9f, 0.9f};
    case 6: return {0.6f, 0.6f, 0.6f};
    case 7: return {0.6f, 0.9f, 1.0f};
    case 8: return {1.0f, 0.0f, 0.0f};
    case 15: return {1.0f, 0.7f, 0.0f};
    case 16: return {1.0f, 1.0f, 0.0f};
    case 17: return {0.0f, 1.0f, 0.0f};
    case 19: return {0.0f, 0.0f, 1.0f};
    case 26: return {0.8f, 0.0f, 0.8f};
    case 30:
    case 35: return {0.5f, 0.5f, 0.0f};
    case 3: case 4: case 11: case 12: case 13:
    case 20: case 21: case 22: case 23: case 24: case 25:
    case 27: case 28: case 29: case 31: case 32:
    case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
    case 45: case 46: case 47: case 48: case 49: case 50: case 51:
      return {0.65f, 0.65f, 0.65f};
    default: return {0.9f, 0.7f, 0.7f};
  }
}

}  // namespace

Element ElementFromSymbol(char first, char second) {
  const signed char f = static_cast<signed char>(first);
  signed char s = static_cast<signed char>(second);
  if (f == ' ') return ElementNumbered(IsUpper(s) ? kTable[0][s - 'A'] : -1);
  if (!IsUpper(f)) return Element::kUnknown;
  const auto& row = kTable[RowOf(f)];
  if (IsLower(s)) s = static_cast<signed char>(s - 'a' + 'A');
  if (IsUpper(s) && row[s - 'A'] != -1) return ElementNumbered(row[s - 'A']);
  return ElementNumbered(row[kOtherwise]);
}

Color ElementColor(Element element) { return ColorOf(Number(element)); }

}  // namespace tessaline
