// The engineering database's sheets through the 2D recorder: figures, additions, effects, the
// cost block, and the guarded cases (a chosen index read only from its own list, no ordnance, a
// beam without a tick interval).
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
// Sheet rows are told apart by these two colours: an upgrade's additions and its cost block are
// painted yellow, the plain module rows are not.
const SurfaceColor kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0);

// Each test starts with the station built and the database open, switches sheets with
// RunCommand(401 to 408), edits the module or technology tables in place, then calls Repaint and
// reads `page`. A changed field shows only after another Repaint, because `page` holds the texts
// of the last painting.
class SheetsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    CreateStation(MakeVector(0, -1.25f, 0), 0, 4, -30);
    ShowEngineeringDatabase();
  }
  // Looks up the last hardpoint at each call and keeps no reference: the same expression yields a
  // turret after command 402, a beam after 403 and a reactor after 405, so it must be called after
  // the sheet has been chosen.
  Hardpoint& Sample() { return Station.Hardpoints[Station.Hardpoints.Upper()]; }
  // FamilyIndex counts within the sample's own family, so this is meaningful only while the turret
  // sheet is open; on the beam sheet the same number indexes Station.Beams.
  TurretModule& Turret() { return Station.Turrets[Sample().FamilyIndex]; }
  BeamModule& Beam() { return Station.Beams[Sample().FamilyIndex]; }

  // Chooses element index of the list `family` as the upgrade, with the given fields.
  UpgradeTech& ChooseUpgrade(Integer index) {
    // List and index are set together, because a sheet takes the index only when the list is the
    // one it reads; 790 goes with UpgradeTechs.
    DatabaseTechList = 790;
    DatabaseTechId = index;
    UpgradeTech& u = TechTables.UpgradeTechs[index];
    const TechCommon common = u.Common;
    // Clears the figures but puts Common back, so name, costs and tech level stay those of the
    // table, and an addition seen later can only come from a field the test sets on the returned
    // reference.
    u = UpgradeTech{};
    u.Common = common;
    return u;
  }
  // Empties the recorder first, so `page` and calls2D describe one painting only. Pointers
  // returned by Find point into `page` and do not survive this call.
  void Repaint() {
    calls2D.clear();
    RedrawWindow(400);
    page = Texts(3);
  }
  // Exact position match. Where two texts share a place the earlier one is returned, as with the
  // beam's "Maximum" row, which is painted twice when an upgrade is chosen. "(none)" is also what
  // tests expect for a row that must be empty.
  std::string At(Integer x, Integer y) const {
    for (const Draw2DCall& t : page)
      if (t.x1 == x && t.y1 == y) return t.text;
    return "(none)";
  }
  const Draw2DCall* Find(const std::string& text) const {
    for (const Draw2DCall& t : page)
      if (t.text == text) return &t;
    return nullptr;
  }
  // Keeps the order of `page`, so comparing the whole list also proves that no further yellow text
  // was painted.
  std::vector<std::string> Yellow() const {
    std::vector<std::string> texts;
    for (const Draw2DCall& t : page)
      if (t.colour.value == kYellow.value) texts.push_back(t.text);
    return texts;
  }
  std::vector<Draw2DCall> page;
};

using Lines = std::vector<std::string>;

