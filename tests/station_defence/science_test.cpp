// The science lab's devices: charging, power, triggers, what each device fires, and the status
// timers that run down with or without a lab.
#include "defence_test_support.h"
#include "tests/station/station_test_support.h"

namespace {

// Steps the science lab one 20 ms frame at a time on a bare station with three slots and checks
// its charge, power demand and what it fires. BuildDevice puts a lab on slot 2 and turns it into a
// device, Frame grants the power and calls UpdateScienceLab, and FramesToFull repeats that until
// the charge reaches 1 or something fires. Tests that are not about charging write
// Station.DeviceCharge directly. The charge, the orders and the effects are global, so most table
// loops reset everything and call SetUp again for each row.
constexpr Integer kLab = 2;

// Stands apart from DefenceTest: the station comes from MakeBareStation, without shield
// generators, and sits above the origin.
class ScienceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    MakeBareStation(3);
    // Supplies the technology that device 786 is built from. Its energy requirement of 15 is the
    // full demand that the power checks expect.
    ScienceTech& field = Entry(TechTables.ScienceTechs, 6);
    field.Common = MakeCommon(786, "Tesseract Field", 4000, {}, {784, 785, 786});
    field.EnableTessaract = true;
    field.AddEReq = 15;
    Station.World = Station.InverseWorld = Station.Rotation = IdentityMatrix();
    // The height is held in the world matrix, its inverse and the position, and the three must
    // agree. Pulses and flashes are expected at this height.
    Station.World.m[3][1] = 0.75f;  // the station's height
    Station.InverseWorld.m[3][1] = -0.75f;
    Station.Position = D3DVECTOR{0, 0.75f, 0};
    Mission.Sector = 1;
    Screen = 6;
    EffectsDetail = 1;
    FrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }

  static Hardpoint& Lab() { return Station.Hardpoints[kLab]; }

  // A lab on slot 2 turned into the device (0: the bare lab).
  static void BuildDevice(Integer device) {
    // The lab has to stand before a device can be applied, as the device is an upgrade on the same
    // slot.
    ApplyTech(kLab, 780, false, false);
    if (device != 0) ApplyTech(kLab, device, false, false);
  }

  // One station frame of the lab with its demand granted, as UpdatePower does when power is
  // plentiful.
  static void Frame() {
    Hardpoint& lab = Lab();
    // The grant equals the demand that the previous update stated, so demand and supply are one
    // frame apart. A negative allocation or a lab switched off with priority -1 is left as it is.
    if (lab.PowerAllocated >= 0 && lab.PowerPriority > -1) lab.PowerAllocated = lab.PowerDemand;
    UpdateScienceLab();
  }

  // Frames until the device is full (DeviceCharge 1) or has fired, at most limit.
  static long FramesToFull(long limit) {
    for (long n = 1; n <= limit; ++n) {
      Frame();
      // Firing takes the charge away from 1 within the same update, so looking at the charge alone
      // would miss it; an effect in the list also ends the wait. The list must therefore be empty
      // at the start. Running into the limit gives -1, which fails the callers' checks.
      if (Station.DeviceCharge == 1 || ActiveEffects.Upper() > 0) return n;
    }
    return -1;
  }

  static Long CountArea(Integer gfx) {
    Long n = 0;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) n += ActiveEffects[i].Kind == EffectArea && ActiveEffects[i].Gfx == gfx;
    return n;
  }
};

TEST_F(ScienceTest, StatusTimersRunDownWithAndWithoutALab) {
  // The run without a lab comes first because the second pass builds one on the same station.
  for (bool lab : {false, true}) {
    SCOPED_TRACE(lab ? "with a lab" : "without a lab");
    if (lab) BuildDevice(0);
    Station.EmpTimer = 1;
    Station.IonTimer = 0.5f;
    Station.GravityTimer = -3;
    // At 20 ms the timers lose 2 points a second, so the EMP timer of 1 is empty after 25 frames.
    // The 30 frames that follow run past that point and show that it stops at 0. A negative
    // gravity timer goes straight to 0.
    Frame();  // 0.04 a frame
    EXPECT_FLOAT_EQ(Station.EmpTimer, 0.96f);
    EXPECT_FLOAT_EQ(Station.IonTimer, 0.46f);
    EXPECT_EQ(Station.GravityTimer, 0);
    for (int k = 0; k < 30; ++k) Frame();
    EXPECT_EQ(Station.EmpTimer, 0);
    EXPECT_EQ(Station.IonTimer, 0);
    // With no lab the update has no slot to work on, and a write through index 0 would land in
    // this unused element.
    const Hardpoint& none = Station.Hardpoints.items[0];
    EXPECT_EQ(none.PowerLevel, 0) << "slot 0 stays empty";
    EXPECT_EQ(none.PowerDemand, 0);
    EXPECT_EQ(none.Kind, 0);
  }
}

