// The station run from the command bar as a player does it, in-process through the end-to-end
// driver: a Gemini mission at Normal from the main menu, then the ordnance popup, the command
// tower, a hardpoint picked in the world, a turret bought, built, its power priority cycled, its
// targeting switches set and the turret salvaged; and "Click to proceed" in the first lesson.
//
// The script reacts to what it sees: each step's input is queued by the frame that checked the
// step before it, so that clicks land where the engine's projection and the GUI put things.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/mission.h"
#include "core/references.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/game_driver.h"
#include "tests/support/mission_flow.h"

using namespace mission_flow;

namespace {
constexpr int kO = 24, kC = 46, kP = 25, kT = 20, kV = 47;

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

std::vector<Integer> SelectionIds() {
  const List<Integer>& s = Selected().Selection;
  return std::vector<Integer>(s.items.begin() + 1, s.items.end());
}

// An empty slot in the open world and the pixel where a click picks it.
bool FindEmptySlotPoint(Integer& hp, int& x, int& y) {
  const std::vector<Integer> slots = EmptySlotsInView();
  if (slots.empty()) return false;
  hp = slots.front();
  return SlotPoint(hp, x, y);
}
}  // namespace

TEST(OrdersEndToEnd, AGeminiMissionRunFromTheCommandBar) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 1400;
  driver.script = IntoGeminiAtNormal();
  Flow flow{driver};
  int step = 0;
  Integer hp = 0;
  Single price = 0;
  Double moneyBeforeOrder = 0, moneyAtOrder = 0, moneyBeforeSalvageEnd = 0, moneyAfterSalvage = 0;
  Integer priorityBefore = 0, priorityAfter = 0;
  std::string powerTooltipBefore, powerTooltipAfter, cancelTooltip;
  bool ordnanceShown = false, ordnanceClosed = false, towerSelected = false, slotSelected = false;
  bool buildButtons = false, turretDrawn = false, upgradesShown = false, elevenToggles = false;
  bool fighterSwitched = false, salvageOrdered = false, salvaged = false;
  std::vector<Draw3DCall> draws;
  int brightFrames = 0;  // a click in the frame the fade-in ends is not used: wait a little longer
  Double lastMoney = 0;
  VBool fightersBefore = kFalse;

  driver.onFrame = [&](FrameCapture& f) {
    const int n = f.frame;
    const Double money = Mission.Resources;
    if (step == 0) {
      brightFrames = Screen == 6 && Gamma.Current.Brightness == 1.0f ? brightFrames + 1 : 0;
      if (brightFrames > 10 && IsTrue(Station.Exists)) {
        ASSERT_TRUE(Selected().Selection.Empty());
        flow.Key(n, kO);
        step = 1;
      }
    } else if (n < flow.wait) {
      // the step's input is still running
    } else if (step == 1) {
      const Integer item = FindButtonIndex(621);
      ordnanceShown = SubMode == 2 && item != 0 && GUIButtons[item].State == 2 &&
                      GUIButtons[item].ParentIndex == FindWindowIndex(kCentrePanelWindow);
      flow.Key(n, kO);
      step = 2;
    } else if (step == 2) {
      ordnanceClosed = SubMode == 0 && FindButtonIndex(621) == 0;
      flow.Key(n, kC);
      step = 3;
    } else if (step == 3) {
      towerSelected = SelectionIds() == std::vector<Integer>{1};
      int x = 0, y = 0;
      ASSERT_TRUE(FindEmptySlotPoint(hp, x, y)) << "an empty slot in view";
      flow.Click(n, x, y);
      step = 4;
    } else if (step == 4) {
      slotSelected = SelectionIds() == std::vector<Integer>{hp};
      const Integer turret = BarButtonId(720);
      buildButtons = turret != 0;
      ASSERT_NE(turret, 0);
      const std::string& tooltip = GUIButtons[FindButtonIndex(turret)].Tooltip;
      price = std::stof(tooltip.substr(tooltip.find('$') + 1));
      const ScriptFrame at = ButtonCentre(turret);
      flow.Click(n, at.x, at.y);
      step = 5;
    } else if (step == 5) {
      const Integer cancel = BarButtonId(666);
      if (cancel != 0) cancelTooltip = GUIButtons[FindButtonIndex(cancel)].Tooltip;
      step = 6;
    } else if (step == 6) {
      // The build timer runs; then one frame of 3D draws is kept.
      if (Station.Hardpoints[hp].PendingTech == 0 && Station.Hardpoints[hp].Kind == ModuleTurret) {
        SetDraw3DRecorder([&](const Draw3DCall& call) {
          if (call.kind == Draw3DCall::Draw && call.record == Draw3DCall::ModelVertex) draws.push_back(call);
        });
        step = 7;
      }
    } else if (step == 7) {
      SetDraw3DRecorder(nullptr);
      const D3DVECTOR at = SlotWorld(hp);
      turretDrawn = std::any_of(draws.begin(), draws.end(), [&](const Draw3DCall& c) {
        const auto& m = c.state.World.m;
        return std::fabs(m[3][0] - at.x) < 0.05f && std::fabs(m[3][1] - at.y) < 0.05f &&
               std::fabs(m[3][2] - at.z) < 0.05f;
      });
      for (Integer id = 601; id <= 612; ++id) {
        const Integer i = FindButtonIndex(id);
        if (i != 0 && GUIButtons[i].Command >= 790 && GUIButtons[i].Tooltip.find('$') != std::string::npos)
          upgradesShown = true;
      }
      priorityBefore = Station.Hardpoints[hp].PowerPriority;
      const Integer power = BarButtonId(663);
      if (power != 0) powerTooltipBefore = GUIButtons[FindButtonIndex(power)].Tooltip;
      flow.Key(n, kP);
      step = 8;
    } else if (step == 8) {
      priorityAfter = Station.Hardpoints[hp].PowerPriority;
      const Integer power = BarButtonId(662);
      if (power != 0) powerTooltipAfter = GUIButtons[FindButtonIndex(power)].Tooltip;
      flow.Key(n, kT);
      step = 9;
    } else if (step == 9) {
      int toggles = 0;
      for (Integer id = 641; id <= 651; ++id) {
        const Integer i = FindButtonIndex(id);
        if (i != 0 && GUIButtons[i].ParentIndex == FindWindowIndex(kCentrePanelWindow)) ++toggles;
      }
      elevenToggles = SubMode == 1 && toggles == 11;
      fightersBefore = Station.Hardpoints[hp].Prefs.TargetClass[1];
      const ScriptFrame at = ButtonCentre(641);
      flow.Click(n, at.x, at.y);
      step = 10;
    } else if (step == 10) {
      fighterSwitched = IsTrue(Station.Hardpoints[hp].Prefs.TargetClass[1]) != IsTrue(fightersBefore);
      flow.Key(n, kV);
      step = 11;
    } else if (step == 11) {
      salvageOrdered = Station.Hardpoints[hp].PendingTech == 700;
      step = 12;
    } else if (step == 12) {
      if (Station.Hardpoints[hp].PendingTech == 0) {
        moneyBeforeSalvageEnd = lastMoney;
        moneyAfterSalvage = money;
        salvaged = Station.Hardpoints[hp].Kind == ModuleEmpty;
        step = 13;
        GameDriver::CloseWindow();
      }
    }
    // The money around the order: the frame before the turret's order and the frame of it.
    if (step >= 5 && moneyAtOrder == 0 && hp != 0 && Station.Hardpoints[hp].PendingTech == 720) {
      moneyBeforeOrder = lastMoney;
      moneyAtOrder = money;
    }
    lastMoney = money;
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(step, 13) << "the run stopped early";
  EXPECT_TRUE(ordnanceShown) << "O: item row in window 600 with type 1 pressed";
  EXPECT_TRUE(ordnanceClosed) << "O again closes it";
  EXPECT_TRUE(towerSelected) << "C selects the command tower";
  EXPECT_TRUE(slotSelected) << "the click selects the empty hardpoint alone";
  EXPECT_TRUE(buildButtons);
  EXPECT_GT(price, 0);
  EXPECT_EQ(moneyBeforeOrder - moneyAtOrder, Double{price});
  EXPECT_EQ(cancelTooltip, "Cancel construction [C]");
  EXPECT_TRUE(turretDrawn) << "the turret is drawn on its hardpoint";
  EXPECT_TRUE(upgradesShown) << "the bar shows the turret's upgrades";
  EXPECT_EQ(priorityBefore, 1);
  EXPECT_EQ(priorityAfter, 3);
  EXPECT_EQ(powerTooltipBefore, "Set power priority to low [P]");
  EXPECT_EQ(powerTooltipAfter, "Set power priority to medium [P]");
  EXPECT_TRUE(elevenToggles);
  EXPECT_TRUE(fighterSwitched) << "\"Target fighters\" flips the hardpoint's switch";
  EXPECT_TRUE(salvageOrdered);
  EXPECT_TRUE(salvaged);
  EXPECT_GT(moneyAfterSalvage, moneyBeforeSalvageEnd) << "the salvage pays";
}