// Runs no command and chooses nothing: entering alone must show the tower with entry 0 of
// StationTechs. Values that come from the table are compared with the table, not with literals.
TEST_F(SheetsTest, TheTowerSheetOnEntering) {
  Repaint();
  const Draw2DCall* heading = Find("TOWER & UPGRADE DATABASE");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->x1, 32);
  EXPECT_EQ(heading->font, 1);
  EXPECT_EQ(heading->size, 12);
  EXPECT_TRUE(heading->shadow);
  const StationTech& t = TechTables.StationTechs[0];
  EXPECT_EQ(At(250, 80), t.Common.MdleName);
  EXPECT_EQ(At(250, 112), "Tech Level: 1");
  EXPECT_EQ(At(250, 134), "Armour:     5");
  EXPECT_EQ(At(250, 146), "Hull:       " + std::to_string(t.AddHull));
  EXPECT_EQ(At(250, 210), "Base Cost:  $" + std::to_string(t.Common.BaseCost));
  EXPECT_EQ(At(250, 232), "Required Tech Level: " + RomanNumeral(t.Common.Tech, kTrue));
  EXPECT_TRUE(Yellow().empty());
  for (const Draw2DCall& c : page) {
    EXPECT_TRUE(c.shadow) << c.text;
    // The heading and the name stand at 80 or above and may be larger; all rows below must have
    // size 10.
    if (c.y1 > 80) { EXPECT_EQ(c.size, 10) << c.text; }
  }
  // The frame and the gap the category buttons cross.
  bool frame = false, gap = false;
  for (const Draw2DCall& c : calls2D) {
    if (c.kind != Draw2DCall::Box) continue;
    frame |= c.x1 == 100 && c.y1 == 60 && c.x2 == 770 && c.y2 == 460 && c.colour.value == RGB(0x22, 0x44, 0x88).value;
    gap |= c.x1 == 95 && c.y1 == 71 && c.x2 == 105 && c.y2 == 397;
  }
  EXPECT_TRUE(frame);
  EXPECT_TRUE(gap);
}

TEST_F(SheetsTest, TurretFireRateAndItsGain) {
  RunCommand(402);
  Turret().Time = 10;
  Turret().UpgradeTime = 0;
  Turret().Speed = 1;
  ChooseUpgrade(1).AddTime = 10;
  Repaint();
  EXPECT_EQ(At(250, 146), "Fire Rate:  120/min");
  EXPECT_EQ(At(410, 146), "+33%");
  // Stops the test here if the list is shorter, since the next two lines index it.
  ASSERT_GE(Yellow().size(), 2u);
  // The cost heading directly after the gain shows that no second addition was painted between
  // them. 120 a minute is a shot every 500 ms, and a third more makes 160.
  EXPECT_EQ(Yellow()[0], "+33%") << "no other addition";
  EXPECT_EQ(Yellow()[1], "Upgrade Cost:");
}

// The plus sign is put before the number whatever its sign, so -2 reads "+-2". A tech level of 0
// is written as the digit.
TEST_F(SheetsTest, ANegativeAdditionAndTechLevelZero) {
  RunCommand(402);
  UpgradeTech& u = ChooseUpgrade(1);
  u.AddEReq = -2;
  u.Common.Tech = 0;
  Repaint();
  EXPECT_EQ(At(410, 112), "+-2");
  EXPECT_NE(Find("Required Tech Level: 0"), nullptr);
}

// An upgrade with no figure shows only its cost block; with no positive cost the cost row stays
// empty and the level stands 34 below the heading (36 on the tower sheet).
TEST_F(SheetsTest, AnAllZeroUpgradeAndOneWithoutCost) {
  RunCommand(402);
  // With no weapon effect and no point defence the effects list is the single row " None" at 202,
  // which fixes the cost block: heading at 234, cost at 246, level at 268.
  Turret().Weapon = Weapon{};
  Turret().PointDefence = kFalse;
  UpgradeTech& u = ChooseUpgrade(1);
  u.Common.BaseCost = 0;
  u.Common.VarCost = 40;
  Repaint();
  // The level text is read back from the page because Common.Tech came from the table; the
  // comparison still proves that exactly three yellow texts exist.
  EXPECT_EQ(Yellow(), (Lines{"Upgrade Cost:", "$40 per level", At(250, 268)}));
  EXPECT_EQ(At(250, 246), "$40 per level");
  u.Common.VarCost = 0;
  u.Common.LvlCost = 25;
  Repaint();
  EXPECT_EQ(At(250, 246), "$25 x module level");
  u.Common.LvlCost = 0;
  Repaint();
  EXPECT_EQ(Yellow(), (Lines{"Upgrade Cost:", At(250, 268)}));
  EXPECT_EQ(At(250, 234), "Upgrade Cost:");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
  EXPECT_EQ(At(250, 268).rfind("Required Tech Level: ", 0), 0u);

  RunCommand(401);
  DatabaseTechList = 710;
  DatabaseTechId = 2;
  // Built from Common alone, so all other figures of the entry are zero and only the cost block
  // can be yellow. Its level row stands at 210 + 36 = 246.
  TechTables.StationTechs[2] = StationTech{TechTables.StationTechs[2].Common};
  TechTables.StationTechs[2].Common.BaseCost = 0;
  TechTables.StationTechs[2].Common.VarCost = 0;
  TechTables.StationTechs[2].Common.LvlCost = 0;
  Repaint();
  EXPECT_EQ(Yellow(), (Lines{"Upgrade Cost:", At(250, 246)}));
  EXPECT_EQ(At(250, 210), "Upgrade Cost:");
}

