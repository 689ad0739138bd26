// The build and upgrade commands on the built game folder's technology: the price read back from
// the pressed button, the money checked and paid, the order left on the touched hardpoint, the
// science lab's place, and the station update that builds the order when its timer runs out.
#include "orders_test_support.h"

#include <string>

namespace {

// The first priced, enabled button of the bar: its index.
Integer FirstPricedButton() {
  // FindButtonIndex gives 0 for an id that is not on the bar, so 0 also serves as this function's
  // "none found".
  for (Integer id = 601; id <= 612; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].State == 0 && GUIButtons[i].Tooltip.find('$') != std::string::npos) return i;
  }
  return 0;
}

// The tooltip must contain a dollar sign. Without one, npos + 1 wraps to 0 and stof is given the
// whole text, which throws unless it starts with a number.
Single PriceOf(const GUIButton& b) { return std::stof(b.Tooltip.substr(b.Tooltip.find('$') + 1)); }

Single TimeOf(Integer tech) {
  Integer unused = 0;
  return GetTechCommon(unused, tech).Time;
}

}  // namespace

TEST_F(OrdersTest, MoneyEqualToThePricePlacesTheOrder) {
  StartMission();
  SelectSlots({2});
  GUIButton* turret = BarButton(720);
  ASSERT_NE(turret, nullptr);
  // The price is copied before the press, because placing the order rebuilds the bar. Later checks
  // look their buttons up again for the same reason.
  const Single price = PriceOf(*turret);
  ASSERT_GT(price, 0);
  Mission.Resources = price;
  const Long builds = CommandBarBuilds;
  PressBar(720);
  EXPECT_EQ(Slot(2).PendingTech, 720);
  EXPECT_EQ(Slot(2).PendingCost, price);
  EXPECT_EQ(Slot(2).BuildTimeLeft, TimeOf(720));
  EXPECT_EQ(Mission.Resources, 0);
  EXPECT_GT(CommandBarBuilds, builds);
  ASSERT_NE(BarButton(666), nullptr);
  EXPECT_EQ(BarButton(666)->Tooltip, "Cancel construction [C]");
  EXPECT_EQ(BarButton(720), nullptr) << "no build buttons while the order is pending";
}

TEST_F(OrdersTest, APriceAboveTheMoneyChangesNothingAtAll) {
  StartMission();
  SelectSlots({2});
  GUIButton* turret = BarButton(720);
  ASSERT_NE(turret, nullptr);
  // The price is set through the tooltip, which is where the order reads it, so that 349 falls
  // exactly one short.
  turret->Tooltip = "Weapons turret: $350";
  Mission.Resources = 349;
  const Long builds = CommandBarBuilds;
  // Both sound records are emptied after the selection, so anything found in them below comes from
  // the press.
  sounds.clear();
  GuiSounds().clear();
  PressBar(720);
  EXPECT_EQ(Slot(2).PendingTech, 0);
  EXPECT_EQ(Slot(2).PendingCost, 0);
  EXPECT_EQ(Mission.Resources, 349);
  EXPECT_EQ(CommandBarBuilds, builds);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(GuiSounds().empty());
}

TEST_F(OrdersTest, ThePriceIsTheLeadingNumberAfterTheFirstDollar) {
  struct Case {
    const char* tooltip;
    Double paid;
  };
  // Reading stops at the first character that cannot continue the number: "$1,000" costs 1 and
  // "$.5x" costs 0.5. The later "$99" is ignored. The amounts are exact in binary, so they can be
  // compared for equality.
  const Case cases[] = {
      {"Weapons turret: $350", 350},
      {"Reactor: $12.5 each, $99", 12.5},
      {"Odd: $1,000", 1},
      {"Odd: $.5x", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tooltip);
    StartMission();
    SelectSlots({2});
    Mission.Resources = 1000;
    BarButton(720)->Tooltip = c.tooltip;
    PressBar(720);
    EXPECT_EQ(Mission.Resources, 1000 - c.paid);
    EXPECT_EQ(Slot(2).PendingCost, static_cast<Single>(c.paid));
    EXPECT_EQ(Slot(2).PendingTech, 720);
  }
}

