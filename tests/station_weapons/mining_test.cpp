// Comet mining by the engineering modules: finding a comet, steering onto it, the beam, letting go.
#include "engine/sound.h"
#include "weapons_test_support.h"

namespace {

const D3DVECTOR kLaserPoint{0, 0.6f, -0.2f};  // light point 1 of the mining laser's head

// Both works slots carry technology 770 and the mining technology 775, so two miners run in every
// frame. Tests that need a single miner clear Mining on module 2, since otherwise it could take
// the same comet first.
class MiningTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    // Row 5 is filled in before ApplyTech puts 775 on the slots, because the modules take their
    // mining ability from it.
    EngineeringTech& laser = Entry(TechTables.EngineeringTechs, 5);
    laser.Common = MakeCommon(775, "", 1500);
    laser.Common.AuxModel = 10;
    laser.EnableMine = true;
    // The second light point is a decoy: a beam starting at (1, 1, 1) would show that the wrong
    // point was read.
    AddHeadModel(10, {kLaserPoint, D3DVECTOR{1, 1, 1}});
    for (Integer hp : {kWorksSlot, kSecondWorksSlot}) {
      ApplyTech(hp, 770, false, false);  // EnergyReq 3
      ApplyTech(hp, 775, false, false);
    }
  }
  static EngineeringModule& Miner(Integer m = 1) { return Station.Engineering.EngineeringModules[m]; }
  static Hardpoint& Slot(Integer hp = kWorksSlot) { return Station.Hardpoints[hp]; }
  // Power is granted first because the update works with what is allocated at that moment. The
  // demand it states is met only in the next call.
  static void Frame() {
    GrantPower();
    UpdateEngineering(true);
  }
  // The returned index is what a module keeps in its Comet field, where 0 stands for no comet.
  static Integer AddComet(const D3DVECTOR& at) {
    Comet c;
    c.Position = at;
    return static_cast<Integer>(Scene.Comets.Append(c));
  }
  // Frames until the module's beam starts (at most 100).
  static int FramesToBeam(Integer hp = kWorksSlot) {
    int frames = 0;
    // The cap ends the loop when no beam ever starts, so a result of 100 may mean failure. A link
    // left from an earlier beam makes the result 0 at once.
    while (Slot(hp).EffectLink == 0 && frames < 100) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

}  // namespace

// Three lower-numbered comets each fail one condition: 41 units against a reach of 40, 62 degrees
// off the axis, or a holder. Of the two left, the expected one is 30 units away and the last only
// 10, so a search for the nearest would fail here.
TEST_F(MiningTest, AMinerTakesTheLowestNumberedFreeCometInReachAndCone) {
  ASSERT_TRUE(IsTrue(Miner().Mining));
  AddComet(SlotPoint(kWorksSlot, 0, 41));   // out of reach
  AddComet(SlotPoint(kWorksSlot, 62, 20));  // out of the cone
  const Integer held = AddComet(SlotPoint(kWorksSlot, 10, 20));
  // At 10 degrees and 20 units this comet could be mined. Only the nonzero Holder rules it out,
  // whatever effect the number names.
  Scene.Comets[held].Holder = 9;
  const Integer first = AddComet(SlotPoint(kWorksSlot, -40, 30));
  AddComet(SlotPoint(kWorksSlot, 0, 10));
  Miner(2).Mining = kFalse;
  Frame();
  EXPECT_EQ(Miner().Comet, first);
  EXPECT_EQ(Slot().EffectLink, 0) << "found this frame, steered onto from the next";
  EXPECT_EQ(Miner(2).Comet, 0) << "a module that cannot mine looks for nothing";
}

// A comet counts as taken once a beam holds it, not when a miner chooses it. Both miners can
// therefore start turning towards the first comet, and the one whose beam comes later has to
// switch. Sixty frames leave time for that second turn.
TEST_F(MiningTest, TwoMinersNeverShareAComet) {
  const Integer a = AddComet(SlotPoint(kWorksSlot, 0, 20));
  const Integer b = AddComet(SlotPoint(kWorksSlot, 20, 25));
  for (int frame = 0; frame < 60; ++frame) Frame();
  ASSERT_NE(Slot(kWorksSlot).EffectLink, 0);
  ASSERT_NE(Slot(kSecondWorksSlot).EffectLink, 0);
  EXPECT_EQ(Miner(1).Comet, a);
  EXPECT_EQ(Miner(2).Comet, b) << "the held comet is given up for the next free one";
  EXPECT_EQ(Scene.Comets[a].Holder, Slot(kWorksSlot).EffectLink);
  EXPECT_EQ(Scene.Comets[b].Holder, Slot(kSecondWorksSlot).EffectLink);
  EXPECT_EQ(CountEffects(EffectBeam), 2);
}

