// The beam turrets: lock-on meter, the held beam and its charge, release and power.
#include "engine/sound.h"
#include "weapons_test_support.h"

namespace {

// The second beam module (on slot 3), so the beam's OwnerSub is told from the slot.
constexpr Integer kBeam = 2;

// Builds two beam modules and drives only the second. A test locks on or charges through the
// helpers, calls Frame once per 20 ms step, then reads the module, its hardpoint and the effect
// record that the hardpoint links to.
class BeamTest : public WeaponsTest {
 protected:
  // The table entry and head model are filled in before ApplyTech is called, so both modules are
  // built from these values. The ship stands 20 units out, half the beam's range.
  void SetUp() override {
    WeaponsTest::SetUp();
    BeamTech& tech = TechTables.BeamTechs[0];  // damage 1.5, range 40, MaxCharge 1
    tech.Graphic = Graphic{52, 200, 0.7f, 1.0f};
    tech.SFX = 14;
    tech.AddTrack = 50;  // 0.5 degrees per ms
    tech.Common.AuxModel = 18;
    AddHeadModel(18, {D3DVECTOR{0, 0.4f, -0.3f}, D3DVECTOR{0, 0.5f, -0.3f}});
    ApplyTech(kTurretSlot, 730, false, false);
    ApplyTech(kSecondSlot, 730, false, false);
    ship = AddShip(SlotPoint(kSecondSlot, 0, 20));
  }
  static BeamModule& Beam() { return Station.Beams[kBeam]; }
  static Hardpoint& Slot() { return Station.Hardpoints[kSecondSlot]; }
  // Only this one module is updated, and power is granted anew each time. The effects update does
  // not run here, so a beam's Age stays where a test puts it unless the module itself changes it.
  static void Frame() {
    GrantPower();
    UpdateBeamModule(kBeam);
  }
  // Chooses the ship and points the head at it.
  void Lock() {
    Frame();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(Slot().Target.Index, ship);
    PointHead(kSecondSlot, SlotDirection(kSecondSlot, EnemyShips[ship].Position));
  }
  // Locks on and fills the meter; the frame after this one starts the beam.
  void Charge() {
    Lock();
    Beam().Burst = 1;
  }
  // Looks the record up through the slot's link on each call, so it is meaningful only while
  // EffectLink is not 0. Tests assert that first.
  static EffectRec& Running() { return ActiveEffects[Slot().EffectLink]; }
  Integer ship = 0;
};

}  // namespace

TEST_F(BeamTest, TheMeterFillsWhileLockedAndTheBeamLastsWhileItDrains) {
  // Time 100 halves both phases: the meter fills in 500 ms instead of 1000, and at 0.00033 per ms
  // the beam lasts about 1515 ms instead of 3030.
  struct Case {
    Integer time;
    double lockMs, beamMs;
  };
  for (const Case c : {Case{0, 1000, 1 / 0.00033}, Case{100, 500, 0.5 / 0.00033}}) {
    ActiveEffects.Clear();
    // The link is cleared along with the effects; a leftover value would end the locking loop
    // before its first frame.
    Slot().EffectLink = 0;
    Beam().Time = c.time;
    Beam().Burst = 0;
    DropTarget(Slot());
    Lock();
    double ms = 0;
    while (Slot().EffectLink == 0 && ms < 5000) {
      Frame();
      ms += FrameMs;
      // The demand is stated before the frame's meter grows.
      if (ms > FrameMs) {
        EXPECT_FLOAT_EQ(Slot().PowerDemand, 10) << "locking: the full demand";
      }
    }
    EXPECT_GE(ms, c.lockMs - 1e-6) << "Time " << c.time;
    EXPECT_LE(ms, c.lockMs + FrameMs + 1e-6) << "Time " << c.time;
    ms = 0;
    while (Slot().Target.Index != 0 && ms < 10000) {
      Frame();
      ms += FrameMs;
    }
    // One frame of slack either way, because time advances in 20 ms steps: for Time 0 the release
    // must be seen after 3020 or 3040 ms.
    EXPECT_GE(ms, c.beamMs - FrameMs) << "Time " << c.time;
    EXPECT_LE(ms, c.beamMs + FrameMs) << "Time " << c.time;
    EXPECT_NE(Slot().EffectLink, 0) << "the released beam fades on";
    Frame();
    EXPECT_FLOAT_EQ(Slot().PowerDemand, 2) << "no target: a fifth";
  }
}

