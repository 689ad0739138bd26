// The eight lessons played to their ends, one test each, through the player's own input on a
// copy of the built game folder: each starts at the main menu's "Tutorial" with the lessons
// before it completed in the settings file (lesson 1 with none), opens its lesson from the
// tutorial window, does what each message asks, and ends by starting the next lesson from the
// button its end opened. The battles are the game's own: ships come through the jump point, fire
// and die under the station's weapons, and their wreckage is salvaged into money.
//
// Each table has one entry per step: the step that "Click to proceed" runs and the tasks of the
// message shown before it. One entry per lesson first clicks too early.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/mission.h"
#include "enemies/enemies.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/tutorial_run/lesson_player.h"

namespace {

bool InGroup(const std::vector<Integer>& hps, Integer group) {
  for (Integer hp : hps)
    if (Station.Hardpoints[hp].ControlGroup != group) return false;
  return true;
}

bool AllPending(const std::vector<Integer>& hps, Integer tech) {
  for (Integer hp : hps)
    if (Station.Hardpoints[hp].PendingTech != tech && !Built(hp, tech)) return false;
  return true;
}

bool AllBuilt(const std::vector<Integer>& hps, Integer tech) {
  for (Integer hp : hps)
    if (!Built(hp, tech)) return false;
  return true;
}

// Plays the lesson and reports how far it got.
void PlayLesson(Integer lesson, const std::vector<StepEntry>& table) {
  LessonRun run(lesson, static_cast<Integer>(lesson - 1));
  run.Enter();
  run.Play(table);
  run.End();
  const bool done = run.Run();
  std::printf("lesson %d: %d steps checked, %d frames\n", lesson, run.steps, run.frame);
  EXPECT_TRUE(done);
  EXPECT_EQ(run.steps, static_cast<int>(table.size()));
}

}  // namespace

TEST(TutorialRun, Lesson1InterfaceBasics) {
  const std::vector<Integer> reactors = {7, 2, 3};
  PlayLesson(1, {
      {2, {}},
      {3, {}},
      {4, {SelectSlot(1)}},
      {5, {BuildOn(reactors, 750)}, true},
      {6, {}},
      {7, {SelectSlot(7), AddSlot(2), AddSlot(3)}},
      {8, {}},
      {9, {CtrlPress(kKeyOne, [=] { return InGroup(reactors, 1); })}},
      {10,
       {Press(kKeyOne, [=] { return SelectionIs(reactors); }),
        Press(kKeyV, [=] { return AllPending(reactors, 700); }),
        {WaitUntil("salvaged", [=] { return AllBuilt(reactors, 700); }, 10)}}},
  });
}

TEST(TutorialRun, Lesson2UpgradingTowers) {
  PlayLesson(2, {
      {2, {SelectSlot(1)}},
      {3, {}},
      {4, {Buy(1, 712)}, true},
      {5, {}},
      {6, {Buy(1, 712)}},
      {7, {BuyUntil(1, 713, [] { return Station.Hardpoints[1].UpgradeCount >= 4; })}},
      {8, {Buy(1, 711)}},
      {9, {}},
      {10, {Buy(1, 714)}},
      {11, {}},
      {12, {BuildOn({2}, 780)}},
      {13, {}},
  });
}

TEST(TutorialRun, Lesson3PowerManagement) {
  PlayLesson(3, {
      {2, {}},
      {3, {}},
      {4, {BuildOn({2, 3}, 760)}, true},
      {5, {BuildOn({7, 4}, 760)}},
      {6, {}},
      {7, {BuildOn({11}, 750)}},
      {8, {}},
      {9, {Buy(11, 751)}},
      {10, {Buy(11, 752)}},
      {11, {Buy(11, 753)}},
      {12, {}},
  });
}

namespace {
Long SelectedShip() {
  const SelectionState& s = Mission.PointerState.SelectionState;
  return s.SelectionKind == 4 && !s.Selection.Empty() ? s.Selection[1] : 0;
}
bool SoleTargetSelected() {
  return SelectedShip() != 0 && Station.Targets.Upper() == 1 && Station.Targets[1].Index == SelectedShip();
}
}  // namespace

TEST(TutorialRun, Lesson4TargetingAndWeapons) {
  PlayLesson(4, {
      {2, {}},
      {3, {ZoomAllOut()}},
      // The large ship in the middle came first; the escorts beside it after.
      {4, {SelectShip([] { return Long{1}; })}},
      {5, {SelectShip([] { return Long{2}; }), Press(kKeyA, SoleTargetSelected)}},
      {6, {SelectSlot(1), Press(kKeyA, [] { return CursorMode == 1; }), TargetShips(3)}},
      {7, {}},
      {8, {BuildOn({14}, 720)}, true},
      {9, {Buy(14, 792)}},
      {10, {Buy(14, 794), Buy(14, 794), WaitNoShips(120)}},
      {11, {Buy(14, 721), WaitNoShips(120)}},
      {12, {BuildOn({13}, 730)}},
      {13, {Buy(13, 793), WaitNoShips(120)}},
      {14, {SelectSlot(13), Press(kKeyA, [] { return CursorMode == 1; }), TargetShipOfClass(13, 3)}},
      {15, {Press(kKeyT, [] { return SubMode == 1; })}},
      {16, {}},
      {17, {}},
      {18, {}},
  });
}

