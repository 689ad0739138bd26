// The Shipyard from the developer's main menu and back, as a player clicks, in-process through the
// end-to-end driver: the Shipyard's own frames run inside the main menu's frame, and the menu
// returns over the same battle without a fade or a music restart.
#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "tests/support/game_driver.h"

TEST(FrontEnd, TheShipyardOpensFromTheMenuAndLeavesBackToIt) {
  GameDriver driver;
  driver.developerMode = true;
  driver.record3D = false;
  driver.frameLimit = 110;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {80, 512, 527, true, false, {}},  // "Shipyards"
      {81, 512, 527, false, false, {}},
      {95, 10, 10, false, false, {1}},  // Escape: the leave button
      {96, 10, 10, false, false, {}},
  };
  int shipyardFrame = 0, backFrame = 0, musicPlays = 0;
  std::string firstDesign;
  driver.onFrame = [&](FrameCapture& f) {
    if (!shipyardFrame && FindWindowIndex(100) != 0 && SubMode == 1) {
      shipyardFrame = f.frame;
      firstDesign = CurrentDesign.Name;
      EXPECT_EQ(Gamma.Current.Brightness, 1.0f);
    }
    if (shipyardFrame)
      for (const MusicCall& m : f.music) musicPlays += m.kind == MusicCall::Play;
    if (shipyardFrame && !backFrame && FindWindowIndex(100) == 0 && Screen == 0) {
      backFrame = f.frame;
      EXPECT_NE(FindButtonIndex(107), 0) << "the menu's Shipyards button";
      EXPECT_EQ(Gamma.Current.Brightness, 1.0f) << "back without a fade";
    }
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(shipyardFrame, 82) << "the Shipyard's first frame follows the click's";
  EXPECT_FALSE(firstDesign.empty()) << "slot 1 of the built developer folder is loaded";
  // The frame of the Escape is drawn by the Shipyard, then the main loop's frame that entered
  // it ends with its own drawing of the rebuilt menu.
  EXPECT_EQ(backFrame, 95);
  EXPECT_EQ(musicPlays, 0);
}
