// The message file reader and the message and question boxes built on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"
#include "tests/support/test_support.h"

// Records count from 1. An empty record and a number outside the file both give an empty text, so
// a caller can't tell them apart.
TEST(GUIMessageFile, ReadsRecordsByNumber) {
  std::string bytes = BuildMessageFile({"one", "", "three"});
  EXPECT_EQ(MessageRecordText(bytes, 1), "one");
  EXPECT_EQ(MessageRecordText(bytes, 2), "");
  EXPECT_EQ(MessageRecordText(bytes, 3), "three");
  EXPECT_EQ(MessageRecordText(bytes, 4), "") << "beyond the end";
  EXPECT_EQ(MessageRecordText(bytes, 0), "");
  EXPECT_EQ(MessageRecordText(bytes, -1), "");
  EXPECT_EQ(MessageRecordText("", 1), "");
}

TEST(GUIMessageFile, ALengthIsClampedToTheRecordAndToTheFile) {
  // 498 characters fill a record completely beside its two count bytes. Without the clamp, the
  // false count below would carry the reader on into "next".
  std::string bytes = BuildMessageFile({std::string(498, 'a'), "next"});
  bytes[0] = static_cast<char>(0xFF);  // 65535 characters claimed
  bytes[1] = static_cast<char>(0xFF);
  EXPECT_EQ(MessageRecordText(bytes, 1), std::string(498, 'a'));
  // The six bytes left are the two of the count and "abcd".
  std::string shortFile = BuildMessageFile({"abcdefgh"}).substr(0, 6);  // count 8, 4 characters present
  EXPECT_EQ(MessageRecordText(shortFile, 1), "abcd");
  EXPECT_EQ(MessageRecordText(shortFile.substr(0, 1), 1), "") << "a half count and no text";
}

TEST(GUIMessageFile, ReadingMatchesTheNameWithoutCaseAndNeverCreatesAFile) {
  TempGameFolder game;
  WriteMessageFile("Kalvyn.msg", {"Hello"});
  // The file was written as "Kalvyn.msg", so this lookup has to find it on file systems that tell
  // case apart too.
  EXPECT_EQ(ReadMessageRecord(DataPath, "Kalvyn.Msg", 1), "Hello");
  EXPECT_EQ(ReadMessageRecord(DataPath, "Kalvyn.msg", 2), "");
  EXPECT_EQ(ReadMessageRecord(DataPath, "Missing.msg", 1), "");
  // Checked after the read above, since the read is what could have left an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(DataPath + "Missing.msg"));
  EXPECT_EQ(ReadMessageRecord(DataPath, "", 1), "");
}

namespace {
// Checks what the dialog buttons have in common. Command, position across, hotkey, tooltip and the
// icon's U0 differ, so the callers check those.
void ExpectDialogButtonSprites(const GUIButton& b) {
  EXPECT_EQ(b.SpriteNormal.GeometryIndex, GeomGUIMenu);
  EXPECT_EQ(b.SpriteNormal.Mode, 1);
  EXPECT_FLOAT_EQ(b.SpriteNormal.U0, 0.5f);
  EXPECT_FLOAT_EQ(b.SpriteNormal.V1, 0.125f);
  EXPECT_FLOAT_EQ(b.SpriteNormal.A, 0.75f);
  EXPECT_FLOAT_EQ(b.SpriteDisabled.A, 0.5f);
  EXPECT_FLOAT_EQ(b.SpriteHover.G, 0.85f);
  EXPECT_FLOAT_EQ(b.SpritePressed.G, 0.7f);
  EXPECT_EQ(b.Icon.GeometryIndex, GeomGUIBasic);
  EXPECT_EQ(b.Icon.Mode, 0);
  EXPECT_EQ(b.IconW, 32);
  // The 32 wide icon is centred in the 100 wide button: 34 + 32 + 34.
  EXPECT_EQ(b.IconX, 34);
  EXPECT_EQ(b.IconY, 4);
  EXPECT_EQ(b.Caption, "");
  EXPECT_EQ(b.Behaviour, 0);
  EXPECT_EQ(b.State, 0);
}

// The device is declared after the folder and so is destroyed first, which puts the engine's
// drawing back while the folder object still exists.
struct DialogFixture : testing::Test {
  TempGameFolder game;
  RecordingDrawDevice device;
  std::string text130;
  void SetUp() override {
    // These must be set before InitGUI, which builds the standard styles from them. Three
    // different values show which row a sprite came from.
    GeomGUINull = 2;
    GeomGUIMenu = 4;
    GeomGUIBasic = 8;
    // The alphabet repeats every 26 characters, so lines of 40 start differently: character 40 is
    // 'o' and character 80 is 'c'. Three such lines hold 120 characters, leaving 10 over.
    for (int i = 0; i < 130; ++i) text130 += static_cast<char>('a' + i % 26);
    WriteMessageFile("Kalvyn.msg", {"Reset the high scores?", "", text130});
    InitGUI();
    // With three windows already open, a dialog becomes window 4, so its index can't be mistaken
    // for its ID or for 1.
    MakeWindow(1, 3);
    MakeWindow(2, 4);
    MakeWindow(3, 5);
  }
};
}  // namespace