TEST_F(BeamTest, WithoutARunningBeamTheChargeDecays) {
  Lock();
  Beam().Charge = 0.3f;
  // Five frames are 100 ms and take 0.1 off the 0.3. The next twenty would take 0.4, more than is
  // left, so they also show the stop at 0. All of this ends well before the 1000 ms at which the
  // meter would start a beam.
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_NEAR(Beam().Charge, 0.2, 1e-6) << "0.001 per ms";
  for (int k = 0; k < 20; ++k) Frame();
  EXPECT_FLOAT_EQ(Beam().Charge, 0);
}

TEST_F(BeamTest, ANewBeamStartsAtHalfChargeAndIsFedDamageAndSizeEveryFrame) {
  PlayedSounds sounds;
  Charge();
  // Starting from a charge other than 0.5 separates two steps of the first frame: the effect gets
  // damage 0.45 and size 0.3 from the old charge, and only then is the charge set to 0.5.
  Beam().Charge = 0.32f;  // 0.3 after this frame's decay
  Frame();
  ASSERT_NE(Slot().EffectLink, 0);
  EXPECT_EQ(CountEffects(EffectBeam), 1);
  const EffectRec& beam = Running();
  EXPECT_EQ(beam.Kind, EffectBeam);
  EXPECT_EQ(beam.OwnerKind, ObjectModuleTurret);
  EXPECT_EQ(beam.OwnerIndex, kSecondSlot);
  EXPECT_EQ(beam.OwnerSub, kBeam) << "the beam module's own index";
  ExpectVector(beam.OwnerPoint, D3DVECTOR{0, 0.4f, -0.3f});
  EXPECT_EQ(beam.TargetKind, ObjectShip);
  EXPECT_EQ(beam.TargetIndex, ship);
  EXPECT_EQ(beam.Loops, 0);
  EXPECT_EQ(beam.Gfx, 52);
  EXPECT_EQ(beam.Hue, 200);
  EXPECT_NEAR(beam.Weapon.Damage, 1.5 * 0.3, 1e-6) << "the charge before it became 0.5";
  EXPECT_NEAR(beam.Size, 0.3, 1e-6);
  EXPECT_FLOAT_EQ(Beam().Charge, 0.5f);
  EXPECT_EQ(sounds.ids, std::vector<Integer>{14});
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 10);

  // 0.0005 per ms: full after 1000 ms, then held at MaxCharge; damage and size follow each frame.
  for (int frame = 1; frame <= 60; ++frame) {
    // Fifty frames of 0.01 bring 0.5 to 1, and the last ten check that it stays there. The meter
    // drains by only about 0.4 in these 1200 ms, so the beam is still held.
    Frame();
    const double charge = std::fmin(1.0, 0.5 + 0.01 * frame);
    ASSERT_NEAR(Beam().Charge, charge, 1e-4) << "frame " << frame;
    EXPECT_NEAR(Running().Weapon.Damage, 1.5 * Beam().Charge, 1e-5);
    EXPECT_NEAR(Running().Size, Beam().Charge, 1e-5);
  }
  EXPECT_FLOAT_EQ(Beam().Charge, 1);
  // The animation is held in its sustained part.
  Running().Age = 0.9f;
  // An Age of 0.9 is set back to 0.4, while 0.6 is left alone, so a held beam never plays through
  // to its end.
  Frame();
  EXPECT_FLOAT_EQ(Running().Age, 0.4f);
  Running().Age = 0.6f;
  Frame();
  EXPECT_FLOAT_EQ(Running().Age, 0.6f);
  EXPECT_EQ(CountEffects(EffectBeam), 1) << "one beam at a time";
}

TEST_F(BeamTest, ABeamIsNeverDrawnThinnerThanATenth) {
  Charge();
  Beam().Charge = 0.07f;  // 0.05 after this frame's decay
  Frame();
  ASSERT_NE(Slot().EffectLink, 0);
  // Only the size has a floor of 0.1; the damage still follows the real charge of 0.05.
  EXPECT_NEAR(Running().Size, 0.1, 1e-6);
  EXPECT_NEAR(Running().Weapon.Damage, 1.5 * 0.05, 1e-6);
}

