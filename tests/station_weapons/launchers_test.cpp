// The missile turrets: reload, the working weapon built from the stock, the choice of ordnance at
// launch, the launched weapon and the tubes.
#include "engine/sound.h"
#include "hud/hud.h"
#include "weapons_test_support.h"

namespace {

// Tube positions in firing order. This list counts from 0, while the launcher's Tube counts from
// 1.
const std::vector<D3DVECTOR> kTubes = {{0.2f, 0.5f, -0.4f}, {-0.2f, 0.5f, -0.4f}, {0, 0.7f, -0.4f}};

// Drives launcher 1 alone, on the turret slot. Ready brings it to the point of launching and the
// next Frame fires. Since a launch clears both target and charge, Ready is needed again before
// each further shot.
class LauncherTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    TechTables.LauncherTechs[0].Common.AuxModel = 22;
    AddHeadModel(22, kTubes);
    ApplyTech(kTurretSlot, 740, false, false);  // ordnance 1, 2, 3; point defence; track 8
    // Set on the module after ApplyTech, in place of the technology's own value. A launcher's
    // Track turns the head a tenth as fast as the same number does on a beam, where 10 already
    // gives 2 degrees a frame.
    Launcher().Track = 100;                    // 2 degrees a frame
    // Ordnance 3 needs level 1; at level 0 it would count for reach but could not be launched.
    Station.TechLevel = 1;
    for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Stock = 5;
  }
  static LauncherModule& Launcher() { return Station.Launchers[1]; }
  static Hardpoint& Slot() { return Station.Hardpoints[kTurretSlot]; }
  static void Frame() {
    GrantPower();
    UpdateLauncher(1);
  }
  // Sets all three stocks at once. With ranges of 20, 12 and 30 for ordnance 1, 2 and 3, this also
  // decides how far the launcher reaches.
  static void Stock(Integer s1, Integer s2, Integer s3) {
    Station.OrdnanceStates[1].Stock = s1;
    Station.OrdnanceStates[2].Stock = s2;
    Station.OrdnanceStates[3].Stock = s3;
  }
  // Chooses, points the tubes at the target and loads: the next frame launches.
  static void Ready(Integer ship) {
    // The first frame chooses the target. The head is then placed and the charge set by hand,
    // which saves the turning and the 1000 ms reload. A failed ASSERT here does not stop the
    // calling test.
    Frame();
    ASSERT_EQ(Slot().Target.Index, ship);
    PointHead(kTurretSlot, SlotDirection(kTurretSlot, EnemyShips[ship].Position));
    Launcher().Charge = 1;
  }
};

}  // namespace

TEST_F(LauncherTest, ReloadTimeAndDemandAreTheTurretsAndAnEmptyLauncherStillReloads) {
  Stock(0, 0, 0);
  Launcher().EnergyReq = 10;
  for (const Integer time : {0, 10}) {
    Launcher().Time = time;
    Launcher().Charge = 0;
    double ms = 0;
    while (Launcher().Charge < 1 && ms < 5000) {
      Frame();
      // Charge is read after the update, so the frame that completes the reload must already ask
      // for only a fifth of the power.
      EXPECT_FLOAT_EQ(Slot().PowerDemand, Launcher().Charge < 1 ? 10 : 2);
      ms += FrameMs;
    }
    const double expected = time == 0 ? 1000 : 500;
    EXPECT_GE(ms, expected - 1e-6) << "Time " << time;
    EXPECT_LE(ms, expected + FrameMs + 1e-6) << "Time " << time;
  }
  // A pending technology shuts the launcher down: its power level, charge and demand all go to 0
  // in the next frame.
  Slot().PendingTech = 795;
  Frame();
  EXPECT_EQ(Slot().PowerLevel, 0);
  EXPECT_FLOAT_EQ(Launcher().Charge, 0);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 0);
}

TEST_F(LauncherTest, AnEmptyLauncherKeepsItsPoseAndTargetAndNeitherAimsNorChooses) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 10));
  Frame();
  ASSERT_EQ(Slot().Target.Index, ship);
  Stock(0, 0, 0);
  // Clears what the first frame wrote, so that a value other than 0 at the end could come only
  // from the frames with empty stock.
  Station.PointDefenceRange = 0;
  const D3DVECTOR pose = Slot().AimAngles;
  // The ship moves 30 degrees to the side, so a head that still followed it would show in the
  // pose, which is compared without tolerance.
  MoveShip(ship, SlotPoint(kTurretSlot, 30, 10));
  // 60 frames are 1200 ms, enough for the whole reload, which goes on without stock.
  for (int k = 0; k < 60; ++k) Frame();
  EXPECT_EQ(Slot().Target.Index, ship) << "kept";
  ExpectVector(Slot().AimAngles, pose, 0);
  EXPECT_FLOAT_EQ(Launcher().Charge, 1);
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 0) << "nothing to defend with";
  DropTarget(Slot());
  Frame();
  EXPECT_EQ(Slot().Target.Index, 0) << "no choice either";
  EXPECT_TRUE(Projectiles().empty());
}

