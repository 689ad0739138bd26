// The engineering database screen: its controls, the sample module and its history, the icon
// column and ordnance row, the sector rewards, and the preview's clock, glow and size.
#include <algorithm>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/math.h"
#include "engine/models.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
class EngineeringTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // 50 ms is 0.0025 of the preview's 20-second turn.
    FrameMs = 50;
    // The backdrop station as the menu builds it.
    CreateStation(MakeVector(0, -1.25f, 0), 0, 4, -30);
    BuildDisplayStation();
  }

  // Each visit appends one slot and leaving does not remove it, so the newest sample is the last
  // hardpoint. Before the first visit this would be a real module of the station.
  Integer Sample() const { return static_cast<Integer>(Station.Hardpoints.Upper()); }
  // The technologies in the order they were put on the sample, starting with the empty slot 700.
  // The last entry is the one it now shows.
  std::vector<Integer> History() const {
    std::vector<Integer> ids;
    const auto& levels = Station.Hardpoints[Sample()].UpgradeLevels;
    for (Long k = 1; k <= levels.Upper(); ++k) ids.push_back(levels[k].TechId);
    return ids;
  }
  // The icons of the column in place order: their commands.
  std::vector<Integer> IconCommands() const {
    // Ids 411 to 417 are the seven places of the column. A place without an icon is still a
    // button, but its Command is 0, so it is skipped.
    std::vector<Integer> commands;
    for (Integer n = 1; n <= 7; ++n) {
      const Integer b = FindButtonIndex(static_cast<Integer>(410 + n));
      if (b != 0 && GUIButtons[b].Command != 0) commands.push_back(GUIButtons[b].Command);
    }
    return commands;
  }
  // Clicks the icon that carries command (a real press through the GUI, so ButtonEvent is set).
  void ClickIcon(Integer command) {
    // A button's id gives its place and its Command gives what it stands for, so the icon has to
    // be searched for. Ids from 411 are the upgrade column and ids from 431 the ordnance row.
    for (Integer n = 1; n <= 9; ++n) {
      for (Integer base : {410, 430}) {
        const Integer b = FindButtonIndex(static_cast<Integer>(base + n));
        if (b != 0 && GUIButtons[b].Command == command) {
          const ScreenPoint p = ControlCentre(GUIButtons[b]);
          ClickAt(p.x, p.y);
          return;
        }
      }
    }
    FAIL() << "no icon carries " << command;
  }
  // The button must exist, since FindButtonIndex gives 0 for an unknown id and that is not checked
  // here.
  void ClickButton(Integer id) {
    const ScreenPoint p = ControlCentre(GUIButtons[FindButtonIndex(id)]);
    ClickAt(p.x, p.y);
  }
  bool IconShown(const std::string& tooltip) const {
    for (Integer n = 1; n <= 7; ++n) {
      const Integer b = FindButtonIndex(static_cast<Integer>(410 + n));
      if (b != 0 && GUIButtons[b].Tooltip == tooltip) return true;
    }
    return false;
  }
};

using Ids = std::vector<Integer>;

