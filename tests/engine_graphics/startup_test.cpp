// Graphics start-up, restart, the colour-depth fallback, the failure report and the wait for a
// lost display.
#include <SDL.h>

#include <atomic>
#include <ctime>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// Fields are name, number, hexadecimal form, ID and description. The hexadecimal form is the same
// 32 bits read without a sign: 0x8A7F0003 is 2323578883, and less 2^32 that is -1971388413. The
// records differ on purpose in form: blanks around a number, a comma inside quotes, and no quotes
// at all.
const char* kErrorTable =
    "\"DISPLAYERR_NOCONTEXT\",-1971388413,\"8A7F0003\",3,\"No context.\"\r\n"
    "\"DISPLAYERR_UNSUPPORTEDMODE\", -1971388412 ,\"8A7F0004\",4,\"The mode, is not supported.\"\r\n"
    "DISPLAYERR_GENERIC,-1971322881,8A7FFFFF,65535,Unexpected\r\n";

// The log is compared line by line and exactly, trailing blanks included. Other tests pick lines
// by their position here, so adding or moving a line shifts their indexes too.
const std::vector<std::string> kDisplayLines = {
    "***Initializing Direct Draw***",
    "create direct draw object...OK",
    "set co-operative level...OK",
    "set to 1024x768x32-bit display mode...OK",
    "Creating primary surface...OK",
    "Creating the backbuffer...OK",
    "getting backbuffer information...OK",
    "setting backbuffer colour key...OK",
    "Checking 16-bit mode...OK, not using 16-bit mode",
    "",
    "***Initializing Direct 3D***",
    "create direct 3D object...OK",
    "enumerating devices...OK, IID_IDirect3DHALDevice found ",
    "Searching for compatible Z-buffer...OK, 24bit Z-buffer found",
    "creating Z-buffer...OK",
    "attaching to Z-backbuffer...OK",
    "creating the 3D device...OK",
    "",
    "***Initializing Display Engine***",
    "checking for gamma support...OK, hardware supports gamma",
    "initializing gamma controls...OK",
    "initializing geometry...OK",
    "initializing projection...OK",
};

// BaseBlack appears twice because surfaces 1 and 2 are both registered with it. Surfaces load
// before textures.
const std::vector<std::string> kLoadLines = {
    "",
    "***Initializing Graphics***",
    "loading image BaseBlack...OK",
    "loading image BaseBlack...OK",
    "loading image Cursors...OK",
    "",
    "***Initializing Textures***",
    "initializing texture array...OK",
    "loading image Alpha...OK",
    "loading image Beta...OK",
    "loading image Gamma...OK",
    "",
    "graphics engine initialized OK",
};

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& middle,
                              const std::vector<std::string>& last) {
  first.insert(first.end(), middle.begin(), middle.end());
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

class StartupTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    BPP = 32;
    auto black = [](int, int) { return 0u; };
    Bitmap("BaseBlack", 16, 16, black);
    Bitmap("Cursors", 114, 38, black);
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      Bitmap(name, 8, 8, [](int, int) { return 0x808080u; });
      TextureFiles.Append(name);
    }
    // The 16 x 16 bitmap is registered at screen size, so loading has to scale it; the cursors at
    // 0 x 0 keep their own size.
    DefineSurface(1, "BaseBlack", 1024, 768);
    DefineSurface(2, "BaseBlack", 1024, 768);
    DefineSurface(11, "Cursors", 0, 0);
  }
  // Fails the start-up at the Z-buffer with this error number and returns the report's lines.
  std::vector<std::string> FailureReport(Long error) {
    // A fault is chosen by the step's log text without its result, so this string must match the
    // log wording exactly.
    GraphicsFaults.failingStep = "creating Z-buffer...";
    GraphicsFaults.failingError = error;
    EXPECT_FALSE(InitGraphics(true));
    std::vector<std::string> lines = LogLines();
    auto failed = std::find(lines.begin(), lines.end(), "creating Z-buffer...FAILED");
    EXPECT_NE(failed, lines.end());
    // EXPECT_NE records a failure but does not stop the function, so the missing line is handled
    // here as well; otherwise failed + 1 would step past the end.
    return failed == lines.end() ? lines : std::vector<std::string>(failed + 1, lines.end());
  }
};

