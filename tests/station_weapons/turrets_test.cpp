// The weapons turrets: reload, power, tracking, firing, muzzles and the shot they fire.
#include "engine/sound.h"
#include "weapons_test_support.h"
#include "tests/support/recorders.h"

namespace {

// The single turret on the slot is driven directly through UpdateTurret. Tests set its charge and
// head by hand to skip the long reload and turn, and need one frame to choose a target before
// another can fire at it.
class TurretTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    ApplyTech(kTurretSlot, 720, false, false);  // bolt: damage 5, range 35, speed 0.03, track 10
  }
  static TurretModule& Turret() { return Station.Turrets[1]; }
  static Hardpoint& Slot() { return Station.Hardpoints[kTurretSlot]; }
  // One frame of the turret with its demand granted.
  static void Frame() {
    GrantPower();
    UpdateTurret(1);
  }
};


}  // namespace

// The expected times fit 1000 / (1 + (Time + UpgradeTime x Speed) / 10) ms. For the last case 10 +
// 5 x 2 = 20, which gives 1000 / 3. No ship is present, so the charge cannot be spent on a shot.
TEST_F(TurretTest, ReloadTakesTheTimeItsTermsGive) {
  struct Case {
    Integer time, upgradeTime;
    Single speed;
    double ms;
  };
  for (const Case c : {Case{0, 0, 0, 1000}, Case{10, 0, 0, 500}, Case{0, 5, 2, 500}, Case{10, 5, 2, 1000.0 / 3}}) {
    Turret().Charge = 0;
    Turret().Time = c.time;
    Turret().UpgradeTime = c.upgradeTime;
    Turret().Speed = c.speed;
    double ms = 0;
    // The limit of 5000 ms ends the loop if the charge never fills.
    while (Turret().Charge < 1 && ms < 5000) {
      Frame();
      ms += FrameMs;
    }
    EXPECT_GE(ms, c.ms - 1e-6) << c.time << " " << c.upgradeTime << " " << c.speed;
    // Charging finishes on a whole frame, so up to one extra frame is allowed: at 20 ms a frame,
    // 333.3 ms becomes 340.
    EXPECT_LT(ms, c.ms + FrameMs + 1e-6) << c.time << " " << c.upgradeTime << " " << c.speed;
  }
}

// A loaded turret needs only a fifth of its power, 10 x 0.2 = 2. Losing power also empties the
// charge, which puts the demand back to the full 10.
TEST_F(TurretTest, DemandIsFullWhileReloadingAFifthWhenLoadedAndNoneUnderConstruction) {
  Turret().EnergyReq = 10;
  Frame();
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 10);
  EXPECT_EQ(Slot().PowerLevel, 1);
  Turret().Charge = 1;
  Frame();
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 2);
  // Not granted: unpowered, charge lost, asks the full demand again.
  Slot().PowerAllocated = 0;
  // UpdateTurret is called directly because Frame would first grant the demand and undo the zero
  // set above.
  UpdateTurret(1);
  EXPECT_EQ(Slot().PowerLevel, 0);
  EXPECT_FLOAT_EQ(Turret().Charge, 0);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 10);
  Slot().PowerPriority = -1;
  Frame();
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 0) << "switched off";
}

// Pending work on the slot counts as having no power, even though Frame grants it. The target and
// the half-filled charge are dropped too, so the turret has to start afresh afterwards.
TEST_F(TurretTest, ConstructionOnTheSlotStopsTheTurret) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 10));
  Frame();
  ASSERT_EQ(Slot().Target.Index, ship);
  Turret().Charge = 0.5f;
  Slot().PendingTech = 792;
  Frame();
  EXPECT_EQ(Slot().PowerLevel, 0);
  EXPECT_EQ(Slot().Target.Index, 0);
  EXPECT_EQ(Slot().Target.Kind, 0);
  EXPECT_FLOAT_EQ(Turret().Charge, 0);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 0);
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 0);
}

TEST_F(TurretTest, ALoadedTurretTurnsAndFiresOnceInTheFirstFrameWithinFiveDegrees) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 20));
  Frame();
  ASSERT_EQ(Slot().Target.Index, ship) << "chosen now, engaged from the next frame";
  EXPECT_TRUE(Projectiles().empty());
  // The barrel 6 degrees off, turning 0.4 degrees a frame: 5.6, 5.2, 4.8 (fires).
  const D3DVECTOR d = SlotDirection(kTurretSlot, EnemyShips[ship].Position);
  Single length;
  // This axis is at right angles to the direction of the ship, so turning about it by 6 degrees
  // puts the head exactly 6 degrees off.
  const D3DVECTOR across = VecNormalize(VecCross(d, MakeVector(0, 1, 0)), length);
  PointHead(kTurretSlot, VecRotateAxis(d, across, 6));
  // Track 2 gives 0.01 x 2 x 20 ms = 0.4 degrees a frame.
  Turret().Track = 2;
  FrameMs = 20;
  Turret().Charge = 1;
  for (int frame = 1; frame <= 2; ++frame) {
    Frame();
    EXPECT_TRUE(Projectiles().empty()) << "frame " << frame;
    EXPECT_EQ(Slot().Target.Index, ship);
    EXPECT_FLOAT_EQ(Turret().Charge, 1) << "keeps its charge";
  }
  Frame();
  EXPECT_EQ(Projectiles().size(), 1u);
  EXPECT_NEAR(AngleBetween(HeadDirection(kTurretSlot), d), 4.8, 0.15);
  // Firing clears both target and charge. The next frame can therefore choose again, but it cannot
  // fire.
  EXPECT_EQ(Slot().Target.Index, 0) << "a shot lets go of the target";
  EXPECT_FLOAT_EQ(Turret().Charge, 0);
  Frame();
  EXPECT_EQ(Slot().Target.Index, ship) << "chosen again, with fresh scores";
  EXPECT_EQ(Projectiles().size(), 1u);
}

