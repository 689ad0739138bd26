// Hits on the station's hull: armour, singularities, EMP, the tutorial's floor, what becomes of the
// shot, a drone's turn-away, and the feedback.
#include "defence_test_support.h"

namespace {

using HullHitTest = DefenceTest;

// Puts shots of chosen kinds and types on the hull with AddEnemyEffect, passes them straight to
// HitStationHull and reads the outcome back from the global Station and ActiveEffects. The hit
// works on the record in the list, and an explosion or blast it spawns is appended behind the
// shot, so it sits at slot 2 when the shot was alone. DefenceTest gives each test a fresh station
// of hull 1000. Tests that loop over rows clear the effect list themselves, because slots and
// damage would otherwise carry over.
TEST_F(HullHitTest, AnEffectNoLongerActiveIsOnlyMarked) {
  ScriptedDraws draws;
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEastHull);
  ActiveEffects[shot].Active = kFalse;
  EXPECT_TRUE(HitStationHull(shot));
  EXPECT_EQ(ActiveEffects[shot].LastHitKind, ObjectStation);
  EXPECT_TRUE(IsTrue(ActiveEffects[shot].HullPassed));
  EXPECT_EQ(Station.Hull, 1000);
  EXPECT_EQ(ActiveEffects.Upper(), 1);
  EXPECT_EQ(draws.drawn, 0);
}

// A weapon radius above zero moves the damage from the shot to a new area effect, whose range is
// that radius. The hull therefore still reads 1000 after the call, and the shot keeps its own
// range of 100 while it ends.
TEST_F(HullHitTest, ABlastDetonatesAtTheHull) {
  ScriptedDraws draws;
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponMissile, kEastHull);
  ActiveEffects[shot].Weapon.Radius = 4;
  EXPECT_TRUE(HitStationHull(shot));
  EXPECT_FALSE(IsTrue(ActiveEffects[shot].Active));
  EXPECT_EQ(ActiveEffects[shot].Weapon.Range, 100);
  EXPECT_EQ(Station.Hull, 1000);
  ASSERT_EQ(ActiveEffects[2].Kind, EffectArea);
  EXPECT_EQ(ActiveEffects[2].Weapon.Range, 4);
}

TEST_F(HullHitTest, DamageByTypeArmourAndEmp) {
  struct Case {
    Integer type;
    Integer armour;
    Single strength, travelled, range;
    Integer dropOff, emp;
    double damage;
    Single empAfter;
  };
  // Damage is 12 times the strength, armour and drop-off factors: the third row gives 12 x 0.5 x
  // 0.5 = 3. Its EMP is scaled by strength alone, so armour leaves it at 3. A singularity gains
  // with distance instead of losing, and its strength of 0.1 does not lower the 18.
  const Case cases[] = {
      {WeaponMissile, 0, 1, 0, 100, 0, 0, 12, 0},
      {WeaponMissile, 5, 1, 0, 100, 0, 0, 6, 0},          // armour 5: 5 / 10
      {WeaponMissile, 5, 0.5f, 0, 100, 0, 6, 3, 3},       // strength 0.5; no EMP factor, EMP 6 x 0.5
      {WeaponEnergyBolt, 0, 1, 50, 100, 2, 0, 10, 0},     // 5 / 6
      {WeaponEnergyBolt, 0, 1, 50, 0, 2, 0, 12, 0},       // no range: no drop-off
      {WeaponSingularity, 5, 0.1f, 10, 100, 4, 0, 18, 0}, // (10 / 5 + 1) x 12 x 0.5
      {WeaponSingularity, 0, 1, 0, 0, 0, 0, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " armour " << c.armour << " strength " << c.strength);
    // Hull loss and EMP points add up over calls, so each row starts from a full hull, a zero
    // timer and an empty list.
    ActiveEffects.Clear();
    Station.Hull = 1000;
    Station.EmpTimer = 0;
    Station.Armour = c.armour;
    ScriptedDraws draws;
    const Integer shot = AddEnemyEffect(EffectProjectile, c.type, kEastHull);
    EffectRec& e = ActiveEffects[shot];
    e.Strength = c.strength;
    e.Travelled = c.travelled;
    e.Weapon.Range = c.range;
    e.Weapon.DropOff = c.dropOff;
    e.Weapon.EMP = c.emp;
    EXPECT_TRUE(HitStationHull(shot));
    // With range 0, a quotient of distance travelled over range would be infinite or not a number,
    // and would spread into the hull. The fifth row has 50 travelled over range 0 and must still
    // cost exactly 12.
    EXPECT_TRUE(std::isfinite(Station.Hull));
    EXPECT_NEAR(1000 - Station.Hull, c.damage, 1e-3);
    EXPECT_FLOAT_EQ(Station.HullFraction, Station.Hull / 1000);
    EXPECT_EQ(Station.EmpTimer, c.empAfter);
    EXPECT_EQ(IsTrue(ActiveEffects[shot].Active), c.type == WeaponSingularity) << "a singularity flies on";
  }
}