TEST_F(DialogFixture, QuestionBoxCarriesItsWindowPanelButtonsHotkeysAndCommands) {
  ShowQuestionBox(342, 359, 1, 205, "Kalvyn.Msg", "Reset Highscores", false, -1);
  ASSERT_EQ(GUIWindows.Upper(), 4);
  const GUIWindow& w = GUIWindows[4];
  EXPECT_EQ(w.ID, 20);
  EXPECT_EQ(w.SurfaceSlot, 10);
  EXPECT_EQ(w.X, 342);
  EXPECT_EQ(w.Width, 340);
  EXPECT_EQ(w.Height, 110);
  // The frame reaches 10 beyond the window on each side: 342 - 10 = 332, and at the bottom 359 +
  // 110 + 10 = 479.
  EXPECT_EQ(w.OuterX1, 332);
  EXPECT_EQ(w.OuterY2, 479);
  EXPECT_EQ(w.Kind, 0);
  EXPECT_EQ(w.Draggable, kFalse);
  EXPECT_FLOAT_EQ(w.SlideX, 0);
  EXPECT_EQ(w.ArrivalCommand, 0);
  // The row after GeomGUIMenu, which SetUp made 4.
  EXPECT_EQ(w.Frame.GeometryIndex, 5);
  EXPECT_FLOAT_EQ(w.Frame.A, 0.6f);
  EXPECT_FLOAT_EQ(w.Frame.V1, 0.5f);
  EXPECT_EQ(ModalFloor, 4);

  ASSERT_EQ(GUITextPanels.Upper(), 1);
  const GUITextPanel& p = GUITextPanels[1];
  EXPECT_EQ(p.ID, 20);
  // The parent is kept as the window's index, 4, and not as its ID, 20.
  EXPECT_EQ(p.ParentIndex, 4);
  EXPECT_EQ(p.X, 10);
  EXPECT_EQ(p.Width, 330);
  EXPECT_EQ(p.Height, 47);
  EXPECT_EQ(p.Background.Mode, -1);
  EXPECT_EQ(p.Lines[1], "Reset the high scores?");
  EXPECT_EQ(p.Folder, DataPath);

  ASSERT_EQ(GUIButtons.Upper(), 2);
  const GUIButton& ok = GUIButtons[FindButtonIndex(20)];
  EXPECT_EQ(ok.Command, 205);
  EXPECT_EQ(ok.ParentIndex, 4);
  // The pair is centred in the 340 wide window: 65 to 165 and 175 to 275 leave 65 free on either
  // side and 10 between.
  EXPECT_EQ(ok.X, 65);
  EXPECT_EQ(ok.Y, 65);
  EXPECT_EQ(ok.Width, 100);
  EXPECT_EQ(ok.Height, 40);
  EXPECT_EQ(ok.Hotkey, 21);
  EXPECT_EQ(ok.Tooltip, "Reset Highscores");
  EXPECT_FLOAT_EQ(ok.Icon.U0, 0);
  ExpectDialogButtonSprites(ok);
  const GUIButton& cancel = GUIButtons[FindButtonIndex(25)];
  EXPECT_EQ(cancel.Command, 50);
  EXPECT_EQ(cancel.X, 175);
  EXPECT_EQ(cancel.Hotkey, 49);
  EXPECT_EQ(cancel.Tooltip, "Cancel");
  EXPECT_FLOAT_EQ(cancel.Icon.U0, 0.125f);
  ExpectDialogButtonSprites(cancel);

  // The windows from SetUp use this device too, so the dialog's load is looked for at the end:
  // slot 10, 340 x 110.
  std::vector<DrawCall> loads = device.Only("Load");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back().Args, (std::vector<double>{10, 340, 110}));
}

