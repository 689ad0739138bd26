// From the bright main menu through the options screen and mission select to the launch, as a
// player clicks through them, in-process through the end-to-end driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/support/game_driver.h"

namespace {
constexpr int kEsc = 1, kY = 21;

bool PageShows(const FrameCapture& f, const std::string& text) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == 3 && c.text == text;
  });
}

bool GUIShowsTextWith(const FrameCapture& f, const std::string& part) {
  return std::any_of(f.gui.begin(), f.gui.end(), [&](const GUIDrawRecord& r) {
    return r.op == "Text" && r.text.find(part) != std::string::npos;
  });
}
}  // namespace

TEST(FrontEnd, OptionsThenMissionSelectThenTheLaunch) {
  GameDriver driver;
  const std::string settingsFile = driver.game.Path("Data/Kalvyn.dat");
  driver.record3D = false;
  driver.frameLimit = 170;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {80, 512, 568, true, false, {}},   // "Options"
      {81, 512, 568, false, false, {}},
      {85, 237, 309, true, false, {}},   // the music slider: pressed, the pointer jumps onto 80
      {86, 253, 309, true, false, {}},   // dragged to 60
      {87, 222, 309, true, false, {}},   // and to 40
      {88, 222, 309, false, false, {}},  // released
      {92, 662, 302, true, false, {}},   // the vertical sync box
      {93, 662, 302, false, false, {}},
      {97, 10, 10, false, false, {kEsc}},
      {98, 10, 10, false, false, {}},
      {102, 512, 404, true, false, {}},  // "Play Game"
      {103, 512, 404, false, false, {}},
      {107, 512, 404, false, false, {kY}},
      {108, 512, 404, false, false, {}},
      {112, 417, 284, true, false, {}},  // Vela
      {113, 417, 284, false, false, {}},
      {117, 352, 571, true, false, {}},  // the difficulty slider
      {118, 450, 571, true, false, {}},  // dragged to its end
      {119, 450, 571, false, false, {}},
      {123, 750, 591, true, false, {}},  // "Accept Mission"
      {124, 750, 591, false, false, {}},
  };

  std::vector<Long> dragVolumes;
  int optionsFrame = 0, pageAt40 = 0, backFrame = 0, questionFrame = 0, missionFrame = 0, velaFrame = 0,
      veryHardFrame = 0, acceptFrame = 0, darkFrame = 0, launchFrame = 0;
  Integer flipAfterBox = 0;
  std::string settingsAtBack;
  driver.onFrame = [&](FrameCapture& f) {
    if (!optionsFrame && Screen == 1) {
      optionsFrame = f.frame;
      EXPECT_EQ(Gamma.Current.Brightness, 1.0f) << "no fade";
    }
    if (f.frame >= 85 && f.frame <= 88)
      for (const MusicCall& m : f.music)
        if (m.kind == MusicCall::Volume) dragVolumes.push_back(m.volume);
    if (!pageAt40 && Screen == 1 && PageShows(f, "40%")) pageAt40 = f.frame;
    if (f.frame == 93) flipAfterBox = FlipMode;
    if (!backFrame && optionsFrame && Screen == 0) {
      backFrame = f.frame;
      EXPECT_EQ(Gamma.Current.Brightness, 1.0f) << "back without a fade";
      EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
      settingsAtBack = ReadTextFile(settingsFile);
    }
    if (!questionFrame && backFrame && GUIShowsTextWith(f, "Skip the tutorial")) questionFrame = f.frame;
    if (!missionFrame && Screen == 2) {
      missionFrame = f.frame;
      EXPECT_TRUE(PageShows(f, "MISSION: GEMINI SECTOR"));
      EXPECT_EQ(Tutorial, 8);
    }
    if (!velaFrame && PageShows(f, "MISSION: VELA SECTOR")) {
      velaFrame = f.frame;
      ASSERT_EQ(GUITextPanels.Upper(), 1);
      EXPECT_EQ(GUITextPanels[1].RecordNo, 6) << "the Vela briefing";
    }
    if (!veryHardFrame && PageShows(f, "Very Hard (Score x2.0)")) veryHardFrame = f.frame;
    if (!acceptFrame && Gamma.PendingCommand == kAcceptMissionCommand) acceptFrame = f.frame;
    if (acceptFrame && !darkFrame && Gamma.Current.Brightness == 0) darkFrame = f.frame;
    if (!launchFrame && Screen == 6) launchFrame = f.frame;
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);

  EXPECT_EQ(optionsFrame, 81) << "a button fires on its release";
  ASSERT_GE(dragVolumes.size(), 3u) << "the volume follows every drag frame";
  EXPECT_EQ(dragVolumes[dragVolumes.size() - 3], 60);
  EXPECT_EQ(dragVolumes[dragVolumes.size() - 2], 40);
  EXPECT_EQ(dragVolumes.back(), 40) << "and the release";
  EXPECT_EQ(pageAt40, 87);
  EXPECT_EQ(flipAfterBox, 8);

  EXPECT_EQ(backFrame, 97);
  ASSERT_FALSE(settingsAtBack.empty());
  // The file as the back command wrote it, read back by the game's own reader.
  WriteTextFile(settingsFile, settingsAtBack);
  MCIVolume = 0;
  FlipMode = 0;
  ASSERT_TRUE(LoadSettingsDat());
  EXPECT_EQ(MCIVolume, 40);
  EXPECT_EQ(FlipMode, 8);

  EXPECT_EQ(questionFrame, 103);
  EXPECT_EQ(missionFrame, 107);
  EXPECT_EQ(velaFrame, 112);
  EXPECT_GE(veryHardFrame, 118);
  EXPECT_LE(veryHardFrame, 119);
  EXPECT_EQ(acceptFrame, 124);
  EXPECT_GT(darkFrame, acceptFrame);
  // Black at the end of one frame; the next frame's fade step finds nothing left to move and
  // marks the fade finished; the frame after that runs the parked launch.
  EXPECT_EQ(launchFrame, darkFrame + 2);
  ASSERT_EQ(Screen, 6) << "the mission launched";
  EXPECT_EQ(Mission.Sector, 2);
  EXPECT_EQ(Mission.Difficulty, 4);
}
