// The one-module panel over every family: title, value and level numbers, the work in progress,
// each family's read-outs with their colours, the power line, and figures that never show "inf"
// or "nan" when a divisor is zero.
#include "hud/panel.h"
#include "hud_draw_support.h"

namespace {

// Slot numbers count from 1, and slot 1 holds the command tower, so the module tests work on slot
// 2. A test that wants the tower's panel selects slot 1 itself.
constexpr Integer kSlot = 2;

class ModulePanelTest : public HudTest {
 protected:
  // The base fixture runs first and the selection is made last, so each test body starts inside a
  // mission with just slot 2 selected and only has to fill in station data before it draws.
  void SetUp() override {
    HudTest::SetUp();
    InitQuadCorners();
    SelectedMission = 1;
    SetUpPanelViews();
    StartMission(2);
    SelectSlots({kSlot});
  }
  // Slot 2 as a module of kind with its family record 1; the power line's fields set as a running
  // module's.
  static Hardpoint& Module(Integer kind, Integer techId) {
    // Returns the live hardpoint, so a caller can override a field in place, as the reactor test
    // does with PowerPriority. Only the hardpoint is written: the family list must be resized to
    // hold record 1 by the test, before or after this call but before drawing. Demand and
    // allocation are both 12, which is where the 12 MW in the expected power lines comes from.
    Hardpoint& h = Station.Hardpoints[kSlot];
    h.Kind = kind;
    h.TechId = techId;
    h.FamilyIndex = 1;
    h.UpgradeCount = 1;
    h.PowerPriority = 1;
    h.PowerLevel = 1;
    h.PowerDemand = 12;
    h.PowerAllocated = 12;
    return h;
  }
  // Each call records a fresh frame, so a test changes the station and draws again; an earlier
  // HudDraws keeps showing the earlier state.
  static HudDraws Draw() { return Record([] { DrawHudPanel(); }); }
  // Expects exactly one text at this height, so a read-out drawn twice or over another fails here
  // even when its words are right. With none it returns an empty string, because front() on an
  // empty vector is undefined.
  static std::string Line(const HudDraws& d, Integer y) {
    const std::vector<Draw2DCall> at = d.TextsAtY(y);
    EXPECT_EQ(at.size(), 1u) << "lines at y " << y;
    return at.empty() ? std::string() : at.front().text;
  }
  // Takes the first text at the height and does not check how many there are; pair it with Line
  // where that matters. The fallback number avoids calling front() on an empty vector.
  static uint32_t Colour(const HudDraws& d, Integer y) {
    const std::vector<Draw2DCall> at = d.TextsAtY(y);
    return at.empty() ? 0xDEADu : at.front().colour.value;
  }
};

// A plain, case-sensitive substring search over the texts of one frame, so it has to be repeated
// after each new Draw. A label that happened to contain "inf" or "nan" inside a word would fail as
// well.
void ExpectNoBadNumbers(const HudDraws& d) {
  for (const Draw2DCall& c : d.TextsStarting("")) {
    EXPECT_EQ(c.text.find("inf"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("nan"), std::string::npos) << c.text;
  }
}

}  // namespace

TEST_F(ModulePanelTest, TheTowerShowsHullArmourAndLevel) {
  SelectSlots({1});
  Station.Hull = 800;
  Station.MaxHull = 1000;
  struct Case {
    Integer armour;
    const char* text;
  };
  // The percentages fit 100 * 5 / (5 + armour): 5 / 5 gives 100%, 5 / 10 gives 50% and 5 / 20
  // gives 25%. Armour of -5 would make that divisor zero, which the last test of this fixture
  // draws.
  for (const Case& c : {Case{0, "Armour: +0 (Damage reduced to 100%)"}, Case{5, "Armour: +5 (Damage reduced to 50%)"},
                        Case{15, "Armour: +15 (Damage reduced to 25%)"}}) {
    Station.Armour = c.armour;
    const HudDraws d = Draw();
    EXPECT_EQ(Line(d, 650), c.text);
    EXPECT_EQ(Line(d, 635), "Hull:   800/1000");
    EXPECT_EQ(Line(d, 675), "Station Technology Level: IV");
    const Draw2DCall title = d.Text("Command Tower Level ");
    EXPECT_EQ(title.x1, 420);
    EXPECT_EQ(title.font, 1);
    EXPECT_EQ(title.size, 12);
  }
}

// Damage is shown after scaling, 10 * 1.5 = 15, and the two fire-rate figures are one value told
// twice, since 60 / 0.50 sec is 120 a minute. Both must stay the same in all cases because only
// the weapon's type and effects change.
TEST_F(ModulePanelTest, TurretFigures) {
  Station.Turrets.Resize(1);
  TurretModule& t = Station.Turrets[1];
  Module(ModuleTurret, 720);
  t.Time = 10;
  t.UpgradeTime = 0;
  t.Speed = 1;
  t.Scale = 1.5f;
  t.Weapon.Damage = 10;
  t.Weapon.Range = 100;
  struct Case {
    Integer type;
    Single radius, penetration;
    Integer emp, ion, armour;
    const char* text;
  };
  // The texts are compared to the last character: without any effect the line still ends in the
  // space after the range. Type 4 adds "x Dist", and the word for penetration differs between the
  // second and third case. A radius of 2.5 must read 3, so cutting off the fraction or rounding
  // halves to even would fail.
  const Case cases[] = {
      {3, 0, 0, 0, 0, 0, "DMG: 15  Range: 100 "},
      {4, 0, 0.5f, 0, 0, 0, "DMG: 15 x Dist  Range: 100  +Pen"},
      {3, 5, 0.5f, 1, 1, 1, "DMG: 15  Range: 100  Blast: 5  +Shld Pen +EMP +Ion +DMG Armr"},
      {4, 2.5f, 0, 0, 1, 0, "DMG: 15 x Dist  Range: 100  Blast: 3  +Ion"},
  };
  for (const Case& c : cases) {
    t.Weapon.Type = c.type;
    t.Weapon.Radius = c.radius;
    t.Weapon.Penetration = c.penetration;
    t.Weapon.EMP = c.emp;
    t.Weapon.ION = c.ion;
    t.Weapon.ArmrDmg = c.armour;
    const HudDraws d = Draw();
    EXPECT_EQ(Line(d, 675), c.text);
    EXPECT_EQ(Line(d, 660), "Fire Rate: 0.50 sec (120/min)");
    EXPECT_EQ(Line(d, 635), "ACTIVE - PRIORITY HIGH (12 MW)");
  }
}

// The weapon has type 4, a radius and penetration, the values that give a turret its distance and
// blast words, yet the beam's line leaves those out and says "+Shld Pen". Damage becomes a rate:
// 10 every 100 ms is 100.0/sec. The charge of 0.5 is shown as 50.0% of a single charge, not of the
// maximum 1.5, and brings 50.0/sec.
TEST_F(ModulePanelTest, ABeamNeverShowsDistanceBlastOrPenetration) {
  Station.Beams.Resize(1);
  BeamModule& b = Station.Beams[1];
  Module(ModuleBeam, 730);
  b.Scale = 1;
  b.Charge = 0.5f;
  b.MaxCharge = 1.5f;
  Weapon& w = b.Weapon;
  w.Type = 4;
  w.Damage = 10;
  w.UpdateTime = 100;
  w.Range = 100;
  w.Radius = 5;
  w.Penetration = 0.5f;
  w.EMP = w.ION = w.ArmrDmg = 1;
  const HudDraws d = Draw();
  EXPECT_EQ(Line(d, 660), "Charge: 50.0% (50.0/sec) Maximum: 1.5x");
  EXPECT_EQ(Line(d, 675), "DMG: 100.0/sec  Range: 100  +Shld Pen +EMP +Ion +DMG Armr");
}

TEST_F(ModulePanelTest, LauncherOrdnanceRows) {
  // The test writes and reads ordnance types up to number 5, so it stops here if the loaded table
  // is shorter.
  ASSERT_GE(TechTables.OrdnanceTechs.Upper(), 5);
  Station.Launchers.Resize(1);
  LauncherModule& l = Station.Launchers[1];
  Module(ModuleLauncher, 740);
  l.Time = 10;
  // Stocks of 7, 14, 21, 28 and 35 are all different, so a three-digit figure tells which type it
  // belongs to: "021" can only be type 3.
  for (Integer o = 1; o <= 5; ++o) Station.OrdnanceStates[o].Stock = static_cast<Integer>(o * 7);
  l.Ordnance.Resize(1);
  // The list's first entry names type 3, so the row must follow the type stored there and not its
  // position in the list.
  l.Ordnance[1] = 3;
  HudDraws d = Draw();
  EXPECT_EQ(Line(d, 660), "Fire Rate: 0.50 sec (120/min)");
  const Draw2DCall name = d.Text(TechTables.OrdnanceTechs[3].Name + ":");
  EXPECT_EQ(name.x1, 420);
  EXPECT_EQ(name.y1, 674);
  EXPECT_EQ(name.size, 8);
  EXPECT_EQ(d.Text("021").x1, 560);
  EXPECT_TRUE(d.TextsAtY(684).empty()) << "one type, one row";

  // With five types the rows split: the first two stay in the left column at x 420, and the third
  // to fifth fill the right one at x 600, in steps of 10 from y 674, which puts the fifth at 694.
  // The stock figure stands 140 to the right of its name, hence 560 and 740.
  l.Ordnance.Resize(5);
  for (Integer i = 1; i <= 5; ++i) l.Ordnance[i] = i;
  // An empty stock turns both the name and its "000" red, while type 2 with 14 left stays white.
  Station.OrdnanceStates[5].Stock = 0;
  d = Draw();
  const Draw2DCall fifth = d.Text(TechTables.OrdnanceTechs[5].Name + ":");
  EXPECT_EQ(fifth.x1, 600);
  EXPECT_EQ(fifth.y1, 694);
  EXPECT_EQ(fifth.colour.value, kRedText);
  const Draw2DCall none = d.Text("000");
  EXPECT_EQ(none.x1, 740);
  EXPECT_EQ(none.y1, 694);
  EXPECT_EQ(none.colour.value, kRedText);
  EXPECT_EQ(d.Text(TechTables.OrdnanceTechs[3].Name + ":").x1, 600) << "the third heads the right column";
  EXPECT_EQ(d.Text("014").colour.value, kWhiteText);
}

TEST_F(ModulePanelTest, AReactorShowsItsBreedingShareOnlyWithBreed) {
  Station.Power.Reactors.Resize(1);
  ReactorModule& r = Station.Power.Reactors[1];
  // Priority 0 keeps the power line away; a reactor puts its own output at y 635, where other
  // modules show that line, and Line would fail on two texts there.
  Module(ModuleReactor, 750).PowerPriority = 0;
  r.Output = 10;
  r.Scale = 0.5f;
  r.Cells = 250;
  Station.EnergyScale = 0.5f;
  // Stored energy and station output differ from the reactor's own 250 and 10 on purpose: the cell
  // line must show this reactor's cells, while the total at y 675 must show the station's 35.
  Station.Power.StoredEnergy = 400;
  Station.Power.PowerOutput = 35;
  HudDraws d = Draw();
  EXPECT_EQ(Line(d, 635), "Power Output: 10 MW") << "no power line for a reactor";
  EXPECT_EQ(Line(d, 650), "Energy Cells: 250 MJ");
  EXPECT_EQ(Line(d, 675), "Total Reactor Output: 35 MW");
  r.Breed = 5;
  d = Draw();
  EXPECT_EQ(Line(d, 635), "Power Output: 10 +20 MW");
}

TEST_F(ModulePanelTest, ShieldStates) {
  Station.Shielding.Shields.Resize(1);
  ShieldModule& s = Station.Shielding.Shields[1];
  Hardpoint& h = Module(ModuleShield, 760);
  s.Capacity = 200;
  s.Regen = 3;
  Station.ShieldBonus = 1;
  struct Case {
    Single charge, allocated;
    Integer sectors;
    Single strength;
    const char* power;
    uint32_t powerColour;
    const char* shield;
    uint32_t shieldColour;
  };
  // An arc is ten degrees a sector, so 9 sectors read 90 and 36 read 360. The strength figures fit
  // a base of 5: 10 shows +5 and 1 - 5/10 = 50%, 25 shows +20 and 1 - 5/25 = 80%. A negative
  // charge reddens only the power text, and the shield text goes red without sectors or without
  // strength. Regen 3 and bonus 1 make +4 MW; with a negative allocation the line shows -12, the
  // size of the demand.
  const Case cases[] = {
      {-5, 12, 9, 10, "Power:   SHIELD DOWN", kRedText, "Shield:  +5 (Arc: 90\xBA DMG Mitigation: 50%)", kWhiteText},
      {100, 12, 0, 10, "Power:   100/200 MJ (+4 MW)", kWhiteText, "Shield:  Inactive (Set projection arc)", kRedText},
      {100, -1, 3, 0, "Power:   100/200 MJ (-12 MW)", kRedText, "Shield:  Inactive (Damage mitigation: 0%)", kRedText},
      {100, 12, 36, 25, "Power:   100/200 MJ (+4 MW)", kWhiteText, "Shield:  +20 (Arc: 360\xBA DMG Mitigation: 80%)",
       kWhiteText},
  };
  for (const Case& c : cases) {
    s.Charge = c.charge;
    h.PowerAllocated = c.allocated;
    s.Sectors = c.sectors;
    s.Strength = c.strength;
    const HudDraws d = Draw();
    EXPECT_EQ(Line(d, 660), c.power);
    EXPECT_EQ(Colour(d, 660), c.powerColour) << c.power;
    EXPECT_EQ(Line(d, 675), c.shield);
    EXPECT_EQ(Colour(d, 675), c.shieldColour) << c.shield;
  }
}

TEST_F(ModulePanelTest, EngineeringOnAndOff) {
  Station.Engineering.EngineeringModules.Resize(1);
  EngineeringModule& e = Station.Engineering.EngineeringModules[1];
  Hardpoint& h = Module(ModuleEngineering, 770);
  // Repair 5 at a scale of 0.5 is 2.5 and must round up to +3; production 0.2 * 0.5 = 0.1 is shown
  // as +10. The totals come from the station's rates: 7 is shown halved as 3.5/sec, 12 as it
  // stands.
  e.Repair = 5;
  e.Production = 0.2f;
  e.Scale = 0.5f;
  Station.ProductionScale = 0.5f;
  Station.Engineering.RepairRate = 7;
  Station.Engineering.ProductionRate = 12;
  HudDraws d = Draw();
  EXPECT_EQ(Line(d, 660), "Repair:     +3 (Total: 3.5/sec)");
  EXPECT_EQ(Line(d, 675), "Production: +10 (Total: 12/min)");
  EXPECT_EQ(Colour(d, 675), kWhiteText);
  // Losing power replaces only the module's own share with "Inactive"; the station totals stay on
  // the line, since they do not depend on this module's level.
  h.PowerLevel = 0;
  d = Draw();
  EXPECT_EQ(Line(d, 660), "Repair:     Inactive (Total: 3.5/sec)");
  EXPECT_EQ(Line(d, 675), "Production: Inactive (Total: 12/min)");
  EXPECT_EQ(Colour(d, 660), kRedText);
  EXPECT_EQ(Colour(d, 675), kRedText);
  EXPECT_EQ(Colour(d, 635), kRedText) << "the power line: active without power";
}

TEST_F(ModulePanelTest, ALabWithoutDeviceIsInactiveAndListsItsBonuses) {
  Module(ModuleScienceLab, 780).PowerPriority = 0;
  // Without a device energy demand the lab calls itself inactive. The two scales are fractions
  // shown as percentages, 0.25 as +25% and 0.1 as +10%, but the shield bonus is a plain amount.
  Station.DeviceEnergyReq = 0;
  Station.EnergyScale = 0.25f;
  Station.ShieldBonus = 1.5f;
  Station.ProductionScale = 0.1f;
  HudDraws d = Draw();
  EXPECT_EQ(Line(d, 635), "Research Facility:   Inactive");
  EXPECT_EQ(Colour(d, 635), kRedText);
  EXPECT_EQ(Line(d, 655), "Power Generation:      +25%");
  EXPECT_EQ(Line(d, 670), "Shield Generation:     +1.5");
  EXPECT_EQ(Line(d, 685), "Production Capacity:   +10%");
  Station.DeviceEnergyReq = 20;
  // Module sets the priority back to 1, so 2 has to be written after it. The power line now takes
  // y 635 from the research line, and the bonuses below must not move.
  Module(ModuleEmpGenerator, 781).PowerPriority = 2;
  d = Draw();
  EXPECT_EQ(Line(d, 635), "ACTIVE - PRIORITY MEDIUM (12 MW)");
  EXPECT_EQ(Line(d, 655), "Power Generation:      +25%");
}

TEST_F(ModulePanelTest, ThePowerLine) {
  Station.Turrets.Resize(1);
  Hardpoint& h = Module(ModuleTurret, 720);
  struct Case {
    Integer priority;
    Single level;
    const char* text;
    uint32_t colour;
  };
  // The sign of the priority says active or inactive and its size picks high, medium or low. White
  // needs both a positive priority and power: -3 with level 1 is red, and so is 1 with level 0,
  // though that one still reads ACTIVE.
  const Case cases[] = {
      {1, 1, "ACTIVE - PRIORITY HIGH (12 MW)", kWhiteText},
      {2, 1, "ACTIVE - PRIORITY MEDIUM (12 MW)", kWhiteText},
      {3, 1, "ACTIVE - PRIORITY LOW (12 MW)", kWhiteText},
      {-2, 0, "INACTIVE - PRIORITY MEDIUM (12 MW)", kRedText},
      {-3, 1, "INACTIVE - PRIORITY LOW (12 MW)", kRedText},
      {1, 0, "ACTIVE - PRIORITY HIGH (12 MW)", kRedText},
  };
  for (const Case& c : cases) {
    h.PowerPriority = c.priority;
    h.PowerLevel = c.level;
    // Copied out by value, because the recording and the vector returned by TextsAtY are
    // temporaries that end with this statement.
    const Draw2DCall line = Draw().TextsAtY(635).front();
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.colour.value, c.colour) << c.text;
    EXPECT_EQ(line.x1, 420);
    EXPECT_EQ(line.font, 0);
    EXPECT_EQ(line.size, 10);
    EXPECT_TRUE(line.shadow);
  }
}

