// Text entry: focus, typing through the key-code table, Backspace repeat, Delete, Escape and
// Return, the caret under the pointer, drag-select, re-flow, and the key-code table itself.
#include <map>
#include <utility>

#include "tests/gui_input/input_fixture.h"

namespace {
constexpr int kEscape = 1, kOne = 2, kMinus = 12, kBackspace = 14, kReturn = 28, kA = 30, kS = 31, kD = 32,
              kSemicolon = 39, kShift = 42, kPeriod = 52, kSlash = 53, kSpace = 57, kDelete = 211;

// Bytes of a key-code file: record k the text of key k, record 211 + k its shifted text.
std::string KeyCodeBytes(const std::map<int, std::pair<std::string, std::string>>& keys) {
  std::string bytes(422 * 128, '\0');
  auto put = [&](int record, const std::string& text) {
    const size_t at = static_cast<size_t>(record - 1) * 128;
    bytes[at] = static_cast<char>(text.size() & 0xFF);
    bytes[at + 1] = static_cast<char>(text.size() >> 8);
    bytes.replace(at + 2, text.size(), text);
  };
  for (const auto& [key, texts] : keys) {
    put(key, texts.first);
    put(211 + key, texts.second);
  }
  return bytes;
}

const std::map<int, std::pair<std::string, std::string>> kLayout = {
    {kOne, {"1", "!"}},       {kMinus, {"-", "_"}}, {kA, {"a", "A"}},      {kS, {"s", "S"}},
    {kD, {"d", "D"}},         {kSemicolon, {";", ":"}}, {kPeriod, {".", ">"}}, {kSlash, {"/", "?"}},
    {kSpace, {" ", " "}},
};

// The row texts 1..n of text box 1.
std::vector<std::string> Rows() {
  const GUITextBox& t = GUITextBoxes[1];
  return std::vector<std::string>(t.Lines.items.begin() + 1, t.Lines.items.end());
}

class TextEntryTest : public GUIInputTest {
 protected:
  void SetUp() override {
    GUIInputTest::SetUp();
    WriteTextFile(folder.Path("Data/KeyCode.dat"), KeyCodeBytes(kLayout));
  }
  // Box 1 at (10, 10): x 10..10 + cols x 8 + 10; rows 14 pixels apart for drawing, 15 for the caret.
  void Box(const std::string& text, Integer rows = 3, Integer cols = 10, bool singleLine = false) {
    MakeTextBox(1, 0, rows, cols, text, singleLine);
  }
  void Focus() {
    ClickAt(20, 20);
    ASSERT_EQ(FocusTextBoxIndex, 1);
  }
  void Type(const std::string& letters) {
    for (char c : letters) {
      const int key = c == 'a' ? kA : c == 's' ? kS : c == 'd' ? kD : c == ' ' ? kSpace : c == '-' ? kMinus : kOne;
      Tap(key);
    }
  }
  static std::pair<int, int> Caret() { return {GUITextBoxes[1].CaretCol, GUITextBoxes[1].CaretRow}; }
  static std::pair<int, int> Anchor() { return {GUITextBoxes[1].AnchorCol, GUITextBoxes[1].AnchorRow}; }
};
}  // namespace

TEST_F(TextEntryTest, FocusSelectsAllAndTypingReplacesTheSelection) {
  Box("ads");
  At(20, 20);
  left = true;
  Frame();
  EXPECT_EQ(GUITextBoxes[1].State, 2);
  EXPECT_EQ(Anchor(), std::make_pair(1, 1));
  EXPECT_EQ(Caret(), std::make_pair(3, 1));
  EXPECT_EQ(Clicks(), 1);
  left = false;
  Frame();
  Tap(kS);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"s", "", ""}));
  EXPECT_EQ(Caret(), std::make_pair(2, 1));
  EXPECT_EQ(Anchor(), Caret());
}

TEST_F(TextEntryTest, BackspaceOnTheWholeSelectionEmptiesTheBox) {
  Box("ads");
  Focus();
  Tap(kBackspace);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TextEntryTest, AOneCharacterTextIsNotSelected) {
  Box("d");
  Focus();
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
  EXPECT_EQ(Anchor(), std::make_pair(1, 1));
  Tap(kA);
  EXPECT_EQ(Rows()[0], "ad");
}