TEST_F(LauncherTest, TheWorkingWeaponComesFromTheStockedOrdnance) {
  Launcher().RangeBonus = 4;
  // Longest stocked range + bonus is the launcher's reach (and its point-defence range).
  for (const auto& [s1, s2, s3, reach] : {std::tuple{5, 5, 0, 24.0f}, std::tuple{0, 5, 0, 16.0f},
                                          std::tuple{5, 5, 5, 34.0f}, std::tuple{0, 0, 2, 34.0f}}) {
    Stock(static_cast<Integer>(s1), static_cast<Integer>(s2), static_cast<Integer>(s3));
    // Reset for each case, so that no earlier reach is left over: the second case expects 12 + 4 =
    // 16, less than the 24 before it.
    Station.PointDefenceRange = 0;
    Frame();
    EXPECT_FLOAT_EQ(Station.PointDefenceRange, reach) << s1 << s2 << s3;
  }
  // The largest blast radius sets the massing neighbourhood: 1 has radius 4, 2 radius 1.
  TechTables.OrdnanceTechs[1].Weapon.Radius = 4;
  TechTables.OrdnanceTechs[2].Weapon.Radius = 1;
  Slot().Prefs.PreferMassed = kTrue;
  Stock(5, 5, 0);
  const Integer crowded = AddShip(SlotPoint(kTurretSlot, 10, 10));
  const Integer alone = AddShip(SlotPoint(kTurretSlot, -10, 10));
  // The two ships are equally far out and equally far to either side, so the counts decide. With
  // radius 4 the crowded ship has 3 neighbours; looking at radius 1 would favour the other one.
  EnemyShips[crowded].NearCount[4] = 3;
  EnemyShips[alone].NearCount[1] = 2;
  Frame();
  EXPECT_EQ(Slot().Target.Index, crowded);
}

TEST_F(LauncherTest, TheLastStockedEntryDecidesWhichThreatsItTakes) {
  TechTables.OrdnanceTechs[3].Weapon.Type = WeaponTorpedo;
  const Integer drone = AddEnemyShot(SlotPoint(kTurretSlot, 0, 10), WeaponDrone);
  ListThreat(drone);
  Stock(0, 0, 5);
  Frame();
  EXPECT_EQ(Slot().Target.Index, 0) << "a torpedo launcher never takes a threat";
  // The list is rebuilt as 3, 1 so that the missile comes last. Both are stocked, so it is the
  // position in the list, not the ordnance number, that settles which threats are taken.
  Launcher().Ordnance.Clear();
  for (Integer o : {3, 1}) Launcher().Ordnance.Append(o);
  Stock(5, 0, 5);
  Frame();
  EXPECT_EQ(Slot().Target.Index, drone) << "the last stocked entry is a missile: all three kinds";
}

TEST_F(LauncherTest, ALaunchTakesTheBestOrdnanceFromStockAndFiresItFromTheNextTube) {
  PlayedSounds sounds;
  SetTurretFrame(kTurretSlot, BuildObjectMatrix(0.2f, 0.2f, 0.2f, 0, 15, 0, 0, 0.3f, 0));
  Launcher().RangeBonus = 3;
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 15));
  Ready(ship);
  Frame();
  ASSERT_EQ(Projectiles().size(), 1u);
  const EffectRec& shot = ActiveEffects[Projectiles()[0]];
  // Ordnance 1 and 3 score 11, the interceptor 6: the earlier of the two.
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 4);
  EXPECT_EQ(Station.OrdnanceStates[2].Stock, 5);
  EXPECT_EQ(Station.OrdnanceStates[3].Stock, 5);
  EXPECT_FLOAT_EQ(shot.Weapon.Range, 23) << "its own range + the bonus";
  EXPECT_EQ(shot.Gfx, 47);
  EXPECT_EQ(shot.OwnerKind, ObjectStation);
  EXPECT_EQ(shot.OwnerIndex, 1);
  EXPECT_EQ(shot.TargetKind, ObjectShip);
  EXPECT_EQ(shot.TargetIndex, ship);
  ExpectVector(shot.Position, ObjectPosition(kTubes[0], ObjectModuleTurret, kTurretSlot, 0));
  EXPECT_EQ(sounds.ids, std::vector<Integer>{16});
  EXPECT_EQ(Slot().Target.Index, 0);
  EXPECT_FLOAT_EQ(Launcher().Charge, 0);
  EXPECT_EQ(Launcher().Tube, 2);

  // The stock of 5 covers all four launches, so the choice of ordnance stays the same and only the
  // tube changes. For k = 3 the index wraps to 0, the first tube again.
  for (size_t k = 1; k <= 3; ++k) {
    Ready(ship);
    Frame();
    ASSERT_EQ(Projectiles().size(), k + 1);
    ExpectVector(ActiveEffects[Projectiles()[k]].Position,
                 ObjectPosition(kTubes[k % 3], ObjectModuleTurret, kTurretSlot, 0));
  }
  EXPECT_EQ(Launcher().Tube, 2) << "tubes 1, 2, 3, 1";
  EnemyShips[ship].Info.Alive = kFalse;
  Frame();  // nothing to choose: at rest
  // Coming to rest also sets the next tube back to the first.
  EXPECT_EQ(Launcher().Tube, 1);
}