// A cancel command of -1 stands for the default, which is 51 when the modal state is kept and 50
// when not. Other values, 0 included, are used as given.
TEST_F(DialogFixture, QuestionBoxCancelCommands) {
  struct Case {
    Integer cancel;
    bool keepModal;
    Integer expect;
  };
  // No InitGUI is needed between the cases, because each dialog replaces the buttons of the one
  // before.
  for (const Case& c : {Case{7, true, 7}, Case{7, false, 7}, Case{-1, true, 51}, Case{-1, false, 50}, Case{0, true, 0}}) {
    ShowQuestionBox(0, 0, 1, 205, "Kalvyn.msg", "", c.keepModal, c.cancel);
    EXPECT_EQ(GUIButtons[FindButtonIndex(25)].Command, c.expect);
  }
}

// With plainClose the command is 1 whatever keepModal says; without it, keepModal chooses between
// 51 and 50.
TEST_F(DialogFixture, MessageBoxHasOneCloseButtonWithoutHotkey) {
  struct Case {
    bool keepModal, plainClose;
    Integer expect;
  };
  for (const Case& c : {Case{true, true, 1}, Case{false, true, 1}, Case{true, false, 51}, Case{false, false, 50}}) {
    // Also drops the windows from SetUp, so the dialog is window 1 here and the floor is expected
    // at 1.
    InitGUI();
    ShowMessageBox(342, 329, 3, "Kalvyn.Msg", c.keepModal, c.plainClose);
    ASSERT_EQ(GUIButtons.Upper(), 1);
    const GUIButton& close = GUIButtons[1];
    EXPECT_EQ(close.ID, 25);
    EXPECT_EQ(close.Command, c.expect);
    // A single button is centred: (340 - 100) / 2 = 120.
    EXPECT_EQ(close.X, 120);
    EXPECT_EQ(close.Hotkey, 0);
    EXPECT_EQ(close.Tooltip, "Close this Message");
    EXPECT_FLOAT_EQ(close.Icon.U0, 0.125f);
    ExpectDialogButtonSprites(close);
    EXPECT_EQ(ModalFloor, 1);
    const GUITextPanel& p = GUITextPanels[1];
    EXPECT_EQ(p.Lines[1], text130.substr(0, 40));
    EXPECT_EQ(p.Lines[3], text130.substr(80, 40));
  }
}

TEST_F(DialogFixture, ASecondDialogReusesTheOpenWindowAndTheFloorStaysOnIt) {
  ShowMessageBox(0, 0, 1, "Kalvyn.msg", false, false);
  // Becomes window 5, so a floor taken from the window count would be 5 and not the expected 4.
  MakeWindow(50);  // a window opened over the dialog
  ShowQuestionBox(0, 0, 3, 9, "Kalvyn.msg", "", false, -1);
  EXPECT_EQ(GUIWindows.Upper(), 5);
  EXPECT_EQ(FindWindowIndex(20), 4);
  EXPECT_EQ(ModalFloor, 4) << "the floor is the dialog's own window, not the topmost";
  EXPECT_EQ(GUITextPanels.Upper(), 1);
  EXPECT_EQ(GUITextPanels[1].Lines[1], text130.substr(0, 40));
  // The message box's button 25 is replaced by the question's Cancel, and OK, 20, is added.
  EXPECT_EQ(GUIButtons.Upper(), 2);
}

TEST_F(DialogFixture, AMissingMessageFileShowsABlankDialogAndIsNotCreated) {
  // SetUp wrote this file, so it has to go before the dialog asks for it.
  std::filesystem::remove(DataPath + "Kalvyn.msg");
  ShowMessageBox(0, 0, 1, "Kalvyn.Msg", false, false);
  EXPECT_EQ(GUITextPanels[1].Lines[1], "");
  // Looks at the whole folder because the dialog spells the name differently from the removed
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(DataPath))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " was created";
}

TEST(GUIMessageFile, TheBuiltMessageFileFillsTheHighScoreQuestion) {
  TempGameFolder game;
  game.CopyBuiltContent();
  InitGUI();
  ShowQuestionBox(342, 359, 3, 205, "Kalvyn.Msg", "Reset Highscores", false, -1);
  const GUITextPanel& p = GUITextPanels[1];
  // Searching backwards from position 0 can match only at the start, so this is a "starts with"
  // check.
  EXPECT_EQ(p.Lines[1].rfind("Reset all high scores?", 0), 0u) << p.Lines[1];
  // The record is longer than a line, so the first line is filled to its 40 columns.
  EXPECT_EQ(p.Lines[1].size(), 40u);
  ShutdownGraphics();  // the dialog loaded its window's bitmaps from the built content
}