TEST_F(OrdersTest, WithTheFocusOnTheSecondOfTwoOnlyTheSecondIsOrdered) {
  StartMission();
  TwoTurrets();
  // The focus is a place in the selection, so 2 stands for hardpoint 3 here, not for hardpoint 2.
  SelectSlots({2, 3}, 2);
  const Integer i = FirstPricedButton();
  ASSERT_NE(i, 0) << "the focused turret offers an upgrade";
  const Integer tech = GUIButtons[i].Command;
  const Single price = PriceOf(GUIButtons[i]);
  Mission.Resources = 100000;
  Fire(i);
  EXPECT_EQ(Slot(2).PendingTech, 0);
  EXPECT_EQ(Slot(3).PendingTech, tech);
  EXPECT_EQ(Slot(3).PendingCost, price);
  EXPECT_EQ(Mission.Resources, 100000 - Double{price});
}

TEST_F(OrdersTest, EveryOrderInALessonTakesTwoSeconds) {
  for (Integer tech : {720, 750, 760}) {
    SCOPED_TRACE(tech);
    StartMission(0, true);
    Mission.Resources = 100000;
    SelectSlots({2});
    ASSERT_NE(BarButton(tech), nullptr);
    // If the technology itself took two seconds, the check after the press would prove nothing
    // about the lesson.
    ASSERT_NE(TimeOf(tech), 2.0f);
    PressBar(tech);
    EXPECT_EQ(Slot(2).PendingTech, tech);
    EXPECT_EQ(Slot(2).BuildTimeLeft, 2.0f);
  }
}

TEST_F(OrdersTest, AScienceLabTakesTheSciencePlaceAtOnceUntilItIsCancelled) {
  StartMission();
  Mission.Resources = 100000;
  SelectSlots({2});
  ASSERT_NE(BarButton(780), nullptr);
  const Single price = PriceOf(*BarButton(780));
  PressBar(780);
  // The place is taken when the order is given, not when the lab is finished, so a second lab
  // cannot be ordered during construction.
  EXPECT_EQ(Station.ScienceLabHp, 2);
  EXPECT_EQ(Slot(2).Kind, ModuleEmpty) << "nothing is built yet";
  SelectSlots({3});
  ASSERT_NE(BarButton(780), nullptr);
  // The blocked button stays on the bar, but the reason replaces its price, so PriceOf cannot be
  // used on it in this state.
  EXPECT_EQ(BarButton(780)->Tooltip, "Only single science facility allowed");
  EXPECT_EQ(BarButton(780)->State, -1);
  // Cancelling acts on the selected hardpoint, so the one with the order has to be selected again.
  // It frees the place and pays back the full price.
  SelectSlots({2});
  PressBar(666);
  EXPECT_EQ(Station.ScienceLabHp, 0);
  EXPECT_EQ(Mission.Resources, 100000);
  EXPECT_EQ(Slot(2).PendingTech, 0);
  SelectSlots({3});
  EXPECT_EQ(BarButton(780)->State, 0);
  EXPECT_EQ(PriceOf(*BarButton(780)), price);
}

TEST_F(OrdersTest, TheStationUpdateBuildsTheOrderWhenItsTimeRunsOut) {
  StartMission();
  Mission.Resources = 100000;
  SelectSlots({2});
  PressBar(720);
  const Single time = Slot(2).BuildTimeLeft;
  ASSERT_GT(time, 0);
  const int frames = static_cast<int>(time / 0.05f);
  // At 0.05 seconds an update, this stops about two updates short: a time of 10 seconds gives 200
  // frames and 198 updates.
  for (int n = 1; n < frames - 1; ++n) UpdateStation();
  EXPECT_EQ(Slot(2).PendingTech, 720) << "still building";
  // Up to four more updates absorb rounding in the timer, and the bound ends the loop if the order
  // is never built.
  for (int n = 0; n < 4 && Slot(2).PendingTech != 0; ++n) UpdateStation();
  EXPECT_EQ(Slot(2).PendingTech, 0);
  EXPECT_EQ(Slot(2).Kind, ModuleTurret);
  EXPECT_EQ(Slot(2).TechId, 720);
  const std::vector<Integer> commands = UpperCommands();
  // The finished turret brings its own commands, while cancel and the build button must be gone.
  for (Integer own : {660, 640, 665}) EXPECT_NE(std::find(commands.begin(), commands.end(), own), commands.end()) << own;
  EXPECT_EQ(std::find(commands.begin(), commands.end(), 666), commands.end());
  EXPECT_EQ(std::find(commands.begin(), commands.end(), 720), commands.end());
}
