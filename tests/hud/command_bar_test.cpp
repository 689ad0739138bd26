// The command bar as the mission start and the selection build it on the built game folder's
// technology: row 4, the default bar, the enemy ship's order, the module bars and device
// commands, the build lists with their reasons and prices, the upgrade strip and the tutorial
// filter. Each case compares all 16 cells; the fixture tree is used only where a case needs
// exact prices, limits or a strip longer than the content gives.
#include "hud_test_support.h"

namespace {

const Cell kTowerCell = Cmd(680, "Select Command Tower [C]", 46, 0, 0, 1);
const Cell kAttackCell = Cmd(671, "Attack Target [A]", 30, 3, 1, 0);
const Cell kOrdnanceCell = Cmd(620, "Set ordnance preferences [O]", 24, 3, 4, 0);
const Cell kProductionCell = Cmd(630, "Enable production [P]", 25, 3, 5, 0);

std::vector<Cell> Rows(std::vector<Cell> upper, std::vector<Cell> four) {
  upper.resize(12);
  upper.insert(upper.end(), four.begin(), four.end());
  return upper;
}

Cell Priced(Integer id, Integer price, Integer u, Integer v, const std::string& name) {
  return Cmd(id, name + ": $" + std::to_string(price), 0, 0, u, v);
}

}  // namespace

TEST_F(HudTest, AFreshNormalMissionShowsTheDefaultBarAndSurrender) {
  StartMission();
  EXPECT_EQ(Grid(), Rows({kTowerCell, kAttackCell, kOrdnanceCell, kProductionCell}, RowFour(0, Surrender())));
  // Placeholders and command buttons stand where the grid's geometry puts them, in window 602.
  const GUIButton& placeholder = GUIButtons[FindButtonIndex(CommandCellId(2, 3))];
  EXPECT_EQ(placeholder.X, 43 * 3 - 16);
  EXPECT_EQ(placeholder.Y, 43 * 2 - 16);
  EXPECT_EQ(placeholder.SpriteDisabled.GeometryIndex, GeomGUIMenu);
  EXPECT_EQ(placeholder.ParentIndex, FindWindowIndex(kCommandBarWindow));
  const GUIButton& options = GUIButtons[FindButtonIndex(CommandCellId(4, 2))];
  EXPECT_EQ(options.X, 43 * 2 - 19);
  EXPECT_EQ(options.Y, 43 * 4 - 19);
  EXPECT_EQ(options.Width, 42);
  EXPECT_EQ(options.IconW, 32);
  EXPECT_EQ(options.ParentIndex, FindWindowIndex(kCommandBarWindow));
  EXPECT_FLOAT_EQ(options.SpriteNormal.U0, 0.5f);  // frame cell (4, 7)
  EXPECT_FLOAT_EQ(options.SpriteNormal.V0, 0.875f);
  // The bar's toggles come up on while what they open is open.
  SubMode = 3;
  CursorMode = 1;
  BuildCommandBar();
  EXPECT_EQ(Grid()[1].State, 2);
  EXPECT_EQ(Grid()[2].State, 0);
  EXPECT_EQ(Grid()[3].State, 2);
}