TEST_F(EngineeringTest, EnteringShowsTheTowerItsOptionsAndANewSampleSlot) {
  const Long before = Station.Hardpoints.Upper();
  RunCommand(102);
  EXPECT_EQ(Screen, 3);
  EXPECT_EQ(SubMode, 1);
  EXPECT_EQ(DatabaseTechId, 0);
  EXPECT_FALSE(SimulationHalted);
  const Integer w = FindWindowIndex(400);
  ASSERT_NE(w, 0);
  EXPECT_EQ(GUIWindows[w].Kind, 1400);
  EXPECT_EQ(GUIWindows[w].SurfaceSlot, 3);
  EXPECT_EQ(GUIWindows[w].X, 112);
  EXPECT_EQ(GUIWindows[w].Width, 800);

  const char* captions[] = {"Command Tower", "Weapons Turret", "Beam Turret", "Missile Turret",
                            "Reactor Module", "Shield Module", "Engineering", "Science Lab"};
  // Listed by category number, not from top to bottom. The rows are 41 apart, and on the screen
  // the order is 1, 5, 6, 7, 2, 3, 4, 8.
  const Integer ys[] = {70, 234, 275, 316, 111, 152, 193, 357};
  for (Integer c = 1; c <= 8; ++c) {
    const GUIButton& b = GUIButtons[FindButtonIndex(static_cast<Integer>(400 + c))];
    EXPECT_EQ(b.Caption, captions[c - 1]);
    EXPECT_EQ(b.Y, ys[c - 1]);
    EXPECT_EQ(b.X, 30);
    EXPECT_EQ(b.Group, 1);
    // State 2 is the pressed look of the chosen category, and 0 is the normal one.
    EXPECT_EQ(b.State, c == 1 ? 2 : 0) << c;
  }
  const GUIButton& back = GUIButtons[FindButtonIndex(110)];
  EXPECT_EQ(back.Command, 110);
  EXPECT_EQ(back.X, 673);
  EXPECT_EQ(back.Hotkey, 1);
  const GUIButton& remove = GUIButtons[FindButtonIndex(400)];
  EXPECT_EQ(remove.Tooltip, "Remove last upgrade");
  EXPECT_EQ(remove.X, 115);
  EXPECT_EQ(remove.Y, 410);
  ExpectSprite(remove.Icon, MakeSprite(GeomGUIBasic, 0, 0.5f, 0.25f, 0.625f, 0.375f, 1, 1, 1, 1), "remove icon");

  ASSERT_EQ(GUITextPanels.Upper(), 1);
  EXPECT_EQ(GUITextPanels[1].ID, 400);
  EXPECT_EQ(GUITextPanels[1].X, 247);
  EXPECT_EQ(GUITextPanels[1].Y, 327);
  EXPECT_EQ(GUITextPanels[1].RecordNo, TechTables.StationTechs[0].Common.TextPos);

  // The tower's own options, in ascending order.
  Ids expected;
  // An icon's command is 410 plus the option's distance from the tower's base 710, so option 711
  // gives command 411.
  for (Long k = 1; k <= Station.Hardpoints[1].Options.Upper(); ++k)
    expected.push_back(static_cast<Integer>(410 + Station.Hardpoints[1].Options[k] - 710));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(IconCommands(), expected);

  // The real modules stay as they are; the screen works on one slot appended behind them.
  EXPECT_EQ(Station.Hardpoints.Upper(), before + 1);
  EXPECT_EQ(Station.Hardpoints[Sample()].TechId, 700);
  EXPECT_EQ(History(), Ids{700});
}

TEST_F(EngineeringTest, ACategoryPutsTheEmptySlotThenItsBaseOnTheSample) {
  ShowEngineeringDatabase();
  // A leftover choice, which the change of category has to clear.
  DatabaseTechId = 3;
  ClickButton(402);
  EXPECT_EQ(SubMode, 2);
  // The sample is built up from the empty slot, so 700 stays in the history below the turret's
  // base 720.
  EXPECT_EQ(History(), (Ids{700, 720}));
  EXPECT_EQ(Station.Hardpoints[Sample()].Kind, ModuleTurret);
  EXPECT_EQ(GUITextPanels[1].RecordNo, TechTables.TurretTechs[0].Common.TextPos);
  EXPECT_EQ(DatabaseTechId, 0);
  EXPECT_EQ(GUIButtons[FindButtonIndex(402)].State, 2);
  EXPECT_EQ(GUIButtons[FindButtonIndex(401)].State, 0);
  // The tower again: the sample holds the empty slot, the icons are the real tower's.
  ClickButton(401);
  EXPECT_EQ(Station.Hardpoints[Sample()].TechId, 700);
}

TEST_F(EngineeringTest, RemoveLastUpgradeTakesTheVariantsOffOneByOne) {
  ShowEngineeringDatabase();
  ClickButton(402);
  ClickIcon(411);  // 721, the twin cannon
  EXPECT_EQ(DatabaseTechId, 0);
  // The column was rebuilt for 721 after the first click, so 723 is looked up by its command and
  // not by its earlier place.
  ClickIcon(413);  // 723, which the twin cannon offers
  EXPECT_EQ(History(), (Ids{700, 720, 721, 723}));
  EXPECT_EQ(Station.Hardpoints[Sample()].TechId, 723);
  ClickButton(400);
  EXPECT_EQ(History(), (Ids{700, 720, 721}));
  EXPECT_EQ(Station.Hardpoints[Sample()].TechId, 721);
  // The description follows the removal: 721 is entry 721 - 720 = 1 of the turret table.
  EXPECT_EQ(GUITextPanels[1].RecordNo, TechTables.TurretTechs[1].Common.TextPos);
  ClickButton(400);
  EXPECT_EQ(History(), (Ids{700, 720}));
  // The base is the floor. One more removal leaves 700 and 720, so the sample never falls back to
  // an empty slot here.
  ClickButton(400);
  EXPECT_EQ(History(), (Ids{700, 720}));
  EXPECT_EQ(Station.Hardpoints[Sample()].TechId, 720);
}

