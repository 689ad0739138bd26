// The lessons' checks and set-backs on stations prepared with ApplyTech, real spawned ships and
// real target lists: each case puts the player's work (or its lack) in place and clicks once.
#include "tests/tutorial/tutorial_test_support.h"

namespace {

// The ship of the list whose class is shipClass, 0 when none.
Integer ShipOfClass(Integer shipClass) {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i)
    if (EnemyShips[i].Info.Class == shipClass) return static_cast<Integer>(i);
  return 0;
}

void SelectShip(Integer ship) {
  ClearSelection(false);
  ToggleSelection(ship, 4, false);
}

}  // namespace

// Lesson 1 step 4 passes with exactly one selected object.
TEST_F(TutorialTest, LessonOneStepFourWantsExactlyOneSelected) {
  const std::vector<std::vector<Integer>> selections = {{}, {1, 2}, {1}};
  for (const std::vector<Integer>& selection : selections) {
    StartLesson(1);
    RunStepsTo(3);
    for (Integer hp : selection) ToggleSelection(hp, 1, false);
    Proceed();
    const bool passes = selection.size() == 1;
    EXPECT_EQ(Step(), passes ? 4 : 3) << selection.size();
    EXPECT_EQ(Failures(), passes ? 0 : 1);
  }
}

// Lesson 1 step 10 needs every reactor salvaged; a salvage still under way fails.
TEST_F(TutorialTest, LessonOneStepTenWantsAllThreeReactorsSalvaged) {
  StartLesson(1);
  RunStepsTo(9);
  for (Integer hp : {7, 2, 3}) Build(hp, {750});
  Build(7, {700});
  Build(2, {700});
  Slot(3).PendingTech = 700;
  Slot(3).BuildTimeLeft = 1.5f;
  Proceed();
  EXPECT_EQ(Step(), 9);
  Build(3, {700});
  Proceed();
  EXPECT_EQ(Step(), 10);
  EXPECT_EQ(Message(), 110);
}

// Lesson 2 step 4 reads the last upgrade recorded on the tower: 712 bought, then another upgrade,
// fails; 712 alone passes.
TEST_F(TutorialTest, LessonTwoStepFourReadsTheTowersLastUpgrade) {
  StartLesson(2);
  RunStepsTo(3);
  Build(1, {712, 713, 712});
  Proceed();
  EXPECT_EQ(Step(), 3);
  EXPECT_EQ(Failures(), 1);
  StartLesson(2);
  RunStepsTo(3);
  Build(1, {712});
  Proceed();
  EXPECT_EQ(Step(), 4);
  EXPECT_EQ(Message(), 123);
}

// Lesson 2's first task can be done: the tower is shown and can be selected (a hidden slot cannot).
TEST_F(TutorialTest, LessonTwoShowsTheTowerItAsksToSelect) {
  StartLesson(2);
  EXPECT_TRUE(IsTrue(Slot(1).Exists));
  ToggleSelection(1, 1, false);
  Proceed();
  EXPECT_EQ(Step(), 2);
  RunStepsTo(11);
  EXPECT_FALSE(IsTrue(Slot(1).Exists)) << "step 11 hides the tower again";
}

TEST_F(TutorialTest, LessonThreeStepElevenTakesEitherAdvancedReactor) {
  for (Integer last : {751, 752, 753, 754}) {
    StartLesson(3);
    RunStepsTo(10);
    Build(11, {750, 751, 752, last});
    Proceed();
    const bool passes = last == 753 || last == 754;
    EXPECT_EQ(Step(), passes ? 11 : 10) << last;
    if (passes) {
      EXPECT_EQ(Mission.Resources, 10000);
    }
  }
}