TEST_F(TextEntryTest, AnEmptyBoxRefusesASpaceAndShiftTypesTheSecondHalf) {
  Box("");
  Focus();
  keys = {kSpace};
  Frame();
  EXPECT_TRUE(IsTrue(GUIHandled));  // the refused key still uses the frame
  EXPECT_EQ(Rows()[0], "");
  keys = {kShift};
  Frame();
  EXPECT_FALSE(IsTrue(GUIHandled));  // Shift types nothing
  keys = {kShift, kA};
  Frame();
  keys.clear();
  Frame();
  keys = {kShift, kOne};
  Frame();
  EXPECT_EQ(Rows()[0], "A!");
}

TEST_F(TextEntryTest, TypingASpaceOverTheWholeTextEmptiesTheBox) {
  Box("ads");
  Focus();
  Tap(kSpace);
  EXPECT_EQ(Rows()[0], "");
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TextEntryTest, ASingleLineBoxRefusesFileNameCharacters) {
  Box("", 1, 20, true);
  Focus();
  Tap(kA);
  for (int key : {kPeriod, kSlash, kSemicolon}) Tap(key);
  keys = {kShift, kSemicolon};  // ':'
  Frame();
  keys = {kShift, kSlash};  // '?'
  Frame();
  keys = {kShift, kPeriod};  // '>'
  Frame();
  keys.clear();
  Frame();
  Tap(kMinus);
  keys = {kShift, kMinus};  // '_'
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a-_"}));
}

TEST_F(TextEntryTest, AMultiLineBoxTakesThoseCharacters) {
  Box("");
  Focus();
  Tap(kA);
  Tap(kPeriod);
  Tap(kSlash);
  EXPECT_EQ(Rows()[0], "a./");
}

TEST_F(TextEntryTest, TheLowestKeyCodeWinsInAFrameAndARefusedOneLetsTheNextType) {
  Box("", 1, 20, true);
  Focus();
  keys = {kS, kA, kD};
  Frame();
  keys.clear();
  Frame();
  EXPECT_EQ(Rows()[0], "a");
  keys = {kPeriod, kSpace};  // '.' is refused here, so the space (a higher code) types
  Frame();
  EXPECT_EQ(Rows()[0], "a ");
}

TEST_F(TextEntryTest, BackspaceRepeatsAfterHalfASecond) {
  Box("");
  Focus();
  Type("sssssssss");  // 9 characters
  FrameMs = 100;
  keys = {kBackspace};
  const size_t expected[] = {8, 8, 8, 8, 8, 7, 6};  // 100 .. 500 ms held: once; then every frame
  for (size_t left : expected) {
    Frame();
    EXPECT_EQ(Rows()[0].size(), left);
    EXPECT_FALSE(IsTrue(GUIHandled));  // Backspace by itself does not take the frame
  }
}

TEST_F(TextEntryTest, CharacterKeysRepeatAfterHalfASecond) {
  Box("", 1, 20, true);
  Focus();
  FrameMs = 250;
  keys = {kA};
  for (int frame = 0; frame < 4; ++frame) Frame();  // 250, 500: once; 750, 1000: repeats
  EXPECT_EQ(Rows()[0], "aaa");
}

TEST_F(TextEntryTest, DeleteClearsEveryRowOnce) {
  Box("ads ads ads");
  Focus();
  keys = {kDelete};
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
  EXPECT_TRUE(IsTrue(GUIHandled));
  keys = {kDelete, kA};  // still held: no repeat; the other key falls to the character scan
  Frame();
  EXPECT_EQ(Rows()[0], "a");
}

