// Hits on the station's shield: which sector and generator meet a shot, deflection, penetration,
// blasts, the damage arithmetic, the drain of the generators and the feedback.
#include "defence_test_support.h"

namespace {

using ShieldHitTest = DefenceTest;

// Checks the contact marks that a shield hit leaves on effect i: the station as object 1, and
// ShieldPassed set. hullToo is true where HullPassed must be set as well, as under the tesseract
// field; elsewhere a set HullPassed is a failure.
void ExpectMarked(Integer i, bool hullToo) {
  const EffectRec& e = ActiveEffects[i];
  EXPECT_EQ(e.LastHitKind, ObjectStation);
  EXPECT_EQ(e.LastHitIndex, 1);
  EXPECT_TRUE(IsTrue(e.ShieldPassed));
  EXPECT_EQ(IsTrue(e.HullPassed), hullToo);
}

// HitStationShield returns false in three ways here, told apart by the marks. An empty ShieldTotal
// returns before marking; an uncovered sector or an unpowered generator returns after marking. The
// eastern shot can serve twice because the first call leaves it unmarked, so the marks checked at
// the end come from the last call.
TEST_F(ShieldHitTest, ADownShieldAnUncoveredSectorAndAnUnpoweredGeneratorStopNothing) {
  ScriptedDraws draws;
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEast);
  Station.Shielding.ShieldTotal = 0;
  EXPECT_FALSE(HitStationShield(shot));
  EXPECT_EQ(ActiveEffects[shot].LastHitKind, 0) << "false at once: not even marked";

  // Far more than the shots here could drain, so a false result below comes from the sector or the
  // power and not from the shield running out.
  Station.Shielding.ShieldTotal = 1e6f;
  const Integer west = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kWest);
  EXPECT_FALSE(HitStationShield(west));
  ExpectMarked(west, false);

  // Cutting the power at hardpoint 2 takes away the eastern cover while Generator(1) still holds
  // its full charge, so a charged generator alone is not enough to stop a shot.
  Station.Hardpoints[2].PowerLevel = 0;
  EXPECT_FALSE(HitStationShield(shot));
  ExpectMarked(shot, false);
  EXPECT_EQ(Station.Shielding.ShieldTotal, 1e6f);
  EXPECT_EQ(Generator(1).Charge, 100);
  EXPECT_EQ(draws.drawn, 0);
  EXPECT_EQ(Station.Shielding.ShieldGlow, 0) << "no feedback";
}

// The field settles the hit without the usual steps: no random number is drawn, nothing is drained
// and nothing is shown. The shot stays active but stops seeking, and it carries both marks whether
// the shield or the hull met it.
TEST_F(ShieldHitTest, TheTesseractFieldNeutralisesAtTheShieldAndAtTheHull) {
  ScriptedDraws draws;
  PlayedSounds sounds;
  Station.TesseractActive = kTrue;
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponMissile, kEast);
  EXPECT_TRUE(HitStationShield(shot));
  ExpectMarked(shot, true);
  EXPECT_FALSE(ActiveEffects[shot].Weapon.Seek);
  EXPECT_TRUE(IsTrue(ActiveEffects[shot].Active));
  // The west has no shield cover, and HitStationHull is called directly, so this shot reaches the
  // hull check without marks from an earlier shield call.
  const Integer direct = AddEnemyEffect(EffectProjectile, WeaponMissile, kWest);
  EXPECT_TRUE(HitStationHull(direct));
  ExpectMarked(direct, true);
  EXPECT_FALSE(ActiveEffects[direct].Weapon.Seek);
  EXPECT_EQ(Station.Shielding.ShieldTotal, 200);
  EXPECT_EQ(Station.Hull, 1000);
  EXPECT_EQ(Station.Shielding.ShieldGlow, 0);
  EXPECT_EQ(ActiveEffects.Upper(), 2) << "no feedback";
  EXPECT_TRUE(sounds.ids.empty());
  EXPECT_EQ(draws.drawn, 0);
}