TEST_F(HullHitTest, WhichShotsEndAndWhichFlyOn) {
  for (Integer type : {WeaponBeamNoDamage, WeaponBeam, WeaponMissile, WeaponTorpedo, WeaponEnergyBolt,
                       WeaponSingularity, WeaponDrone}) {
    ActiveEffects.Clear();
    ScriptedDraws draws;
    const Integer shot = AddEnemyEffect(EffectProjectile, type, kEastHull);
    EXPECT_TRUE(HitStationHull(shot));
    // The expectation compares type codes by value, so it depends on the singularity and the drone
    // being numbered above the types that end on the hull. All shots here are projectiles, which
    // leaves the type as the only difference.
    EXPECT_EQ(IsTrue(ActiveEffects[shot].Active), type >= WeaponSingularity) << type;
  }
}

TEST_F(HullHitTest, InATutorialLessonTheHullStopsAtFifteenPercent) {
  Mission.TutorialState.TutorialMode = kTrue;
  // The hit would take 200 down to 100, which is 10 percent, so the hull is raised to the floor of
  // 150 out of 1000. The second shot, of 5000, starts from that floor and must not trigger the
  // loss either, which is why the recovery file survives.
  Station.Hull = 200;
  ScriptedDraws draws;
  EXPECT_TRUE(HitStationHull(AddEnemyEffect(EffectProjectile, WeaponMissile, kEastHull, 100)));
  EXPECT_FLOAT_EQ(Station.HullFraction, 0.15f);
  EXPECT_FLOAT_EQ(Station.Hull, 150);
  EXPECT_TRUE(IsTrue(Station.Exists));
  EXPECT_TRUE(HitStationHull(AddEnemyEffect(EffectProjectile, WeaponMissile, kEastHull, 5000)));
  EXPECT_TRUE(IsTrue(Station.Exists));
  EXPECT_TRUE(FileExists(RecoveryPath()));
}

TEST_F(HullHitTest, ADroneTurnsForAnotherRunOrLosesItsTargetWithTheStation) {
  // The turn angles follow -30 + 60 x draw: 0.0 gives -30 and 0.75 gives 15. The yaw is drawn and
  // applied before the pitch, and swapping either order would change the expected direction.
  ScriptedDraws draws{0.5f, 0.0f, 0.75f};  // its flash size, then yaw -30 and pitch +15
  const Integer drone = AddEnemyEffect(EffectProjectile, WeaponDrone, kEastHull);
  ActiveEffects[drone].Weapon.UpdateTime = 100;
  // Copied by value, since the hit rewrites the direction in the record.
  const D3DVECTOR before = ActiveEffects[drone].Direction;
  EXPECT_TRUE(HitStationHull(drone));
  const EffectRec& e = ActiveEffects[drone];
  EXPECT_TRUE(IsTrue(e.Active));
  EXPECT_FLOAT_EQ(e.Weapon.UpdateTimer, 2 * 100 * 4) << "2 x UpdateTime x the shield extents' z";
  ExpectNear(e.Direction, VecRotateX(VecRotateY(before, -30), 15));
  ExpectNear(e.AngleAxis, e.Direction);
  EXPECT_EQ(e.TargetKind, ObjectStation);
  EXPECT_EQ(draws.drawn, 3);

  // With the station gone, a drone arriving late has nothing to turn back to: its target is
  // cleared, its timer stays 0 and the hull stays at 988.
  Station.Exists = kFalse;
  const Integer late = AddEnemyEffect(EffectProjectile, WeaponDrone, kEastHull);
  EXPECT_TRUE(HitStationHull(late));
  EXPECT_EQ(ActiveEffects[late].TargetKind, 0);
  EXPECT_EQ(ActiveEffects[late].TargetIndex, 0);
  EXPECT_EQ(ActiveEffects[late].Weapon.UpdateTimer, 0);
  EXPECT_EQ(Station.Hull, 1000 - 12) << "only the first drone hurt the standing station";
}