TEST_F(ModulePanelTest, PendingWorkReplacesTheReadouts) {
  Hardpoint& h = Station.Hardpoints[kSlot];
  ASSERT_EQ(h.Kind, ModuleEmpty);
  h.InvestedValue = 250;
  Integer family = 0;
  const TechCommon& turret = GetTechCommon(family, 720);
  const TechCommon& upgrade = GetTechCommon(family, 791);
  const TechCommon& salvage = GetTechCommon(family, 700);
  struct Case {
    Integer kind, pending;
    bool tutorial;
    Single left;
    std::string text;
  };
  // The percentage is 1 - left / total, so a quarter of the time left reads 75%. In the tutorial
  // the technology's own time is not used: 0.5 left reads 75%, which means a total of 2. An
  // upgrade takes its UpgradeName where a construction takes MdleName.
  const Case cases[] = {
      {ModuleEmpty, 720, false, turret.Time * 0.25f, turret.MdleName + " construction... 75%"},
      {ModuleTurret, 791, false, upgrade.Time * 0.5f, upgrade.UpgradeName + "... 50%"},
      {ModuleTurret, 700, false, salvage.Time * 0.9f, " Salvaging... 10%"},
      {ModuleEmpty, 720, true, 0.5f, turret.MdleName + " construction... 75%"},
  };
  for (const Case& c : cases) {
    h.Kind = c.kind;
    h.TechId = c.kind == ModuleEmpty ? Integer{700} : Integer{720};
    h.FamilyIndex = c.kind == ModuleEmpty ? Integer{0} : Integer{1};
    Station.Turrets.Resize(1);
    h.PendingTech = c.pending;
    h.BuildTimeLeft = c.left;
    h.UpgradeLevels.Resize(1);
    h.UpgradeLevels[1] = UpgradeLevel{791, 2};
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    const HudDraws d = Draw();
    const Draw2DCall work = d.TextsAtY(662).front();
    EXPECT_EQ(work.text, c.text);
    // The line is centred on x 582: at 8 pixels a character, half its width is 4 times its length.
    EXPECT_EQ(work.x1, static_cast<Integer>(582 - 4 * c.text.size()));
    EXPECT_EQ(work.font, 2);
    EXPECT_EQ(work.size, 10);
    EXPECT_EQ(d.TextsAtY(610).size(), 1u) << "the title stays";
    if (c.kind == ModuleEmpty) {
      EXPECT_EQ(d.TextsAtY(610).front().text, "Empty Hardpoint");
    }
    EXPECT_EQ(d.Text("Value: $").text, "Value: $250");
    EXPECT_EQ(d.TextsAtY(722).size(), 1u) << "the level number stays";
    for (Integer y : {635, 650, 660, 675}) EXPECT_TRUE(d.TextsAtY(y).empty()) << "no read-out at " << y;
  }
}