TEST_F(SheetsTest, NoEffectMovesTheCostBlockUnderNone) {
  RunCommand(402);
  Turret().Weapon = Weapon{};
  Turret().PointDefence = kFalse;
  Repaint();
  EXPECT_EQ(At(250, 190), "Weapon Effects:");
  EXPECT_EQ(At(250, 202), " None");
  EXPECT_EQ(At(250, 234).rfind("Base Cost:  $", 0), 0u);
  EXPECT_EQ(At(250, 256).rfind("Required Tech Level: ", 0), 0u);

  RunCommand(403);
  const Single updateTime = Beam().Weapon.UpdateTime;
  Beam().Weapon = Weapon{};
  // The tick interval is put back, since a beam without one is a case of its own and would mix two
  // effects in this test.
  Beam().Weapon.UpdateTime = updateTime;
  Beam().PointDefence = kFalse;
  Repaint();
  // The beam sheet has its effects 12 lower than the turret sheet: " None" at 214 instead of 202,
  // the cost at 246 instead of 234.
  EXPECT_EQ(At(250, 214), " None");
  EXPECT_EQ(At(250, 246).rfind("Base Cost:  $", 0), 0u);
}

TEST_F(SheetsTest, TheTurretsEffectsInTheirOrder) {
  RunCommand(402);
  Weapon& w = Turret().Weapon;
  Turret().PointDefence = kTrue;
  w.Type = WeaponEnergyBolt;
  w.Radius = 2;
  w.Penetration = 0.25f;
  w.EMP = 3;
  w.ION = 4;
  w.ArmrDmg = 5;
  Repaint();
  const Lines expected = {" Point Defense", " Blast Radius (2)", " Shield Penetration (25%)",
                          " Electromagnetic Pulse (3)", " Ionic Disruption (4)", " Anti-Armour (5)"};
  // One row of 12 per effect from 202 on, so the sixth stands at 262. A wrong order or a gap fails
  // at the row where it begins.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(At(250, static_cast<Integer>(202 + 12 * i)), expected[i]);
}

TEST_F(SheetsTest, ASingularityTurret) {
  RunCommand(402);
  TechTables.TurretTechs[0].Weapon.Type = WeaponSingularity;
  Turret().Weapon = Weapon{};
  Turret().Weapon.Type = WeaponSingularity;
  Turret().Weapon.Damage = 4;
  Turret().Scale = 1.5f;
  Turret().PointDefence = kFalse;
  Repaint();
  // Damage times Scale: 4 x 1.5 = 6, followed by the distance factor as text. The penetration row
  // of a singularity is painted even at 0%.
  EXPECT_EQ(At(250, 168), "Damage:     6 x D");
  EXPECT_EQ(At(250, 202), " Singularity");
  EXPECT_EQ(At(250, 214), " Penetration (0%)");
}