// A bolt is deflected when the draw, scaled to 0..100, is below the rounded Inv; a singularity has
// half that chance, so Inv 30 gives 15: 14 deflects and 15 does not. The rows with 12.5 pin the
// rounding to even: a draw of 12 would be below 12.5 but is not below 12. Missiles and beams are
// not deflected even at Inv 100 with a draw of 0.
TEST_F(ShieldHitTest, DeflectionChanceByWeaponType) {
  struct Case {
    Integer type;
    Single inv;
    Single draw;  // of RandomSingle(0, 100), x 100
    bool deflected;
  };
  const Case cases[] = {
      {WeaponEnergyBolt, 30, 0.29f, true},   {WeaponEnergyBolt, 30, 0.30f, false},
      {WeaponEnergyBolt, 12.5f, 0.12f, false},  // round(12.5) is 12
      {WeaponSingularity, 30, 0.14f, true},  {WeaponSingularity, 30, 0.15f, false},
      {WeaponSingularity, 25, 0.12f, false},   // round(12.5) is 12
      {WeaponMissile, 100, 0.0f, false},     {WeaponBeam, 100, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " inv " << c.inv << " draw " << c.draw);
    ActiveEffects.Clear();
    Generator(1).Inv = c.inv;
    Station.Shielding.ShieldGlow = 0;
    // The first number decides the deflection. The next two decide penetration for a shot that was
    // not deflected: 0.99 is too high for the first test and 0 too low for the second, so they let
    // nothing through.
    ScriptedDraws draws{c.draw, 0.99f, 0};
    const Integer kind = c.type == WeaponBeam ? EffectBeam : EffectProjectile;
    const Integer shot = AddEnemyEffect(kind, c.type, kEast);
    if (kind == EffectBeam) {
      // A beam from the east ending at the centre.
      ActiveEffects[shot].OwnerKind = 0;
      ActiveEffects[shot].OwnerPoint = D3DVECTOR{20, 0, 0};
      ActiveEffects[shot].TargetPoint = D3DVECTOR{};
    }
    const bool result = HitStationShield(shot);
    const EffectRec& e = ActiveEffects[shot];
    if (c.deflected) {
      EXPECT_TRUE(result);
      EXPECT_EQ(e.OwnerKind, ObjectStation) << "an enemy shot becomes a station shot";
      EXPECT_EQ(e.TargetKind, ObjectShip);
      EXPECT_EQ(e.LastHitKind, 0) << "contact marks cleared";
      EXPECT_EQ(e.Strength, 1);
      // East is +x, so a shot that came in from the east now flies back outward.
      ExpectNear(e.Direction, D3DVECTOR{1, 0, 0});
      EXPECT_TRUE(IsTrue(e.Active));
      EXPECT_EQ(Station.Shielding.ShieldTotal, 200) << "nothing drained";
      EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
    } else {
      EXPECT_EQ(e.OwnerKind, kind == EffectBeam ? 0 : ObjectShip);
      // An undeflected singularity passes; everything else is absorbed.
      EXPECT_EQ(result, c.type != WeaponSingularity);
      if (result) { EXPECT_LT(Station.Shielding.ShieldTotal, 200) << "absorbed"; }
      // An absorbed hit has lowered the total, while a later deflected case expects exactly 200,
      // so it is refilled here.
      Station.Shielding.ShieldTotal = 200;
    }
  }
}

// A shot passes if r1 is below its Penetration or r2 is above 10 / (10 + EmpTimer). With a timer
// of 10 that limit is 0.5, so 0.51 passes and 0.5 does not; with a timer of 0 it is 1, which no
// draw here exceeds. Tutorial mode overrides both tests and also the free passage of
// singularities.
TEST_F(ShieldHitTest, PenetrationLetsShotsPassExceptInATutorialLesson) {
  struct Case {
    Integer type;
    Single penetration, emp, r1, r2;
    bool tutorial, passes;
  };
  const Case cases[] = {
      {WeaponEnergyBolt, 0.5f, 0, 0.49f, 0, false, true},     // r1 < Penetration
      {WeaponEnergyBolt, 0.5f, 0, 0.5f, 0.99f, false, false},  // EMP 0: nothing beats r2 > 1
      {WeaponEnergyBolt, 0, 10, 0.99f, 0.51f, false, true},    // r2 > 10 / (10 + 10)
      {WeaponEnergyBolt, 0, 10, 0.99f, 0.5f, false, false},
      {WeaponSingularity, 0, 0, 0.99f, 0, false, true},        // always passes
      {WeaponEnergyBolt, 1, 10, 0, 0.99f, true, false},        // the tutorial: nothing passes
      {WeaponSingularity, 0, 0, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " r1 " << c.r1 << " r2 " << c.r2 << " tutorial "
                                    << c.tutorial);
    ActiveEffects.Clear();
    Station.Shielding.ShieldTotal = 200;
    Station.Shielding.ShieldGlow = 0;
    Station.EmpTimer = c.emp;
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    // 0.99 keeps the deflection from answering first, so the two numbers behind it are the ones
    // under test.
    ScriptedDraws draws{0.99f, c.r1, c.r2};
    const Integer shot = AddEnemyEffect(EffectProjectile, c.type, kEast);
    ActiveEffects[shot].Weapon.Penetration = c.penetration;
    EXPECT_EQ(HitStationShield(shot), !c.passes);
    // Both penetration numbers are drawn even when r1 alone settles it or the shot is a
    // singularity. Skipping the second draw would shift the random sequence for whatever draws
    // next.
    EXPECT_EQ(draws.drawn, c.tutorial ? 1 : 3) << "the tutorial draws no penetration numbers";
    ExpectMarked(shot, false);
    EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
    if (c.passes) {
      EXPECT_EQ(Station.Shielding.ShieldTotal, 200);
      EXPECT_TRUE(IsTrue(ActiveEffects[shot].Active));
      // A passing hit shows the ripple whatever the detail, and no flash.
      EXPECT_EQ(Graphics(), (std::vector<Integer>{31, 27}));
    } else {
      EXPECT_LT(Station.Shielding.ShieldTotal, 200);
    }
  }
}