TEST_F(EngineeringTest, AnUpgradeIconIsOnlyChosenAndRemoveDropsOnlyTheChoice) {
  ShowEngineeringDatabase();
  ClickButton(402);
  ClickIcon(411);
  // Commands from 421 stand for the list based at 790, so 421 is 790 + 1. The choice is kept as
  // that base and the offset 1.
  ClickIcon(421);  // 791
  EXPECT_EQ(DatabaseTechId, 1);
  EXPECT_EQ(DatabaseTechList, 790);
  EXPECT_EQ(GUITextPanels[1].RecordNo, TechTables.UpgradeTechs[1].Common.TextPos);
  EXPECT_EQ(History(), (Ids{700, 720, 721})) << "nothing applied";
  // The fired icon shows pressed after the rebuild.
  for (Integer n = 1; n <= 7; ++n) {
    const GUIButton& b = GUIButtons[FindButtonIndex(static_cast<Integer>(410 + n))];
    // The chosen icon is pressed (2), a place without an icon is disabled (-1) and the others are
    // normal (0).
    EXPECT_EQ(b.State, b.Command == 421 ? 2 : (b.Command == 0 ? -1 : 0)) << n;
  }
  // While an upgrade is chosen, the button only drops that choice. The variant 721 stays on the
  // sample.
  ClickButton(400);
  EXPECT_EQ(DatabaseTechId, 0);
  EXPECT_EQ(History(), (Ids{700, 720, 721}));
}

// A family upgrade (no model of its own) is chosen in its family's list.
TEST_F(EngineeringTest, AFamilyUpgradeIsChosenInItsFamilysList) {
  ShowEngineeringDatabase();
  ClickButton(405);
  // The same command 411 put a variant on the turret's sample. Here 751 has no model to put on, so
  // the history stays at the base and only the choice changes.
  ClickIcon(411);  // 751
  EXPECT_EQ(DatabaseTechId, 1);
  EXPECT_EQ(DatabaseTechList, 750);
  EXPECT_EQ(History(), (Ids{700, 750}));
}

TEST_F(EngineeringTest, EachRewardShowsOnlyWithItsSectorsFlag) {
  struct Reward {
    Integer Sector, Category, Tech;
  };
  const Reward rewards[] = {{1, 408, 784}, {2, 408, 785}, {3, 408, 786}, {4, 404, 746}};
  for (const Reward& r : rewards) {
    for (bool unlocked : {false, true}) {
      // The locked round unlocks the three other sectors, so a reward tied to the wrong flag would
      // show up. For sector 1 the flags are 0, 1, 1, 1 when locked and 1, 0, 0, 0 when unlocked.
      for (Integer s = 1; s <= 4; ++s) HighScores[s].Unlocked = unlocked ? s == r.Sector : s != r.Sector;
      // The flags must be set before the screen and its icons are built.
      ShowEngineeringDatabase();
      ClickButton(r.Category);
      Integer index = 0;
      EXPECT_EQ(IconShown(GetTechCommon(index, r.Tech).UpgradeName), unlocked) << r.Tech << " " << unlocked;
    }
  }
}

TEST_F(EngineeringTest, EveryVisitAddsOneSampleSlot) {
  const Long before = Station.Hardpoints.Upper();
  for (int i = 0; i < 3; ++i) {
    ShowEngineeringDatabase();
    ShowMainMenu(false);
  }
  EXPECT_EQ(Station.Hardpoints.Upper(), before + 3);
}