TEST_F(HullHitTest, FeedbackByType) {
  struct Case {
    Integer kind, type, sector;
    std::vector<Integer> sounds;
    Single sizeLow, sizeHigh;  // of the explosion, for a shot of size 2; 0 0: none spawned
  };
  // For a shot of size 2 the bands are 0.3 to 0.7 times the size for a beam and 0.7 to 1.3 times
  // for bolts and missiles, while the singularity's explosion is fixed at 2.5. Sector 0 silences
  // the sound but keeps the flash.
  const Case cases[] = {
      {EffectProjectile, WeaponSingularity, 1, {SoundExplode03}, 2.5f, 2.5f},
      {EffectBeam, WeaponBeam, 1, {}, 0.6f, 1.4f},
      {EffectProjectile, WeaponEnergyBolt, 1, {SoundHull}, 1.4f, 2.6f},
      {EffectProjectile, WeaponMissile, 1, {SoundHull}, 1.4f, 2.6f},
      {EffectProjectile, WeaponMissile, 0, {}, 1.4f, 2.6f},
      {EffectArea, WeaponEnergyBolt, 1, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type << " sector " << c.sector);
    ActiveEffects.Clear();
    Mission.Sector = c.sector;
    PlayedSounds sounds;
    ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.25f};
    const Integer shot = AddEnemyEffect(c.kind, c.type, kEastHull);
    ActiveEffects[shot].Size = 2;
    if (c.kind == EffectBeam) {
      // Owner kind 0 makes the beam start from OwnerPoint, so no ship is needed. The line from x =
      // 20 to the origin runs along the x axis and enters the hull ellipsoid at x = 2.7.
      ActiveEffects[shot].OwnerKind = 0;
      ActiveEffects[shot].OwnerPoint = D3DVECTOR{20, 0, 0};
      ActiveEffects[shot].TargetPoint = D3DVECTOR{};
    }
    EXPECT_TRUE(HitStationHull(shot));
    EXPECT_EQ(sounds.ids, c.sounds);
    if (c.sizeHigh == 0) {
      EXPECT_EQ(ActiveEffects.Upper(), 1);
      continue;
    }
    ASSERT_EQ(ActiveEffects.Upper(), 2);
    const EffectRec& flash = ActiveEffects[2];
    EXPECT_EQ(flash.Gfx, 1);
    EXPECT_EQ(flash.Hue, 50);
    EXPECT_EQ(flash.OwnerKind, ObjectStation);
    EXPECT_GE(flash.Size, c.sizeLow - 1e-5);
    EXPECT_LE(flash.Size, c.sizeHigh + 1e-5);
    if (c.kind == EffectBeam) {
      // The beam ends where it meets the hull ellipsoid (radius 2.7 along x); the flash sits
      // there, jittered by at most 0.15 on each axis.
      ExpectNear(ActiveEffects[shot].AimPoint, D3DVECTOR{2.7f, 0, 0});
      ExpectNear(ActiveEffects[shot].TargetPoint, D3DVECTOR{2.7f, 0, 0});
      ExpectNear(flash.Position, D3DVECTOR{2.7f, 0, 0}, 0.15);
    } else {
      ExpectNear(flash.Position, kEastHull);
    }
  }
}

}  // namespace
