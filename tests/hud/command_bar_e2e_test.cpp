// The command bar in a real mission, in-process through the end-to-end driver: a Gemini mission at
// Normal from the main menu; a click on an empty slot shows its priced build list; the money set
// below one price greys that button in the next frame and back at the price brings it back; two
// modules picked with a click and a Shift-click share their common bar; Tab focuses each in turn
// with its own bar and build list; T, O, P and E reach the dispatcher through the focused bar.
// Offscreen, every command button of the default bar and of each family's bar shows an icon.
//
// The two modules are put on their slots by the game's own ApplyTech, as a finished build does:
// buying and building through the bar is the orders' end-to-end run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/mission.h"
#include "core/tech.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/game_driver.h"
#include "tests/support/mission_flow.h"

using namespace mission_flow;

namespace {

constexpr int kTab = 15, kE = 18, kT = 20, kO = 24, kP = 25;

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

std::vector<Integer> SelectionIds() {
  const List<Integer>& s = Selected().Selection;
  return std::vector<Integer>(s.items.begin() + 1, s.items.end());
}

// The commands of rows 1 to 3 in cell order.
std::vector<Integer> UpperCommands() {
  std::vector<Integer> commands;
  for (Integer id = 601; id <= 612; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].Width == 42) commands.push_back(GUIButtons[i].Command);
  }
  return commands;
}

bool Has(const std::vector<Integer>& commands, Integer command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// The priced buttons of rows 1 to 3: command and tooltip.
std::map<Integer, std::string> PricedButtons() {
  std::map<Integer, std::string> priced;
  for (Integer id = 601; id <= 612; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].Tooltip.find('$') != std::string::npos)
      priced[GUIButtons[i].Command] = GUIButtons[i].Tooltip;
  }
  return priced;
}

Integer StateOf(Integer command) {
  const Integer id = BarButtonId(command);
  return id == 0 ? Integer{-99} : GUIButtons[FindButtonIndex(id)].State;
}

// The slot's options that its bar must list (the sector rewards wait for their sectors).
std::vector<Integer> OfferedOptions(Integer hp) {
  std::vector<Integer> ids;
  const List<Integer>& options = Station.Hardpoints[hp].Options;
  for (Long k = 1; k <= options.Upper(); ++k) {
    const Integer id = options[k];
    const bool reward = id == 784 || id == 785 || id == 786 || id == 746;
    if (!reward) ids.push_back(id);
  }
  return ids;
}

}  // namespace

