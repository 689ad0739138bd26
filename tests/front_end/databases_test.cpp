// The two databases as a player clicks through them from the bright main menu, in-process through
// the end-to-end driver: the engineering sheets and the sample module's variants, then the
// intelligence list, the level slider, a race, and the turning design.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/support/game_driver.h"

namespace {
// The key code the scripts put in a frame's key set to press Esc.
constexpr int kEsc = 1;

// True when the frame drew exactly this text on surface 3. A negative x or y matches every
// position, so callers can leave the place open.
bool PageShows(const FrameCapture& f, const std::string& text, int x = -1, int y = -1) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == 3 && c.text == text && (x < 0 || c.x1 == x) &&
           (y < 0 || c.y1 == y);
  });
}
// Matches a prefix, for lines whose label is fixed but whose value follows it, such as "Base Cost:
// $".
bool PageShowsStart(const FrameCapture& f, const std::string& start) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == 3 && c.text.rfind(start, 0) == 0;
  });
}

// Gives 0 when stat fails. Rewriting a file in place keeps its inode, so a changed number means
// that another file now stands at the path.
ino_t InodeOf(const std::string& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The preview viewport of the intelligence database.
constexpr int kX0 = 355, kY0 = 160, kX1 = 695, kY1 = 500;
}  // namespace