TEST_F(ScienceTest, ALabOffOrUnpoweredEmptiesTheChargeAndABareLabAsksNoPower) {
  BuildDevice(0);
  Frame();
  EXPECT_EQ(Lab().PowerDemand, 0);
  EXPECT_EQ(Lab().PowerLevel, 1);

  ApplyTech(kLab, 786, false, false);
  Station.DeviceCharge = 0.6f;
  Station.TesseractActive = kTrue;
  Lab().PowerAllocated = 0;  // the grant falls short of the demand stated last frame
  Lab().PowerDemand = 15;
  // Called directly, because Frame would first raise the grant to the demand and hide the
  // shortage. Demand has to stay at 15 while the lab is dark, or it would never be granted power
  // again.
  UpdateScienceLab();
  EXPECT_EQ(Lab().PowerLevel, 0);
  EXPECT_EQ(Station.DeviceCharge, 0);
  EXPECT_FALSE(IsTrue(Station.TesseractActive));
  EXPECT_EQ(Lab().PowerDemand, 15) << "it still asks, to be served again";

  Station.DeviceCharge = 0.6f;
  Lab().PowerPriority = -1;
  Frame();
  EXPECT_EQ(Station.DeviceCharge, 0);
  EXPECT_EQ(Lab().PowerDemand, 0) << "switched off";
  // Priority goes back to 1 so that the pending technology is the only reason left for the charge
  // to be lost.
  Lab().PowerPriority = 1;
  Lab().PendingTech = 700;
  Station.DeviceCharge = 0.6f;
  Frame();
  EXPECT_EQ(Station.DeviceCharge, 0) << "being dismantled";
}

TEST_F(ScienceTest, TheEmpGeneratorChargesByTheStationLevel) {
  struct Case {
    Integer screen, techLevel;
    long frames;    // to full from empty, at 20 ms
    Integer pulse;  // EMP and ion points of the pulse
  };
  // A full charge takes 1667 x 0.02 = 33.3 s at factor 1. Factor 0.5 doubles the frames to 3334,
  // and 6.25 cuts them to 1667 / 6.25, about 267. Levels 0 and 20 give the same time and pulse,
  // while level 30 charges more slowly but hits harder.
  const Case cases[] = {
      {6, 0, 1667, 20},  // 33.3 s
      {6, 20, 1667, 20},
      {6, 30, 3334, 25},  // K 0.5
      {5, 0, 267, 20},    // the showcase: K 6.25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " level " << c.techLevel);
    ResetAllState();
    SetUp();
    BuildDevice(784);
    Screen = c.screen;
    Station.TechLevel = c.techLevel;
    Station.ManualDischarge = kTrue;
    const long frames = FramesToFull(5000);
    EXPECT_NEAR(frames, c.frames, 1);
    // The showcase on screen 5 discharges by itself even in manual mode, so only the other rows
    // need an order and one more frame.
    if (c.screen != 5) {
      EXPECT_EQ(CountArea(25), 0) << "manual: waits for the order";
      Station.DischargeRequest = kTrue;
      Frame();
    }
    ASSERT_EQ(CountArea(25), 1);
    EXPECT_FALSE(IsTrue(Station.DischargeRequest));
    const Weapon& w = ActiveEffects[1].Weapon;
    EXPECT_EQ(w.EMP, c.pulse);
    EXPECT_EQ(w.ION, c.pulse);
  }
}

TEST_F(ScienceTest, TheAutomaticEmpFiresAtItsThresholdAndTheManualOneOnlyOnOrder) {
  struct Case {
    bool manual;
    Integer targets, shields;
    bool order, fires;
  };
  // Either 10 ships or 1000 shield points are enough alone, but 9 ships with 999 points do not add
  // up to a trigger. Manual mode ignores both counts, and an order fires in either mode.
  const Case cases[] = {
      {false, 10, 0, false, true},   {false, 9, 999, false, false}, {false, 0, 1000, false, true},
      {true, 10, 1000, false, false}, {true, 0, 0, true, true},     {false, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << c.manual << " ships " << c.targets << " shields " << c.shields);
    ResetAllState();
    SetUp();
    BuildDevice(784);
    Station.ManualDischarge = ToVBool(c.manual);
    Station.DeviceCharge = 1;
    Station.TargetsInEmpRange = c.targets;
    Station.ShieldsInEmpRange = c.shields;
    Station.DischargeRequest = ToVBool(c.order);
    Frame();
    EXPECT_EQ(CountArea(25), c.fires ? 1 : 0);
    // A pulse leaves the charge at 0, so the next one starts at once, whereas the gravity well
    // drops to -1 and has to recover first.
    EXPECT_EQ(Station.DeviceCharge, c.fires ? 0.0f : 1.0f);
  }
}