TEST_F(BeamTest, ATargetJumpingOutOfTheConeReleasesTheBeamUntilItsEffectHasEnded) {
  Charge();
  Frame();
  const Integer link = static_cast<Integer>(Slot().EffectLink);
  ASSERT_NE(link, 0);
  Frame();
  const Single ageRate = ActiveEffects[link].AgeRate;
  ActiveEffects[link].AimPoint = D3DVECTOR{3, 2, 1};  // where the effects update last saw the end
  // The slow head is what breaks the lock: it turns 0.2 degrees while the ship moves 10.
  Beam().Track = 1;  // 0.2 degrees a frame cannot follow a jump of 10
  MoveShip(ship, SlotPoint(kSecondSlot, 10, 20));
  Frame();
  EXPECT_EQ(Slot().Target.Index, 0);
  EXPECT_EQ(Slot().Target.Kind, 0);
  EXPECT_FLOAT_EQ(Beam().Burst, 0) << "the meter is empty";
  EXPECT_EQ(Slot().EffectLink, link) << "kept until the effect ends";
  EXPECT_EQ(ActiveEffects[link].TargetKind, 0);
  EXPECT_EQ(ActiveEffects[link].TargetIndex, 0);
  // The released beam keeps pointing at the last AimPoint, since it no longer has a target to
  // follow.
  ExpectVector(ActiveEffects[link].TargetPoint, D3DVECTOR{3, 2, 1});
  EXPECT_FLOAT_EQ(ActiveEffects[link].AgeRate, 2 * ageRate);

  // Meanwhile a new choice is let go at once; the fading beam fades at twice its speed, no faster.
  Beam().Track = 50;
  // These 2000 ms are twice what the meter needs to fill, so a Burst still at 0 shows that the
  // linked, fading effect blocks a new lock. The unchanged AgeRate shows that the doubling happens
  // once, not on each frame.
  for (int frame = 0; frame < 100; ++frame) Frame();
  EXPECT_EQ(CountEffects(EffectBeam), 1);
  EXPECT_FLOAT_EQ(ActiveEffects[link].AgeRate, 2 * ageRate);
  EXPECT_FLOAT_EQ(Beam().Burst, 0);

  // Removing the effect also clears the slot's link, which frees the module to lock on again.
  RemoveEffect(link);
  ASSERT_EQ(Slot().EffectLink, 0);
  int frames = 0;
  while (Slot().EffectLink == 0 && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(CountEffects(EffectBeam), 1) << "a new beam";
  EXPECT_GE(frames * FrameMs, 1000) << "after the meter refilled";
  EXPECT_LE(frames * FrameMs, 1000 + 3 * FrameMs);
}

TEST_F(BeamTest, SwitchingTheModuleOffStopsTheBeamAndTurnsTheHeadToRest) {
  Charge();
  Frame();
  const Long link = Slot().EffectLink;
  ASSERT_NE(link, 0);
  Frame();
  // The charge must be above its starting value here, so that the 0 expected below is a reset and
  // not the 0.02 a frame of ordinary decay.
  ASSERT_GT(Beam().Charge, 0.5f);
  const double fromRest = AngleBetween(Slot().AimDirection, Slot().RestDirection);
  // More than 10 degrees from rest, so the single 2 degree step below cannot reach the rest
  // direction and be cut short.
  ASSERT_GT(fromRest, 10);
  Slot().PowerPriority = -1;
  Beam().Track = 10;  // 2 degrees a frame
  Frame();
  EXPECT_EQ(Slot().PowerLevel, 0);
  EXPECT_FLOAT_EQ(Beam().Burst, 0);
  EXPECT_FLOAT_EQ(Beam().Charge, 0);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 0);
  EXPECT_EQ(Slot().Target.Index, 0);
  EXPECT_EQ(ActiveEffects[link].TargetKind, 0) << "released";
  EXPECT_NEAR(AngleBetween(Slot().AimDirection, Slot().RestDirection), fromRest - 2, 0.2);
  Single yaw, pitch;
  // AimAngles must be kept in step with AimDirection while the head returns: yaw in y, pitch in x.
  DirectionToAngles(yaw, pitch, Slot().AimDirection);
  EXPECT_FLOAT_EQ(Slot().AimAngles.y, yaw);
  EXPECT_FLOAT_EQ(Slot().AimAngles.x, pitch);
}

TEST_F(BeamTest, ABeamWithPointDefenceHoldsAnIncomingMissile) {
  Beam().PointDefence = kTrue;
  Slot().Prefs.PointDefence = kTrue;
  // With the ship from SetUp gone, the missile is the only thing left to choose. The ship index is
  // stale from here on, so Lock and Charge cannot be used.
  EnemyShips.Clear();
  const Integer missile = AddEnemyShot(SlotPoint(kSecondSlot, 0, 15));
  ListThreat(missile);
  Frame();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 40);
  ASSERT_EQ(Slot().Target.Index, missile);
  // The index now refers to ActiveEffects, not EnemyShips; Kind tells which.
  ASSERT_EQ(Slot().Target.Kind, ObjectEffect);
  PointHead(kSecondSlot, SlotDirection(kSecondSlot, ActiveEffects[missile].Position));
  Beam().Burst = 1;
  Frame();
  ASSERT_NE(Slot().EffectLink, 0);
  EXPECT_EQ(Running().TargetKind, ObjectEffect);
  EXPECT_EQ(Running().TargetIndex, missile);
}
