// The ordnance and production popups: the item row on the built ordnance table (and on a ninth type
// where a case needs one), the chosen type's switches, the production orders with their refunds, and
// what the GUI itself lets through (a chosen item, the hotkeys of missing buttons).
#include "orders_test_support.h"

namespace {

// These are key codes used as indices into KeyHeldFrames. The last test in this file taps the
// first three, and 78 and 41 are also the Hotkey values that
// OpeningShowsTypeOnesPauseAndAutomaticThenTheChosenTypes expects on buttons 632 and 634.
constexpr int kMinus = 12, kKeypadPlus = 78, kGrave = 41, kLeftShift = 42;

// A ninth ordnance type, as the data may hold with the fourth sector's reward.
void AddNinthType() {
  // The ninth type is a copy of the eighth, so only its name tells them apart. Both loops stop at
  // nine entries, so calling this again on tables that already hold nine adds nothing. Types and
  // states are indexed alike and have to grow together.
  OrdnanceTech ninth = TechTables.OrdnanceTechs[8];
  ninth.Name = "Ninth Charge";
  while (TechTables.OrdnanceTechs.Upper() < 9) TechTables.OrdnanceTechs.Append(ninth);
  while (Station.OrdnanceStates.Upper() < 9) Station.OrdnanceStates.Append(OrdnanceState{});
}

// Collects the IDs in rising order, so back() is the last item shown. The range runs to 630, one
// past the ninth item's 629, so that a tenth item would show up in the list.
std::vector<Integer> ItemButtons() {
  std::vector<Integer> ids;
  for (Integer id = 621; id <= 630; ++id)
    if (FindButtonIndex(id) != 0) ids.push_back(id);
  return ids;
}

// Returns a reference, so tests write stock, orders and preferences straight into the station. The
// index is the type's number, counted from 1.
OrdnanceState& Type(Integer i) { return Station.OrdnanceStates[i]; }

}  // namespace

class ProductionTest : public OrdersTest {
 protected:
  // ProductionRate has to be above 0 before the popup opens, because with 0 it is built without
  // controls. The closing assertions stop a popup without its increment button here; a failed
  // ASSERT leaves this helper only, not the test that called it.
  void OpenProduction() {
    StartMission();
    Station.Engineering.ProductionRate = 1;
    Run(630);
    ASSERT_EQ(SubMode, 3);
    ASSERT_TRUE(Exists(632));
  }
  // Press goes straight to the dispatcher and not through GuiFrame, so the held key is set by hand
  // around it. It is cleared again so that later presses count as unshifted.
  static void WithShift(Integer id) {
    KeyHeldFrames[kLeftShift] = 1;
    Press(id);
    KeyHeldFrames[kLeftShift] = 0;
  }
};

TEST_F(OrdersTest, OTwiceOpensTheItemRowWithTypeOneAndClosesIt) {
  StartMission();
  Long builds = CommandBarBuilds;
  PressBar(620);
  EXPECT_EQ(SubMode, 2);
  EXPECT_EQ(SubSelection, 1);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_EQ(ItemButtons(), (std::vector<Integer>{621, 622, 623, 624, 625, 626, 627, 628}));
  EXPECT_EQ(StateOf(621), 2);
  const GUIButton& first = GUIButtons[FindButtonIndex(621)];
  const OrdnanceTech& t = TechTables.OrdnanceTechs[1];
  // Behaviour 1 with group 1 makes the items a radio group: pressing one releases the others, as
  // Fire imitates.
  EXPECT_EQ((std::vector<Integer>{first.X, first.Y, first.Width, first.IconW, first.Behaviour, first.Group}),
            (std::vector<Integer>{171, 115, 32, 24, 1, 1}));
  EXPECT_EQ(first.Tooltip, t.Name);
  ExpectSpriteEq(first.Icon, MakeSprite(GeomGUIBasic, 3, t.Icon.U1, t.Icon.V1, t.Icon.U1 + 0.125f,
                                        t.Icon.V1 + 0.125f, 1, 1, 1, 1));
  // Type 1's switches, point defence offered; no auto-targeting switch here.
  for (Integer id = 641; id <= 650; ++id) EXPECT_TRUE(Exists(id)) << id;
  EXPECT_FALSE(Exists(651));
  EXPECT_EQ(StateOf(641), 2);
  EXPECT_EQ(StateOf(650), 0);
  const GUIButton& cruisers = GUIButtons[FindButtonIndex(644)];
  EXPECT_EQ((std::vector<Integer>{cruisers.X, cruisers.Y, cruisers.Width, cruisers.IconW}),
            (std::vector<Integer>{276, 77, 32, 24}));
  // The count is taken afresh, so the closing press is also held to exactly one rebuild of the
  // bar.
  builds = CommandBarBuilds;
  PressBar(620);
  EXPECT_EQ(SubMode, 0);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_EQ(ItemButtons(), std::vector<Integer>{});
  for (Integer id = 641; id <= 650; ++id) EXPECT_FALSE(Exists(id)) << id;
}

