// The fade steps, the ramp formula and the emulated ramp on the presented picture.
#include "core/mainloop.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// Runs UpdateFade until FadeFinished, up to a limit; returns the frame that set it (0: never).
int FramesUntilFinished(int limit) {
  // Counting starts at 1, so a return of 0 can only mean that the limit ran out.
  for (int frame = 1; frame <= limit; ++frame) {
    UpdateFade();
    if (IsTrue(Gamma.FadeFinished)) return frame;
  }
  return 0;
}

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GammaSupported = kTrue;
    FrameMs = 16;
  }
};

TEST_F(FadeTest, FullFadeReachesBlackInThe32ndFrameAndFinishesInThe33rd) {
  Gamma.Current = MakeGammaLevels(0, 0, 0, 1);
  Gamma.Target = MakeGammaLevels(0, 0, 0, 0);
  // With FrameMs at 16 a level moves 0.032 per frame: 1 - 31 * 0.032 = 0.008. The 32nd step is
  // larger than what is left, so the level stops at exactly 0 instead of passing it.
  for (int frame = 1; frame <= 31; ++frame) UpdateFade();
  EXPECT_NEAR(Gamma.Current.Brightness, 0.008f, 1e-5);
  EXPECT_TRUE(IsTrue(Gamma.Fading));
  UpdateFade();
  EXPECT_EQ(Gamma.Current.Brightness, 0.0f);
  EXPECT_FALSE(IsTrue(Gamma.FadeFinished));
  // The frame that arrives at the target does not report it. The next call finds nothing left to
  // move, raises FadeFinished and drops Fading; the call after that clears FadeFinished again, so
  // a caller has one frame to see it.
  UpdateFade();
  EXPECT_TRUE(IsTrue(Gamma.FadeFinished));
  EXPECT_FALSE(IsTrue(Gamma.Fading));
  UpdateFade();
  EXPECT_FALSE(IsTrue(Gamma.FadeFinished));
}

TEST_F(FadeTest, TargetEqualToTheCurrentLevelsNeverFinishes) {
  // FadeFinished marks the end of a fade that was under way. Levels that start out equal never
  // begin one, so the flag stays down for all 100 frames.
  Gamma.Current = Gamma.Target = MakeGammaLevels(0.1f, 0, 0, 1);
  Gamma.PendingCommand = 5;
  EXPECT_EQ(FramesUntilFinished(100), 0);
}

TEST_F(FadeTest, TheSlowerLevelGoverns) {
  Gamma.Current = MakeGammaLevels(0, 0, 0, 0);
  Gamma.Target = MakeGammaLevels(0.5f, 0, 0, 1);  // red needs 16 frames, brightness 32
  // 0.5 / 0.032 = 15.6 rounds up to 16 frames and 1 / 0.032 = 31.25 to 32. The longer one counts,
  // plus the frame that reports the end: 33.
  EXPECT_EQ(FramesUntilFinished(100), 33);
  Gamma.Current = MakeGammaLevels(0, 0, 0, 1);
  Gamma.Target = MakeGammaLevels(0, -1.5f, 0, 1);  // green needs 47 frames
  // 1.5 / 0.032 = 46.9 rounds up to 47, and one more frame reports it.
  EXPECT_EQ(FramesUntilFinished(100), 48);
}

TEST_F(FadeTest, WithoutGammaSupportTheTimingStaysAndNoRampIsBuilt) {
  GammaSupported = kFalse;
  Gamma.Current = MakeGammaLevels(0, 0, 0, 1);
  Gamma.Target = MakeGammaLevels(0, 0, 0, 0);
  EXPECT_EQ(FramesUntilFinished(100), 33);
  EXPECT_EQ(Gamma.Ramp.Red[255], 0);
}