TEST_F(ScienceTest, AnOrderGivenWhileChargingFiresOnceFull) {
  BuildDevice(784);
  Station.ManualDischarge = kTrue;
  Station.DeviceCharge = 0.5f;
  // The request is stored and not dropped when the charge is too low, and is cleared only by the
  // pulse itself.
  Station.DischargeRequest = kTrue;
  Frame();
  EXPECT_EQ(CountArea(25), 0);
  EXPECT_TRUE(IsTrue(Station.DischargeRequest)) << "pending";
  EXPECT_GT(FramesToFull(2000), 0);
  EXPECT_EQ(CountArea(25), 1) << "fired in the frame it became full";
  EXPECT_FALSE(IsTrue(Station.DischargeRequest));
}

TEST_F(ScienceTest, TheEmpPulseAndItsFlashRing) {
  for (Integer detail : {1, 2, 3}) {
    for (Integer sector : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "detail " << detail << " sector " << sector);
      ResetAllState();
      SetUp();
      BuildDevice(784);
      EffectsDetail = detail;
      Mission.Sector = sector;
      Station.DeviceCharge = 1;
      Station.DischargeRequest = kTrue;
      PlayedSounds sounds;
      Frame();
      EXPECT_EQ(sounds.ids, sector == 0 ? std::vector<Integer>{} : std::vector<Integer>{SoundEMP});
      ASSERT_GE(ActiveEffects.Upper(), 1);
      const EffectRec& pulse = ActiveEffects[1];
      EXPECT_EQ(pulse.Kind, EffectArea);
      EXPECT_EQ(pulse.Gfx, 25);
      EXPECT_EQ(pulse.Hue, -1);
      EXPECT_EQ(pulse.Size, 40);
      EXPECT_EQ(pulse.Loops, 0);
      EXPECT_EQ(pulse.OwnerKind, ObjectStation) << "the station's side: it hits the ships";
      ExpectNear(pulse.Position, D3DVECTOR{0, 0.75f, 0});
      const Weapon& w = pulse.Weapon;
      EXPECT_EQ(w.Type, WeaponEnergyBolt);
      EXPECT_EQ(w.Damage, 0);
      EXPECT_EQ(w.Radius, 40);
      EXPECT_EQ(w.Range, 40);
      EXPECT_EQ(w.DropOff, 3);
      EXPECT_EQ(w.UpdateTime, -1);
      EXPECT_EQ(w.HP, -1);
      const Long flashes = ActiveEffects.Upper() - 1;
      // Detail 1, 2 and 3 give 0, 10 and 20 flashes. The pulse is appended first, so the flashes
      // start at slot 2.
      EXPECT_EQ(flashes, (detail - 1) * 10);
      for (Long i = 2; i <= ActiveEffects.Upper(); ++i) {
        const EffectRec& f = ActiveEffects[i];
        EXPECT_EQ(f.Gfx, 24);
        // Positions and ages are random here, so the checks are bounds: a starting age below 0.5,
        // a distance within the pulse radius of 40 plus a little rounding, and the station's own
        // height.
        EXPECT_GE(f.Age, 0);
        EXPECT_LT(f.Age, 0.5f);
        const double dx = f.Position.x, dz = f.Position.z;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 40.001);
        EXPECT_NEAR(f.Position.y, 0.75f, 1e-5);
      }
    }
  }
}