TEST(CommandBarInAMission, SlotsMoneyShiftClickTabAndTheBarsKeys) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 420;
  driver.script = IntoGeminiAtNormal();
  Flow flow{driver};
  int step = 0, brightFrames = 0;
  Integer a = 0, b = 0;  // the turret's slot and the launcher's
  int bx = 0, by = 0;
  Integer dearest = 0, cheapest = 0;
  Single dearestPrice = 0;
  std::vector<Integer> selectedFirst, selectedTurret, selectedTwo, focusOne, focusTwo, twoBar, turretBar, launcherBar;
  std::map<Integer, std::string> buildList;
  std::vector<Integer> statesAtPrice, statesBelow, statesBack;  // the dearest's, then the cheapest's
  bool targetingOpen = false, targetingClosed = false, ordnanceOpen = false, ordnanceClosed = false;
  Integer priorityBefore = 0, priorityAfterP = 0, priorityAfterE = 0, turretPriority = 0;
  std::vector<Integer> turretOptions, launcherOptions;

  driver.onFrame = [&](FrameCapture& f) {
    const int n = f.frame;
    if (step == 0) {
      brightFrames = Screen == 6 && Gamma.Current.Brightness == 1.0f ? brightFrames + 1 : 0;
      if (brightFrames > 10 && IsTrue(Station.Exists)) {
        const std::vector<Integer> slots = EmptySlotsInView();
        ASSERT_GE(slots.size(), 2u) << "two empty slots in view";
        a = slots[0];
        b = slots[1];
        int x = 0, y = 0;
        ASSERT_TRUE(SlotPoint(a, x, y));
        ASSERT_TRUE(SlotPoint(b, bx, by));
        flow.Click(n, x, y);
        step = 1;
      }
    } else if (n < flow.wait) {
      // the step's input is still running
    } else if (step == 1) {
      selectedFirst = SelectionIds();
      buildList = PricedButtons();
      // The dearest and the cheapest of the list; the money then sits exactly at the dearest's price.
      Single cheapestPrice = 1e9f;
      for (const auto& [command, tooltip] : buildList) {
        const Single price = std::stof(tooltip.substr(tooltip.find('$') + 1));
        if (price > dearestPrice) dearestPrice = price, dearest = command;
        if (price < cheapestPrice) cheapestPrice = price, cheapest = command;
      }
      Mission.Resources = dearestPrice;
      step = 2;
    } else if (step == 2) {
      statesAtPrice = {StateOf(dearest), StateOf(cheapest)};
      Mission.Resources = dearestPrice - 1;
      step = 3;
    } else if (step == 3) {
      statesBelow = {StateOf(dearest), StateOf(cheapest)};
      Mission.Resources = dearestPrice;
      step = 4;
    } else if (step == 4) {
      statesBack = {StateOf(dearest), StateOf(cheapest)};
      // Two finished modules; then a plain click on the turret and a Shift-click on the launcher.
      Mission.Resources = 100000;
      ApplyTech(a, 720, true, false);
      ApplyTech(b, 740, true, false);
      turretOptions = OfferedOptions(a);
      launcherOptions = OfferedOptions(b);
      int x = 0, y = 0;
      ASSERT_TRUE(SlotPoint(a, x, y));
      flow.Click(n, x, y);
      step = 5;
    } else if (step == 5) {
      selectedTurret = SelectionIds();
      flow.ShiftClick(n, bx, by);
      step = 6;
    } else if (step == 6) {
      selectedTwo = SelectionIds();
      twoBar = UpperCommands();
      flow.Key(n, kTab);
      step = 7;
    } else if (step == 7) {
      focusOne = {Selected().SelectionFocus};
      turretBar = UpperCommands();
      flow.Key(n, kTab);
      step = 8;
    } else if (step == 8) {
      focusTwo = {Selected().SelectionFocus};
      launcherBar = UpperCommands();
      flow.Key(n, kT);
      step = 9;
    } else if (step == 9) {
      targetingOpen = SubMode == 1 && FindButtonIndex(651) != 0 && StateOf(640) == 2;
      flow.Key(n, kT);
      step = 10;
    } else if (step == 10) {
      targetingClosed = SubMode == 0 && FindButtonIndex(651) == 0 && StateOf(640) == 0;
      flow.Key(n, kO);
      step = 11;
    } else if (step == 11) {
      const Integer item = FindButtonIndex(621);
      ordnanceOpen = SubMode == 2 && item != 0 && GUIButtons[item].State == 2 && StateOf(620) == 2;
      flow.Key(n, kO);
      step = 12;
    } else if (step == 12) {
      ordnanceClosed = SubMode == 0 && FindButtonIndex(621) == 0;
      priorityBefore = Station.Hardpoints[b].PowerPriority;
      flow.Key(n, kP);
      step = 13;
    } else if (step == 13) {
      priorityAfterP = Station.Hardpoints[b].PowerPriority;
      flow.Key(n, kE);
      step = 14;
    } else if (step == 14) {
      priorityAfterE = Station.Hardpoints[b].PowerPriority;
      turretPriority = Station.Hardpoints[a].PowerPriority;
      step = 15;
      GameDriver::CloseWindow();
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_EQ(step, 15) << "the run stopped early";

  // The empty slot's build list, priced on the mission's content.
  EXPECT_EQ(selectedFirst, std::vector<Integer>{a});
  const std::map<Integer, std::string> expectedList = {
      {720, "Build Light Turret: $200"},   {730, "Build Laser Turret: $300"},
      {740, "Build Missile Turret: $350"}, {750, "Build Reactor: $180"},
      {760, "Build Shield Generator: $200"}, {770, "Build Engineering: $150"},
      {780, "Build Science Lab: $600"},
  };
  EXPECT_EQ(buildList, expectedList);
  // Money = price enabled; one below greys the dearest in the next frame, not the cheapest; back.
  EXPECT_EQ(statesAtPrice, (std::vector<Integer>{0, 0}));
  EXPECT_EQ(statesBelow, (std::vector<Integer>{-1, 0}));
  EXPECT_EQ(statesBack, (std::vector<Integer>{0, 0}));

  // The turret and the launcher share power, its priority, the pick, targeting and salvage.
  EXPECT_EQ(selectedTurret, std::vector<Integer>{a});
  EXPECT_EQ(selectedTwo, (std::vector<Integer>{a, b}));
  EXPECT_EQ(twoBar, (std::vector<Integer>{660, 663, 672, 640, 665}));
  // Tab: the turret's own bar with its upgrades, then the launcher's with ordnance and its upgrades.
  EXPECT_EQ(focusOne, std::vector<Integer>{1});
  EXPECT_EQ(std::vector<Integer>(turretBar.begin(), turretBar.begin() + std::min<size_t>(4, turretBar.size())),
            (std::vector<Integer>{660, 663, 672, 640}));
  EXPECT_TRUE(Has(turretBar, 665));
  EXPECT_FALSE(Has(turretBar, 620));
  for (Integer id : turretOptions) EXPECT_TRUE(Has(turretBar, id)) << "the turret's " << id;
  EXPECT_EQ(focusTwo, std::vector<Integer>{2});
  EXPECT_TRUE(Has(launcherBar, 620));
  EXPECT_TRUE(Has(launcherBar, 665));
  EXPECT_FALSE(Has(launcherBar, 630));
  for (Integer id : launcherOptions) EXPECT_TRUE(Has(launcherBar, id)) << "the launcher's " << id;

  // The keys of the focused launcher's bar.
  EXPECT_TRUE(targetingOpen) << "T opens the targeting switches";
  EXPECT_TRUE(targetingClosed) << "T again closes them";
  EXPECT_TRUE(ordnanceOpen) << "O opens the ordnance popup";
  EXPECT_TRUE(ordnanceClosed) << "O again closes it";
  EXPECT_EQ(priorityBefore, 1);
  EXPECT_EQ(priorityAfterP, 3) << "P: the priority order on the launcher";
  EXPECT_EQ(priorityAfterE, -3) << "E: the launcher switched off";
  EXPECT_EQ(turretPriority, 1) << "the unfocused turret untouched";
}

namespace {

// The pixels of a command button's icon square, as the frame shows them.
std::vector<uint32_t> IconPixels(FrameCapture& f, const GUIButton& b) {
  const GUIWindow& w = GUIWindows[b.ParentIndex];
  const int x0 = w.X + b.X + (b.Width - b.IconW) / 2, y0 = w.Y + b.Y + (b.Height - b.IconH) / 2;
  std::vector<uint32_t> pixels;
  for (int y = y0; y < y0 + b.IconH; ++y)
    for (int x = x0; x < x0 + b.IconW; ++x) pixels.push_back(f.Pixel(x, y));
  return pixels;
}

int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int d = std::abs(int(a[i] >> 16 & 255) - int(b[i] >> 16 & 255)) +
                  std::abs(int(a[i] >> 8 & 255) - int(b[i] >> 8 & 255)) + std::abs(int(a[i] & 255) - int(b[i] & 255));
    if (d > 60) ++n;
  }
  return n;
}

}  // namespace