// The first ship leaves by range in one pass (36 against 35) and by arc in the other (80 degrees).
// Dropping and choosing take separate frames, so the turret has no target for one frame although
// another ship is in reach.
TEST_F(TurretTest, ATargetLeavingArcOrRangeIsDroppedAtOnceAndAnotherChosenNextFrame) {
  const Integer first = AddShip(SlotPoint(kTurretSlot, 0, 10));
  const Integer other = AddShip(SlotPoint(kTurretSlot, 30, 25));
  EnemyShips[first].Info.IonTimer = 0;  // the first choice
  for (const D3DVECTOR away : {SlotPoint(kTurretSlot, 0, 36), SlotPoint(kTurretSlot, 80, 10)}) {
    MoveShip(first, SlotPoint(kTurretSlot, 0, 10));
    Frame();
    ASSERT_EQ(Slot().Target.Index, first);
    MoveShip(first, away);
    Frame();
    EXPECT_EQ(Slot().Target.Index, 0) << "dropped at once";
    Frame();
    EXPECT_EQ(Slot().Target.Index, other);
    // The second ship must be released, or the turret would keep it in the next pass and not
    // choose the first again.
    DropTarget(Slot());
  }
}

TEST_F(TurretTest, MuzzlesCycleThroughTheLightPointsAndRestartAtRest) {
  TechTables.TurretTechs[0].Common.AuxModel = 12;
  const std::vector<D3DVECTOR> lights = {{0.1f, 0.2f, -0.5f}, {-0.1f, 0.2f, -0.5f}, {0, 0.3f, -0.6f}};
  AddHeadModel(12, lights);
  // A barrel frame as the drawing records it: raised, turned and scaled.
  SetTurretFrame(kTurretSlot, BuildObjectMatrix(0.2f, 0.2f, 0.2f, -10, 5, 0, 0, 0.3f, 0));
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 15));
  // Barrel holds the number of the next muzzle and wraps after the third. Four shots use 1, 2, 3
  // and 1, which leaves it at 2.
  std::vector<Integer> expected = {1, 2, 3, 1};
  for (size_t k = 0; k < expected.size(); ++k) {
    Frame();  // choose
    ASSERT_EQ(Slot().Target.Index, ship);
    PointHead(kTurretSlot, SlotDirection(kTurretSlot, EnemyShips[ship].Position));
    Turret().Charge = 1;
    const size_t before = Projectiles().size();
    Frame();  // fire
    ASSERT_EQ(Projectiles().size(), before + 1) << "shot " << k + 1;
    const EffectRec& shot = ActiveEffects[Projectiles().back()];
    // The light point is carried through the turret's recorded frame, so the shot starts where the
    // turned and raised barrel is drawn.
    const D3DVECTOR muzzle = ObjectPosition(lights[expected[k] - 1], ObjectModuleTurret, kTurretSlot, 0);
    ExpectVector(shot.Position, muzzle, 1e-4);
  }
  EXPECT_EQ(Turret().Barrel, 2);
  EnemyShips.Clear();
  Frame();  // nothing to choose: back to rest
  EXPECT_EQ(Turret().Barrel, 1);
  Turret().Barrel = 7;  // past the model's points, as after a change of model
  Frame();
  EXPECT_EQ(Turret().Barrel, 1);

  // A head without light points fires from its origin.
  TechTables.TurretTechs[0].Common.AuxModel = 13;
  AddHeadModel(13, {});
  AddShip(SlotPoint(kTurretSlot, 0, 15));
  Frame();
  // The ship list was emptied above, so the ship just added is number 1.
  PointHead(kTurretSlot, SlotDirection(kTurretSlot, EnemyShips[1].Position));
  Turret().Charge = 1;
  Frame();
  ASSERT_FALSE(Projectiles().empty());
  ExpectVector(ActiveEffects[Projectiles().back()].Position, ObjectPosition(D3DVECTOR{}, ObjectModuleTurret, kTurretSlot, 0));
  EXPECT_EQ(Turret().Barrel, 1);
}

