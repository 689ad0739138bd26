// Word wrap of text-box rows.
#include <gtest/gtest.h>

#include "gui/gui.h"

namespace {
// Rows count from 1, so count must be at least 1 for the text to have a place.
List<std::string> Rows(int count, const std::string& first) {
  List<std::string> lines;
  lines.Resize(count);
  lines[1] = first;
  return lines;
}
std::vector<std::string> Shown(const List<std::string>& lines) {
  // Skips the unused element 0.
  return std::vector<std::string>(lines.items.begin() + 1, lines.items.end());
}
}  // namespace

TEST(GUIWrap, BreaksAfterSpacesAndHyphensOrHardAtTheLimit) {
  struct Case {
    const char* text;
    int rows;
    std::vector<std::string> expect;
  };
  // With a limit of 10, a break after a space may leave that space as an 11th character, as in
  // "well-known ". The last row has nowhere to pass its overflow and is cut to 9 characters.
  const Case cases[] = {
      {"abcde fghij klmno", 3, {"abcde ", "fghij ", "klmno"}},
      {"abcdefghijklmno", 3, {"abcdefghij", "klmno", ""}},
      {"abcdefghijklmnopqrstu", 2, {"abcdefghij", "klmnopqrs"}},
      {"well-known words", 3, {"well-known ", "words", ""}},
      {"abcd-efghijk", 3, {"abcd-", "efghijk", ""}},
      {"0123456789", 1, {"012345678"}},
      {"short", 2, {"short", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    List<std::string> lines = Rows(c.rows, c.text);
    GUICaret caret;
    WrapText(lines, 10, static_cast<Integer>(c.rows), caret);
    EXPECT_EQ(Shown(lines), c.expect);
    EXPECT_EQ(caret.Col, 0);
    EXPECT_EQ(caret.Row, 0);
  }
}

TEST(GUIWrap, TheCaretMovesWithItsCharacter) {
  List<std::string> lines = Rows(3, "abcde fghij");
  // Col counts the characters before the caret. Row 1 keeps the six of "abcde ", so column 8
  // becomes 8 - 6 = 2.
  GUICaret caret{8, 1};  // on 'h'
  WrapText(lines, 10, 3, caret);
  EXPECT_EQ(caret.Row, 2);
  EXPECT_EQ(caret.Col, 2);
  List<std::string> exact = Rows(3, "abcdefghijkl");
  GUICaret onBreak{10, 1};  // on the break column: to the start of the next row
  WrapText(exact, 10, 3, onBreak);
  EXPECT_EQ(onBreak.Row, 2);
  // Plain subtraction would give 10 - 10 = 0, but the caret lands on column 1.
  EXPECT_EQ(onBreak.Col, 1);
  List<std::string> end = Rows(2, "abcdefghij");
  // One column beyond the end of a row that is exactly full: 11 - 10 = 1, on a row 2 that has no
  // text.
  GUICaret past{11, 1};
  WrapText(end, 10, 2, past);
  EXPECT_EQ(past.Row, 2);
  EXPECT_EQ(past.Col, 1);
}