TEST_F(MiningTest, TheHeadTurnsOntoTheCometAndTheBeamStartsWithinFiveDegrees) {
  PlayedSounds sounds;
  Miner(2).Mining = kFalse;
  const Integer comet = AddComet(SlotPoint(kWorksSlot, 0, 20));
  Frame();
  ASSERT_EQ(Miner().Comet, comet);
  const D3DVECTOR d = SlotDirection(kWorksSlot, Scene.Comets[comet].Position);
  double previous = AngleBetween(HeadDirection(kWorksSlot), d);
  // Starting more than 20 degrees off, the head needs at least eight frames at 2 degrees each to
  // come within 5, so the checks on the turning branch do run.
  ASSERT_GT(previous, 20);
  int frames = 0;
  while (Slot().EffectLink == 0 && frames < 100) {
    Frame();
    ++frames;
    const double now = AngleBetween(HeadDirection(kWorksSlot), d);
    if (Slot().EffectLink == 0) {
      EXPECT_NEAR(previous - now, 2, 0.15) << "0.1 x FrameMs degrees";
      EXPECT_GT(now, 5);
      EXPECT_EQ(Miner().Comet, comet) << "assigned while the head turns";
      // EnergyReq 3 times a share of 0.5, made of 0.2 at rest and 0.3 for an assigned comet.
      EXPECT_FLOAT_EQ(Slot().PowerDemand, 3 * 0.5f);
    } else {
      // The beam starts in the same frame in which the head comes within 5 degrees. The extra 0.1
      // absorbs rounding in the measured angle.
      EXPECT_LE(now, 5.1);
    }
    previous = now;
  }
  ASSERT_NE(Slot().EffectLink, 0);
  const EffectRec& beam = ActiveEffects[Slot().EffectLink];
  EXPECT_EQ(beam.Kind, EffectBeam);
  EXPECT_EQ(beam.Gfx, 54);
  EXPECT_EQ(beam.Hue, 30);
  EXPECT_FLOAT_EQ(beam.Size, 1);
  EXPECT_EQ(beam.OwnerKind, ObjectModuleTurret);
  EXPECT_EQ(beam.OwnerIndex, kWorksSlot);
  EXPECT_EQ(beam.OwnerSub, 0);
  ExpectVector(beam.OwnerPoint, kLaserPoint, 0);  // the mining laser's light point 1
  EXPECT_EQ(beam.TargetKind, ObjectComet);
  EXPECT_EQ(beam.TargetIndex, comet);
  ExpectVector(beam.TargetPoint, D3DVECTOR{}, 0);
  EXPECT_EQ(beam.Loops, 0);
  EXPECT_EQ(beam.Weapon.Type, WeaponBeamNoDamage);
  EXPECT_FLOAT_EQ(beam.Weapon.Damage, 0);
  EXPECT_FLOAT_EQ(beam.Weapon.Range, 40);
  EXPECT_FLOAT_EQ(beam.Weapon.UpdateTime, 200);
  EXPECT_EQ(Scene.Comets[comet].Holder, Slot().EffectLink);
  EXPECT_EQ(sounds.ids, std::vector<Integer>{14});

  // Held: the animation stays in its sustained part, and no second beam starts.
  const Long link = Slot().EffectLink;
  // The age is pushed forward by hand to show that a held beam is set back to 0.4 and does not run
  // out while the comet is mined.
  ActiveEffects[link].Age = 0.8f;
  Frame();
  EXPECT_FLOAT_EQ(ActiveEffects[link].Age, 0.4f);
  EXPECT_EQ(CountEffects(EffectBeam), 1);
}

TEST_F(MiningTest, OnTheMenuBackdropTheMiningBeamIsSilent) {
  PlayedSounds sounds;
  Mission.Sector = 0;
  AddComet(SlotPoint(kWorksSlot, 0, 20));
  FramesToBeam();
  ASSERT_NE(Slot().EffectLink, 0);
  EXPECT_TRUE(sounds.ids.empty());
}