// With a Radius set, the torpedo ends at the shield and an area effect takes its place. That
// effect's weapon is a copy whose Range is the Radius: 2 instead of 100. The shield is therefore
// not drained by the hit itself.
TEST_F(ShieldHitTest, ABlastWeaponDetonatesACopyWithItsRadiusAsRange) {
  ScriptedDraws draws;
  ScriptAbsorb(draws);
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponTorpedo, kEast);
  ActiveEffects[shot].Weapon.Radius = 2;
  EXPECT_TRUE(HitStationShield(shot));
  const EffectRec& e = ActiveEffects[shot];
  EXPECT_FALSE(IsTrue(e.Active));
  EXPECT_EQ(e.Weapon.Range, 100) << "the effect's own weapon is unchanged";
  EXPECT_EQ(e.Weapon.Type, WeaponTorpedo);
  EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
  EXPECT_EQ(Station.Shielding.ShieldTotal, 200) << "the blast does the harm";
  Long areas = 0;
  // The hit may also spawn its flash, so the list is searched by kind instead of trusting a fixed
  // index.
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    if (ActiveEffects[i].Kind != EffectArea) continue;
    ++areas;
    EXPECT_EQ(ActiveEffects[i].Weapon.Range, 2);
    EXPECT_EQ(ActiveEffects[i].Weapon.Radius, 2);
    EXPECT_EQ(ActiveEffects[i].OwnerKind, ObjectShip) << "the blast stays on the enemy's side";
    ExpectNear(ActiveEffects[i].Position, kEast);
  }
  EXPECT_EQ(areas, 1);
}

// The base damage is 12. The drain is scaled by 5 / generator Strength, so a Strength of 10 turns
// 12 into 6. Bolts and beams lose damage over the distance travelled and missiles do not; the
// weapon's EMP raises the damage, 12 to 18 at EMP 5.
TEST_F(ShieldHitTest, DamageFallsOffWithTheTravelledRangeAndRisesWithEmp) {
  struct Case {
    Integer type;
    Single travelled, range;
    Integer dropOff, emp;
    Single strength, hardness;  // generator Strength
    double drained;
  };
  const Case cases[] = {
      {WeaponEnergyBolt, 50, 100, 2, 0, 5, 5, 10},        // halfway, DropOff 2: 5 / 6 of 12
      {WeaponBeam, 50, 100, 2, 0, 5, 5, 10},
      {WeaponMissile, 50, 100, 2, 0, 5, 5, 12},           // no drop-off
      {WeaponEnergyBolt, 0, 100, 2, 5, 5, 5, 18},         // EMP 5: x 1.5
      {WeaponEnergyBolt, 0, 100, 0, 0, 5, 10, 6},         // a harder generator halves it
      {WeaponEnergyBolt, 30, 0, 2, 0, 5, 5, 12},          // no range: no drop-off, and no NaN
      {WeaponBeam, 30, 0, 2, 0, 5, 5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " range " << c.range << " emp " << c.emp);
    ActiveEffects.Clear();
    Station.Shielding.ShieldTotal = 200;
    Generator(1).Charge = 100;
    Generator(1).Strength = c.hardness;
    ScriptedDraws draws;
    ScriptAbsorb(draws);
    // The beam rows also fly as projectiles. That is why the check for an ended effect holds for
    // them: it depends on the effect's kind, not on the weapon type, and a real beam stays active.
    const Integer shot = AddEnemyEffect(EffectProjectile, c.type, kEast);
    EffectRec& e = ActiveEffects[shot];
    e.Travelled = c.travelled;
    e.Weapon.Range = c.range;
    e.Weapon.DropOff = c.dropOff;
    e.Weapon.EMP = c.emp;
    EXPECT_TRUE(HitStationShield(shot));
    // Indexed again instead of using e, which was taken before the hit could append effects to the
    // list.
    EXPECT_FALSE(IsTrue(ActiveEffects[shot].Active));
    EXPECT_TRUE(std::isfinite(Station.Shielding.ShieldTotal));
    // The total and the hit generator must fall by the same amount, or the sum shown by the shield
    // would drift from its parts.
    EXPECT_NEAR(200 - Station.Shielding.ShieldTotal, c.drained, 1e-4);
    EXPECT_NEAR(100 - Generator(1).Charge, c.drained, 1e-4);
    EXPECT_EQ(Generator(2).Charge, 100);
  }
}