TEST_F(EngineeringTest, TheIconColumnItsEmptySlotsAndTheOrdnanceRow) {
  ShowEngineeringDatabase();
  ClickButton(404);
  const LauncherTech& base = TechTables.LauncherTechs[0];
  // The first ordnance of the list is selected on entry. Ordnance lists count from 1, while the
  // launcher table starts at 0 with the base launcher.
  EXPECT_EQ(SubSelection, base.Ordnance[1]);
  Integer n = 0;
  for (Integer i = 1; i <= 7; ++i) {
    const GUIButton& b = GUIButtons[FindButtonIndex(static_cast<Integer>(410 + i))];
    if (b.Command == 0) {
      // An empty place is 42 wide against an icon's 48, so it starts 3 further right to stay
      // centred in the column.
      EXPECT_EQ(b.X, 693) << i;
      EXPECT_EQ(b.Y, 52 * i + 21) << i;
      EXPECT_EQ(b.Width, 42);
      EXPECT_EQ(b.State, -1);
      ExpectSprite(b.SpriteDisabled, MakeSprite(GeomGUIMenu, 2, 0.6f, 0.1f, 0.9f, 0.115f, 0.5f, 0.5f, 0.5f, 0.5f),
                   "slot");
      continue;
    }
    ++n;
    // n counts the icons met so far, so it falls behind i as soon as an empty place comes before
    // an icon.
    EXPECT_EQ(i, n) << "icons fill the slots from the top";
    EXPECT_EQ(b.X, 690);
    EXPECT_EQ(b.Y, 52 * i + 18);
    EXPECT_EQ(b.Width, 48);
    EXPECT_EQ(b.Height, 48);
    EXPECT_EQ(b.Group, 2);
    EXPECT_EQ(b.Icon.GeometryIndex, GeomGUIBasic + 1);
    EXPECT_EQ(b.IconW, 40);
  }
  // Without at least one icon the checks above would pass without testing anything.
  EXPECT_GT(n, 0);

  const Long c = base.Ordnance.Upper();
  // The click at the end needs a second ordnance type.
  ASSERT_GE(c, 2);
  for (Long m = 1; m <= c; ++m) {
    const Integer b = FindButtonIndex(static_cast<Integer>(430 + m));
    ASSERT_NE(b, 0) << m;
    const GUIButton& icon = GUIButtons[b];
    const OrdnanceTech& o = TechTables.OrdnanceTechs[base.Ordnance[m]];
    // The id follows the place m, but the command carries the ordnance number, which need not be
    // the same.
    EXPECT_EQ(icon.Command, 430 + base.Ordnance[m]);
    // The row is aligned to the right: the last icon is at 625 and each earlier one 35 further
    // left. With two icons that gives 590 and 625.
    EXPECT_EQ(icon.X, 625 - (c - m) * 35);
    EXPECT_EQ(icon.Y, 290);
    EXPECT_EQ(icon.Width, 32);
    EXPECT_EQ(icon.Group, 3);
    EXPECT_EQ(icon.Tooltip, o.Name + ": Tech Level " + RomanNumeral(o.Tech, kTrue));
    EXPECT_EQ(icon.State, m == 1 ? 2 : 0);
    ExpectSprite(icon.Icon, MakeSprite(GeomGUIBasic, 3, o.Icon.U1, o.Icon.V1, o.Icon.U2, o.Icon.V2, 1, 1, 1, 1), "ordnance");
  }
  ClickIcon(static_cast<Integer>(430 + base.Ordnance[2]));
  EXPECT_EQ(SubSelection, base.Ordnance[2]);
}

// A launcher with nine ordnance types, then a category change: no ordnance icon is left behind.
TEST_F(EngineeringTest, NoOrdnanceIconOutlivesItsCategory) {
  ShowEngineeringDatabase();
  ClickButton(404);
  // FamilyIndex leads from the sample's hardpoint to its entry in the launcher list, so the change
  // below affects the sample and not the technology table.
  LauncherModule& launcher = Station.Launchers[Station.Hardpoints[Sample()].FamilyIndex];
  launcher.Ordnance.Clear();
  for (Integer o = 1; o <= 9 && o <= TechTables.OrdnanceTechs.Upper(); ++o) launcher.Ordnance.Append(o);
  BuildUpgradeIcons();
  // Makes sure that the row really grew to six icons or more before the test looks for leftovers.
  ASSERT_NE(FindButtonIndex(436), 0);
  ClickButton(402);
  for (Integer id = 431; id <= 439; ++id) EXPECT_EQ(FindButtonIndex(id), 0) << id;
}

// A launcher technology without ordnance: nothing to show, no row, and no read past the list.
TEST_F(EngineeringTest, ALauncherWithoutOrdnanceShowsNone) {
  ShowEngineeringDatabase();
  ClickButton(404);
  // Entry 1 is technology 741, the variant that the next click puts on the sample.
  TechTables.LauncherTechs[1].Ordnance.Clear();
  ClickIcon(411);  // 741
  EXPECT_EQ(SubSelection, 0);
  for (Integer id = 431; id <= 439; ++id) EXPECT_EQ(FindButtonIndex(id), 0) << id;
  ClickButton(400);
  // Removing the variant must also restore the selection, or the 0 of the launcher without
  // ordnance would remain.
  EXPECT_EQ(SubSelection, TechTables.LauncherTechs[0].Ordnance[1]) << "the base launcher's again";
}