TEST(GammaRamp, FollowsTheLevelFormula) {
  GammaSupported = kTrue;
  SetGammaRamp(0, 0, 0, 1);
  for (int i : {0, 1, 128, 255}) EXPECT_EQ(Gamma.Ramp.Green[i], 256 * i);
  SetGammaRamp(0, 0, 0, 0.5f);
  for (int i : {0, 1, 128, 255}) EXPECT_EQ(Gamma.Ramp.Blue[i], 128 * i);
  SetGammaRamp(0.5f, -0.5f, 0, 1);
  EXPECT_EQ(Gamma.Ramp.Red[0], 32768);
  // An entry is 256 * i * brightness plus the offset times 65536, held within 0 to 65535. Entry
  // 127 gives 32512 + 32768 = 65280 and still fits; entry 128 would give 65536 and is cut to
  // 65535.
  EXPECT_EQ(Gamma.Ramp.Red[127], 32768 + 256 * 127);
  EXPECT_EQ(Gamma.Ramp.Red[128], 65535);
  EXPECT_EQ(Gamma.Ramp.Red[255], 65535);
  EXPECT_EQ(Gamma.Ramp.Green[127], 0);
  // 256 * 129 - 32768 = 256, while entry 127 would be negative and is held at 0.
  EXPECT_EQ(Gamma.Ramp.Green[129], 256);
}

TEST(GammaRamp, LoWordKeepsTheLow16BitsAsASignedNumber) {
  EXPECT_EQ(LoWord(0x12345678), 0x5678);
  // Bit 15 becomes the sign, so 0x8000 turns into -32768, while 0x5678 has that bit clear and
  // stays positive.
  EXPECT_EQ(LoWord(0x8000), -32768);
  EXPECT_EQ(LoWord(-1), -1);
}

class PresentTest : public DisplayTest {};

TEST_F(PresentTest, BrightnessHalfHalvesAGreyFrame) {
  StartDisplay();
  ClearScreen(static_cast<Long>(0xFF808080u), 1, 0);
  std::vector<uint32_t> pixels;
  ReadPresentedPixels(500, 400, 1, 1, pixels);
  EXPECT_EQ(pixels.at(0) & 0xFFFFFF, 0u);  // the start-up leaves the ramp black until a fade-in
  SetGammaRamp(0, 0, 0, 0.5f);
  // Nothing is drawn between the reads: the ramp acts when the picture is presented, so a new ramp
  // alone changes the result.
  ReadPresentedPixels(500, 400, 1, 1, pixels);
  EXPECT_EQ(pixels.at(0) & 0xFFFFFF, Rgb(64, 64, 64));
  SetGammaRamp(0, 0, 0, 1);
  ReadPresentedPixels(500, 400, 1, 1, pixels);
  EXPECT_EQ(pixels.at(0) & 0xFFFFFF, Rgb(128, 128, 128));
  EXPECT_EQ(FramePixel(500, 400), Rgb(128, 128, 128));  // the frame itself is untouched
}

TEST_F(PresentTest, OffsetsShiftEachChannel) {
  StartDisplay();
  ClearScreen(static_cast<Long>(0xFF808080u), 1, 0);
  SetGammaRamp(0.25f, -0.25f, 0, 1);
  std::vector<uint32_t> pixels;
  ReadPresentedPixels(10, 10, 1, 1, pixels);
  // A quarter of the range is 64 levels: red 128 + 64 = 192, green 128 - 64 = 64, blue stays at
  // 128.
  EXPECT_EQ(pixels.at(0) & 0xFFFFFF, Rgb(192, 64, 128));
}

TEST_F(PresentTest, StartupSetsBothLevelsToThePlayersOffsetsAtBrightnessZero) {
  GammaRed = 0.1f;
  StartDisplay();
  EXPECT_EQ(Gamma.Current.Red, 0.1f);
  EXPECT_EQ(Gamma.Target.Red, 0.1f);
  EXPECT_EQ(Gamma.Current.Brightness, 0.0f);
  Gamma.Current.Brightness = 0.7f;
  Gamma.PendingCommand = 9;
  ASSERT_TRUE(RestartGraphics());
  EXPECT_EQ(Gamma.Current.Brightness, 0.7f);  // a restart keeps the levels
  EXPECT_EQ(Gamma.PendingCommand, 0);
}

}  // namespace