TEST_F(SheetsTest, TheBeamsChargeAndItsUpgrade) {
  RunCommand(403);
  Beam().MaxCharge = 1.5f;
  Beam().ChargeRate = 0;
  Repaint();
  EXPECT_EQ(At(250, 146), "Charge:     150%");
  EXPECT_EQ(At(250, 158), "Maximum:    2.00 sec");
  // The charging time falls from 2.00 to 1.00 sec, half of it, and the gain reads +50%.
  ChooseUpgrade(3).AddCharge = 10;
  Repaint();
  // The black box over the row, the row again with the upgrade, then the gain.
  size_t box = 0, again = 0, gain = 0;
  // Indices in calls2D give the painting order. The box has to come before the repeated row, or it
  // would cover it.
  for (size_t i = 0; i < calls2D.size(); ++i) {
    const Draw2DCall& c = calls2D[i];
    if (c.kind == Draw2DCall::Box && c.x1 == 250 && c.y1 == 160 && c.x2 == 418 && c.y2 == 172) box = i;
    if (c.kind == Draw2DCall::Text && c.text == "Maximum:    1.00 sec" && c.colour.value == kWhite.value) again = i;
    if (c.kind == Draw2DCall::Text && c.x1 == 418 && c.y1 == 158) {
      gain = i;
      EXPECT_EQ(c.text, "+50%");
      EXPECT_EQ(c.colour.value, kYellow.value);
    }
  }
  // Index 0 also means "not found", so this demands a box that was seen.
  EXPECT_GT(box, 0u);
  EXPECT_GT(again, box);
  EXPECT_GT(gain, again);
}

TEST_F(SheetsTest, ABeamWithoutTickIntervalShowsNoRate) {
  RunCommand(403);
  // Damage and its addition are set above zero, so a rate of 0.0 can only come from the missing
  // interval.
  for (Single t : {0.0f, -1.0f}) {
    Beam().Weapon.UpdateTime = t;
    Beam().Weapon.Damage = 3;
    ChooseUpgrade(1).AddDamage = 2;
    Repaint();
    EXPECT_EQ(At(250, 180), "Damage:     0.0/sec") << t;
    EXPECT_EQ(At(418, 180), "+0.0") << t;
  }
  // With an interval of 500 ms there are two ticks a second: 3 x 1000 / 500 = 6.0.
  Beam().Weapon.UpdateTime = 500;
  Beam().Scale = 1;
  Repaint();
  EXPECT_EQ(At(250, 180), "Damage:     6.0/sec");
}

TEST_F(SheetsTest, TheMissileSheetsInterceptorsAndAnEmptyLauncher) {
  RunCommand(404);
  for (Integer o : {1, 2}) {
    SubSelection = o;
    Repaint();
    EXPECT_EQ(At(250, 156), TechTables.OrdnanceTechs[o].Name);
    EXPECT_EQ(At(250, 226), " Point Defense") << o;
  }
  // With ordnance 0 the four rows of its figures stay blank, and the launcher has no effects to
  // list.
  SubSelection = 0;
  Repaint();
  for (Integer y : {156, 168, 180, 192}) EXPECT_EQ(At(250, y), "(none)") << y;
  EXPECT_EQ(At(250, 226), " None");
}

// DatabaseTechId is read only from the list it indexes, and only inside it.
TEST_F(SheetsTest, AChosenIndexOfAnotherListOrPastItsEndShowsNoUpgrade) {
  struct Case {
    Integer Category, List, Index;
  };
  const Case cases[] = {
      {402, 720, 1},    // a family upgrade on a weapon sheet
      {405, 790, 1},    // an upgrade technology among a reactor's options
      {402, 790, 200},  // past the end of UpgradeTechs
      {405, 750, 200},  // past the end of ReactorTechs
      {401, 790, 1},    // the tower reads StationTechs
      {408, 750, 1},
  };
  for (const Case& c : cases) {
    RunCommand(c.Category);
    DatabaseTechList = c.List;
    DatabaseTechId = c.Index;
    Repaint();
    const std::string what = std::to_string(c.Category) + " " + std::to_string(c.List) + " " + std::to_string(c.Index);
    EXPECT_EQ(Find("Upgrade Cost:"), nullptr) << what;
    bool base = false;
    // Searched over the whole page, as the row's height differs from sheet to sheet.
    for (const Draw2DCall& t : page) base |= t.text.rfind("Base Cost:  $", 0) == 0;
    EXPECT_TRUE(base) << what;
    for (const std::string& y : Yellow()) EXPECT_NE(y.rfind("+", 0), 0u) << what << ": " << y;
  }
}