TEST_F(HudTest, RowFourFollowsTheRankTheDifficultyTheTutorialAndTheStation) {
  struct Case {
    const char* what;
    Integer difficulty;
    bool tutorial, rankReached, stationLost;
    Integer rewindState;
    Cell leave;
  };
  const Case cases[] = {
      {"rank reached", 2, false, true, false, -1, Cmd(601, "End Mission [ESC]", 1, 0, 4, 5, 0, 0)},
      {"very hard", 4, false, false, false, -1, Surrender()},
      {"tutorial", 1, true, false, false, -1, Cmd(100, "Exit tutorial [ESC]", 1, 0, 1, 0, 0, 0)},
      {"station lost", 2, false, false, true, -1, Surrender()},
      {"easy", 1, false, false, false, 0, Surrender()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMission(c.difficulty, c.tutorial);
    if (c.rankReached) Mission.PlayerRank = Mission.TargetRank;
    if (c.stationLost) Station.Exists = kFalse;
    BuildCommandBar();
    const std::vector<Cell> g = Grid();
    EXPECT_EQ(std::vector<Cell>(g.begin() + 12, g.end()), RowFour(c.rewindState, c.leave));
    if (c.stationLost) {
      EXPECT_EQ(UpperCommands(), std::vector<Integer>{});
    }
  }
}

TEST_F(HudTest, TheLabsDeviceTakesCellTwoOneWhenNothingIsSelected) {
  struct Case {
    Integer device;
    Cell charged, uncharged;
  };
  const Case cases[] = {
      {784, Cmd(691, "Discharge EMP weapon [D]", 18, 0, 5, 6), Cmd(691, "Discharge EMP weapon [D]", 18, 0, 5, 6, -1)},
      {785, Cmd(692, "Target gravity well [G]", 34, 0, 6, 6), Cmd(692, "Target gravity well [G]", 34, 0, 6, 6)},
      {786, Cmd(694, "Discharge tesseract field [D]", 20, 0, 7, 6),
       Cmd(694, "Discharge tesseract field [D]", 20, 0, 7, 6, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    StartMission();
    Build(5, {780, c.device});
    Station.DeviceCharge = 1.0f;
    BuildCommandBar();
    EXPECT_EQ(Grid(), Rows({kTowerCell, kAttackCell, kOrdnanceCell, kProductionCell, c.charged}, RowFour(0, Surrender())));
    Station.DeviceCharge = 0.99f;
    BuildCommandBar();
    EXPECT_EQ(Grid()[4], c.uncharged);
  }
  // A lab without a device adds nothing.
  StartMission();
  Build(5, {780});
  BuildCommandBar();
  EXPECT_EQ(UpperCommands(), (std::vector<Integer>{680, 671, 620, 630}));
}

TEST_F(HudTest, AnEnemyShipGetsOnlyItsAttackOrder) {
  StartMission();
  Selected().Selection.Append(3);
  Selected().SelectionKind = 4;
  BuildCommandBar();
  EXPECT_EQ(Grid(), Rows({Cmd(670, "Attack Target [A]", 30, 0, 1, 0)}, RowFour(0, Surrender())));
}

TEST_F(HudTest, AnEmptySlotOffersItsModulesInTheirRowsAndOneScienceLabOnly) {
  StartMission();
  SelectSlots({2});
  // Every option goes to the first free cell of its LinePref row (turrets 1, the others 2).
  for (Long k = 1; k <= Station.Hardpoints[2].Options.Upper(); ++k) {
    Integer unused = 0;
    const TechCommon& t = GetTechCommon(unused, Station.Hardpoints[2].Options[k]);
    ASSERT_EQ(t.LinePref, t.ID <= 740 ? 1 : 2) << t.ID << ": the content the table below assumes";
  }
  const std::vector<Cell> expected =
      Rows({Priced(720, 200, 1, 1, "Build Light Turret"), Priced(730, 300, 2, 1, "Build Laser Turret"),
            Priced(740, 350, 3, 1, "Build Missile Turret"), Empty(), Priced(750, 180, 4, 1, "Build Reactor"),
            Priced(760, 200, 5, 1, "Build Shield Generator"), Priced(770, 150, 6, 1, "Build Engineering"),
            Priced(780, 600, 0, 2, "Build Science Lab")},
           RowFour(0, Surrender()));
  EXPECT_EQ(Grid(), expected);
  // No strip for a slot without upgrades.
  EXPECT_EQ(FindButtonIndex(621), 0);

  Build(7, {780});
  SelectSlots({2});
  std::vector<Cell> second = expected;
  second[7] = Cmd(780, "Only single science facility allowed", 0, 0, 0, 2, -1);
  EXPECT_EQ(Grid(), second);
  Mission.Resources = 1e9;  // the reason never turns into a price
  UpdateCommandAffordability();
  EXPECT_EQ(Grid()[7].State, -1);
}

TEST_F(HudTest, PendingWorkShowsItsCancelOrderInsteadOfTheBuildList) {
  StartMission();
  Build(3, {720});
  Build(4, {720});
  Station.Hardpoints[2].PendingTech = 720;  // a turret under construction on an empty slot
  Station.Hardpoints[3].PendingTech = 721;  // an upgrade
  Station.Hardpoints[4].PendingTech = 700;  // salvage
  SelectSlots({2});
  EXPECT_EQ(Grid(), Rows({Cmd(666, "Cancel construction [C]", 46, 0, 6, 0)}, RowFour(0, Surrender())));
  SelectSlots({3});
  // Row 1 is full after four orders; the search goes on in row 2 from column 4 down.
  EXPECT_EQ(UpperCommands(), (std::vector<Integer>{660, 663, 672, 640, 666, 665}));
  EXPECT_EQ(Grid()[6], Cmd(666, "Cancel upgrade [C]", 46, 0, 6, 0));
  SelectSlots({4});
  EXPECT_EQ(UpperCommands(), (std::vector<Integer>{660, 663, 672, 640, 666}));
  EXPECT_EQ(BarButton(666)->Tooltip, "Cancel salvage [C]");
}

TEST_F(HudTest, ATurretAndALauncherShareTheirCommonOrdersOnly) {
  StartMission();
  Build(2, {720});
  Build(3, {740});
  Build(4, {720, 721});  // gives the turret upgrades, so a strip would show if laid
  HighScores[4].Unlocked = false;
  SelectSlots({4, 3});
  const Cell power = Cmd(660, "Toggle module active [E]", 18, 3, 7, 0, 2);
  const Cell priority = Cmd(663, "Set power priority to low [P]", 25, 0, 7, 3);
  const Cell target = Cmd(672, "Select target [A]", 30, 3, 1, 0);
  const Cell prefs = Cmd(640, "Set targeting preferences [T]", 20, 3, 2, 0);
  const Cell salvage = Cmd(665, "Salvage [V] returns 80% value", 47, 0, 3, 0);
  EXPECT_EQ(Grid(), Rows({power, priority, target, prefs, Empty(), Empty(), Empty(), salvage}, RowFour(0, Surrender())));
  EXPECT_EQ(FindButtonIndex(621), 0) << "no strip for two modules";
  EXPECT_TRUE(SelectionActive);

  Station.Hardpoints[3].PendingTech = 741;
  BuildCommandBar();
  const Cell cancel = Cmd(666, "Cancel upgrades/salvaging [C]", 46, 0, 6, 0);
  EXPECT_EQ(Grid(), Rows({power, priority, target, prefs, Empty(), Empty(), cancel, salvage}, RowFour(0, Surrender())));

  // Both switched off: the power toggle comes up off and the next priority is medium.
  Station.Hardpoints[3].PendingTech = 0;
  Station.Hardpoints[3].PowerPriority = -3;
  Station.Hardpoints[4].PowerPriority = -1;
  BuildCommandBar();
  EXPECT_FALSE(SelectionActive);
  EXPECT_EQ(Grid()[0], Cmd(660, "Toggle module active [E]", 18, 3, 7, 0, 0));
  EXPECT_EQ(Grid()[1], Cmd(662, "Set power priority to medium [P]", 25, 0, 7, 1));

  // Focused on the launcher (as Tab does): its own bar with ordnance and its build list; the target
  // row still goes by the first entry; no strip while two are selected.
  Station.Hardpoints[3].PowerPriority = 1;
  Selected().SelectionFocus = 2;
  BuildCommandBar();
  const std::vector<Integer> focused = UpperCommands();
  ASSERT_GE(focused.size(), 7u);
  EXPECT_EQ(std::vector<Integer>(focused.begin(), focused.begin() + 4), (std::vector<Integer>{660, 663, 672, 640}));
  EXPECT_EQ(Grid()[2].Tooltip, "Select target [A]");
  EXPECT_EQ(Grid()[7].Command, 620) << "(2, 4)";
  EXPECT_EQ(Grid()[6].Command, 665) << "(2, 3)";
  for (Long k = 1; k <= Station.Hardpoints[3].Options.Upper(); ++k) {
    const Integer id = Station.Hardpoints[3].Options[k];
    if (id == 746) continue;  // waits for the fourth sector
    EXPECT_NE(BarButton(id), nullptr) << id;
  }
  EXPECT_EQ(FindButtonIndex(621), 0);
  Station.Hardpoints[3].PowerPriority = -3;

  // A focus past the end of the selection counts as none.
  Selected().SelectionFocus = 7;
  BuildCommandBar();
  EXPECT_EQ(UpperCommands(), (std::vector<Integer>{660, 662, 672, 640, 665}));
}

TEST_F(HudTest, TheCommandTowerOrdersTargetsAndListsItsUpgradesWithTheStrip) {
  StartMission();
  SelectSlots({1});
  ASSERT_EQ(Station.TechLevel, 3) << "Normal starts at station level IV";
  const std::vector<Cell> expected = Rows(
      {Cmd(671, "Attack target [A]", 30, 3, 1, 0), kOrdnanceCell, kProductionCell, Empty(),
       Priced(711, 300 + 4 * 150, 0, 3, "Raise Station Level"), Empty(), Empty(), Empty(),
       Priced(712, 125, 4, 5, "Reinforce Hull"), Priced(713, 550, 5, 3, "Armour Plating"),
       Priced(714, 850, 4, 4, "Blast Bulkheads"), Priced(715, 425, 5, 3, "Ablative Armour")},
      RowFour(0, Surrender()));
  EXPECT_EQ(Grid(), expected);
  const Integer strip = FindButtonIndex(621);
  ASSERT_NE(strip, 0);
  EXPECT_EQ(GUIButtons[strip].ParentIndex, FindWindowIndex(kCentrePanelWindow));
  EXPECT_EQ(GUIButtons[strip].Tooltip, "Station Level level III");
  EXPECT_EQ(GUIButtons[strip].State, -1);
  EXPECT_EQ(FindButtonIndex(622), 0);
}

TEST_F(HudTest, DeviceCommandsOfTheLabAndTheShield) {
  StartMission();
  Build(2, {780, 785});
  Build(3, {780});  // refused: one lab only, stays empty
  Build(4, {760});
  SelectSlots({2});
  const std::vector<Integer> lab = UpperCommands();
  EXPECT_EQ(std::vector<Integer>(lab.begin(), lab.begin() + 5), (std::vector<Integer>{660, 663, 672, 640, 665}));
  EXPECT_EQ(BarButton(672)->Tooltip, "Target gravity well [G]");
  EXPECT_EQ(BarButton(672)->Hotkey, 34);

  SelectSlots({4});
  CursorMode = 2;
  BuildCommandBar();
  const std::vector<Integer> shield = UpperCommands();
  ASSERT_GE(shield.size(), 4u);
  EXPECT_EQ(std::vector<Integer>(shield.begin(), shield.begin() + 4), (std::vector<Integer>{660, 663, 665, 675}));
  EXPECT_EQ(Grid()[3], Cmd(675, "Set shield arc [S]", 31, 3, 7, 4, 2));

  StartMission();
  Build(2, {780, 784});
  Station.DeviceCharge = 1;
  SelectSlots({2});
  const std::vector<Cell> g = Grid();
  EXPECT_EQ(std::vector<Cell>(g.begin(), g.begin() + 4),
            (std::vector<Cell>{Cmd(660, "Toggle module active [E]", 18, 3, 7, 0, 2),
                               Cmd(663, "Set power priority to low [P]", 25, 0, 7, 3),
                               Cmd(665, "Salvage [V] returns 80% value", 47, 0, 3, 0),
                               Cmd(690, "EMP weapon settings [S]", 31, 3, 7, 5)}));
  EXPECT_EQ(g[7], Cmd(691, "Discharge EMP weapon [D]", 32, 0, 5, 6)) << "next, at (2, 4)";
}

TEST_F(HudTest, AnEngineeringModuleKeepsPForProduction) {
  StartMission();
  Build(2, {770});
  SelectSlots({2});
  const std::vector<Cell> g = Grid();
  EXPECT_EQ(std::vector<Cell>(g.begin(), g.begin() + 4),
            (std::vector<Cell>{Cmd(660, "Toggle module active [E]", 18, 3, 7, 0, 2),
                               Cmd(663, "Set power priority to low [P]", 0, 0, 7, 3), kProductionCell,
                               Cmd(665, "Salvage [V] returns 80% value", 47, 0, 3, 0)}));
}

TEST_F(HudTest, ThirdSectorRewardsWaitForTheirSector) {
  StartMission();
  Station.TechLevel = 12;
  Build(2, {780});
  for (auto& h : HighScores) h.Unlocked = false;
  SelectSlots({2});
  EXPECT_EQ(BarButton(784), nullptr);
  EXPECT_EQ(BarButton(785), nullptr);
  HighScores[1].Unlocked = true;
  BuildCommandBar();
  ASSERT_NE(BarButton(784), nullptr);
  EXPECT_EQ(BarButton(784)->Tooltip.rfind("EMP Generator: $", 0), 0u) << BarButton(784)->Tooltip;
  EXPECT_EQ(BarButton(785), nullptr);
}

TEST_F(HudTest, ATutorialStepDisablesEverythingItDoesNotAllowAboveRowFour) {
  StartMission(1, true);
  Mission.TutorialState.TutorialAllowed.Append(750);
  SelectSlots({2});
  const std::vector<Cell> g = Grid();
  for (size_t k = 0; k < 12; ++k) {
    if (g[k].IconRow == -1) continue;
    EXPECT_EQ(g[k].State, g[k].Command == 750 ? 0 : -1) << g[k];
  }
  EXPECT_EQ(std::vector<Cell>(g.begin() + 12, g.end()), RowFour(-1, Cmd(100, "Exit tutorial [ESC]", 1, 0, 1, 0, 0, 0)));
}

// ---- The fixture tree: exact prices, limits and levels ----------------------------------------

TEST_F(HudTest, BuildListLimitsAndReasons) {
  StartFixtureMission(4);
  TechCatalog& t = TechTables;
  t.StationTechs[2].Common.Max = 2;  // 712
  t.StationTechs[2].Common.LinePref = 3;
  t.StationTechs[1].Common.LinePref = 2;  // 711
  Build(1, {712, 712});
  Station.TechLevel = 5;
  SelectSlots({1});
  EXPECT_EQ(BarButton(712), nullptr) << "Max 2 applied twice";
  t.StationTechs[2].Common.Max = 0;
  BuildCommandBar();
  ASSERT_NE(BarButton(712), nullptr) << "Max 0 has no limit";

  // Station level II: the tower's two reinforcements use up its upgrades, the level itself does not.
  Station.TechLevel = 1;
  Build(1, {711, 711, 711});
  Station.TechLevel = 1;
  BuildCommandBar();
  EXPECT_EQ(BarButton(712)->Tooltip, "Increase in station level required");
  EXPECT_EQ(BarButton(712)->State, -1);
  EXPECT_EQ(BarButton(711)->Tooltip.rfind("Tech 711: $", 0), 0u) << BarButton(711)->Tooltip;

  // A turret with one upgrade at level II: the others wait for the station level.
  Build(2, {720, 791});
  Station.TechLevel = 1;
  SelectSlots({2});
  for (Integer id : {721, 724, 791, 792, 794}) {
    ASSERT_NE(BarButton(id), nullptr) << id;
    EXPECT_EQ(BarButton(id)->Tooltip, "Increase in station level required") << id;
    EXPECT_EQ(BarButton(id)->State, -1) << id;
  }
  // An empty slot takes any module the level allows; a module of Tech 3 at level II does not come.
  t.BeamTechs[0].Common.Tech = 3;
  SelectSlots({3});
  EXPECT_EQ(BarButton(730)->Tooltip, "Tech level III required");
  EXPECT_EQ(BarButton(730)->State, -1);
  EXPECT_EQ(BarButton(720)->Tooltip, "Tech 720: $200");
  t.BeamTechs[0].Common.Tech = 2;
  BuildCommandBar();
  EXPECT_EQ(BarButton(730)->Tooltip, "Tech 730: $300");
}

TEST_F(HudTest, PricesCountTheSlotsUpgradesAndTheNextLevelInThirtyTwoBits) {
  StartFixtureMission(2);
  Station.TechLevel = 12;
  UpgradeTech& range = TechTables.UpgradeTechs[1];  // 791: BaseCost 200, VarCost 100
  range.Common.LvlCost = 70;
  Build(2, {720, 791, 791});
  Station.Hardpoints[2].UpgradeCount = 3;
  SelectSlots({2});
  EXPECT_EQ(BarButton(791)->Tooltip, "Tech 791: $" + std::to_string(200 + 3 * 70 + 3 * 100));

  range.Common.LvlCost = 500;
  Station.Hardpoints[2].UpgradeCount = 200;
  BuildCommandBar();
  EXPECT_EQ(BarButton(791)->Tooltip, "Tech 791: $100500") << "200 x 500 does not wrap";
  Mission.Resources = 100499;
  UpdateCommandAffordability();
  EXPECT_EQ(BarButton(791)->State, -1);
  Mission.Resources = 100500;
  UpdateCommandAffordability();
  EXPECT_EQ(BarButton(791)->State, 0);
}

TEST_F(HudTest, TheStripShowsEightRecordedUpgradesAndGoesWithTheSelection) {
  StartFixtureMission(3);
  Build(2, {720});
  const Integer ids[] = {721, 724, 791, 792, 793, 794, 795, 711, 712};
  List<UpgradeLevel>& levels = Station.Hardpoints[2].UpgradeLevels;
  levels.Clear();
  for (Integer j = 1; j <= 9; ++j) {
    UpgradeLevel& u = levels.items.emplace_back();
    u.TechId = ids[j - 1];
    u.Level = j;
  }
  for (Integer j = 1; j <= 9; ++j) {
    Integer unused = 0;
    const_cast<TechCommon&>(GetTechCommon(unused, ids[j - 1])).ActiveName = "Active " + std::to_string(j);
  }
  SelectSlots({2});
  const char* roman[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  for (Integer j = 1; j <= 8; ++j) {
    SCOPED_TRACE(j);
    const Integer i = FindButtonIndex(static_cast<Integer>(620 + j));
    ASSERT_NE(i, 0);
    const GUIButton& b = GUIButtons[i];
    EXPECT_EQ(b.ParentIndex, FindWindowIndex(kCentrePanelWindow));
    EXPECT_EQ(b.X, 136 + 35 * j);
    EXPECT_EQ(b.Y, 115);
    EXPECT_EQ(b.Width, 32);
    EXPECT_EQ(b.IconW, 26);
    EXPECT_EQ(b.Command, 0);
    EXPECT_EQ(b.State, -1);
    EXPECT_EQ(b.Tooltip, "Active " + std::to_string(j) + " level " + roman[j]);
    EXPECT_FLOAT_EQ(b.SpriteDisabled.R, 0.3f) << "the strip is disabled but shown in the normal tint";
  }
  EXPECT_EQ(FindButtonIndex(629), 0);
  // Another selection takes the strip away; two modules lay none.
  SelectSlots({1, 2});
  for (Integer id = 621; id <= 629; ++id) EXPECT_EQ(FindButtonIndex(id), 0) << id;
  // An open popup keeps its items: the rebuild neither removes nor overlays 621 .. 628.
  SelectSlots({2});
  SubMode = 2;
  CreateButton(621, 621, kCentrePanelWindow, 171, 115, 32, 32, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone,
               24, 24, 1, 1, 0, "", "Ordnance 1", true);
  BuildCommandBar();
  EXPECT_EQ(GUIButtons[FindButtonIndex(621)].Tooltip, "Ordnance 1");
  EXPECT_NE(FindButtonIndex(622), 0) << "left from the build before the popup opened";
}

TEST_F(HudTest, OutsideTheMissionScreenTheBuilderOnlyCounts) {
  InitGUI();
  Screen = 3;
  BuildCommandBar();
  EXPECT_EQ(CommandBarBuilds, 1);
  EXPECT_TRUE(GUIButtons.Empty());
}