// Offscreen: the default bar and each family's module bar, each command button drawn once with its
// icon and once with the icon switched off; the icon square must change, so no button points at an
// empty cell or the wrong sheet.
TEST(CommandBarInAMission, EveryCommandButtonShowsAnIcon) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 260;
  driver.script = IntoGeminiAtNormal();
  driver.script.push_back(ScriptFrame{125, 512, 300, false, false, {}});  // the pointer away from the bar
  const Integer families[] = {0, 710, 720, 730, 740, 750, 760, 770, 780};
  std::vector<Integer> slots(std::size(families), 0);
  size_t setup = 0;
  int phase = 0, brightFrames = 0;
  std::map<Integer, std::vector<uint32_t>> shown;
  std::vector<std::string> blank;  // "family: command" of every button whose icon changed nothing
  int buttonsChecked = 0;
  bool done = false;

  driver.onFrame = [&](FrameCapture& f) {
    if (done) return;
    if (brightFrames <= 10) {
      brightFrames = Screen == 6 && Gamma.Current.Brightness == 1.0f ? brightFrames + 1 : 0;
      if (brightFrames <= 10) return;
      // One module of every family on the free slots; the lab with its EMP generator.
      slots[1] = 1;
      Long next = 2;
      for (size_t k = 2; k < std::size(families); ++k) {
        while (next <= Station.Hardpoints.Upper() &&
               (Station.Hardpoints[next].Kind != ModuleEmpty || !IsTrue(Station.Hardpoints[next].Exists)))
          ++next;
        ASSERT_LE(next, Station.Hardpoints.Upper()) << "a free slot for every family";
        slots[k] = static_cast<Integer>(next);
        ApplyTech(slots[k], families[k], false, false);
        if (families[k] == 780) ApplyTech(slots[k], 784, false, false);
      }
      Mission.Resources = 100000;
    }
    if (phase == 0) {
      ClearSelection(false);
      if (setup > 0) ToggleSelection(slots[setup], 1, false);
      BuildCommandBar();
      phase = 1;
    } else if (phase == 1) {
      shown.clear();
      for (Integer id = 601; id <= 616; ++id) {
        const Integer i = FindButtonIndex(id);
        if (i == 0 || GUIButtons[i].Width != 42) continue;
        shown[id] = IconPixels(f, GUIButtons[i]);
        GUIButtons[i].Icon.Mode = -1;
      }
      phase = 2;
    } else {
      for (const auto& [id, pixels] : shown) {
        const GUIButton& b = GUIButtons[FindButtonIndex(id)];
        ++buttonsChecked;
        if (Changed(pixels, IconPixels(f, b)) < 20)
          blank.push_back(std::to_string(families[setup]) + ": " + std::to_string(b.Command));
      }
      phase = 0;
      if (++setup == std::size(families)) {
        done = true;
        GameDriver::CloseWindow();
      }
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_TRUE(done) << "the run stopped early";
  EXPECT_GT(buttonsChecked, 40);
  EXPECT_EQ(blank, std::vector<std::string>{});
}