TEST_F(SheetsTest, TheReactorsBreeding) {
  RunCommand(405);
  ReactorModule& m = Station.Power.Reactors[Sample().FamilyIndex];
  m.Breed = 10;
  Repaint();
  EXPECT_EQ(At(315, 126), "+10% energy stores");
  const Draw2DCall* breed = Find("+10% energy stores");
  ASSERT_NE(breed, nullptr);
  EXPECT_EQ(breed->colour.value, kYellow.value);
  // An upgrade that raises the generation: its gain at 315, the breeding beside it.
  DatabaseTechList = 750;
  DatabaseTechId = 1;
  ReactorTech& u = TechTables.ReactorTechs[1];
  u.AddPower = 10;
  // AddScale 0 and Scale 1 leave AddPower as the whole gain, so it reads "+10". The breeding then
  // moves to 339, which is 315 plus 8 pixels for each of its three characters.
  u.AddScale = 0;
  m.Scale = 1;
  Repaint();
  EXPECT_EQ(At(315, 126), "+10");
  EXPECT_EQ(At(339, 126), "(+10% E stores)");
  // One that does not: no gain, the breeding at 315 again.
  u.AddPower = 0;
  Repaint();
  EXPECT_EQ(At(315, 126), "+10% energy stores");
  EXPECT_EQ(At(250, 190), "Upgrade Cost:");
}

TEST_F(SheetsTest, TheShieldsRecoveryMitigationAndInvulnerability) {
  RunCommand(406);
  ShieldModule& m = Station.Shielding.Shields[Sample().FamilyIndex];
  m.Recover = 10;
  m.Focus = 5;
  m.Inv = 1;
  Repaint();
  EXPECT_EQ(At(250, 158), "Recovery:   50%");
  EXPECT_EQ(At(250, 192), "Max:        50%");
  EXPECT_EQ(At(410, 180), "+Inv");
  EXPECT_EQ(At(250, 222).rfind("Base Cost:  $", 0), 0u);
  EXPECT_EQ(At(250, 244).rfind("Required Tech Level: ", 0), 0u);
}

TEST_F(SheetsTest, EngineeringSalvageAndEfficiency) {
  RunCommand(407);
  EngineeringModule& m = Station.Engineering.EngineeringModules[Sample().FamilyIndex];
  // No salvage bonus reads as 100%, not 0%.
  m.Salvage = 0;
  m.Production = 2;
  Repaint();
  EXPECT_EQ(At(250, 134), "Salvage:    100%");
  EXPECT_EQ(At(250, 192), "Efficiency: 100%");
}

TEST_F(SheetsTest, APlainLabAndAScienceUpgradeWithBothScales) {
  RunCommand(408);
  // Without an energy demand the lab is described as a basic facility and has no device row at
  // 192, so the cost block moves up to 202; the device further down puts it at 224.
  Station.DeviceEnergyReq = 0;
  Repaint();
  EXPECT_EQ(At(250, 112), "Basic Research Facility");
  EXPECT_EQ(At(250, 192), "(none)");
  EXPECT_EQ(At(250, 202).rfind("Base Cost:  $", 0), 0u);
  DatabaseTechList = 780;
  DatabaseTechId = 1;
  ScienceTech& u = TechTables.ScienceTechs[1];
  u.AddEReq = 0;
  u.AddShield = 0;
  u.AddEnergyScale = 0.1f;
  u.AddProdScale = 0.2f;
  Repaint();
  EXPECT_EQ(At(410, 146), "(none)");
  EXPECT_EQ(At(410, 158), "+10%");
  EXPECT_EQ(At(410, 170), "+20%");
  // A device: its line, and the cost block below it.
  DatabaseTechId = 0;
  Sample().Kind = ModuleGravityWell;
  Station.DeviceEnergyReq = 12;
  Repaint();
  EXPECT_EQ(At(250, 112), "Energy Use: 12 MW");
  EXPECT_EQ(At(250, 192), "Gravity Well Generator");
  EXPECT_EQ(At(250, 224).rfind("Base Cost:  $", 0), 0u);
}
}  // namespace