TEST_F(StartupTest, FullStartupWritesEveryStep) {
  ASSERT_TRUE(InitGraphics(true));
  // Camera, lighting and fonts come between the display and the loading steps. A restart has only
  // the lighting line there.
  EXPECT_EQ(LogLines(), Join(kDisplayLines,
                             {"initializing camera...OK", "initializing lighting...OK", "initializing fonts...OK"},
                             kLoadLines));
  EXPECT_TRUE(IsTrue(GraphicsReady));
  // 0 stands for a display that is not in 16-bit mode; otherwise the value is the format found,
  // such as 565.
  EXPECT_EQ(PixelFormat16, 0);
  EXPECT_EQ(Surfaces[0].Surface, kFrameSurface);
  EXPECT_EQ(Surfaces[0].Desc.Width, 1024);
  EXPECT_EQ(Surfaces[0].Desc.Height, 768);
  EXPECT_EQ(Surfaces[1].Width, 1024);
  EXPECT_EQ(Surfaces[11].Width, 114);  // registered at 0 x 0: the bitmap's own size
  EXPECT_EQ(Lights.Upper(), 1);
  EXPECT_TRUE(Fonts[7].Created);
  EXPECT_EQ(Fonts[7].Face, "Symbol");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StartupTest, RestartWritesTheShortSequenceAndKeepsFontsAndLights) {
  ASSERT_TRUE(InitGraphics(true));
  // The light at index 3 and the font size are marks that a full start-up would not produce, since
  // it leaves Lights.Upper() at 1. If they survive, the restart kept both tables.
  SetLight(3, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 10, 0, 0, 0, 0);
  Fonts[0].Size = 12;
  ASSERT_TRUE(RestartGraphics());
  // The whole log equals the restart's own sequence, so the restart begins a fresh log instead of
  // adding to that of the first start.
  EXPECT_EQ(LogLines(), Join(kDisplayLines, {"initializing lighting...OK"}, kLoadLines));
  EXPECT_EQ(Lights.Upper(), 3);
  EXPECT_EQ(Fonts[0].Size, 12);
  // Three textures starting at index 6 end at 8.
  EXPECT_EQ(Textures.Upper(), 8);
  EXPECT_NE(Textures[7].Surface, 0);
  EXPECT_EQ(Surfaces[11].Width, 114);
}

TEST_F(StartupTest, RefusedDepthFallsBackTo16Bits) {
  GraphicsFaults.refusedDepths = {32};
  ASSERT_TRUE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  ASSERT_GT(lines.size(), 9u);
  EXPECT_EQ(lines[3], "set to 1024x768x32-bit display mode...FAILED");
  EXPECT_EQ(lines[4], "set to 1024x768x16-bit display mode...OK");
  // The refused attempt adds a line of its own, so each later step is one place further down than
  // in kDisplayLines: this check moves from 8 to 9 and the Z-buffer search from 13 to 14.
  EXPECT_EQ(lines[9], "Checking 16-bit mode...OK, 565 mode found");
  EXPECT_EQ(lines[14], "Searching for compatible Z-buffer...OK, 16bit Z-buffer found");
  EXPECT_EQ(BPP, 16);
  EXPECT_EQ(PixelFormat16, 565);
}

TEST_F(StartupTest, ADepthTheFrameCannotHaveFallsBackToo) {
  BPP = 0;  // what a settings file without the value gives
  ASSERT_TRUE(InitGraphics(true));
  EXPECT_EQ(LogLines()[3], "set to 1024x768x0-bit display mode...FAILED");
  EXPECT_EQ(BPP, 16);
}

TEST_F(StartupTest, A16BitGreenMaskOfNeitherFormatFailsWithErrorZero) {
  BPP = 16;
  // A 565 display has the green mask 0x7E0 and a 555 display 0x3E0; 0x1F0 is neither.
  GraphicsFaults.greenMask16 = 0x1F0;
  WriteTextFile(folder.Path("Data/ddErrors.dat"), kErrorTable);
  EXPECT_FALSE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  std::vector<std::string> report(std::find(lines.begin(), lines.end(), "Checking 16-bit mode...FAILED"), lines.end());
  // The error table is present, but error number 0 matches no record, so the fields stay empty or
  // 0. The last empty string is the description line.
  EXPECT_EQ(report, (std::vector<std::string>{"Checking 16-bit mode...FAILED", "", "Error Code: ", "Error ID: 0",
                                               "Error Number: 0", "Hexadecimal: ", ""}));
}

