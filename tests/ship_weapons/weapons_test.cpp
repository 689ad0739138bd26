// The ship turrets one frame at a time: reloading, turning and firing of bolt turrets and
// launchers, the muzzles in turn, the beam's charge, burn and release, ion, and the silence of
// the menu's backdrop battle.
#include <cstring>
#include <limits>

#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"

namespace {

// A ship 20 units from the station whose direction to the station lies `degrees` off its rest
// direction (-z), turned to the east.
D3DVECTOR OffRest(Single degrees) {
  const double r = degrees * 0.017453292519943295;
  return D3DVECTOR{static_cast<Single>(-20 * std::sin(r)), 0, static_cast<Single>(20 * std::cos(r))};
}

// Aim tries that hit the station's centre: each coordinate drawn halfway across the hull box.
void ScriptCentre(ScriptedDraws& draws) {
  for (int k = 0; k < 3; ++k) draws.Add(0.5f);
}

// Moves a ship and turns it by yaw, frames and all.
void PlaceShip(Integer ship, const D3DVECTOR& at, Single yaw) {
  EnemyShip& s = EnemyShips[ship];
  s.Position = s.Waypoint = at;
  s.Angles = D3DVECTOR{0, yaw, 0};
  s.World = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, at.x, at.y, at.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.GridDirty = kTrue;
  RegisterShipInGrid(ship);
}

class WeaponsTest : public ShipWeaponsTest {
 protected:
  // A launcher with these muzzle points whose first update takes the station as its target (the
  // aim tries scripted to its centre); draws must outlive the updates.
  static Integer AddLauncherTakingTheStation(ScriptedDraws& draws, const std::vector<D3DVECTOR>& muzzles) {
    ScriptCentre(draws);
    TurretSetup setup;
    setup.type = WeaponMissile;
    setup.muzzles = muzzles;
    return AddShip(OffRest(20), setup);
  }
};

// A barrel's muzzle points, the muzzle named before the update and the one named after it.
struct MuzzleNameCase {
  const char* name;
  std::vector<D3DVECTOR> muzzles;
  Integer barrel;
  Integer expected;
};
const D3DVECTOR kRightMuzzle{0.5f, 0, 0}, kLeftMuzzle{-0.5f, 0, 0};

TEST_F(WeaponsTest, ReloadingTakesASecondAtRateZeroTwoUnderIonAndStopsAtExactlyOne) {
  struct Case { Single ion; int ms; };
  Station.Exists = kFalse;  // nothing to aim at: the turrets only reload
  for (const Case c : {Case{0, 1000}, Case{10, 2000}}) {
    for (Integer type : {WeaponEnergyBolt, WeaponMissile}) {
      TurretSetup setup;
      setup.type = type;
      const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
      EnemyShips[ship].Info.IonTimer = c.ion;
      int ms = 0;
      while (Turret(ship).Charge < 1 && ms < 10000) {
        if (type == WeaponMissile) UpdateShipLauncher(ship, 1); else UpdateShipBoltWeapon(ship, 1);
        ms += 20;
      }
      EXPECT_NEAR(ms, c.ms, 20) << "ion " << c.ion << " type " << type;
      EXPECT_EQ(Turret(ship).Charge, 1.0f);
      UpdateShipBoltWeapon(ship, 1);
      EXPECT_EQ(Turret(ship).Charge, 1.0f) << "capped at exactly 1";
    }
  }
}

// A loaded turret through one reload, alone and in its ship's update, at rates, ion timers and
// frame lengths on both sides of where the sum can fall below 1 or turn NaN (a rate below -10, an
// ion factor that is infinite or negative, a frame of infinite or no length): the charge's bits
// as the reload's own sum and rounding leave them.
TEST_F(WeaponsTest, AFullChargeStaysAsTheReloadsSumLeavesIt) {
  const float inf = std::numeric_limits<float>::infinity();
  const Integer rates[] = {-30, -11, -10, -9, 0, 200};
  const Single ionTimers[] = {0, 5, -10, -15, -9.999f, std::numeric_limits<float>::quiet_NaN()};
  const double frames[] = {20, 0, 50, inf, -20, std::numeric_limits<double>::quiet_NaN()};
  Station.Exists = kFalse;  // nothing to aim at: the turrets only reload
  int full = 0, below = 0;
  for (Integer rate : rates) {
    for (Single ionTimer : ionTimers) {
      for (double frame : frames) {
        for (int form = 0; form < 2; ++form) {
          TurretSetup setup;
          setup.rate = rate;
          const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
          EnemyShips[ship].Info.IonTimer = ionTimer;
          Turret(ship).Charge = 1;
          FrameMs = frame;
          const double ion = 10.0 / (10.0 + ionTimer);
          const double sum = 1.0f + 0.001 * (rate + 10) / 10 * frame * ion;
          const Single expected = sum >= 1 ? 1.0f : static_cast<Single>(sum);
          if (form == 0) UpdateShipBoltWeapon(ship, 1);
          else UpdateShipWeapons(EnemyShips[ship], ship);
          FrameMs = 20;
          const Single charge = Turret(ship).Charge;
          EXPECT_EQ(std::memcmp(&charge, &expected, sizeof charge), 0)
              << "rate " << rate << ", ion timer " << ionTimer << ", frame " << frame << ", form " << form << ": "
              << charge << " against " << expected;
          (expected == 1 ? full : below) += 1;
        }
      }
    }
  }
  EXPECT_GT(full, 100) << "most cases stay full";
  EXPECT_GT(below, 50) << "the others fall short of 1 or turn NaN";
}

TEST_F(WeaponsTest, ABoltTurretKeepsItsTargetWhileTurningAndFiresOnTheFirstFrameWithinFiveDegrees) {
  ScriptedDraws draws;
  ScriptCentre(draws);
  TurretSetup setup;
  setup.track = 10;  // 2 degrees a frame
  const Integer ship = AddShip(OffRest(26), setup);
  Turret(ship).Charge = 1;
  UpdateShipBoltWeapon(ship, 1);
  ASSERT_EQ(Turret(ship).Target.Kind, ObjectStation);
  EXPECT_EQ(Turret(ship).AimDirection.z, -1.0f) << "a new target is tracked from the next frame";
  const D3DVECTOR toStation = VecScale(EnemyShips[ship].Position, -1);
  int frames = 0;
  while (ShipShots().empty() && frames < 50) {
    const double before = DegreesBetween(Turret(ship).AimDirection, toStation);
    UpdateShipBoltWeapon(ship, 1);
    ++frames;
    const double after = DegreesBetween(Turret(ship).AimDirection, toStation);
    EXPECT_NEAR(before - after, 2, 0.05) << "frame " << frames;
    if (after > 5) {
      EXPECT_TRUE(ShipShots().empty()) << "frame " << frames;
      EXPECT_EQ(Turret(ship).Target.Kind, ObjectStation) << "kept while turning, frame " << frames;
    } else {
      EXPECT_EQ(ShipShots().size(), 1u) << "fired on the first frame within 5 degrees";
    }
  }
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(Turret(ship).Charge, 0);
  EXPECT_EQ(Turret(ship).Target.Kind, 0) << "every shot lets go of its target";
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(WeaponsTest, ALoadedLauncherFiresAtOnceAlongTheInterceptionDirectionWhereverItsBarrelPoints) {
  ScriptedDraws draws;
  ScriptCentre(draws);
  TurretSetup setup;
  setup.type = WeaponMissile;
  const Integer ship = AddShip(OffRest(20), setup);  // track 0: the barrel stays at rest
  Turret(ship).Charge = 1;
  UpdateShipLauncher(ship, 1);
  ASSERT_TRUE(ShipShots().empty());
  UpdateShipLauncher(ship, 1);
  const std::vector<Integer> shots = ShipShots();
  ASSERT_EQ(shots.size(), 1u);
  const EffectRec& shot = ActiveEffects[shots[0]];
  Single length;
  ExpectNear(shot.Direction, VecNormalize(VecScale(EnemyShips[ship].Position, -1), length));
  ExpectNear(Turret(ship).AimDirection, D3DVECTOR{0, 0, -1});
  EXPECT_EQ(shot.OwnerKind, ObjectShip);
  EXPECT_EQ(shot.OwnerIndex, ship);
  EXPECT_EQ(shot.TargetKind, ObjectStation);
  EXPECT_EQ(shot.TargetIndex, 1);
  EXPECT_EQ(shot.Weapon.Type, WeaponMissile);
}

TEST_F(WeaponsTest, MuzzlesFireInTurnAndATurretAtRestStartsAgainAtTheFirst) {
  struct Case {
    const char* name;
    std::vector<D3DVECTOR> muzzles;
    std::vector<D3DVECTOR> firedFrom;  // relative to the ship
  };
  const D3DVECTOR right{0.5f, 0, 0}, left{-0.5f, 0, 0}, origin{};
  const Case cases[] = {
      {"two points", {right, left}, {right, left, right}},
      {"no light points: the barrel's origin", {}, {origin, origin, origin}},
  };
  Single x = -20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurretSetup setup;
    setup.type = WeaponMissile;
    setup.muzzles = c.muzzles;
    const D3DVECTOR at{x += 10, 0, 20};
    const Integer ship = AddShip(at, setup);
    for (const D3DVECTOR& expected : c.firedFrom) {
      Turret(ship).Charge = 1;
      UpdateShipLauncher(ship, 1);
      const size_t before = ShipShots().size();
      UpdateShipLauncher(ship, 1);
      const std::vector<Integer> shots = ShipShots();
      ASSERT_EQ(shots.size(), before + 1);
      ExpectNear(ActiveEffects[shots.back()].Position, VecAdd(at, expected));
    }
    EXPECT_EQ(Turret(ship).Barrel, c.muzzles.size() == 2 ? 2 : 1);
    Station.Exists = kFalse;
    UpdateShipLauncher(ship, 1);
    EXPECT_EQ(Turret(ship).Barrel, 1) << "back at rest";
    Station.Exists = kTrue;
  }
}

TEST_F(WeaponsTest, ATurretFindingATargetKeepsAMuzzleItsBarrelHasAndStartsAgainAtTheFirstOtherwise) {
  const MuzzleNameCase cases[] = {
      {"the first of two", {kRightMuzzle, kLeftMuzzle}, 1, 1},
      {"the second of two", {kRightMuzzle, kLeftMuzzle}, 2, 2},
      {"beyond the two", {kRightMuzzle, kLeftMuzzle}, 5, 1},
      {"no light points", {}, 3, 1},
      {"no light points, the first", {}, 1, 1},
  };
  for (const MuzzleNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ScriptedDraws draws;
    const Integer ship = AddLauncherTakingTheStation(draws, c.muzzles);
    Turret(ship).Barrel = c.barrel;
    UpdateShipLauncher(ship, 1);
    ASSERT_EQ(Turret(ship).Target.Kind, ObjectStation) << "the station taken as target";
    EXPECT_EQ(Turret(ship).Barrel, c.expected);
  }
}

// While it tracks, before any shot wants the muzzle, the turret names its muzzle as NextMuzzle
// would: a point the barrel lacks becomes the first, one it has stays.
TEST_F(WeaponsTest, ATrackingTurretNamesTheFirstMuzzleWhenItsBarrelLacksTheNamedOne) {
  const MuzzleNameCase cases[] = {
      {"the second of two", {kRightMuzzle, kLeftMuzzle}, 2, 2},
      {"beyond the two", {kRightMuzzle, kLeftMuzzle}, 3, 1},
      {"no light points", {}, 2, 1},
      {"a point below the first", {kRightMuzzle, kLeftMuzzle}, -1, 1},
  };
  for (const MuzzleNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ScriptedDraws draws;
    const Integer ship = AddLauncherTakingTheStation(draws, c.muzzles);
    UpdateShipLauncher(ship, 1);
    ASSERT_EQ(Turret(ship).Target.Kind, ObjectStation) << "the station taken as target";
    Turret(ship).Barrel = c.barrel;
    Turret(ship).Charge = 0;
    const size_t shots = ShipShots().size();
    UpdateShipLauncher(ship, 1);
    ASSERT_EQ(Turret(ship).Target.Kind, ObjectStation) << "still tracking";
    ASSERT_EQ(ShipShots().size(), shots) << "no shot";
    EXPECT_EQ(Turret(ship).Barrel, c.expected);
  }
}

struct BeamCycle {
  int chargeFrames = 0;  // from the target's choice to the beam
  int burnFrames = 0;    // from the beam to its release
  bool heldAlive = true;
  bool reset = false;    // Age went back at least once
};

ShipWeapon& Turret(Integer ship) { return EnemyShips[ship].Weapons[1]; }

// One beam from choice to release, the effects running every frame.
BeamCycle RunBeam(Integer ship) {
  BeamCycle cycle;
  UpdateShipBeamWeapon(ship, 1);
  EXPECT_EQ(Turret(ship).Target.Kind, ObjectStation);
  while (Turret(ship).EffectLink == 0 && cycle.chargeFrames < 500) {
    EXPECT_EQ(Turret(ship).Target.Kind, ObjectStation);
    UpdateShipBeamWeapon(ship, 1);
    UpdateEffects();
    ++cycle.chargeFrames;
  }
  const Long beam = Turret(ship).EffectLink;
  Single lastAge = ActiveEffects[beam].Age;
  while (Turret(ship).Target.Kind != 0 && cycle.burnFrames < 1000) {
    UpdateShipBeamWeapon(ship, 1);
    UpdateEffects();
    ++cycle.burnFrames;
    if (Turret(ship).EffectLink != beam || ActiveEffects[beam].Kind != EffectBeam) cycle.heldAlive = false;
    const Single age = ActiveEffects[beam].Age;
    cycle.reset = cycle.reset || age < lastAge;
    lastAge = age;
  }
  return cycle;
}

TEST_F(WeaponsTest, ABeamChargesASecondBurnsAboutThreeHeldAliveAndIonHalvesBoth) {
  struct Case { Single ion; int charge; int burn; };
  // Burning drains 0.00033 per ms: 1 / 0.00033 = 3030 ms, some 152 frames of 20 ms.
  for (const Case c : {Case{0, 50, 152}, Case{10, 100, 76}}) {
    SCOPED_TRACE("ion " + std::to_string(c.ion));
    SetUp();
    ScriptedDraws draws;
    ScriptCentre(draws);
    TurretSetup setup;
    setup.type = WeaponBeam;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
    EnemyShips[ship].Info.IonTimer = c.ion;
    const BeamCycle cycle = RunBeam(ship);
    EXPECT_NEAR(cycle.chargeFrames, c.charge, 1);
    EXPECT_NEAR(cycle.burnFrames, c.burn, 2);
    EXPECT_TRUE(cycle.heldAlive);
    EXPECT_TRUE(cycle.reset) << "Age over 0.7 goes back to 0.4";
    EXPECT_EQ(Turret(ship).Charge, 0);
    const EffectRec& beam = ActiveEffects[Turret(ship).EffectLink];
    EXPECT_EQ(beam.TargetKind, 0) << "let go";
    EXPECT_FLOAT_EQ(beam.AgeRate, 2 * GetEffectAnimRate(52));
    EXPECT_TRUE(BattleReferencesHold());
  }
}

TEST_F(WeaponsTest, ABeamOffItsAimOutOfRangeOrArcLetsGoAndPicksItsTargetAgainNextFrame) {
  struct Case {
    const char* name;
    D3DVECTOR moveTo;
    Single yaw;
    bool picksAgain;
  };
  const Case cases[] = {
      {"ten degrees off the barrel", D3DVECTOR{0, 0, 20}, 10, true},
      {"out of range", D3DVECTOR{0, 0, 35}, 0, false},
      {"out of the arc", D3DVECTOR{0, 0, 20}, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ScriptedDraws draws;
    ScriptCentre(draws);
    TurretSetup setup;
    setup.type = WeaponBeam;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
    UpdateShipBeamWeapon(ship, 1);
    Turret(ship).Charge = 1;
    UpdateShipBeamWeapon(ship, 1);
    const Long link = Turret(ship).EffectLink;
    ASSERT_NE(link, 0);
    UpdateShipBeamWeapon(ship, 1);
    ASSERT_GT(Turret(ship).Charge, 0);
    const Single rate = ActiveEffects[link].AgeRate;
    PlaceShip(ship, c.moveTo, c.yaw);
    UpdateEffects();  // the beam's end follows the target
    const D3DVECTOR end = ActiveEffects[link].AimPoint;
    UpdateShipBeamWeapon(ship, 1);
    EXPECT_EQ(Turret(ship).Target.Kind, 0);
    EXPECT_EQ(Turret(ship).Charge, 0);
    EXPECT_EQ(Turret(ship).EffectLink, link) << "kept until the effect ends";
    const EffectRec& beam = ActiveEffects[link];
    EXPECT_EQ(beam.TargetKind, 0);
    EXPECT_EQ(beam.TargetIndex, 0);
    ExpectNear(beam.TargetPoint, end);
    EXPECT_FLOAT_EQ(beam.AgeRate, 2 * rate);
    ScriptCentre(draws);
    UpdateShipBeamWeapon(ship, 1);
    EXPECT_EQ(Turret(ship).Target.Kind, c.picksAgain ? ObjectStation : 0);
    EXPECT_FLOAT_EQ(ActiveEffects[link].AgeRate, 2 * rate) << "a beam let go is let go once";
    UpdateShipBeamWeapon(ship, 1);
    EXPECT_FLOAT_EQ(ActiveEffects[link].AgeRate, 2 * rate);
    EXPECT_TRUE(BattleReferencesHold());
  }
}

TEST_F(WeaponsTest, ShotsAndBeamsSoundOnlyOutsideTheMenusBackdropBattle) {
  struct Case { Integer sector; Integer type; std::vector<Integer> sounds; };
  const Case cases[] = {
      {1, WeaponEnergyBolt, {SoundBolt01}}, {0, WeaponEnergyBolt, {}},
      {1, WeaponMissile, {SoundBolt01}},    {0, WeaponMissile, {}},
      {1, WeaponBeam, {SoundBeam01}},       {0, WeaponBeam, {}},
  };
  Single x = -9;
  for (const Case& c : cases) {
    SCOPED_TRACE("sector " + std::to_string(c.sector) + " type " + std::to_string(c.type));
    const size_t shotsBefore = ShipShots().size();
    Mission.Sector = c.sector;
    ScriptedDraws draws;
    ScriptCentre(draws);
    TurretSetup setup;
    setup.type = c.type;
    const Integer ship = AddShip(D3DVECTOR{x += 3, 0, 20}, setup);
    PlayedSounds played;
    auto update = [&] {
      if (c.type == WeaponBeam) UpdateShipBeamWeapon(ship, 1);
      else if (c.type == WeaponMissile) UpdateShipLauncher(ship, 1);
      else UpdateShipBoltWeapon(ship, 1);
    };
    update();
    Turret(ship).Charge = 1;
    Turret(ship).AimDirection = VecScale(EnemyShips[ship].Position, static_cast<Single>(-1 / Length(EnemyShips[ship].Position)));
    DirectionToAngles(Turret(ship).AimAngles.y, Turret(ship).AimAngles.x, Turret(ship).AimDirection);
    update();
    EXPECT_TRUE(Turret(ship).EffectLink != 0 || ShipShots().size() == shotsBefore + 1) << "it fired";
    EXPECT_EQ(played.ids, c.sounds);
  }
}

}  // namespace