TEST_F(ModulePanelTest, TheLevelNumbersLabelAtMostTheStripsEightIcons) {
  Hardpoint& h = Module(ModuleTurret, 720);
  Station.Turrets.Resize(1);
  h.UpgradeLevels.Resize(9);
  // Nine levels are given so that the ninth has to be dropped. The third is 12, which checks a
  // two-digit label and shows that the level is printed, not the position.
  for (Integer i = 1; i <= 9; ++i) h.UpgradeLevels[i] = UpgradeLevel{static_cast<Integer>(790 + i), i == 3 ? Integer{12} : i};
  h.InvestedValue = 1234;
  const HudDraws d = Draw();
  const std::vector<Draw2DCall> levels = d.TextsAtY(722);
  ASSERT_EQ(levels.size(), 8u);
  for (size_t k = 0; k < levels.size(); ++k) {
    const Integer i = static_cast<Integer>(k + 1);
    const Draw2DCall& c = levels[k];
    EXPECT_EQ(c.text, i == 3 ? "12" : std::to_string(i));
    // Each digit moves the label 7 to the left of its icon's anchor: the first stands at 405 + 35
    // - 7 = 433, the third, "12", at 405 + 105 - 14 = 496.
    EXPECT_EQ(c.x1, 405 + 35 * i - 7 * static_cast<Integer>(c.text.size()));
    EXPECT_EQ(c.font, 1);
    EXPECT_EQ(c.size, 8);
    EXPECT_FALSE(c.shadow) << "the numbers sit on the icons without a shadow";
  }
  const Draw2DCall value = d.Text("Value: $");
  EXPECT_EQ(value.text, "Value: $1234");
  // Right-aligned to x 760: "Value: $1234" has 12 characters of 8 pixels, so it starts at 664.
  EXPECT_EQ(value.x1, 760 - 8 * 12);
  EXPECT_EQ(value.y1, 713);
}