TEST_F(ScienceTest, TheFlashRingSetsNoAgeOnAnotherEffectWhenTheListIsFull) {
  BuildDevice(784);
  EffectsDetail = 3;
  EffectRec filler;
  filler.Kind = EffectAnimation;
  filler.Active = kTrue;
  filler.Age = 0.9f;
  // One slot is left below the cosmetic limit. The pulse takes it and all 20 flashes of detail 3
  // are refused, so an age written without checking that the flash was added would fall on some
  // other effect.
  ActiveEffects.Resize(kCosmeticEffectLimit - 1);
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) ActiveEffects[i] = filler;
  Station.DeviceCharge = 1;
  Station.DischargeRequest = kTrue;
  ScriptedDraws draws;
  // High draws make a misplaced age clearly different from the pulse's 0 and the filler's 0.9.
  for (int k = 0; k < 60; ++k) draws.Add(0.99f);
  Frame();
  ASSERT_EQ(ActiveEffects.Upper(), kCosmeticEffectLimit) << "the pulse fits, no flash does";
  EXPECT_EQ(ActiveEffects[kCosmeticEffectLimit].Gfx, 25);
  EXPECT_EQ(ActiveEffects[kCosmeticEffectLimit].Age, 0) << "the pulse's own age is untouched";
  EXPECT_EQ(ActiveEffects[kCosmeticEffectLimit - 1].Age, 0.9f);
  // That is 20 flashes at 4 draws each. Refused flashes still use up their draws, so a full list
  // does not shift the random sequence for what follows.
  EXPECT_EQ(draws.drawn, 80) << "the flashes' draws are made all the same";
}

TEST_F(ScienceTest, DemandAndTheCommandBarFollowTheCharge) {
  for (Integer device : {784, 786}) {
    SCOPED_TRACE(device);
    ResetAllState();
    SetUp();
    BuildDevice(device);
    const Single req = static_cast<Single>(Station.DeviceEnergyReq);
    Station.ManualDischarge = kTrue;
    Station.HullFraction = 1;
    Frame();
    EXPECT_EQ(Lab().PowerDemand, req) << "charging";
    // One more frame fills either device: the slower field gains 1 / 5000 = 0.0002 a frame, which
    // takes 0.9999 past 1, where it is capped.
    Station.DeviceCharge = 0.9999f;
    const Long builds = CommandBarBuilds;
    Frame();
    EXPECT_EQ(Station.DeviceCharge, 1);
    EXPECT_EQ(CommandBarBuilds, builds + 1) << "rebuilt in the frame the device became full";
    // Holding a full charge costs a fifth of the requirement, for example 3 instead of 15 for the
    // field. The lower demand is stated in the very frame that fills the device.
    EXPECT_FLOAT_EQ(Lab().PowerDemand, req * 0.2f);
    for (int k = 0; k < 5; ++k) Frame();
    EXPECT_EQ(CommandBarBuilds, builds + 1) << "and only then";
    EXPECT_FLOAT_EQ(Lab().PowerDemand, req * 0.2f);
  }
}

TEST_F(ScienceTest, TheGravityWellStrikesTheFirstShipInReach) {
  BuildDevice(785);
  Station.TechLevel = 3;
  Station.ManualDischarge = kTrue;  // ignored by the well
  const long frames = FramesToFull(1000);
  // 417 frames of 20 ms are 8.34 s. Manual mode is on and no order is given, yet the strike
  // further down still happens.
  EXPECT_NEAR(frames, 417, 1) << "about 8.3 s";
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_EQ(Station.DeviceCharge, 1) << "no ship in reach: it waits, full";
  EXPECT_FLOAT_EQ(Lab().PowerDemand, 2.0f) << "a fifth of 10";
  EXPECT_EQ(ActiveEffects.Upper(), 0);

  const Integer far = AddArmedShip(D3DVECTOR{0, 0, 45});
  Frame();
  EXPECT_EQ(ActiveEffects.Upper(), 0) << "45 units is out of reach";
  // Moved through the helper so that its matrices and its grid entry follow the position, and not
  // just the record.
  MoveShipForTest(far, D3DVECTOR{0, 0.75f, 20});
  PlayedSounds sounds;
  Frame();
  ASSERT_EQ(CountArea(28), 1) << "hit in the frame it came into reach";
  const EffectRec& well = ActiveEffects[1];
  ExpectNear(well.Position, D3DVECTOR{0, 0.75f, 20});
  EXPECT_EQ(well.Size, 3);
  EXPECT_EQ(well.OwnerKind, ObjectStation);
  EXPECT_EQ(well.Weapon.Type, WeaponGravityWell);
  EXPECT_EQ(well.Weapon.Damage, 2) << "round(3 x 0.5)";
  EXPECT_EQ(well.Weapon.UpdateTime, 200);
  EXPECT_EQ(well.Weapon.Radius, 3);
  EXPECT_EQ(well.Weapon.Penetration, 1);
  EXPECT_EQ(well.Weapon.ArmrDmg, 1);
  // The strike sends the charge below zero, and it has to climb back to 0 before charging can
  // begin. At about 34 frames that is roughly 0.03 a frame. The loop's limit of 100 keeps a charge
  // that never recovers from hanging the test.
  EXPECT_EQ(Station.DeviceCharge, -1);
  EXPECT_EQ(sounds.ids, std::vector<Integer>{SoundGravWell});
  // Recovering: back to 0 in about 0.67 s, then charging again.
  long recover = 0;
  while (Station.DeviceCharge < 0 && recover < 100) {
    Frame();
    ++recover;
  }
  EXPECT_NEAR(recover, 34, 1);
}