// However long an option list grows, the column shows seven icons and leaves the back button free.
TEST_F(EngineeringTest, AtMostSevenIcons) {
  ShowEngineeringDatabase();
  // On the tower's page the icons come from the real tower at hardpoint 1 and not from the sample.
  List<Integer>& options = Station.Hardpoints[1].Options;
  options.Clear();
  // Nine options from two lists, two more than the column can hold.
  for (Integer t : {711, 712, 713, 714, 791, 792, 793, 794, 795}) options.Append(t);
  BuildUpgradeIcons();
  EXPECT_EQ(IconCommands().size(), 7u);
  for (Integer id = 418; id <= 419; ++id) EXPECT_EQ(FindButtonIndex(id), 0);
}

// Fabricates the model of the technology's base model row: ScaleX size, one object or none.
void GiveModuleModel(Integer techId, Single scaleX, bool withObject) {
  Integer index = 0;
  const TechCommon& t = GetTechCommon(index, techId);
  const Long row = Long{GeomHardpoints} + t.BaseModel;
  ASSERT_TRUE(Geometry.Valid(row));
  // Slot 9 is used for the made-up model, so the list must reach at least that far.
  if (Models.Upper() < 10) Models.Resize(10);
  Geometry[row].Model1 = 9;
  // A new Model drops the objects of an earlier call. Otherwise withObject = false would still
  // leave one behind.
  Models[9] = Model{};
  Models[9].ScaleX = scaleX;
  if (withObject) Models[9].Objects.Append(ModelObject{});
}

TEST_F(EngineeringTest, ThePreviewTurnsOncePer20SecondsEvenWhileHaltedAndFlickers) {
  ShowEngineeringDatabase();
  GiveModuleModel(710, 2, true);
  // The preview runs on ScreenClock, which has to advance even while the simulation stands still.
  SimulationHalted = true;
  FrameMs = 50;
  // 100 frames of 50 ms are 5 s, a quarter of the 20-second turn.
  for (int i = 0; i < 100; ++i) {
    DrawEngineeringFrame();
    ASSERT_EQ(ModulePreviews.size(), 1u) << "one module a frame";
    const ModulePreviewCall& p = ModulePreviews[0];
    // The glow flickers, so only its range can be checked and not an exact value.
    EXPECT_GE(p.Glow, 0.65f);
    EXPECT_LE(p.Glow, 0.85f);
    EXPECT_EQ(p.TechId, Station.Hardpoints[1].TechId);
  }
  EXPECT_NEAR(ScreenClock, 0.25, 1e-5) << "5 s of 20";
  // The tower has a second model and an id below 780: its size is one and a half times its width.
  EXPECT_FLOAT_EQ(ModulePreviews.back().Scale, static_cast<Single>(1.2 / 3.0));
  const D3DMATRIX& w = ModulePreviews.back().World;
  // The model is lowered in proportion to its size, here by 0.35 * 3 = 1.05.
  EXPECT_NEAR(w.m[3][1], -0.35 * 3.0, 1e-5);
  EXPECT_NEAR(w.m[0][0], std::cos(0.25 * 2 * 3.14159265358979), 1e-4) << "a quarter turn";
  // Past one the clock becomes one minus itself.
  ScreenClock = 0.999f;
  DrawEngineeringFrame();
  EXPECT_NEAR(ScreenClock, 1.0 - (0.999 + 0.0025), 1e-5);
}

TEST_F(EngineeringTest, ALabIsNotEnlargedAndABadModelShowsNoPreview) {
  ShowEngineeringDatabase();
  ClickButton(408);
  GiveModuleModel(780, 2, true);
  DrawEngineeringFrame();
  ASSERT_EQ(ModulePreviews.size(), 1u);
  // Id 780 is not below 780, so the size stays at the width 2 and the scale is 1.2 / 2 = 0.6.
  EXPECT_FLOAT_EQ(ModulePreviews[0].Scale, 0.6f);
  EXPECT_EQ(ModulePreviews[0].TechId, 780);

  struct Bad {
    Single ScaleX;
    bool Object;
  };
  // The scale divides by the model's width, so zero or a negative width cannot give a usable one.
  // The third case has a valid width but no object to draw.
  for (const Bad& bad : {Bad{0, true}, Bad{-1, true}, Bad{2, false}}) {
    // Emptied first, so that a preview recorded by an earlier frame cannot be taken for one of
    // this frame.
    ModulePreviews.clear();
    GiveModuleModel(780, bad.ScaleX, bad.Object);
    DrawEngineeringFrame();
    EXPECT_TRUE(ModulePreviews.empty()) << bad.ScaleX << " " << bad.Object;
  }
  ModulePreviews.clear();
  TechTables.ScienceTechs[0].Common.BaseModel = 30000;  // no such asset row
  DrawEngineeringFrame();
  EXPECT_TRUE(ModulePreviews.empty());
}
}  // namespace