TEST_F(ModulePanelTest, AnEmptySlotInvitesABuild) {
  const HudDraws d = Draw();
  EXPECT_EQ(Line(d, 610), "Empty Hardpoint");
  const Draw2DCall invite = d.Text("Select module type to begin construction");
  EXPECT_EQ(invite.y1, 662);
  EXPECT_EQ(invite.font, 2);
  EXPECT_TRUE(d.TextsAtY(722).empty());
}

// Data the validator keeps out, should it come anyway: every figure shows a number.
TEST_F(ModulePanelTest, AZeroDivisorShowsZeroNeverInfOrNan) {
  Station.Turrets.Resize(1);
  TurretModule& t = Station.Turrets[1];
  Module(ModuleTurret, 720);
  // A Time of -10 brings the firing interval to zero, so the shots per minute would divide by it;
  // both figures must read 0.
  t.Time = -10;
  t.UpgradeTime = 0;
  HudDraws d = Draw();
  EXPECT_EQ(Line(d, 660), "Fire Rate: 0.00 sec (0/min)");
  ExpectNoBadNumbers(d);

  Station.Beams.Resize(1);
  Module(ModuleBeam, 730);
  Station.Beams[1].Weapon.UpdateTime = 0;
  Station.Beams[1].Weapon.Damage = 10;
  Station.Beams[1].Scale = 1;
  Station.Beams[1].Charge = 1;
  d = Draw();
  // rfind with position 0 tests for a prefix, so the rest of the weapon line is left open here.
  EXPECT_EQ(Line(d, 675).rfind("DMG: 0.0/sec", 0), 0u);
  ExpectNoBadNumbers(d);

  SelectSlots({1});
  Station.Armour = -5;
  d = Draw();
  // The plus sign is fixed text in front of a signed number, hence "+-5".
  EXPECT_EQ(Line(d, 650), "Armour: +-5 (Damage reduced to 0%)");
  ExpectNoBadNumbers(d);

  SelectSlots({kSlot});
  Hardpoint& h = Module(ModuleTurret, 720);
  h.PendingTech = 720;
  h.BuildTimeLeft = 3;
  // With 3 left of a total of 0 the progress has no meaningful value, but the work line must still
  // appear exactly once.
  TechTables.TurretTechs[0].Common.Time = 0;
  d = Draw();
  ExpectNoBadNumbers(d);
  EXPECT_EQ(d.TextsAtY(662).size(), 1u);
}