TEST_F(OrdersTest, OWhileTheTargetingPopupIsOpenReplacesItAndRebuildsOnce) {
  StartMission();
  Build(2, {740});
  SelectSlots({2});
  PressBar(640);
  ASSERT_TRUE(Exists(651));
  // Counted with the targeting popup already open, so the single allowed rebuild has to cover both
  // closing that popup and opening the ordnance one.
  const Long builds = CommandBarBuilds;
  PressBar(620);
  EXPECT_EQ(SubMode, 2);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_FALSE(Exists(651));
  EXPECT_EQ(StateOf(641), 2) << "type 1's switch now";
  EXPECT_EQ(BarButton(640)->State, 0);
  EXPECT_EQ(BarButton(620)->State, 2);
}

TEST_F(OrdersTest, TheNinthTypeNeedsTheFourthSectorsReward) {
  for (bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked);
    StartMission();
    AddNinthType();
    // Without a production rate the second half of the loop would find no item row in the
    // production popup, whatever the reward.
    Station.Engineering.ProductionRate = 1;
    HighScores[4].Unlocked = unlocked;
    Run(620);
    EXPECT_EQ(Exists(629), unlocked);
    if (unlocked) {
      // The items stand 35 apart: the first is at 171, so the ninth is at 171 + 8 * 35 = 451.
      EXPECT_EQ(GUIButtons[FindButtonIndex(629)].X, 451);
    }
    Run(620);
    Run(630);
    EXPECT_EQ(Exists(629), unlocked);
    Run(630);
  }
}

TEST_F(OrdersTest, MoreThanNineTypesGiveNineItemsAndNothingPastThem) {
  StartMission();
  AddNinthType();
  // This makes ten types, with a state appended beside it so that both tables keep the same
  // length. The row has to stop at 629 in both popups.
  TechTables.OrdnanceTechs.Append(TechTables.OrdnanceTechs[9]);
  Station.OrdnanceStates.Append(OrdnanceState{});
  HighScores[4].Unlocked = true;
  Station.Engineering.ProductionRate = 1;
  Run(620);
  EXPECT_EQ(ItemButtons().back(), 629);
  Run(630);
  EXPECT_EQ(ItemButtons().back(), 629);
  EXPECT_EQ(GUIButtons[FindButtonIndex(630 + 1)].Command, 631) << "the decrement, not a tenth item";
  Run(630);
  EXPECT_EQ(ItemButtons(), std::vector<Integer>{});
}

TEST_F(OrdersTest, TypesAboveTheStationsLevelAreShownDisabledWithTheLevelTheyNeed) {
  StartMission();
  // The limit lies one above TechLevel: at level 1, type 4 with Tech 2 can still be chosen (State
  // 0), while type 6 with Tech 3 is disabled (State -1). The tooltip shows the type's own Tech as
  // a Roman numeral.
  Station.TechLevel = 1;
  TechTables.OrdnanceTechs[4].Tech = 2;
  TechTables.OrdnanceTechs[6].Tech = 3;
  Run(620);
  EXPECT_EQ(StateOf(624), 0);
  EXPECT_EQ(GUIButtons[FindButtonIndex(624)].Tooltip, TechTables.OrdnanceTechs[4].Name);
  EXPECT_EQ(StateOf(626), -1);
  EXPECT_EQ(GUIButtons[FindButtonIndex(626)].Tooltip, "Tech level III required");
}

TEST_F(OrdersTest, PointDefenceBelongsToTheFirstTwoTypes) {
  StartMission();
  // Type 2 has the preference on, so button 650 can show all that matters here: -1 while type 3 is
  // chosen, and 2 once type 2 is.
  Type(2).Prefs.PointDefence = kTrue;
  Run(620);
  Press(623);
  EXPECT_EQ(StateOf(650), -1);
  Press(622);
  EXPECT_EQ(StateOf(650), 2);
  EXPECT_EQ(StateOf(621), 0);
  EXPECT_EQ(StateOf(622), 2);
}