TEST_F(ScienceTest, TheWellsStrengthByLevelAndOnTheShowcase) {
  struct Case {
    Integer screen, techLevel, strength;
  };
  // The damage is half the level with halves rounded to the even number: level 1 gives 0.5 and so
  // 0, level 3 gives 1.5 and so 2, level 5 gives 2.5 and again 2, level 7 gives 3.5 and so 4. The
  // showcase uses 5 whatever the level.
  for (const Case& c : {Case{6, 1, 0}, Case{6, 3, 2}, Case{6, 5, 2}, Case{6, 7, 4}, Case{5, 1, 5}}) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << " level " << c.techLevel);
    ResetAllState();
    SetUp();
    BuildDevice(785);
    Screen = c.screen;
    Station.TechLevel = c.techLevel;
    Station.DeviceCharge = 1;
    AddArmedShip(D3DVECTOR{5, 0.75f, 0});
    Frame();
    ASSERT_EQ(CountArea(28), 1);
    EXPECT_EQ(ActiveEffects[1].Weapon.Damage, c.strength);
  }
}

TEST_F(ScienceTest, TheTesseractFieldChargesRunsUntilSpentAndTriggers) {
  BuildDevice(786);
  Station.ManualDischarge = kTrue;
  EXPECT_NEAR(FramesToFull(6000), 5000, 1) << "100 s";
  // Its triggers, each on a full field.
  struct Case {
    bool manual, order;
    Integer screen;
    Single hull;
    bool on;
  };
  // In automatic mode the field starts at a hull fraction of 0.5 or less, so 0.51 does not start
  // it. Manual mode ignores even 0.1 and waits for an order, except on the showcase, which starts
  // it unasked.
  const Case cases[] = {
      {false, false, 6, 0.5f, true},  {false, false, 6, 0.51f, false}, {true, false, 6, 0.1f, false},
      {true, true, 6, 1, true},       {true, false, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << c.manual << " order " << c.order << " screen " << c.screen
                                    << " hull " << c.hull);
    // The device stays built from row to row, so the active flag and the charge are put back by
    // hand; a field still running from the row before would hide whether this row's trigger
    // worked.
    Station.TesseractActive = kFalse;
    Station.DeviceCharge = 1;
    Station.ManualDischarge = ToVBool(c.manual);
    Station.DischargeRequest = ToVBool(c.order);
    Station.HullFraction = c.hull;
    Screen = c.screen;
    PlayedSounds sounds;
    Frame();
    EXPECT_EQ(IsTrue(Station.TesseractActive), c.on);
    EXPECT_EQ(sounds.ids, c.on ? std::vector<Integer>{SoundTesseract} : std::vector<Integer>{});
    if (c.on) { EXPECT_FALSE(IsTrue(Station.DischargeRequest)); }
  }
  // Once on it runs until spent, whatever the hull does.
  Screen = 6;
  Station.ManualDischarge = kFalse;
  Station.TesseractActive = kFalse;
  Station.DeviceCharge = 1;
  Station.HullFraction = 0.3f;
  Frame();
  ASSERT_TRUE(IsTrue(Station.TesseractActive));
  // The hull is repaired after the start, which takes away the reason for triggering but must not
  // stop the field.
  Station.HullFraction = 1;
  // Starts at 1 because the frame that switched the field on already counts as running.
  long running = 1;
  while (IsTrue(Station.TesseractActive) && running < 5000) {
    Frame();
    ++running;
    // Tested again after the frame, since the last one switches the field off and need not state
    // full demand.
    if (IsTrue(Station.TesseractActive)) { ASSERT_EQ(Lab().PowerDemand, 15) << "full demand while it runs"; }
  }
  EXPECT_NEAR(running, 1667, 2) << "about 33.3 s";
  EXPECT_EQ(Station.DeviceCharge, 0);
}

TEST_F(ScienceTest, OnTheShowcaseTheFieldChargesTenTimesFaster) {
  BuildDevice(786);
  Screen = 5;
  EXPECT_NEAR(FramesToFull(6000), 500, 1) << "10 s";
  // No frame runs between filling up and this check, so the field must start in the same update
  // that completes the charge.
  EXPECT_TRUE(IsTrue(Station.TesseractActive)) << "and switches on by itself";
}

}  // namespace
