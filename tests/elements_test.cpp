#include <gtest/gtest.h>

#include "molecule/element.h"

namespace {

TEST(ElementFromSymbol, RecognisesTheTableAndItsFallbacks) {
  const struct {
    char first, second;
    int element;
  } cases[] = {
      // one-letter symbols: upper case only
      {' ', 'H', 1}, {' ', 'B', 5}, {' ', 'C', 6}, {' ', 'N', 7}, {' ', 'O', 8}, {' ', 'F', 9},
      {' ', 'P', 15}, {' ', 'S', 16}, {' ', 'K', 19}, {' ', 'V', 23}, {' ', 'Y', 39}, {' ', 'I', 53},
      {' ', 'c', -1}, {' ', ' ', -1}, {' ', '1', -1}, {' ', 'A', -1}, {' ', 'Z', -1}, {' ', '\0', -1},
      // two-letter symbols: second letter in either case
      {'A', 'G', 47}, {'A', 'l', 13}, {'A', 'R', 18}, {'A', 'S', 33}, {'B', 'E', 4}, {'B', 'R', 35},
      {'C', 'A', 20}, {'C', 'a', 20}, {'C', 'D', 48}, {'C', 'L', 17}, {'C', 'O', 27}, {'C', 'R', 24},
      {'F', 'E', 26}, {'F', 'e', 26}, {'G', 'A', 31}, {'G', 'E', 32}, {'H', 'E', 2}, {'I', 'N', 49},
      {'K', 'R', 36}, {'L', 'I', 3}, {'M', 'G', 12}, {'M', 'N', 25}, {'M', 'O', 42}, {'N', 'A', 11},
      {'N', 'B', 41}, {'N', 'E', 10}, {'P', 'D', 46}, {'R', 'B', 37}, {'R', 'H', 45}, {'R', 'U', 44},
      {'S', 'C', 21}, {'S', 'E', 34}, {'S', 'I', 14}, {'S', 'R', 38}, {'T', 'C', 43}, {'T', 'I', 22},
      {'X', 'E', 54}, {'Z', 'N', 30}, {'Z', 'R', 40},
      // unknown second letter: 0 after C, F and H, -1 after the others
      {'C', 'X', 0}, {'C', ' ', 0}, {'F', ' ', 0}, {'H', 'G', 0}, {'H', '2', 0}, {'N', 'I', -1},
      {'A', 'X', -1}, {'Z', 'Z', -1},
      // first letters with no symbols, lower case, digits, NUL, high bytes
      {'D', 'A', -1}, {'O', ' ', -1}, {'c', 'l', -1}, {'1', 'H', -1}, {'\0', 'C', -1},
      {static_cast<char>(0xC3), 'A', -1}, {' ', static_cast<char>(0xC8), -1},
      {'C', static_cast<char>(0xE1), 0}, {'A', static_cast<char>(0xC7), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tessaline::Number(tessaline::ElementFromSymbol(c.first, c.second)), c.element)
        << "'" << c.first << "' '" << c.second << "'";
}

TEST(ElementColor, GivesEveryNumberOneOfTheTwelveColours) {
  const struct {
    int element;
    float red, green, blue;
  } cases[] = {
      {1, 0.9f, 0.9f, 0.9f},    {6, 0.6f, 0.6f, 0.6f},    {7, 0.6f, 0.9f, 1.0f},
      {8, 1.0f, 0.0f, 0.0f},    {15, 1.0f, 0.7f, 0.0f},   {16, 1.0f, 1.0f, 0.0f},
      {17, 0.0f, 1.0f, 0.0f},   {19, 0.0f, 0.0f, 1.0f},   {26, 0.8f, 0.0f, 0.8f},
      {30, 0.5f, 0.5f, 0.0f},   {35, 0.5f, 0.5f, 0.0f},   {3, 0.65f, 0.65f, 0.65f},
      {4, 0.65f, 0.65f, 0.65f}, {11, 0.65f, 0.65f, 0.65f}, {13, 0.65f, 0.65f, 0.65f},
      {20, 0.65f, 0.65f, 0.65f}, {25, 0.65f, 0.65f, 0.65f}, {27, 0.65f, 0.65f, 0.65f},
      {28, 0.65f, 0.65f, 0.65f}, {29, 0.65f, 0.65f, 0.65f}, {50, 0.65f, 0.65f, 0.65f}, {31, 0.65f, 0.65f, 0.65f}, {32, 0.65f, 0.65f, 0.65f},
      {37, 0.65f, 0.65f, 0.65f}, {51, 0.65f, 0.65f, 0.65f}, {-1, 0.9f, 0.7f, 0.7f},
      {0, 0.9f, 0.7f, 0.7f},    {2, 0.9f, 0.7f, 0.7f},    {5, 0.9f, 0.7f, 0.7f},
      {9, 0.9f, 0.7f, 0.7f},    {10, 0.9f, 0.7f, 0.7f},   {14, 0.9f, 0.7f, 0.7f},
      {18, 0.9f, 0.7f, 0.7f},   {33, 0.9f, 0.7f, 0.7f},   {34, 0.9f, 0.7f, 0.7f},
      {36, 0.9f, 0.7f, 0.7f},   {52, 0.9f, 0.7f, 0.7f},   {54, 0.9f, 0.7f, 0.7f},
      {1000, 0.9f, 0.7f, 0.7f}, {-32768, 0.9f, 0.7f, 0.7f},
  };
  for (const auto& c : cases) {
    const tessaline::Color color = tessaline::ElementColor(tessaline::ElementNumbered(c.element));
    EXPECT_EQ(color.red, c.red) << c.element;
    EXPECT_EQ(color.green, c.green) << c.element;
    EXPECT_EQ(color.blue, c.blue) << c.element;
  }
}

}  // namespace
