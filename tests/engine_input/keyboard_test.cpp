// The input start-up log, the keyboard counts, the Ctrl rule and the scancode table.
#include <SDL.h>

#include "core/paths.h"
#include "input_fixture.h"

namespace {
// Steps the input engine one Frame() at a time over a scripted device state and checks the globals
// each frame leaves behind: the held-frame counts, AnyKeyDown and the answer of CtrlKeyPressed. A
// key set with SetKey stays down until it is set up again, so its count grows from frame to frame,
// and a change shows once the next Frame() has read it. Start-up is judged by the exact log text
// it writes and by the message boxes it raises. The scancode table is checked separately, without
// the fixture.
const char* const kLogOk =
    "***Initializing Direct Input***\r\n"
    "create direct input object...OK\r\n"
    "create keyboard device...OK\r\n"
    "set co-operative level...OK\r\n"
    "acquiring keyboard...OK\r\n"
    "\r\n"
    "create mouse device...OK\r\n"
    "set co-operative level...OK\r\n"
    "acquiring mouse...OK\r\n"
    "initializing mouse control...OK\r\n"
    "\r\n"
    "Input engine initialized OK\r\n";
}  // namespace

// The fixture has already run the start-up, so the body only reads what it left behind.
TEST_F(InputTest, StartUpWritesItsLog) {
  EXPECT_EQ(ReadTextFile(folder.Path("Data/Logs/DILog.txt")), kLogOk);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(CursorImage, 1);
  // One past the last column, 1023; the first frame pulls the cursor back onto the screen.
  EXPECT_EQ(MouseX, 1024);
  EXPECT_EQ(MouseY, 768);
}

TEST_F(InputTest, AMouseThatCannotBeTakenIsStillLoggedOk) {
  // Start-up has to run a second time, now with the mouse failing. The log is compared whole, so
  // this run must replace the first log and not append to it.
  ShutdownInput();
  ScriptedInput.mouseLost = true;
  ScriptedInput.acquireFails = true;
  ASSERT_TRUE(InitInput());
  EXPECT_EQ(ReadTextFile(folder.Path("Data/Logs/DILog.txt")), kLogOk);
}

// Uses TEST, not TEST_F, because the fixture would start the input successfully; the folder and
// the message box recorder are therefore made here.
TEST(InputStartUp, WithoutTheGameWindowItFailsWithItsMessage) {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  // Seeded so that the exact comparison below also proves that an old log is discarded.
  WriteTextFile(folder.Path("Data/Logs/DILog.txt"), "an older log\r\n");
  EXPECT_FALSE(InitInput());
  // The log ends at the step that failed: no blank line, no mouse steps and no closing line
  // follow.
  EXPECT_EQ(ReadTextFile(folder.Path("Data/Logs/DILog.txt")),
            "***Initializing Direct Input***\r\n"
            "create direct input object...OK\r\n"
            "create keyboard device...OK\r\n"
            "set co-operative level...FAILED\r\n");
  // An ASSERT, since the next lines index the first box and must not run on an empty list.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Kalvyn");
  EXPECT_EQ(boxes.boxes[0].text, "Unable to initialize DirectInput, See DILog.txt in data folder for more details");
  ShutdownPlatform();
}

TEST_F(InputTest, AKeyCountsTheFramesItIsHeld) {
  SetKey(30, true);
  for (Long expected = 1; expected <= 4; ++expected) {
    Frame();
    EXPECT_EQ(KeyHeldFrames[30], expected);
    EXPECT_TRUE(IsTrue(AnyKeyDown));
  }
  SetKey(30, false);
  Frame();
  EXPECT_EQ(KeyHeldFrames[30], 0);
  EXPECT_FALSE(IsTrue(AnyKeyDown));
}

// The SDL keyboard itself, driven by events: a tap shorter than a frame still counts once.
TEST_F(InputTest, AKeyTappedBetweenTwoFramesCountsInTheNextFrameOnly) {
  // With the script off, the frame reads the SDL keyboard, which the pushed events drive.
  ScriptedInput.active = false;
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event = {};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&event);
  }
  // Both events are queued before this frame, so the key is already up again when it runs. Reading
  // only the current key state would miss the tap.
  Frame();
  EXPECT_EQ(KeyHeldFrames[30], 1);
  EXPECT_TRUE(IsTrue(AnyKeyDown));
  Frame();
  EXPECT_EQ(KeyHeldFrames[30], 0);
  EXPECT_FALSE(IsTrue(AnyKeyDown));
}

TEST_F(InputTest, CodesAbove211AreNeverCounted) {
  for (int code : {212, 219, 220, 237, 255}) SetKey(code, true);
  Frame();
  Frame();
  EXPECT_FALSE(IsTrue(AnyKeyDown));
  for (Long count : KeyHeldFrames) EXPECT_EQ(count, 0);
  // 211 is the last code counted. The higher codes are still down here, so AnyKeyDown turns true
  // through this key alone.
  SetKey(211, true);
  Frame();
  EXPECT_EQ(KeyHeldFrames[211], 1);
  EXPECT_TRUE(IsTrue(AnyKeyDown));
}