TEST_F(StartupTest, SoftwareDeviceIsNamedWhenTheListLacksTheHardwareOne) {
  GraphicsFaults.softwareDeviceOnly = true;
  ASSERT_TRUE(InitGraphics(true));
  EXPECT_EQ(LogLines()[12], "enumerating devices...OK, IID_IDirect3DRGBDevice found ");
}

TEST(ZBufferSearch, DeepestNotAboveTheDisplayDepth) {
  // 32 is deeper than the display's 24 and drops out, and 24 is the deepest that remains. With no
  // candidate left, or an empty list, the result is 0.
  EXPECT_EQ(ChooseZBufferDepth({16, 24, 32}, 24), 24);
  EXPECT_EQ(ChooseZBufferDepth({16, 16}, 16), 16);
  EXPECT_EQ(ChooseZBufferDepth({24, 32}, 16), 0);
  EXPECT_EQ(ChooseZBufferDepth({}, 32), 0);
}

TEST_F(StartupTest, NoQualifyingZBufferFailsItsCreation) {
  BPP = 16;
  GraphicsFaults.zBufferDepths = {24};
  EXPECT_FALSE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  // The search itself does not fail: it logs OK with a depth of 0, and the start-up stops only
  // when a buffer of that depth is created.
  EXPECT_EQ(lines[13], "Searching for compatible Z-buffer...OK, 0bit Z-buffer found");
  EXPECT_EQ(lines[14], "creating Z-buffer...FAILED");
}

TEST_F(StartupTest, FailureReportQuotesTheMatchingRecord) {
  WriteTextFile(folder.Path("Data/ddErrors.dat"), kErrorTable);
  // The wanted record has blanks around its number and a comma in its description, so this also
  // checks that both are read properly.
  EXPECT_EQ(FailureReport(kErrUnsupportedMode),
            (std::vector<std::string>{"", "Error Code: DISPLAYERR_UNSUPPORTEDMODE", "Error ID: 4",
                                      "Error Number: -1971388412", "Hexadecimal: 8A7F0004",
                                      "The mode, is not supported."}));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Unable to initialize graphics library, See DDlog.txt in data folder for more details");
  EXPECT_FALSE(IsTrue(GraphicsReady));
}

TEST_F(StartupTest, FailureReportQuotesTheLastRecordForAnUnknownNumber) {
  WriteTextFile(folder.Path("Data/ddErrors.dat"), kErrorTable);
  // No record has the number -5. The search reads to the end and the last record it read is what
  // gets reported.
  EXPECT_EQ(FailureReport(-5), (std::vector<std::string>{"", "Error Code: DISPLAYERR_GENERIC", "Error ID: 65535",
                                                         "Error Number: -1971322881", "Hexadecimal: 8A7FFFFF",
                                                         "Unexpected"}));
}