// The shot takes a copy of the weapon with its damage scaled, 5 x 1.5 = 7.5. Scaling the module's
// own block would make the damage grow with each shot.
TEST_F(TurretTest, TheShotLeadsAMovingShipAndCarriesTheScaledWeapon) {
  EffectsDetail = 2;  // launch flashes on
  Turret().Scale = 1.5f;
  const D3DVECTOR start = SlotPoint(kTurretSlot, 0, 20);
  const Integer ship = AddShip(start);
  EnemyShip& s = EnemyShips[ship];
  s.AIState = AIStateApproach;
  s.Speed = 0.008f;
  s.Waypoint = VecAdd(start, D3DVECTOR{30, 0, 0});
  Frame();
  ASSERT_EQ(Slot().Target.Index, ship);
  PointHead(kTurretSlot, SlotDirection(kTurretSlot, start));
  Turret().Track = 1000;  // turns onto the lead at once
  Turret().Charge = 1;
  Frame();
  const std::vector<Integer> shots = Projectiles();
  ASSERT_EQ(shots.size(), 1u);
  const EffectRec& shot = ActiveEffects[shots[0]];
  EXPECT_EQ(shot.OwnerKind, ObjectStation);
  EXPECT_EQ(shot.OwnerIndex, 1);
  EXPECT_EQ(shot.TargetKind, ObjectShip);
  EXPECT_EQ(shot.TargetIndex, ship);
  ExpectVector(shot.TargetPoint, D3DVECTOR{});
  EXPECT_FLOAT_EQ(shot.Weapon.Damage, 7.5f) << "Damage x Scale";
  EXPECT_FLOAT_EQ(Turret().Weapon.Damage, 5) << "the module's own block is unchanged";
  EXPECT_FLOAT_EQ(shot.Weapon.Range, 35);
  EXPECT_EQ(shot.Gfx, 31);
  EXPECT_EQ(shot.Hue, 40);
  EXPECT_FLOAT_EQ(shot.Size, 0.5f);
  EXPECT_EQ(CountEffects(EffectAnimation), 1) << "the trail's launch flash";
  // The direction is the intercept's from the muzzle, with the shot's speed.
  Single speed = 0.03f;
  D3DVECTOR aimDirection, aimPoint;
  ComputeObjectIntercept(D3DVECTOR{}, ObjectModuleTurret, kTurretSlot, 0, D3DVECTOR{}, ObjectShip, ship, 0, speed,
                         aimDirection, aimPoint, -1);
  ExpectVector(shot.Direction, aimDirection, 1e-6);
  // Flying straight at its speed while the ship holds its course, the shot passes through the
  // ship (the intercept aims a frame short, as the shot leaves a frame late).
  Single length;
  const D3DVECTOR course = VecNormalize(VecSubtract(s.Waypoint, start), length);
  // The meeting is replayed in steps of 1 ms. The bolt needs roughly 20 / 0.03 = 667 ms, in which
  // the ship moves about 5 units, so a shot aimed at its starting point would miss widely.
  double closest = 1e9;
  for (double t = 0; t < 2000; t += 1) {
    const D3DVECTOR bolt = VecAdd(shot.Position, VecScale(shot.Direction, static_cast<Single>(0.03 * t)));
    const D3DVECTOR target = VecAdd(start, VecScale(course, static_cast<Single>(0.008 * t)));
    closest = std::fmin(closest, Length(VecSubtract(bolt, target)));
  }
  EXPECT_LT(closest, 0.25) << "the lead meets the moving ship";
  EXPECT_GT(AngleBetween(shot.Direction, VecSubtract(start, shot.Position)), 1) << "and is not a direct shot";
}

TEST_F(TurretTest, TurretsFireSilentlyOnTheMenuBackdropAndSpinTheirBarrelWhileTracking) {
  PlayedSounds sounds;
  Turret().Sfx = 9;
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 15));
  // Each pass chooses a target in one frame and fires in the next. Both fire, but the shot on the
  // backdrop in sector 0 makes no sound.
  for (Integer sector : {0, 1}) {
    Mission.Sector = sector;
    Frame();
    ASSERT_EQ(Slot().Target.Index, ship);
    PointHead(kTurretSlot, SlotDirection(kTurretSlot, EnemyShips[ship].Position));
    Turret().Charge = 1;
    Frame();
  }
  EXPECT_EQ(Projectiles().size(), 2u);
  EXPECT_EQ(sounds.ids, std::vector<Integer>{9}) << "only the shot in sector 1 is heard";

  // The Gatling head (AuxModel 15) spins 0.75 degrees per ms while it tracks; others do not.
  Frame();
  // The last shot released the target and the frame above chose it again, so the turret is
  // tracking from here on. Its charge is still far from full, so no shot interrupts this.
  Slot().AimAngles.z = 10;
  Frame();
  EXPECT_FLOAT_EQ(Slot().AimAngles.z, 10);
  TechTables.TurretTechs[0].Common.AuxModel = 15;
  Frame();
  // 10 + 0.75 x 20 ms = 25.
  EXPECT_FLOAT_EQ(Slot().AimAngles.z, 25);
  Slot().AimAngles.z = 355;
  Frame();
  // The angle wraps at a full turn: 355 + 15 = 370, which becomes 10.
  EXPECT_FLOAT_EQ(Slot().AimAngles.z, 10);
}