TEST_F(TextEntryTest, EscapeRestoresTheTextOfTheMomentOfFocus) {
  Box("ads");
  Focus();
  Tap(kS);
  Tap(kS);
  ASSERT_EQ(Rows()[0], "ss");
  sounds.clear();
  keys = {kEscape};
  Frame();
  EXPECT_EQ(Rows()[0], "ads");
  EXPECT_EQ(FocusTextBoxIndex, 0);
  EXPECT_EQ(GUITextBoxes[1].State, 0);
  EXPECT_EQ(TextBoxEvent, 0);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(TextEntryTest, ReturnCommitsAndTrimsTheOuterSpaces) {
  Box("ads");
  Focus();
  Tap(kBackspace);
  Tap(kA);
  Tap(kSpace);
  Tap(kSpace);
  GUITextBoxes[1].Lines[1] = "  " + GUITextBoxes[1].Lines[1];  // leading spaces cannot be typed
  GUITextBoxes[1].Lines[3] = "d  ";
  GUITextBoxes[1].Lines[2] = " s ";
  keys = {kReturn};
  Frame();
  EXPECT_EQ(TextBoxEvent, 1);
  EXPECT_EQ(FocusTextBoxIndex, 0);
  EXPECT_EQ(GUITextBoxes[1].State, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"a  ", " s ", "d"}));
}

TEST_F(TextEntryTest, APressOutsideCommitsAndIsUsedUp) {
  Box("ads");
  MakeButton(1, 0, 300, 300, 100, 40);
  MakeCheckBox(1, 0);
  GUICheckBoxes[1].X = 500;
  Focus();
  At(510, 20);  // on the check box
  left = true;
  Frame();
  EXPECT_EQ(TextBoxEvent, 1);
  EXPECT_EQ(CheckBoxEvent, 0);
  EXPECT_EQ(GUICheckBoxes[1].State, 0);
  left = false;
  Frame();

  // A push button under the pointer still fires on the release.
  FrameAt(20, 20);
  Focus();
  At(320, 320);
  left = true;
  Frame();
  EXPECT_EQ(TextBoxEvent, 1);
  left = false;
  Frame();
  EXPECT_EQ(ButtonEvent, 1);
}

TEST_F(TextEntryTest, TheCaretGoesUnderThePointer) {
  // Box at (10, 10), 10 columns, 3 rows: column c spans x = 10 + 8c - 3 .. , row r from y = 10 + 15(r - 1).
  Box("aaaaaaaaaa ddd");  // wraps after the space, which stays at the end of row 1
  ASSERT_EQ(Rows(), (std::vector<std::string>{"aaaaaaaaaa ", "ddd", ""}));
  Focus();
  struct Case {
    int x, y;
    std::pair<int, int> caret;
  };
  const Case cases[] = {
      {30, 12, {2, 1}},   // (30 - 10 + 3) / 8 = 2.9 -> column 2 of row 1
      {95, 30, {4, 2}},   // right of "ddd": after its last character
      {50, 50, {4, 2}},   // the empty row below: after the text's end
      {11, 26, {1, 2}},   // column 1 of row 2
      {99, 12, {10, 1}},  // beyond Cols: the last column
  };
  for (const Case& c : cases) {
    ClickAt(c.x, c.y);
    EXPECT_EQ(Caret(), c.caret) << c.x << "," << c.y;
    EXPECT_EQ(Anchor(), c.caret) << c.x << "," << c.y;
    EXPECT_EQ(FocusTextBoxIndex, 1);
  }
}

TEST_F(TextEntryTest, AnEmptyRowBelowAFullRowTakesTheCaretAtItsStart) {
  Box("", 3, 10);
  Focus();
  GUITextBoxes[1].Lines[1] = "aaaaaaaaaa";  // exactly Cols characters
  ClickAt(60, 30);
  EXPECT_EQ(Caret(), std::make_pair(1, 2));
  GUITextBoxes[1].Lines[1] = "aaaa";
  ClickAt(60, 45);
  EXPECT_EQ(Caret(), std::make_pair(5, 1));
  GUITextBoxes[1].Lines[1] = "";
  ClickAt(60, 45);
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
}