// Lesson 4 step 5: one of the escorts selected and the station's only priority target.
TEST_F(TutorialTest, LessonFourStepFiveWantsTheSelectedEscortAsTheOnlyTarget) {
  struct Case {
    const char* name;
    Integer selected;
    std::vector<Integer> targets;
    bool passes;
  };
  const Case cases[] = {
      {"escort 2 alone", 2, {2}, true},
      {"escort 3 alone", 3, {3}, true},
      {"two targets", 2, {2, 3}, false},
      {"another ship", 2, {3}, false},
      {"the flagship", 1, {1}, false},
      {"no target", 3, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLesson(4);
    RunStepsTo(4);
    ASSERT_EQ(EnemyShips.Upper(), 3);
    SelectShip(c.selected);
    for (Integer ship : c.targets) ToggleStationTarget(ship);
    sounds.clear();
    Proceed();
    EXPECT_EQ(Step(), c.passes ? 5 : 4);
    EXPECT_EQ(Failures(), c.passes ? 0 : 1);
  }
}

// Lesson 4 steps 10, 11 and 13 wait for every ship, dying ones included, and for their upgrade.
TEST_F(TutorialTest, LessonFourBattleStepsWaitForEveryShipAndTheUpgrade) {
  struct Case {
    Integer step, hp;
    std::vector<Integer> build;
  };
  const Case cases[] = {
      {10, 14, {720, 792, 794, 794}},
      {11, 14, {720, 792, 794, 794, 721}},
      {13, 13, {730, 793}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    StartLesson(4);
    RunStepsTo(static_cast<Integer>(c.step - 1));
    for (Integer id : c.build) ApplyTech(c.hp, id, false, false);
    ASSERT_GE(EnemyShips.Upper(), 1);
    // Dying: still in the list.
    while (EnemyShips.Upper() > 1) EnemyShips.RemoveSwapLast(EnemyShips.Upper());
    EnemyShips[1].Info.Alive = kFalse;
    EnemyShips[1].DeathStep = 10;
    Proceed();
    EXPECT_EQ(Step(), c.step - 1);
    EnemyShips.Clear();
    Proceed();
    EXPECT_EQ(Step(), c.step);
  }
  // Step 10 also wants the autoloader at level II.
  StartLesson(4);
  RunStepsTo(9);
  Build(14, {720, 792, 794});
  EnemyShips.Clear();
  Proceed();
  EXPECT_EQ(Step(), 9);
  Build(14, {794});
  Proceed();
  EXPECT_EQ(Step(), 10);
}

// Lesson 4 step 14: the beam turret's own target must be the destroyer; a destroyer lost before
// that is replaced at the set-back.
TEST_F(TutorialTest, LessonFourStepFourteenWantsTheDestroyerAsTheBeamTurretsTarget) {
  StartLesson(4);
  RunStepsTo(12);
  EnemyShips.Clear();  // the earlier waves destroyed
  RunStepsTo(13);
  const Integer destroyer = ShipOfClass(3);
  ASSERT_EQ(destroyer, 1);
  EXPECT_EQ(EnemyShips[destroyer].Info.Race, 3);
  const Long ships = EnemyShips.Upper();
  Proceed();  // no target yet: set back, the destroyer is still there
  EXPECT_EQ(Step(), 13);
  EXPECT_EQ(EnemyShips.Upper(), ships);
  const Integer escort = 2;
  ToggleModuleTarget(escort, 13);
  Proceed();  // a target of another class
  EXPECT_EQ(Step(), 13);
  // The destroyer dies before the player picks it: a new one comes through the jump point.
  EnemyShips[destroyer].Info.Alive = kFalse;
  Proceed();
  EXPECT_EQ(Step(), 13);
  ASSERT_EQ(EnemyShips.Upper(), ships + 1);
  const EnemyShip& replacement = EnemyShips[EnemyShips.Upper()];
  EXPECT_EQ(replacement.Info.Class, 3);
  EXPECT_EQ(replacement.AIState, AIStateJumpEmerging);
  EXPECT_EQ(Failures(), 3);
  RemoveModuleTarget(escort, 13);
  ToggleModuleTarget(static_cast<Integer>(EnemyShips.Upper()), 13);
  Proceed();
  EXPECT_EQ(Step(), 14);
  EXPECT_EQ(Message(), 156);
}

// Lesson 5: ordnance 3 topped up to 50 at step 10 and at a failed step 11, never lowered; money
// raised to 350 at a failed step 16.
TEST_F(TutorialTest, LessonFiveTopsUpOrdnanceAndMoneyOnlyWhenLow) {
  for (Integer stock : {0, 20, 49, 50, 70}) {
    SCOPED_TRACE(stock);
    StartLesson(5);
    RunStepsTo(9);
    Mission.Station.OrdnanceStates[3].Stock = stock;
    Proceed();
    ASSERT_EQ(Step(), 10);
    const Integer expected = stock < 50 ? Integer{50} : stock;
    EXPECT_EQ(Mission.Station.OrdnanceStates[3].Stock, expected);
    // Step 11 fails while the cruiser lives; the set-back tops the stock up again.
    ASSERT_FALSE(EnemyShips.Empty());
    Mission.Station.OrdnanceStates[3].Stock = stock;
    Proceed();
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(Mission.Station.OrdnanceStates[3].Stock, expected);
  }
  for (Double money : {0.0, 349.0, 350.0, 2000.0}) {
    StartLesson(5);
    RunStepsTo(15);
    Mission.Resources = money;
    Proceed();
    EXPECT_EQ(Step(), 15);
    EXPECT_EQ(Mission.Resources, money < 350 ? 350 : money);
  }
}

TEST_F(TutorialTest, LessonSixStepSevenWantsEverySectorCovered) {
  StartLesson(6);
  RunStepsTo(6);
  for (Integer hp : {8, 9, 10}) Build(hp, {760});
  CursorMode = 2;
  auto& sectors = Mission.Station.Shielding.ShieldSector;
  for (size_t s = 1; s <= 36; ++s) sectors[s] = static_cast<Integer>(1 + (s - 1) / 12);
  sectors[36] = 0;
  Proceed();
  EXPECT_EQ(Step(), 6);
  EXPECT_EQ(CursorMode, 2);
  sectors[36] = 3;
  Proceed();
  EXPECT_EQ(Step(), 7);
  EXPECT_EQ(CursorMode, 0);
}

TEST_F(TutorialTest, LessonSixStepFourteenWantsNoPlainGeneratorLeft) {
  StartLesson(6);
  RunStepsTo(13);
  for (Integer hp : {8, 9, 10}) Build(hp, {760, 762, 761, 763});
  Build(8, {764});
  Build(9, {765});
  Proceed();
  EXPECT_EQ(Step(), 13);
  Build(10, {764});
  Proceed();
  EXPECT_EQ(Step(), 14);
  EXPECT_TRUE(IsTrue(Slot(14).Exists));
}

// Lesson 6 step 17 leaves ordnance 1 owing a tenth of its limit (rounded half to even) and
// ordnance 2 full.
TEST_F(TutorialTest, LessonSixStepSeventeenLeavesOrdnanceOneOwingATenth) {
  struct Case {
    Integer limit, stock;
  };
  for (const Case& c : {Case{25, -2}, Case{35, -4}, Case{40, -4}, Case{44, -4}, Case{46, -5}}) {
    StartLesson(6);
    RunStepsTo(16);
    TechTables.OrdnanceTechs[1].Max = c.limit;
    Mission.Station.OrdnanceStates[2].Stock = 1;
    Proceed();
    ASSERT_EQ(Step(), 17);
    EXPECT_EQ(Mission.Station.OrdnanceStates[1].Stock, c.stock) << c.limit;
    EXPECT_EQ(Mission.Station.OrdnanceStates[2].Stock, TechTables.OrdnanceTechs[2].Max);
  }
}

// Lesson 7 step 9 wants a salvage factor strictly above 1.4.
TEST_F(TutorialTest, LessonSevenStepNineWantsASalvageFactorAboveOnePointFour) {
  for (Single factor : {1.0f, 1.4f, 1.45f}) {
    StartLesson(7);
    RunStepsTo(8);
    Mission.Station.Engineering.SalvageFactor = factor;
    Proceed();
    EXPECT_EQ(Step(), factor > 1.41f ? 9 : 8) << factor;
  }
}

// Lesson 8 step 3: at least three generators, each on exactly 12 sectors.
TEST_F(TutorialTest, LessonEightStepThreeWantsThreeGeneratorsOfTwelveSectors) {
  struct Case {
    std::vector<Integer> sectors;
    bool passes;
  };
  const Case cases[] = {
      {{12, 12}, false},
      {{12, 11, 13}, false},
      {{12, 12, 12}, true},
  };
  for (const Case& c : cases) {
    StartLesson(8);
    RunStepsTo(2);
    const Integer slots[] = {3, 5, 7};
    for (size_t k = 0; k < c.sectors.size(); ++k) Build(slots[k], {760});
    for (size_t k = 0; k < c.sectors.size(); ++k)
      Mission.Station.Shielding.Shields[static_cast<Long>(k + 1)].Sectors = c.sectors[k];
    Proceed();
    EXPECT_EQ(Step(), c.passes ? 3 : 2) << c.sectors.size();
  }
}

// A failed check at lesson 8 step 10 returns to step 9 like every other.
TEST_F(TutorialTest, LessonEightStepTenFailsBackToNine) {
  StartLesson(8);
  RunStepsTo(9);
  Build(11, {730});
  Build(13, {730});
  Proceed();
  EXPECT_EQ(Step(), 9);
  Build(15, {730});
  Proceed();
  EXPECT_EQ(Step(), 10);
  EXPECT_EQ(Message(), 212);
}

// Replaying the last lesson after the tutorial: record 213 and no setting changed.
TEST_F(TutorialTest, ReplayingLessonEightChangesNoSetting) {
  StartLesson(8, 8);
  RunStepsTo(10);
  Proceed();
  EXPECT_EQ(Step(), 11);
  EXPECT_EQ(Message(), 213);
  EXPECT_EQ(Tutorial, 8);
  EXPECT_EQ(SettingsWrites, 0);
  // Completed for the first time, the tutorial counts as done and is written once.
  StartLesson(8, 7);
  RunStepsTo(10);
  Proceed();
  EXPECT_EQ(Tutorial, 8);
  EXPECT_EQ(SettingsWrites, 1);
}