TEST(FrontEnd, TheEngineeringAndIntelligenceDatabases) {
  GameDriver driver;
  const std::string settingsFile = driver.game.Path("Data/Kalvyn.dat");
  // The checks read 2D calls, pixels and globals, so the 3D calls need not be kept.
  driver.record3D = false;
  driver.frameLimit = 130;
  // Each entry gives frame, pointer x and y, left and right button, and the keys held. A click
  // takes two entries, press and release, because some controls act on one and some on the other.
  // The entry after an Esc releases the key.
  driver.script = {
      {1, 0, 0, false, false, {}},
      {80, 512, 445, true, false, {}},  // "Engineering"
      {81, 512, 445, false, false, {}},
      {85, 242, 429, true, false, {}},  // "Beam Turret"
      {86, 242, 429, false, false, {}},
      {90, 826, 228, true, false, {}},  // the first icon: the pulse laser, a variant
      {91, 826, 228, false, false, {}},
      {95, 285, 562, true, false, {}},  // "Remove last upgrade"
      {96, 285, 562, false, false, {}},
      {100, 285, 562, false, false, {kEsc}},
      {101, 512, 486, false, false, {}},
      {105, 512, 486, true, false, {}},  // "Intelligence"
      {106, 512, 486, false, false, {}},
      {110, 281, 549, true, false, {}},  // the level slider
      {111, 245, 549, true, false, {}},  // dragged to 10
      {112, 245, 549, false, false, {}},
      {116, 242, 500, true, false, {}},  // Velari
      {117, 242, 500, false, false, {}},
      {121, 242, 500, false, false, {kEsc}},
      {122, 242, 500, false, false, {}},
  };

  // Zero means not seen yet. Each is set once, to the first frame that meets its condition, and
  // several conditions wait for an earlier one to be set.
  int engineeringFrame = 0, beamFrame = 0, variantFrame = 0, baseAgainFrame = 0, menuFrame = 0, intelFrame = 0,
      levelFrame = 0, velariFrame = 0, backFrame = 0;
  Integer variantPreview = 0;
  std::vector<uint32_t> before, after;
  long lit = 0;
  ino_t settingsBefore = 0, settingsAtBack = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (!engineeringFrame && Screen == 3) {
      engineeringFrame = f.frame;
      EXPECT_TRUE(PageShows(f, "TOWER & UPGRADE DATABASE", 32, 30));
      EXPECT_TRUE(PageShowsStart(f, "Base Cost:  $"));
    }
    if (!beamFrame && Screen == 3 && PageShowsStart(f, "Charge:     ")) beamFrame = f.frame;
    if (!variantFrame && PageShows(f, "Pulse Laser", 250, 80)) {
      variantFrame = f.frame;
      if (!ModulePreviews.empty()) variantPreview = ModulePreviews.back().TechId;
    }
    // Waits for the variant, so that the same heading shown before the upgrade cannot count as the
    // return to the base module.
    if (variantFrame && !baseAgainFrame && PageShows(f, "Laser Turret", 250, 80)) baseAgainFrame = f.frame;
    // The main menu is also up before frame 80, hence the wait for the earlier step.
    if (baseAgainFrame && !menuFrame && Screen == 0) menuFrame = f.frame;
    if (!intelFrame && Screen == 4) {
      intelFrame = f.frame;
      settingsBefore = InodeOf(settingsFile);
      const GUIList& list = GUILists[FindListIndex(500)];
      // A failed ASSERT leaves only this call of the hook. As intelFrame is already set, the block
      // is not tried again and the run goes on.
      ASSERT_GE(list.Items.Upper(), 2);
      EXPECT_EQ(list.Items[1].Text, "TERRAN FIGHTERS");
      ASSERT_NE(IntelRecord, 0);
      EXPECT_TRUE(PageShows(f, EnemyDesigns[IntelRecord].Name, 250, 80));
    }
    // With intelFrame at 106 the two pictures come from frames 107 and 109. The slider is first
    // pressed at 110, so no input falls between them.
    if (intelFrame && f.frame == intelFrame + 1) {
      before.assign(f.Pixels().begin(), f.Pixels().end());
      for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x) lit += f.Pixel(x, y) != 0;
    }
    if (intelFrame && f.frame == intelFrame + 3) after.assign(f.Pixels().begin(), f.Pixels().end());
    if (!levelFrame && PageShows(f, "Level 10", 250, 100)) {
      levelFrame = f.frame;
      const EnemyDesign& d = EnemyDesigns[IntelRecord];
      // Level 10 is nine steps above level 1. The growth is cut to a whole number before it is
      // added: a HullLvl of 2.5 gives 22.5, so 22 is added to Hull.
      const long hull = d.Hull + static_cast<long>(static_cast<float>(9.0 * d.HullLvl));
      EXPECT_TRUE(PageShows(f, "Hull:     " + std::to_string(hull), 250, 270));
    }
    if (!velariFrame && Screen == 4) {
      const Integer list = FindListIndex(500);
      if (list != 0 && GUILists[list].Items[1].Text == "VELARI FIGHTERS") velariFrame = f.frame;
    }
    if (velariFrame && !backFrame && Screen == 0) {
      backFrame = f.frame;
      settingsAtBack = InodeOf(settingsFile);
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);

  EXPECT_EQ(engineeringFrame, 81);
  // Group buttons act on the press, push buttons on the release.
  EXPECT_EQ(beamFrame, 85);
  EXPECT_EQ(variantFrame, 90);
  EXPECT_EQ(variantPreview, 731) << "the preview shows the variant";
  EXPECT_EQ(baseAgainFrame, 96);
  EXPECT_EQ(menuFrame, 100);
  EXPECT_EQ(intelFrame, 106);
  EXPECT_EQ(levelFrame, 111) << "the page follows the drag";
  // Read after the run, so the level has also outlasted the change to the Velari list and the
  // return to the menu.
  EXPECT_EQ(IntelLevel, 10);
  EXPECT_EQ(velariFrame, 116);
  EXPECT_EQ(backFrame, 121);
  EXPECT_NE(settingsAtBack, settingsBefore) << "the settings file was written anew";

  // The design turns: its pixels in the preview change from one frame to the next but one.
  EXPECT_GT(lit, 500) << "the hull is drawn in the preview";
  ASSERT_EQ(before.size(), after.size());
  long changed = 0;
  // Rows are 1024 pixels wide, so the viewport's first pixel (355, 160) is element 160 * 1024 +
  // 355 = 164195.
  for (int y = kY0; y < kY1; ++y)
    for (int x = kX0; x < kX1; ++x) changed += before[y * 1024 + x] != after[y * 1024 + x];
  EXPECT_GT(changed, 20);
}