TEST_F(InputTest, CtrlMustBeDownBeforeTheKey) {
  // Ctrl and the digit in the same frame: never a Ctrl press, in that frame or later.
  SetKey(29, true);
  SetKey(2, true);
  // Both counts rise together, 1 and 1, 2 and 2, 3 and 3, so Ctrl is never ahead of the key.
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_FALSE(CtrlKeyPressed(2));
  }
  SetKey(2, false);
  Frame();
  // Ctrl held since earlier: true in the key's first frame only.
  SetKey(3, true);
  // Ctrl has now been held for five frames and key 3 for one. A frame later the key's count is 2
  // and the press is over.
  Frame();
  EXPECT_TRUE(CtrlKeyPressed(3));
  Frame();
  EXPECT_FALSE(CtrlKeyPressed(3));
}

TEST_F(InputTest, RightCtrlCountsWhenHeldLongerThanTheKey) {
  SetKey(157, true);
  SetKey(79, true);
  Frame();
  EXPECT_FALSE(CtrlKeyPressed(79));
  // Only the key is released. In the third frame right Ctrl stands at 3 and the key at 1, which
  // makes it a Ctrl press.
  SetKey(79, false);
  Frame();
  SetKey(79, true);
  Frame();
  EXPECT_TRUE(CtrlKeyPressed(79));
  // Codes outside 1 to 211 answer false, even with Ctrl held.
  EXPECT_FALSE(CtrlKeyPressed(0));
  EXPECT_FALSE(CtrlKeyPressed(212));
}

// Every key the game binds: hotkeys, control groups, text entry, pause, the modifiers.
TEST(KeyCodes, EveryBoundKeyHasItsDirectInputCode) {
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 2},         {SDL_SCANCODE_2, 3},
      {SDL_SCANCODE_3, 4},          {SDL_SCANCODE_4, 5},         {SDL_SCANCODE_5, 6},
      {SDL_SCANCODE_6, 7},          {SDL_SCANCODE_7, 8},         {SDL_SCANCODE_8, 9},
      {SDL_SCANCODE_9, 10},         {SDL_SCANCODE_0, 11},        {SDL_SCANCODE_MINUS, 12},
      {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},      {SDL_SCANCODE_E, 18},
      {SDL_SCANCODE_T, 20},         {SDL_SCANCODE_Y, 21},        {SDL_SCANCODE_O, 24},
      {SDL_SCANCODE_P, 25},         {SDL_SCANCODE_RETURN, 28},   {SDL_SCANCODE_LCTRL, 29},
      {SDL_SCANCODE_A, 30},         {SDL_SCANCODE_S, 31},        {SDL_SCANCODE_D, 32},
      {SDL_SCANCODE_G, 34},         {SDL_SCANCODE_GRAVE, 41},    {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_C, 46},         {SDL_SCANCODE_V, 47},        {SDL_SCANCODE_N, 49},
      {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_KP_7, 71},
      {SDL_SCANCODE_KP_8, 72},      {SDL_SCANCODE_KP_9, 73},     {SDL_SCANCODE_KP_4, 75},
      {SDL_SCANCODE_KP_5, 76},      {SDL_SCANCODE_KP_6, 77},     {SDL_SCANCODE_KP_PLUS, 78},
      {SDL_SCANCODE_KP_1, 79},      {SDL_SCANCODE_KP_2, 80},     {SDL_SCANCODE_KP_3, 81},
      {SDL_SCANCODE_KP_0, 82},      {SDL_SCANCODE_RCTRL, 157},   {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_DELETE, 211},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectInputKeyCode(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
  // 0 stands for a key without a code; the next test skips scancodes by it.
  EXPECT_EQ(DirectInputKeyCode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(KeyCodes, NoTwoKeysShareACodeButTheIsoTwins) {
  // Holds the last scancode seen for each code. 0 can mean unclaimed because the loop starts at
  // scancode 1.
  std::array<int, 256> owner{};
  for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
    int code = DirectInputKeyCode(scancode);
    if (code == 0) continue;
    if (owner[static_cast<size_t>(code)] != 0) {
      // The ISO key beside Return, the two mute keys, the menu keys and the stop keys.
      EXPECT_TRUE(code == 43 || code == 160 || code == 221 || code == 232)
          << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " and "
          << SDL_GetScancodeName(static_cast<SDL_Scancode>(owner[static_cast<size_t>(code)]));
    }
    owner[static_cast<size_t>(code)] = scancode;
  }
  // The main block and the keypad are complete.
  for (int code = 1; code <= 83; ++code) EXPECT_NE(owner[static_cast<size_t>(code)], 0) << code;
}

TEST_F(InputTest, TheResetRestoresTheStartValues) {
  SetKey(30, true);
  SetButton(1, true);
  // The frame makes both held counts 1, so the zeros below can only come from the reset.
  Frame();
  CursorMode = 2;
  ResetInputState();
  EXPECT_EQ(KeyHeldFrames[30], 0);
  EXPECT_EQ(MouseHeldFrames[1], 0);
  // The reset puts the cursor at 0, not at the 1024 that start-up leaves.
  EXPECT_EQ(MouseX, 0);
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(CursorImage, 1);
  // The reset also switches the script off, so later frames would read the SDL devices.
  EXPECT_FALSE(ScriptedInput.active);
}