TEST(TutorialRun, Lesson5MissileBasedWeapons) {
  PlayLesson(5, {
      {2, {}},
      {3, {}},
      {4, {BuildOn({14}, 740)}},
      {5, {WaitNoShips(120)}, true},
      {6, {Buy(14, 742), WaitNoShips(120)}},
      {7, {Press(kKeyO, [] { return SubMode == 2; })}},
      {8, {}},
      {9, {}},
      {10, {}},
      {11, {Buy(14, 795), WaitNoShips(180)}},
      {12, {BuildOn({11}, 770)}},
      {13, {Press(kKeyP, [] { return SubMode == 3; })}},
      {14, {}},
      {15, {}},
      {16, {Buy(11, 773)}},
      {17, {}},
  });
}

namespace {
bool PointDefenceOff(Integer hp) { return !IsTrue(Station.Hardpoints[hp].Prefs.PointDefence); }
}  // namespace

TEST(TutorialRun, Lesson6ShieldsAndDefenses) {
  const std::vector<Integer> generators = {8, 9, 10};
  PlayLesson(6, {
      {2, {}},
      {3, {BuildOn(generators, 760)}, true},
      {4, {}},
      {5, {}},
      {6, {SelectSlot(8), Press(kKeyS, [] { return CursorMode == 2; })}},
      {7, {ArcClicks(8, 1, 12), SetArc(9, 13, 24), SetArc(10, 25, 36)}},
      {8, {}},
      {9, {Buy(8, 762), Buy(9, 762), Buy(10, 762)}},
      {10, {}},
      {11, {Buy(8, 761), Buy(9, 761), Buy(10, 761)}},
      {12, {}},
      {13, {Buy(8, 763), Buy(9, 763), Buy(10, 763)}},
      {14, {BuildOn({8}, 764), BuildOn({9}, 764), BuildOn({10}, 764)}},
      {15, {BuildOn({14}, 720), Buy(14, 724)}},
      {16,
       {SelectSlot(14), Press(kKeyT, [] { return SubMode == 1; }), ClickButton(650, [] { return PointDefenceOff(14); }),
        {WaitUntil("two ships or fewer", [] { return EnemyShips.Upper() <= 2; }, 180)}}},
      {17, {}},
      {18,
       {SelectSlot(14), Press(kKeyV, [] { return Station.Hardpoints[14].PendingTech == 700; }),
        {WaitUntil("salvaged", [] { return Built(14, 700); }, 10)}, BuildOn({14}, 740), Buy(14, 741)}},
  });
}

TEST(TutorialRun, Lesson7SalvageAndEngineering) {
  const std::vector<Integer> engineering = {8, 9, 10};
  PlayLesson(7, {
      {2, {}},
      {3, {}},
      {4, {BuildOn(engineering, 770)}, true},
      {5, {Buy(8, 771), Buy(9, 771), Buy(10, 771)}},
      {6, {Buy(10, 774)}},
      {7,
       {SelectSlot(13), AddSlot(14),
        Press(kKeyE, [] { return Station.Hardpoints[13].PowerPriority > 0 && Station.Hardpoints[14].PowerPriority > 0; }),
        WaitNoShips(120)}},
      {8, {}},
      {9,
       {Buy(8, 772), Buy(9, 772), Buy(10, 772),
        {WaitUntil("salvage rate above 1.4", [] { return Station.Engineering.SalvageFactor > 1.4; }, 60)}}},
      {10, {Buy(9, 775)}},
      {11, {}},
  });
}

TEST(TutorialRun, Lesson8ASampleGame) {
  const std::vector<Integer> guns = {12, 14, 16, 18, 20, 22};
  Task upgrades;
  for (Integer hp : {2, 4, 6}) Add(upgrades, BuyWhenAffordable(hp, 751, 120));
  for (Integer hp : {3, 5, 7}) Add(upgrades, BuyWhenAffordable(hp, 761, 120));
  for (Integer hp : {8, 9}) Add(upgrades, BuyWhenAffordable(hp, 772, 120));
  Task lasers;
  for (Integer hp : {11, 13, 15}) Add(lasers, BuildWhenAffordable(hp, 730, 120));
  PlayLesson(8, {
      {2, {}},
      {3, {BuildOn({3, 5, 7}, 760), SetArc(3, 1, 12), SetArc(5, 13, 24), SetArc(7, 25, 36)}},
      {4, {BuildOn({2, 4, 6}, 750)}, true},
      {5, {BuildOn({8, 9}, 770)}},
      {6, {BuildOn(guns, 720)}},
      {7, {BuildWhenAffordable(10, 780, 120)}},
      {8, {BuyWhenAffordable(1, 711, 120)}},
      {9, {upgrades}},
      {10, {lasers}},
      {11, {}},
  });
}