// The timer becomes the larger of its old value and EMP x Strength, here 4: a timer of 2 rises to
// 4, and one of 6 stays at 6. Hits do not add up.
TEST_F(ShieldHitTest, EmpOnTheStationRisesToTheHitsStrength) {
  for (Single before : {2.0f, 6.0f}) {
    ActiveEffects.Clear();
    Station.EmpTimer = before;
    ScriptedDraws draws;
    ScriptAbsorb(draws);
    const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEast, 1);
    ActiveEffects[shot].Weapon.EMP = 8;
    ActiveEffects[shot].Strength = 0.5f;  // 8 x 0.5 = 4
    ASSERT_TRUE(HitStationShield(shot));
    EXPECT_EQ(Station.EmpTimer, before < 4 ? 4.0f : before);
  }
}

TEST_F(ShieldHitTest, AShotWorthMoreThanTheShieldEmptiesItAndGoesOnWeakened) {
  ScriptedDraws draws;
  ScriptAbsorb(draws);
  Generator(1).Strength = 10;  // hardness 5 / 10
  // Scaled by the hardness this is 600 x 5 / 10 = 300, still more than the 200 the shield holds.
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEast, 600);
  EXPECT_FALSE(HitStationShield(shot));
  EXPECT_EQ(Station.Shielding.ShieldTotal, 0);
  EXPECT_FLOAT_EQ(ActiveEffects[shot].Strength, 0.5f);
  EXPECT_TRUE(IsTrue(ActiveEffects[shot].Active)) << "it goes on to the hull";
  EXPECT_EQ(Station.EmpTimer, 0);
  // The 200 points it took: 100 from its own generator, then 100 one at a time from the other.
  EXPECT_EQ(Generator(1).Charge, -20);
  EXPECT_EQ(Generator(2).Charge, -20);
}

// The hit generator pays first. If the damage reaches its charge it collapses to -20, and the rest
// goes to the others one point at a time in turn. In the last row 13 - 10 leaves 3 points: the
// second generator pays one, the third one, then the second again, giving 2 and 3.
TEST_F(ShieldHitTest, TheDrainSpreadsWhatTheHitGeneratorCouldNotHold) {
  struct Case {
    std::vector<Single> charges;
    Single damage;
    std::vector<Single> after;
  };
  const Case cases[] = {
      {{10, 3}, 12, {-20, 1}},            // 10 absorbed, then 2 points from the second
      {{10, 3}, 9, {1, 3}},
      {{10, 3}, 10, {-20, 3}},            // exactly its charge: collapsed, nothing left over
      {{10, 2.5f}, 13, {-20, -20}},       // 2.5 -> 1.5 -> 0.5 -> -20 on the third point
      {{-20, 5}, 3, {-20, 2}},            // a collapsed generator only passes the damage on
      {{10, 4, 4}, 13, {-20, 2, 3}},       // the spread stops where the damage is spent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "damage " << c.damage << " over " << c.charges.size() << " generators");
    ActiveEffects.Clear();
    List<ShieldModule>& shields = Station.Shielding.Shields;
    shields.Resize(static_cast<Long>(c.charges.size()));
    for (size_t k = 0; k < c.charges.size(); ++k) {
      shields[static_cast<Long>(k + 1)].Hp = 2;
      // Strength 5 leaves the damage unscaled, so the numbers in the table are the points actually
      // drained.
      shields[static_cast<Long>(k + 1)].Strength = 5;
      shields[static_cast<Long>(k + 1)].Charge = c.charges[k];
    }
    // Set apart from the sum of the charges and above every damage in the table, so the hit counts
    // as stopped even where all generators collapse.
    Station.Shielding.ShieldTotal = 100;
    ScriptedDraws draws;
    ScriptAbsorb(draws);
    // A missile is neither deflected nor weakened by distance, so its full damage arrives.
    ASSERT_TRUE(HitStationShield(AddEnemyEffect(EffectProjectile, WeaponMissile, kEast, c.damage)));
    for (size_t k = 0; k < c.after.size(); ++k) EXPECT_FLOAT_EQ(shields[static_cast<Long>(k + 1)].Charge, c.after[k]) << k;
  }
}

