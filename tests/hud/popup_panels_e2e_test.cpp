// The popup panels in a real mission, in-process through the end-to-end driver: a Gemini mission at
// Normal from the main menu with a missile turret, an engineering module and an EMP generator on
// their slots; each popup opened by a click on its command-bar button, its panel's title and lines
// found among the texts the frame drew; and the ordnance look's clock running on without a jump
// when the player switches from the ordnance popup to the production popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/tech.h"
#include "effects/effects.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/game_driver.h"
#include "tests/support/mission_flow.h"

using namespace mission_flow;

namespace {

bool Shows(const FrameCapture& f, const std::string& text) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == 0 && c.text == text;
  });
}

// The graphic whose rate drives the look of an ordnance type, 0 for a type without a look.
Integer LookGraphic(const OrdnanceTech& t) {
  switch (t.Weapon.Type) {
    case 1: return 42;  // a missile's trail
    case 2:
    case 5: return t.Graphic.GFX;
    default: return 0;
  }
}

struct ClockSample {
  int frame;
  Integer subMode;
  Single clock;
  Double frameMs;
};

}  // namespace

TEST(PopupPanelsInAMission, EachPopupFromTheBarShowsItsPanel) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 360;
  driver.script = IntoGeminiAtNormal();
  Flow flow{driver};
  int step = 0, brightFrames = 0;
  Integer launcher = 0, lab = 0;
  int firstProductionFrame = 0;
  std::vector<ClockSample> clocks;
  std::string ordnanceTitle, productionTitle;
  bool ordnanceShown = false, productionShown = false, productionItems = false, targetingShown = false;
  bool targetingLine = false, empShown = false, empLabel = false, empRule = false, empMode = false;
  std::string targetingLineText;

  driver.onFrame = [&](FrameCapture& f) {
    const int n = f.frame;
    if (step >= 1 && step <= 3) clocks.push_back(ClockSample{n, SubMode, ScreenClock2, FrameMs});
    if (step == 0) {
      brightFrames = Screen == 6 && Gamma.Current.Brightness == 1.0f ? brightFrames + 1 : 0;
      if (brightFrames > 10 && IsTrue(Station.Exists)) {
        const std::vector<Integer> slots = EmptySlotsInView();
        ASSERT_GE(slots.size(), 2u) << "two empty slots in view";
        launcher = slots[0];
        lab = slots[1];
        Integer works = 0;
        for (Long h = 2; h <= Station.Hardpoints.Upper() && works == 0; ++h)
          if (h != launcher && h != lab && Station.Hardpoints[h].Kind == ModuleEmpty &&
              IsTrue(Station.Hardpoints[h].Exists))
            works = static_cast<Integer>(h);
        ASSERT_NE(works, 0);
        // Finished builds, as the station's build timer applies them.
        ApplyTech(launcher, 740, true, false);
        ApplyTech(works, 770, true, false);
        ApplyTech(lab, 780, true, false);
        ApplyTech(lab, 784, true, false);
        ASSERT_EQ(Station.Hardpoints[lab].Kind, ModuleEmpGenerator);
        ASSERT_TRUE(Mission.PointerState.SelectionState.Selection.Empty());
        const OrdnanceTech& first = TechTables.OrdnanceTechs[1];
        ordnanceTitle = "Setup " + first.Name + " Targeting";
        productionTitle = first.Name + " Production";
        ASSERT_TRUE(flow.ClickBar(n, 620)) << "no bar button for 620";
        step = 1;
      }
    } else if (n < flow.wait) {
      // the step's input is still running
    } else if (step == 1) {
      ordnanceShown = SubMode == 2 && Shows(f, ordnanceTitle);
      ASSERT_TRUE(flow.ClickBar(n, 630)) << "no bar button for 630";
      step = 2;
    } else if (step == 2) {
      productionShown = SubMode == 3 && Shows(f, productionTitle);
      productionItems = FindButtonIndex(621) != 0;
      step = 3;
    } else if (step == 3) {
      // A few production frames for the clock; then a click on the launcher closes the popup.
      if (n >= flow.wait + 3) {
        int x = 0, y = 0;
        ASSERT_TRUE(SlotPoint(launcher, x, y));
        flow.Click(n, x, y);
        step = 4;
      }
    } else if (step == 4) {
      ASSERT_TRUE(flow.ClickBar(n, 640)) << "no bar button for 640";
      step = 5;
    } else if (step == 5) {
      const Hardpoint& h = Station.Hardpoints[launcher];
      Integer unused = 0;
      targetingLineText = "Selected: " + GetTechCommon(unused, h.TechId).MdleName + " Lv " +
                          RomanNumeral(h.UpgradeCount, kTrue);
      targetingShown = SubMode == 1 && Shows(f, "Setup Module Targeting");
      targetingLine = Shows(f, targetingLineText);
      int x = 0, y = 0;
      ASSERT_TRUE(SlotPoint(lab, x, y));
      flow.Click(n, x, y);
      step = 6;
    } else if (step == 6) {
      ASSERT_TRUE(flow.ClickBar(n, 690)) << "no bar button for 690";
      step = 7;
    } else if (step == 7) {
      empShown = SubMode == 4 && Shows(f, "EMP Settings Menu");
      const Integer t = Station.EmpTargetThreshold;
      empLabel = Shows(f, std::to_string(t) + "+ Targets");
      empRule = Shows(f, "Discharge if total targets >" + std::to_string(t) + " or shields >" + std::to_string(100 * t));
      empMode = Shows(f, "Automatic discharge mode selected");
      step = 8;
      GameDriver::CloseWindow();
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_EQ(step, 8) << "the run stopped early";
  EXPECT_TRUE(ordnanceShown) << ordnanceTitle;
  EXPECT_TRUE(productionItems) << "the engineering module gives production capacity";
  EXPECT_TRUE(productionShown) << productionTitle;
  EXPECT_TRUE(targetingShown);
  EXPECT_TRUE(targetingLine) << targetingLineText;
  EXPECT_TRUE(empShown);
  EXPECT_TRUE(empLabel);
  EXPECT_TRUE(empRule);
  EXPECT_TRUE(empMode);

  // Every frame with the ordnance or the production popup open steps the look's clock once from
  // where the frame before left it, across the switch too.
  const Integer gfx = LookGraphic(TechTables.OrdnanceTechs[1]);
  ASSERT_GT(GetEffectAnimRate(gfx), 0.0f) << "type 1 has an animated look";
  int steps = 0, switches = 0;
  for (size_t k = 1; k < clocks.size(); ++k) {
    const ClockSample& before = clocks[k - 1];
    const ClockSample& now = clocks[k];
    if (before.subMode < 2 || before.subMode > 3 || now.subMode < 2 || now.subMode > 3) continue;
    Single expected = static_cast<Single>(double{before.clock} + double{GetEffectAnimRate(gfx)} * now.frameMs);
    if (expected > 1) expected = static_cast<Single>(double{expected} - 1);
    EXPECT_NEAR(now.clock, expected, 1e-6) << "frame " << now.frame;
    ++steps;
    if (before.subMode == 2 && now.subMode == 3) {
      ++switches;
      firstProductionFrame = now.frame;
    }
  }
  EXPECT_GE(steps, 6);
  EXPECT_EQ(switches, 1);
  EXPECT_GT(firstProductionFrame, 0);
}