TEST_F(TextEntryTest, HoldingTheButtonOver200MsDragSelects) {
  Box("aaaaaaaaa", 1, 10);
  Focus();
  FrameMs = 50;
  At(30, 20);
  left = true;
  Frame();  // press inside: caret and anchor at column 2
  ASSERT_EQ(Caret(), std::make_pair(2, 1));
  for (int frame = 2; frame <= 4; ++frame) FrameAt(60, 20);  // 100 .. 200 ms: the caret stays
  EXPECT_EQ(Caret(), std::make_pair(2, 1));
  FrameAt(60, 20);  // 250 ms
  EXPECT_EQ(Caret(), std::make_pair(6, 1));
  EXPECT_EQ(Anchor(), std::make_pair(2, 1));
  FrameAt(900, 900);  // the pointer cannot leave the box
  EXPECT_EQ(MouseX, 10 + 90);
  EXPECT_EQ(MouseY, 10 + 19);
  EXPECT_EQ(MouseXExact, 100);
  EXPECT_TRUE(IsTrue(GUIHandled));
  left = false;
  Frame();
  Tap(kD);  // replaces the selection from column 2 through the last character
  EXPECT_EQ(Rows()[0], "ad");
}

TEST_F(TextEntryTest, TypingReflowsByWords) {
  Box("");
  Focus();
  Type("aaaaa sssss ddddd");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"aaaaa ", "sssss ", "ddddd"}));
  EXPECT_EQ(Caret(), std::make_pair(6, 3));
  Tap(kA);  // the last row holds at most Cols - 1 characters
  Tap(kA);
  Tap(kA);
  Tap(kA);
  EXPECT_EQ(Rows()[2], "dddddaaaa");
  Tap(kA);
  EXPECT_EQ(Rows()[2], "dddddaaaa");
}

TEST_F(TextEntryTest, WordWrapTable) {
  struct Case {
    const char* text;
    int rows;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"abcde fghij klmno", 3, {"abcde ", "fghij ", "klmno"}},
      {"abcdefghijklmno", 3, {"abcdefghij", "klmno", ""}},
      {"abcdefghijklmnopqrstu", 2, {"abcdefghij", "klmnopqrs"}},
      {"ab-cdefghijk", 2, {"ab-", "cdefghijk"}},
  };
  for (const Case& c : cases) {
    InitGUI();
    MakeTextBox(1, 0, static_cast<Integer>(c.rows), 10, c.text);
    EXPECT_EQ(Rows(), c.expect) << c.text;
  }
}

TEST_F(TextEntryTest, TheKeyCodeTableIsReadOnceAndLengthsAreCutToTheRecord) {
  EXPECT_EQ(KeyCodeText(kA), "a");
  EXPECT_EQ(KeyCodeText(211 + kA), "A");
  EXPECT_EQ(KeyCodeText(kEscape), "");
  EXPECT_EQ(KeyCodeText(0), "");
  EXPECT_EQ(KeyCodeText(423), "");
  // Read once: a changed file is not seen while the data folder stays the same.
  WriteTextFile(folder.Path("Data/KeyCode.dat"), KeyCodeBytes({{kA, {"x", "X"}}}));
  EXPECT_EQ(KeyCodeText(kA), "a");

  TempGameFolder other;  // another data folder: read afresh
  std::string bytes = KeyCodeBytes({{kA, {std::string(126, 'q'), "Q"}}});
  bytes[0] = static_cast<char>(0xF4);  // record 1 claims 500 characters
  bytes[1] = static_cast<char>(0x01);
  bytes.resize(421 * 128 + 5);  // the last record is cut short as well
  bytes[421 * 128] = 100;
  WriteTextFile(other.Path("Data/KeyCode.dat"), bytes);
  EXPECT_EQ(KeyCodeText(1).size(), 126u);  // the rest of its own record
  EXPECT_EQ(KeyCodeText(1), std::string(126, '\0'));
  EXPECT_EQ(KeyCodeText(kA), std::string(126, 'q'));
  EXPECT_EQ(KeyCodeText(422).size(), 3u);  // what the file still holds
}

TEST_F(TextEntryTest, WithoutAKeyCodeFileNothingTypesButTheEditKeysWork) {
  TempGameFolder empty;
  Box("ads");
  Focus();
  Tap(kA);
  EXPECT_EQ(Rows()[0], "ads");
  Tap(kBackspace);
  EXPECT_EQ(Rows()[0], "");
  keys = {kReturn};
  Frame();
  EXPECT_EQ(TextBoxEvent, 1);
}