TEST_F(ShieldHitTest, OffTheMissionScreenShotsAreStoppedAndShownButCostNothing) {
  Screen = 0;
  Generator(1).Strength = 5;
  for (Single damage : {12.0f, 600.0f}) {
    ActiveEffects.Clear();
    Station.Shielding.ShieldGlow = 0;
    ScriptedDraws draws;
    ScriptAbsorb(draws);
    const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEast, damage);
    ActiveEffects[shot].Weapon.EMP = 5;
    // 200 is the ShieldTotal: the decision to stop a shot is still made by comparing damage with
    // it, although nothing is then subtracted.
    const bool small = damage < 200;
    EXPECT_EQ(HitStationShield(shot), small);
    EXPECT_EQ(Station.Shielding.ShieldTotal, 200);
    EXPECT_EQ(Generator(1).Charge, 100);
    EXPECT_EQ(Station.EmpTimer, 0);
    // On the mission screen a shot that breaks through is weakened; here it keeps its full
    // strength.
    EXPECT_EQ(ActiveEffects[shot].Strength, 1);
    EXPECT_EQ(IsTrue(ActiveEffects[shot].Active), !small) << "a stopped projectile still ends";
    EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
    EXPECT_EQ(CountGfx(3), 1) << "the flash is shown";
  }
}

TEST_F(ShieldHitTest, ABeamEndsOnTheShieldAndTakesTheSectorOfItsOrigin) {
  ScriptedDraws draws;
  ScriptAbsorb(draws);
  // The ship stands east; its weapon aims at a point just north of the centre, so the beam's end
  // lies in the north sector while it comes from the east.
  const Integer ship = AddArmedShip(D3DVECTOR{20, 0, 0});
  EnemyShips[ship].Weapons[1].Target.Point = D3DVECTOR{0, 0, -0.5f};
  const Integer beam = AddShipBeam(ship, D3DVECTOR{0, 0, 3});  // stale: refreshed from the weapon
  EXPECT_TRUE(HitStationShield(beam));
  const EffectRec& e = ActiveEffects[beam];
  EXPECT_LT(Generator(1).Charge, 100) << "the east generator took it";
  EXPECT_EQ(Generator(2).Charge, 100);
  // The line from (20, 0, 0) toward (0, 0, -0.5) enters the ellipsoid of radii 4.92 near x 4.9.
  EXPECT_NEAR(e.AimPoint.x * e.AimPoint.x / (4.92 * 4.92) + e.AimPoint.z * e.AimPoint.z / (4.92 * 4.92), 1, 1e-3);
  // The line crosses the ellipsoid twice, and the equation above also holds at the far exit near x
  // -4.9. This makes sure the entry was taken.
  EXPECT_GT(e.AimPoint.x, 4.5);
  ExpectNear(e.TargetPoint, e.AimPoint);
  EXPECT_TRUE(IsTrue(e.Active)) << "a beam is not ended by the shield";
}