TEST_F(OrdersTest, TheChosenItemClickedAgainIssuesNoCommand) {
  StartMission();
  Run(620);
  Type(1).Prefs.TargetClass[1] = kFalse;  // what a fresh choice of type 1 would show
  GuiSounds().clear();
  // A real click is needed, because Press would run the command regardless. The GUI refuses a
  // group button that is already on and plays SoundFail. Had the command run, switch 641 would
  // have gone to 0 from the preference cleared above.
  ClickButton(621);
  EXPECT_EQ(StateOf(641), 2) << "no command refreshed the switches";
  EXPECT_EQ(GuiSounds(), std::vector<Integer>{SoundFail});
  ClickButton(623);
  EXPECT_EQ(SubSelection, 3);
}

TEST_F(OrdersTest, WithoutAnyOrdnanceTypeThePopupsOpenEmpty) {
  StartMission();
  TechTables.OrdnanceTechs.Clear();
  Station.OrdnanceStates.Clear();
  Station.Engineering.ProductionRate = 1;
  for (Integer popup : {620, 630}) {
    SCOPED_TRACE(popup);
    Run(popup);
    EXPECT_EQ(SubMode, popup == 620 ? 2 : 3);
    for (Integer id = 621; id <= 651; ++id) EXPECT_FALSE(Exists(id)) << id;
    // Every order and switch command is run with no type to act on. None may add a state, and
    // entry 0, which can still be read after Clear, must not collect an order.
    for (Integer code = 631; code <= 635; ++code) Run(code);
    for (Integer code = 641; code <= 650; ++code) Run(code);
    EXPECT_EQ(Station.OrdnanceStates.Upper(), 0);
    EXPECT_EQ(Station.OrdnanceStates[0].Queued, 0);
    Run(popup);
    EXPECT_EQ(SubMode, 0);
  }
}