TEST(OrdersEndToEnd, ClickToProceedShowsTheNextLessonText) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 300;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {102, 512, 527, true, false, {}},  // "Tutorial"
      {103, 512, 527, false, false, {}},
  };
  Flow flow{driver};
  int step = 0;
  Integer message = 0;
  std::vector<std::string> panelLines;
  bool shown = false;
  std::vector<GUIDrawRecord> texts;  // the GUI's texts drawn since the click
  int brightFrames = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (step == 1)
      for (const GUIDrawRecord& r : f.gui)
        if (r.op == "Text") texts.push_back(r);
    if (step == 0) {
      const bool bright = Screen == 6 && IsTrue(Mission.TutorialState.TutorialMode) && Gamma.Current.Brightness == 1.0f;
      brightFrames = bright ? brightFrames + 1 : 0;
      if (brightFrames > 10) {
        const ScriptFrame at = ButtonCentre(800);
        flow.Click(f.frame, at.x, at.y);
        step = 1;
      }
    } else if (step == 1 && f.frame >= flow.wait) {
      // After the click: the panel holds the step's record and its surface showed it.
      message = Mission.TutorialState.TutorialMessage;
      for (Long i = 1; i <= GUITextPanels.Upper(); ++i) {
        if (GUITextPanels[i].ID != 800) continue;
        for (Long l = 1; l <= GUITextPanels[i].Lines.Upper(); ++l)
          if (!GUITextPanels[i].Lines[l].empty()) panelLines.push_back(GUITextPanels[i].Lines[l]);
        // Inside the tutorial window (args: surface, x, y, ...).
        const GUIWindow& w = GUIWindows[GUITextPanels[i].ParentIndex];
        shown = !panelLines.empty() && std::any_of(texts.begin(), texts.end(), [&](const GUIDrawRecord& r) {
          return r.text == panelLines.front() && r.args[1] >= w.X && r.args[1] < w.X + w.Width && r.args[2] >= w.Y &&
                 r.args[2] < w.Y + w.Height;
        });
        EXPECT_EQ(GUITextPanels[i].RecordNo, message);
      }
      step = 2;
      GameDriver::CloseWindow();
    }
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(step, 2);
  const TutorialScript* script = FindTutorialScript(1);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(message, script->Steps[1].Message) << "step 2's record";
  EXPECT_FALSE(panelLines.empty());
  EXPECT_TRUE(shown) << "the panel's text drawn in the tutorial window";
}