// A stopped hit shows a flash chosen by weapon type, and from the rows with detail 1 and 2 the
// ripple (27) joins it at the higher detail. A passing hit shows the ripple alone, without sound.
// Area effects spawn nothing, yet the shield still glows.
TEST_F(ShieldHitTest, FeedbackOfStoppedAndPassingHits) {
  struct Case {
    Integer kind, type, sector, detail;
    bool passing;
    std::vector<Integer> gfx;     // spawned, in order
    std::vector<Integer> sounds;
    Integer hue;                  // of the first spawned effect
  };
  const Case cases[] = {
      {EffectProjectile, WeaponEnergyBolt, 1, 1, false, {3}, {SoundShield}, -1},
      {EffectProjectile, WeaponSingularity, 1, 1, false, {3}, {SoundShield}, -1},
      {EffectProjectile, WeaponDrone, 1, 1, false, {3}, {SoundShield}, -1},
      {EffectProjectile, WeaponGravityWell, 1, 1, false, {3}, {SoundShield}, -1},
      {EffectProjectile, WeaponMissile, 1, 1, false, {1}, {SoundShield}, 50},
      {EffectProjectile, WeaponTorpedo, 1, 1, false, {1}, {SoundShield}, 50},
      {EffectBeam, WeaponBeam, 1, 1, false, {3}, {}, -1},
      {EffectBeam, WeaponBeamNoDamage, 1, 1, false, {1}, {SoundShield}, 50},
      {EffectProjectile, WeaponEnergyBolt, 0, 1, false, {3}, {}, -1},  // the menu backdrop is silent
      {EffectProjectile, WeaponEnergyBolt, 1, 2, false, {3, 27}, {SoundShield}, -1},
      {EffectProjectile, WeaponEnergyBolt, 1, 1, true, {27}, {}, 210},
      {EffectProjectile, WeaponEnergyBolt, 1, 3, true, {27}, {}, 210},
      {EffectArea, WeaponEnergyBolt, 1, 3, false, {}, {}, 0},
      {EffectArea, WeaponEnergyBolt, 1, 3, true, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type << " sector " << c.sector << " detail "
                                    << c.detail << " passing " << c.passing);
    ActiveEffects.Clear();
    Station.Shielding.ShieldTotal = 200;
    Station.Shielding.ShieldGlow = 0;
    Mission.Sector = c.sector;
    EffectsDetail = c.detail;
    // Only a lesson's shield stops a singularity it does not deflect.
    Mission.TutorialState.TutorialMode = ToVBool(c.type == WeaponSingularity && !c.passing);
    PlayedSounds sounds;
    // Against the Penetration of 0.5 set below, 0.0 passes and 0.99 does not; the last 0 never
    // passes by itself.
    ScriptedDraws draws{0.99f, c.passing ? 0.0f : 0.99f, 0};
    const Integer shot = AddEnemyEffect(c.kind, c.type, kEast);
    ActiveEffects[shot].Weapon.Penetration = 0.5f;
    ActiveEffects[shot].Size = 0.8f;
    if (c.kind == EffectBeam) {
      ActiveEffects[shot].OwnerKind = 0;
      ActiveEffects[shot].OwnerPoint = D3DVECTOR{20, 0, 0};
      ActiveEffects[shot].TargetPoint = D3DVECTOR{};
    }
    EXPECT_EQ(HitStationShield(shot), !c.passing);
    EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
    std::vector<Integer> spawned;
    // Index 1 is the shot itself, so what the hit spawned starts at 2.
    for (Long i = 2; i <= ActiveEffects.Upper(); ++i) spawned.push_back(ActiveEffects[i].Gfx);
    EXPECT_EQ(spawned, c.gfx);
    EXPECT_EQ(sounds.ids, c.sounds);
    // Without spawned effects there is no entry 2 to read below.
    if (c.gfx.empty()) continue;
    const EffectRec& first = ActiveEffects[2];
    EXPECT_EQ(first.Hue, c.hue);
    EXPECT_EQ(first.OwnerKind, ObjectStation);
    // A projectile's effect appears where the shot is, a beam's where its line from x = 20 to the
    // centre meets the shield, at 4.92.
    const D3DVECTOR at = c.kind == EffectBeam ? D3DVECTOR{4.92f, 0, 0} : kEast;
    // The effect belongs to the station and stores its position in the station's frame, so it is
    // converted to world space before the comparison.
    ExpectNear(ObjectPosition(first.Position, ObjectStation, 1, 0), at);
    const EffectRec& last = ActiveEffects[ActiveEffects.Upper()];
    if (last.Gfx == 27) {
      EXPECT_FLOAT_EQ(last.Size, 1.6f) << "the ripple is twice the shot's size";
      EXPECT_NEAR(last.Axis.y, 90, 0.1) << "turned to face east";
      EXPECT_NEAR(last.Axis.x, 0, 0.1);
    } else {
      EXPECT_FLOAT_EQ(last.Size, 0.8f);
    }
  }
}

}  // namespace