// An order may not exceed Max minus Stock. With Max 20 and stock 18, a shifted press asks for 5
// but gets 20 - 18 = 2. With stock 21 the room is -1, which must become 0 and not be stored, since
// a Queued of -1 means automatic production.
TEST_F(ProductionTest, TheIncrementIsCappedByTheStocksFreeRoom) {
  struct Case {
    Integer stock;
    bool shift;
    Integer ordered;
  };
  const Case cases[] = {{18, true, 2}, {21, false, 0}, {20, false, 0}, {10, true, 5}, {10, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    OpenProduction();
    TechTables.OrdnanceTechs[1].Max = 20;
    Type(1).Stock = c.stock;
    if (c.shift) WithShift(632);
    else Press(632);
    EXPECT_EQ(Type(1).Queued, c.ordered);
    EXPECT_EQ(StateOf(635), 0) << "never read as automatic";
  }
}

// Shift lowers the order by 5, so 3 falls to 0; that cancels the work, clears Progress and pays
// back eight tenths of it, 10 * 0.8 = 8. A plain press only goes from 3 to 2, so Progress stays
// and nothing is refunded.
TEST_F(ProductionTest, TheDecrementCancelsWithARefundOrLowersTheOrder) {
  for (bool shift : {true, false}) {
    SCOPED_TRACE(shift);
    OpenProduction();
    Type(1).Queued = 3;
    Type(1).Progress = 10;
    const Double money = Mission.Resources;
    if (shift) WithShift(631);
    else Press(631);
    EXPECT_EQ(Type(1).Queued, shift ? 0 : 2);
    EXPECT_EQ(Type(1).Progress, shift ? 0.0f : 10.0f);
    EXPECT_EQ(Mission.Resources, money + (shift ? 10 * 0.8 : 0));
  }
}

// Queued -1 marks automatic production. Switching it on overwrites the order of 4 but keeps the
// Progress of 5, so no money moves. Switching it off sets Queued and Progress to 0 and refunds 5 *
// 0.8 = 4.
TEST_F(ProductionTest, AutomaticProductionReplacesTheOrderAndRefundsWhenSwitchedOff) {
  OpenProduction();
  Type(1).Queued = 4;
  Type(1).Progress = 5;
  Type(1).Paused = kTrue;
  const Double money = Mission.Resources;
  Press(635);
  EXPECT_EQ(Type(1).Queued, -1);
  EXPECT_EQ(Type(1).Progress, 5);
  EXPECT_FALSE(IsTrue(Type(1).Paused));
  EXPECT_EQ(Mission.Resources, money);
  // In automatic production the order buttons do nothing, not even to the pause.
  Type(1).Paused = kTrue;
  Press(632);
  Press(631);
  EXPECT_EQ(Type(1).Queued, -1);
  EXPECT_TRUE(IsTrue(Type(1).Paused));
  Press(635);
  EXPECT_EQ(Type(1).Queued, 0);
  EXPECT_EQ(Type(1).Progress, 0);
  EXPECT_EQ(Mission.Resources, money + 5 * 0.8);
}

TEST_F(ProductionTest, OrdersClearThePauseAndCeaseClearsTheAutomaticButton) {
  for (Integer code : {632, 631, 633}) {
    SCOPED_TRACE(code);
    OpenProduction();
    Type(1).Queued = 3;
    Type(1).Progress = 2;
    Press(634);
    ASSERT_TRUE(IsTrue(Type(1).Paused));
    // The automatic button is set on by hand although Queued is 3, to show which commands write
    // it. The increment and decrement leave it at 2, and only 633 puts it back to 0.
    GUIButtons[FindButtonIndex(635)].State = 2;
    const Double money = Mission.Resources;
    Press(code);
    EXPECT_FALSE(IsTrue(Type(1).Paused));
    EXPECT_EQ(StateOf(634), 0);
    EXPECT_EQ(StateOf(635), code == 633 ? 0 : 2);
    if (code == 633) {
      EXPECT_EQ(Type(1).Queued, 0);
      EXPECT_EQ(Mission.Resources, money + 2 * 0.8);
    }
  }
}

TEST_F(ProductionTest, OpeningShowsTypeOnesPauseAndAutomaticThenTheChosenTypes) {
  StartMission();
  Station.Engineering.ProductionRate = 1;
  // The states are set before the popup opens, since the test is about what opening reads from
  // type 1. Type 3 has an ordinary order and no pause, so choosing it must turn both buttons off
  // again.
  Type(1).Paused = kTrue;
  Type(1).Queued = -1;
  Type(3).Queued = 2;
  Run(630);
  EXPECT_EQ(StateOf(634), 2);
  EXPECT_EQ(StateOf(635), 2);
  EXPECT_EQ(StateOf(621), 2);
  Press(623);
  EXPECT_EQ(StateOf(634), 0);
  EXPECT_EQ(StateOf(635), 0);
  EXPECT_EQ(SubSelection, 3);
  EXPECT_FALSE(Exists(641)) << "no switches in the production popup";
  // Their places and keys.
  const GUIButton& plus = GUIButtons[FindButtonIndex(632)];
  EXPECT_EQ((std::vector<Integer>{plus.X, plus.Y, plus.Width, plus.IconW, plus.Hotkey, plus.Behaviour}),
            (std::vector<Integer>{503, 15, 20, 16, 78, 0}));
  EXPECT_EQ(plus.Tooltip, "[+] Increment by 1 [SHIFT] +5");
  ExpectSpriteEq(plus.SpriteDisabled, plus.SpriteNormal);
  const GUIButton& pause = GUIButtons[FindButtonIndex(634)];
  EXPECT_EQ((std::vector<Integer>{pause.Y, pause.Hotkey, pause.Behaviour}), (std::vector<Integer>{90, 41, 3}));
}

// The popup still opens as mode 3, but with no item row and no order buttons. The hotkeys belong
// to buttons, so with none built the taps must leave the order, the progress, the pause and the
// money as they were.
TEST_F(OrdersTest, WithoutProductionCapacityThePopupHasNoControlsAndItsKeysDoNothing) {
  StartMission();
  Station.Engineering.ProductionRate = 0;
  Type(1).Queued = 2;
  Type(1).Progress = 3;
  PressBar(630);
  EXPECT_EQ(SubMode, 3);
  for (Integer id = 621; id <= 635; ++id) EXPECT_FALSE(Exists(id)) << id;
  const Double money = Mission.Resources;
  for (int key : {kMinus, kKeypadPlus, kGrave}) Tap(key);
  EXPECT_EQ(Type(1).Queued, 2);
  EXPECT_EQ(Type(1).Progress, 3);
  EXPECT_FALSE(IsTrue(Type(1).Paused));
  EXPECT_EQ(Mission.Resources, money);
  EXPECT_EQ(SubMode, 3);
}

// Tap runs whole input frames, so here the GUI itself has to match key to button. The steps build
// on each other: plus orders one, grave pauses it, and minus takes the order back to 0 and lifts
// the pause as well.
TEST_F(ProductionTest, TheHotkeysReachTheirButtons) {
  OpenProduction();
  Tap(kKeypadPlus);
  EXPECT_EQ(Type(1).Queued, 1);
  Tap(kGrave);
  EXPECT_TRUE(IsTrue(Type(1).Paused));
  Tap(kMinus);
  EXPECT_EQ(Type(1).Queued, 0);
  EXPECT_FALSE(IsTrue(Type(1).Paused));
}