// Each case starts a beam on a good comet, then breaks one condition and runs one frame. The miner
// must free the comet at once, yet keep its link to the fading beam, and that link blocks a new
// search until the effect is gone.
TEST_F(MiningTest, TheBeamLetsGoWhenTheCometLeavesReachOrConeOrTheBeamOrPowerFails) {
  Miner(2).Mining = kFalse;
  struct Case {
    const char* what;
    D3DVECTOR to;
    bool unpowered;
  };
  const Case cases[] = {{"out of reach", SlotPoint(kWorksSlot, 0, 41), false},
                        {"out of the cone", SlotPoint(kWorksSlot, 65, 20), false},
                        {"slipped off the beam", SlotPoint(kWorksSlot, 12, 20), false},
                        {"power fails", SlotPoint(kWorksSlot, 0, 20), true}};
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    Scene.Comets.Clear();
    // Clearing the effects does not reset the slot. With the old link left in place FramesToBeam
    // would return at once and no new beam would start.
    Slot().EffectLink = 0;
    Slot().PowerPriority = 1;
    Miner().Comet = 0;
    const Integer comet = AddComet(SlotPoint(kWorksSlot, 0, 20));
    FramesToBeam();
    const Long link = Slot().EffectLink;
    ASSERT_NE(link, 0) << c.what;
    // A recognisable aim point shows where a released beam ends: its target becomes this fixed
    // point, with no object attached.
    ActiveEffects[link].AimPoint = D3DVECTOR{4, 5, 6};
    Scene.Comets[comet].Position = c.to;
    if (c.unpowered) Slot().PowerPriority = -1;
    Frame();
    EXPECT_EQ(Miner().Comet, 0) << c.what;
    EXPECT_EQ(Scene.Comets[comet].Holder, 0) << c.what;
    EXPECT_EQ(ActiveEffects[link].TargetKind, 0) << c.what;
    EXPECT_EQ(ActiveEffects[link].TargetIndex, 0) << c.what;
    ExpectVector(ActiveEffects[link].TargetPoint, D3DVECTOR{4, 5, 6});
    EXPECT_EQ(Slot().EffectLink, link) << "kept until the effect ends";
    // While the beam fades the miner looks for nothing, even with the comet back in reach.
    Slot().PowerPriority = 1;
    Scene.Comets[comet].Position = SlotPoint(kWorksSlot, 0, 20);
    for (int k = 0; k < 5; ++k) Frame();
    EXPECT_EQ(Miner().Comet, 0) << c.what;
    RemoveEffect(static_cast<Integer>(link));
    Frame();
    EXPECT_EQ(Miner().Comet, comet) << c.what << ": found again once the beam has ended";
  }
}

// The comet was chosen but no beam holds it yet, so another effect can still claim it. The miner
// has to check Holder again in each frame while it turns.
TEST_F(MiningTest, AMinerWhoseCometWasTakenLooksForAnotherOrRests) {
  Miner(2).Mining = kFalse;
  const Integer comet = AddComet(SlotPoint(kWorksSlot, 0, 20));
  Frame();
  ASSERT_EQ(Miner().Comet, comet);
  Scene.Comets[comet].Holder = 77;  // another beam got there first
  Frame();
  EXPECT_EQ(Miner().Comet, 0);
  EXPECT_EQ(Slot().EffectLink, 0);
  // Turning begins the frame after a comet is chosen, and by then this one was lost, so the head
  // has not moved.
  EXPECT_LT(AngleBetween(Slot().AimDirection, Slot().RestDirection), 1e-3) << "it stays at rest";
  const Integer other = AddComet(SlotPoint(kWorksSlot, 30, 30));
  Frame();
  EXPECT_EQ(Miner().Comet, other);
}

TEST_F(MiningTest, TheHeadReturnsToRestSlowlyAndTheDemandRisesWhileAssigned) {
  Miner(2).Mining = kFalse;
  const Integer comet = AddComet(SlotPoint(kWorksSlot, 0, 20));
  Frame();
  // The demand is worked out before the search in the same frame, so the new assignment shows one
  // frame later: 3 x 0.2 = 0.6, then 3 x 0.5 = 1.5.
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 3 * 0.2f) << "stated before the comet was found";
  Frame();
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 3 * 0.5f) << "+ 0.3 while assigned";
  FramesToBeam();
  for (int k = 0; k < 10; ++k) Frame();
  // The comet passes out of reach: the head goes back at 0.035 x FrameMs = 0.7 degrees a frame.
  Scene.Comets[comet].Position = SlotPoint(kWorksSlot, 0, 50);
  Frame();
  EXPECT_EQ(Miner().Comet, 0);
  // The angle is read after the frame that gave up the comet, so that the next frame measures a
  // single step of the return.
  const double from = AngleBetween(Slot().AimDirection, Slot().RestDirection);
  Frame();
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 3 * 0.2f);
  EXPECT_NEAR(from - AngleBetween(Slot().AimDirection, Slot().RestDirection), 0.7, 0.02);
}

// Passing false suppresses the search but not the release. A comet whose miner goes out of work
// must be freed even then, or it would stay held and no other miner could take it.
TEST_F(MiningTest, WithoutTimeNothingIsMinedButAnUnpoweredMinerStillLetsGo) {
  Miner(2).Mining = kFalse;
  const Integer comet = AddComet(SlotPoint(kWorksSlot, 0, 20));
  GrantPower();
  UpdateEngineering(false);
  EXPECT_EQ(Miner().Comet, 0) << "no search without time";
  FramesToBeam();
  ASSERT_NE(Scene.Comets[comet].Holder, 0);
  Slot().PendingTech = 700;  // being dismantled
  UpdateEngineering(false);
  EXPECT_EQ(Scene.Comets[comet].Holder, 0);
  EXPECT_EQ(Miner().Comet, 0);
}