TEST_F(LauncherTest, ALauncherAimsWithoutLeadAtAMovingShip) {
  const D3DVECTOR start = SlotPoint(kTurretSlot, 0, 15);
  const Integer ship = AddShip(start);
  EnemyShip& s = EnemyShips[ship];
  s.AIState = AIStateApproach;
  s.Speed = 0.01f;
  // Gives the ship a course along z at 0.01 units per ms. An aim with lead would point ahead of
  // it, while the expected point lies one millisecond behind.
  s.Waypoint = VecAdd(start, D3DVECTOR{0, 0, 20});
  Ready(ship);
  Frame();
  ASSERT_EQ(Projectiles().size(), 1u);
  const EffectRec& shot = ActiveEffects[Projectiles()[0]];
  // Aimed at where the ship was a millisecond ago.
  const D3DVECTOR then = VecSubtract(start, D3DVECTOR{0, 0, 0.01f});
  Single length;
  ExpectVector(shot.Direction, VecNormalize(VecSubtract(then, shot.Position), length), 1e-5);
}

TEST_F(LauncherTest, OrdnanceThatCannotReachOrIsNotYetAllowedKeepsALoadedLauncherWaiting) {
  // The launcher's reach counts ordnance 3 (30 units); ordnance 1 (20) falls short of 25.
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 25));
  // Ordnance 3 alone covers the distance, so it keeps the ship within reach even while the
  // station's level forbids launching it.
  Stock(5, 0, 5);
  Station.TechLevel = 0;  // ordnance 3 needs 1
  Ready(ship);
  for (int k = 0; k < 10; ++k) Frame();
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(Slot().Target.Index, ship) << "keeps its target";
  EXPECT_FLOAT_EQ(Launcher().Charge, 1) << "and its charge";
  Station.TechLevel = 1;
  // No new Ready is needed: target, aim and charge were all held, so raising the level is enough
  // to launch at once.
  Frame();
  EXPECT_EQ(Projectiles().size(), 1u);
  EXPECT_EQ(Station.OrdnanceStates[3].Stock, 4);
}

TEST_F(LauncherTest, TheLastItemEmptiesTheStockAndTheNextFrameNoLongerCountsIt) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 25));
  Stock(0, 5, 1);
  Ready(ship);
  Frame();
  ASSERT_EQ(Projectiles().size(), 1u);
  EXPECT_EQ(Station.OrdnanceStates[3].Stock, 0);
  // The reach is worked out before the launch takes the item, so this frame still reports ordnance
  // 3's range of 30. The next frame finds only ordnance 2, with 12.
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 30) << "this frame still counted it";
  Station.PointDefenceRange = 0;
  Frame();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 12) << "only the interceptor is left";
  EXPECT_EQ(Slot().Target.Index, 0) << "the ship at 25 is out of the interceptor's reach";
}

TEST_F(LauncherTest, HitPointsAndDamageFollowTheBonusesTheScaleAndTheOrdnanceLesson) {
  TechTables.OrdnanceTechs[1].Scale = 1.5f;  // HP 2, damage 10
  Launcher().HPBonus = 2;
  Launcher().DamageBonus = 5;
  // Ten items are enough for the six launches below, and ordnance 1 is the only one that can be
  // chosen.
  Stock(10, 0, 0);
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 10));
  TutorialState& tutorial = Mission.TutorialState;
  struct Case {
    bool tutorialMode;
    Integer lesson, step;
    Single hp, damage;
  };
  // Without the lesson, damage is (10 + 5) * 1.5 = 22.5, so its bonus is scaled, while hit points
  // are 2 * 1.5 + 2 = 5, with the bonus added after scaling. In lesson 5, step 9 halves the hit
  // points and step 10 triples the damage and gives 7 hit points. The last three cases each miss
  // one condition (step, lesson or tutorial mode) and must give the plain values.
  const Case cases[] = {{false, 0, 0, 5, 22.5f}, {true, 5, 9, 2.5f, 22.5f}, {true, 5, 10, 7, 67.5f},
                        {true, 5, 8, 5, 22.5f},  {true, 4, 9, 5, 22.5f},    {false, 5, 10, 5, 22.5f}};
  for (const Case& c : cases) {
    tutorial.TutorialMode = ToVBool(c.tutorialMode);
    tutorial.TutorialLesson = c.lesson;
    tutorial.TutorialStep = c.step;
    // Removes the previous case's projectile, so that index 0 below is the one just launched.
    ActiveEffects.Clear();
    Ready(ship);
    Frame();
    ASSERT_EQ(Projectiles().size(), 1u);
    const Weapon& w = ActiveEffects[Projectiles()[0]].Weapon;
    EXPECT_FLOAT_EQ(w.HP, c.hp) << c.tutorialMode << " lesson " << c.lesson << " step " << c.step;
    EXPECT_FLOAT_EQ(w.Damage, c.damage) << c.tutorialMode << " lesson " << c.lesson << " step " << c.step;
  }
}