TEST_F(StartupTest, MissingErrorTableGivesEmptyFieldsAndStillShowsTheBox) {
  EXPECT_EQ(FailureReport(kErrGeneric), (std::vector<std::string>{"", "Error Code: ", "Error ID: 0", "Error Number: 0",
                                                                   "Hexadecimal: ", ""}));
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(StartupTest, MalformedErrorTableStopsAtTheBadRecord) {
  WriteTextFile(folder.Path("Data/ddErrors.dat"),
                "\"DISPLAYERR_NOCONTEXT\",-1971388413,\"8A7F0003\",3,\"No context.\"\n"
                "\"BROKEN\",not-a-number,\"0\",2,\"x\"\n"
                "\"DISPLAYERR_UNSUPPORTEDMODE\",-1971388412,\"8A7F0004\",4,\"Mode\"\n");
  // Reading ends at the broken second line, so the matching third record is never reached and the
  // last good one is quoted. Index 1 is the code line, after the blank line.
  EXPECT_EQ(FailureReport(kErrUnsupportedMode)[1], "Error Code: DISPLAYERR_NOCONTEXT");
  WriteTextFile(folder.Path("Data/ddErrors.dat"), "\"CUT\",-1,\"&H");
  // The file ends inside a quoted field. The number -1 matches, but an incomplete record does not
  // count.
  EXPECT_EQ(FindGraphicsError(-1).Code, "");
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(StartupTest, FailureNumberZeroReadsNothing) {
  WriteTextFile(folder.Path("Data/ddErrors.dat"), kErrorTable);
  // A search for 0 that read the table would end with its last record, DISPLAYERR_GENERIC; the
  // empty code shows that it did not.
  EXPECT_EQ(FindGraphicsError(0).Code, "");
  EXPECT_EQ(FindGraphicsError(-1971388413).Description, "No context.");
}

TEST_F(StartupTest, TheShippedErrorTableKnowsEveryNumberTheStartupReports) {
  folder.CopyBuiltContent();
  // An unknown number yields the last record, so a filled result proves nothing. Comparing the
  // record's number with the one asked for does.
  for (Long number : {kErrNoWindow, kErrNoContext, kErrUnsupportedMode, kErrNoFrameBuffer, kErrNoZBuffer, kErrNotFound,
                      kErrInvalidBitmap, kErrNoFont, kErrGeneric})
    EXPECT_EQ(FindGraphicsError(number).Number, number) << number;
}

TEST_F(StartupTest, MissingBitmapFailsItsLoadingStep) {
  DefineSurface(5, "Missing", 10, 10);
  EXPECT_FALSE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "loading image Missing...FAILED"), lines.end());
  EXPECT_EQ(lines.back(), "");  // the description of the missing table's empty record
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

// Atomic because SDL runs timer callbacks on a thread of its own while the test thread waits.
std::atomic<bool> quitPushed{false};

Uint32 PushQuit(Uint32, void*) {
  // Set before the event is pushed, so the waiting thread cannot wake on the quit and still find
  // the flag down.
  quitPushed = true;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Returning 0 cancels the timer, so only one quit is sent.
  return 0;
}

TEST_F(StartupTest, LostDisplayWaitBlocksUntilQuit) {
  ASSERT_TRUE(InitGraphics(true));
  EXPECT_FALSE(IsDisplayOk());  // the test window is hidden
  quitPushed = false;
  // The timer has to be running before WaitForDisplay, which blocks this thread until the quit
  // arrives.
  SDL_AddTimer(400, PushQuit, nullptr);
  EXPECT_FALSE(WaitForDisplay());
  EXPECT_TRUE(quitPushed);  // only the quit ended the wait
  EXPECT_TRUE(IsTrue(DisplayLost));
  EXPECT_TRUE(Platform.quitRequested);
}

// The input step of the frame takes the quit request; the renderer's wait must not then wait for
// another one (a hang here is the failure).
TEST_F(StartupTest, APendingQuitEndsTheWaitWhoeverTookItsRequest) {
  ASSERT_TRUE(InitGraphics(true));
  ASSERT_FALSE(IsDisplayOk());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // This takes the event out of the queue, so the wait cannot find it there and has only
  // quitPending to go by.
  PumpEvents();
  ASSERT_TRUE(Platform.quitRequested);
  Platform.quitRequested = false;  // as the screens' input step takes it
  EXPECT_FALSE(WaitForDisplay());
  EXPECT_TRUE(Platform.quitPending);
}

TEST_F(StartupTest, DisplayThatIsThereNeedsNoWait) {
  ASSERT_TRUE(InitGraphics(true));
  Platform.windowHidden = false;
  EXPECT_TRUE(IsDisplayOk());
  // False is also the result when a quit ends the wait, so the return value alone does not tell
  // the cases apart; DisplayLost does.
  EXPECT_FALSE(WaitForDisplay());
  EXPECT_FALSE(IsTrue(DisplayLost));
  // The window is still not hidden here: being minimized is enough to count as lost.
  Platform.windowMinimized = true;
  EXPECT_FALSE(IsDisplayOk());
}

}  // namespace
