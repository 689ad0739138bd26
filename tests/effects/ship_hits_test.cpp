// Hits on enemy ships: the shield's and the hull's rules, one table with scripted draws, and the
// beams' end points and the drones' turn-away.
#include "effects_test_support.h"

namespace {

const D3DVECTOR kZero{};

// One row of the table. The defaults are a living ship with shield 20 and a bolt of damage 5, and
// the expected values default to untouched points and a spent shot, so a row sets little more than
// what differs.
struct HitRow {
  const char* name;
  // The ship.
  Single shield = 20;
  Integer shieldStrength = 10;
  Integer armour = 0;
  Integer shipClass = 1;
  Single empTimer = 0;
  Single gravityTimer = 0;
  bool alive = true;
  // The shot.
  Integer type = WeaponEnergyBolt;
  Single damage = 5;
  Single penetration = 0;
  Single radius = 0;
  Integer emp = 0;
  Integer ion = 0;
  Integer armrDmg = 0;
  Single travelled = 0;
  Single range = 100;
  Integer dropOff = 0;
  Integer screen = 6;
  // The piercing rows show what the two are for: r1 is weighed against Penetration, r2 against the
  // EMP timer.
  Single r1 = 0.5f, r2 = 0.5f;  // the shield's two draws; every later draw is 0.5
  // Expected.
  bool shieldStops = false;
  Single shieldAfter = 20;
  Single hullAfter = 100;
  Single strengthAfter = 1;
  // Read after both steps, so false means that one of the two ended the shot.
  bool activeAfter = false;
  Single empAfter = 0, ionAfter = 0, gravityAfter = 0;
  bool shieldMarked = true;  // the shield step marked the contact (before the hull's mark)
  Long blasts = 0;           // area effects spawned
};

}  // namespace

// Both steps run on the same shot in every row, the hull step even after the shield stopped it. An
// absorbed row with the hull still at 100 thus also proves that a spent shot does the hull no
// harm.
TEST_F(EffectsTest, HitsOnShipsFollowTheShieldAndHullRules) {
  std::vector<HitRow> rows;
  auto add = [&](HitRow r) { rows.push_back(r); };
  {
    HitRow r{"shield down: the hull takes all"};
    r.shield = 0, r.shieldAfter = 0, r.hullAfter = 95, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"absorbed: E = 10 / 20"};
    // E halves the damage of 5, so the shield goes from 20 to 17.5.
    r.shieldStops = true, r.shieldAfter = 17.5f;
    add(r);
  }
  {
    HitRow r{"broken through: the rest goes on with strength x E"};
    // The shield would lose 5 x 0.5 = 2.5 but has only 2, so it ends at 0. What goes on is the
    // whole damage times E, 2.5, and not just the 0.5 that the shield could not take.
    r.shield = 2, r.shieldAfter = 0, r.strengthAfter = 0.5f, r.hullAfter = 97.5f;
    add(r);
  }
  {
    HitRow r{"penetration 1 always pierces"};
    // Even a draw close to 1 lets the shot by. A pierced shield keeps its 20 points and the hull
    // takes the full 5.
    r.penetration = 1, r.r1 = 0.99f, r.hullAfter = 95;
    add(r);
  }
  {
    HitRow r{"penetration 0 never"};
    // A draw of exactly 0 must not count as below a penetration of 0; a test that accepted
    // equality would pierce here.
    r.penetration = 0, r.r1 = 0, r.shieldStops = true, r.shieldAfter = 17.5f;
    add(r);
  }
  {
    HitRow r{"EMP timer 10: r2 above one half pierces"};
    // With penetration 0 only the timer can have opened the shield. This row and the next pin the
    // edge between them: 0.6 pierces, and 0.5, being equal, does not.
    r.empTimer = 10, r.r2 = 0.6f, r.hullAfter = 95, r.empAfter = 10;
    add(r);
  }
  {
    HitRow r{"EMP timer 10: r2 at one half does not"};
    r.empTimer = 10, r.r2 = 0.5f, r.shieldStops = true, r.shieldAfter = 17.5f, r.empAfter = 10;
    add(r);
  }
  {
    HitRow r{"a singularity pierces and grows with its flight"};
    // With 5 travelled the hull loses 10 instead of 5. The shot is not used up by the hull, so it
    // stays active.
    r.type = WeaponSingularity, r.travelled = 5, r.hullAfter = 90, r.activeAfter = true;
    add(r);
  }
  {
    HitRow r{"EMP and ion raise the timers of an absorbing shield"};
    // The timers rise by the full 5 and 3, not scaled by E. The shield loses 3.75, half as much
    // again as the 2.5 of a plain absorbed bolt.
    r.emp = 5, r.ion = 3, r.shieldStops = true, r.shieldAfter = 20 - 3.75f, r.empAfter = 5, r.ionAfter = 3;
    add(r);
  }
  {
    HitRow r{"a blast goes off on the shield"};
    // The direct hit takes no points, so the shield stays at 20. The count of 1 also proves that
    // the hull step, which still runs, sets off no second blast.
    r.radius = 2, r.shieldStops = true, r.shieldMarked = false, r.blasts = 1;
    add(r);
  }
  {
    HitRow r{"a blast goes off on the hull when the shield is down"};
    r.radius = 2, r.shield = 0, r.shieldAfter = 0, r.shieldMarked = false, r.blasts = 1;
    add(r);
  }
  {
    HitRow r{"shield strength 0: E = 1"};
    // Both strengths in the table fit E = 10 / (10 + strength): 10 / 20 by default and 10 / 10
    // here, so all 5 points come off the shield.
    r.shieldStrength = 0, r.shieldStops = true, r.shieldAfter = 15;
    add(r);
  }
  {
    HitRow r{"armour against armour damage"};
    // The armour rows fit A = (10 + ArmrDmg) / (10 + Armour): here 15 / 30 = 0.5, so the hull
    // loses 2.5.
    r.shield = 0, r.shieldAfter = 0, r.armour = 20, r.armrDmg = 5, r.hullAfter = 97.5f, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"armour damage above the armour: A = 1, never more"};
    // The same quotient would be 40 / 10 = 4 and cost the hull 20 points; the cap holds the loss
    // at 5.
    r.shield = 0, r.shieldAfter = 0, r.armour = 0, r.armrDmg = 30, r.hullAfter = 95, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"gravity timer 10 doubles hull damage"};
    r.shield = 0, r.shieldAfter = 0, r.gravityTimer = 10, r.gravityAfter = 10, r.hullAfter = 90,
    r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"a gravity well on a fighter: the full random share, no G"};
    // The draw of 0.5 gives a share of 0.6, so the hull loses 3. Had the gravity timer doubled it
    // as in the row above, the loss would be 6.
    r.type = WeaponGravityWell, r.shield = 0, r.shieldAfter = 0, r.gravityTimer = 10, r.gravityAfter = 10,
    r.hullAfter = 100 - 5 * 0.6f, r.activeAfter = true, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"a gravity well on a command ship: a sixth of it"};
    // 5 x 0.6 / 6 = 0.5. The timer starts at 0 in this row, so the 10 afterwards comes from the
    // well itself.
    r.type = WeaponGravityWell, r.shipClass = 6, r.shield = 0, r.shieldAfter = 0, r.hullAfter = 100 - 0.5f,
    r.gravityAfter = 10, r.activeAfter = true, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"a gravity well's absorbed share raises the gravity timer"};
    // The absorbed 2.5 is cut by the same 0.6 to 1.5, which leaves 18.5. Unlike a well that
    // reaches the hull, this one is spent.
    r.type = WeaponGravityWell, r.shieldStops = true, r.shieldAfter = 20 - 2.5f * 0.6f, r.gravityAfter = 10;
    add(r);
  }
  {
    HitRow r{"screen 5: no points lost, all else happens"};
    // The shield still stops the shot and the EMP timer still rises, so the screen number guards
    // the points alone.
    r.screen = 5, r.emp = 5, r.shieldStops = true, r.shieldAfter = 20, r.empAfter = 5;
    add(r);
  }
  {
    HitRow r{"screen 5: the hull keeps its points"};
    r.screen = 5, r.shield = 0, r.shieldAfter = 0, r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"drop-off over the travelled part of the range"};
    // Half the range flown with DropOff 2 leaves 5/6 of the damage, about 4.17, and the hull at
    // about 95.83.
    r.shield = 0, r.shieldAfter = 0, r.dropOff = 2, r.travelled = 50, r.hullAfter = 100 - 5 * 5.0f / 6,
    r.shieldMarked = false;
    add(r);
  }
  {
    HitRow r{"a weapon without a range has no drop-off (no NaN)"};
    // Travelled over a range of 0 has no finite value. A NaN in the shield would fail the check
    // below, because it compares false with any number; 17.5 means the damage was left whole.
    r.range = 0, r.dropOff = 2, r.travelled = 5, r.shieldStops = true, r.shieldAfter = 17.5f;
    add(r);
  }
  {
    HitRow r{"a dying ship stops nothing and takes nothing"};
    // The shield step still marks the contact and the hull step still ends the shot, though
    // neither touches the points.
    r.alive = false;
    add(r);
  }

  for (const HitRow& row : rows) {
    SCOPED_TRACE(row.name);
    ActiveEffects.Clear();
    EnemyShips.Clear();
    Scene.ProximityGrid = {};
    Screen = row.screen;
    const Integer s = AddShip(shipRow, D3DVECTOR{0, 0, 5}, row.shield, 100, row.shipClass);
    EnemyShip& ship = EnemyShips[s];
    ship.ShieldStrength = row.shieldStrength;
    ship.Armour = row.armour;
    ship.Info.EmpTimer = row.empTimer;
    ship.Info.GravityTimer = row.gravityTimer;
    ship.Info.Alive = ToVBool(row.alive);
    Weapon w = PlainWeapon(row.type, row.damage, row.range, 0.01f);
    w.DropOff = row.dropOff;
    w.Penetration = row.penetration;
    w.Radius = row.radius;
    w.EMP = row.emp;
    w.ION = row.ion;
    w.ArmrDmg = row.armrDmg;
    const Integer i = Fire(1, D3DVECTOR{0, 0, 4}, D3DVECTOR{0, 0, 1}, w, 4, s);
    ActiveEffects[i].Travelled = row.travelled;

    // Scripted only after Fire, so that a draw made at launch cannot use up r1 or r2.
    ScriptedDraws draws{row.r1, row.r2};
    for (int k = 0; k < 20; ++k) draws.Add(0.5f);
    const bool stopped = HitShipShield(s, i);
    EXPECT_EQ(stopped, row.shieldStops);
    EXPECT_EQ(ActiveEffects[i].LastHitKind == 4 && ActiveEffects[i].LastHitIndex == s, row.shieldMarked);
    if (row.shieldMarked) {
      EXPECT_FALSE(IsTrue(ActiveEffects[i].HullPassed));
    }
    // True even for a singularity that flies on and for a dying ship, so the result must not be
    // read as "the shot has ended".
    EXPECT_TRUE(HitShipHull(s, i));
    const EnemyShip& after = EnemyShips[s];
    EXPECT_NEAR(after.Shield, row.shieldAfter, 1e-4);
    EXPECT_NEAR(after.Hull, row.hullAfter, 1e-4);
    EXPECT_NEAR(ActiveEffects[i].Strength, row.strengthAfter, 1e-6);
    EXPECT_EQ(IsTrue(ActiveEffects[i].Active), row.activeAfter);
    EXPECT_NEAR(after.Info.EmpTimer, row.empAfter, 1e-5);
    EXPECT_NEAR(after.Info.IonTimer, row.ionAfter, 1e-5);
    EXPECT_NEAR(after.Info.GravityTimer, row.gravityAfter, 1e-5);
    EXPECT_EQ(CountKind(EffectArea), row.blasts);
    if (row.blasts == 0) {
      // The hull step always leaves the contact complete.
      EXPECT_EQ(ActiveEffects[i].LastHitKind, 4);
      EXPECT_TRUE(IsTrue(ActiveEffects[i].ShieldPassed));
      EXPECT_TRUE(IsTrue(ActiveEffects[i].HullPassed));
    }
    if (row.shield > 0 && row.alive && row.blasts == 0) {
      EXPECT_FLOAT_EQ(after.ShieldFraction, after.Shield / after.ShieldMax);
    }
  }
}

TEST_F(EffectsTest, ShieldAndHullHitsShowAndSoundByType) {
  struct Row {
    Integer type;
    bool absorbed;
    std::vector<Integer> sounds;
    Integer flashGfx;  // of the absorbed hit's flash, 0 none
  };
  EffectsDetail = 1;
  const Row rows[] = {
      {WeaponEnergyBolt, true, {SoundShield}, 3},
      {WeaponMissile, true, {SoundShield}, 1},
      {WeaponDrone, true, {SoundShield}, 3},
      {WeaponEnergyBolt, false, {SoundHull}, 0},
      {WeaponSingularity, false, {SoundExplode03}, 0},
  };
  for (const Row& row : rows) {
    ActiveEffects.Clear();
    EnemyShips.Clear();
    const Integer s = AddShip(shipRow, D3DVECTOR{0, 0, 5}, row.absorbed ? 20 : 0, 100);
    const Integer i = Fire(1, D3DVECTOR{0, 0, 4}, D3DVECTOR{0, 0, 1}, PlainWeapon(row.type, 1, 100, 0.01f), 4, s);
    ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f};
    // Listening starts after Fire, so a launch sound could not get into the list.
    PlayedSounds sounds;
    if (!HitShipShield(s, i)) HitShipHull(s, i);
    EXPECT_EQ(sounds.ids, row.sounds) << "type " << row.type;
    EXPECT_FLOAT_EQ(EnemyShips[s].ShieldGlow, row.absorbed ? 1.0f : 0.0f);
    if (row.flashGfx != 0) {
      // The shot is effect 1 and its flash effect 2, so a count of 2 leaves no room for a ripple.
      ASSERT_EQ(ActiveEffects.Upper(), 2) << "no ripple at detail 1";
      EXPECT_EQ(ActiveEffects[2].Gfx, row.flashGfx);
      EXPECT_EQ(ActiveEffects[2].OwnerKind, 4);
      EXPECT_EQ(ActiveEffects[2].OwnerIndex, s);
    }
  }
  // A pierced shield always ripples; at detail 2 an absorbed one too.
  for (const Integer detail : {1, 2}) {
    EffectsDetail = detail;
    ActiveEffects.Clear();
    EnemyShips.Clear();
    const Integer s = AddShip(shipRow, D3DVECTOR{0, 0, 5}, 20, 100);
    Weapon w = PlainWeapon(WeaponEnergyBolt, 1, 100, 0.01f);
    // Penetration 1 or 0 settles the piercing whatever is drawn, so this loop needs no scripted
    // draws.
    w.Penetration = detail == 1 ? 1 : 0;
    const Integer i = Fire(1, D3DVECTOR{0, 0, 4}, D3DVECTOR{0, 0, 1}, w, 4, s);
    HitShipShield(s, i);
    EXPECT_EQ(CountGfx(27), 1) << "detail " << detail;
  }
  // Nothing is heard in the menu backdrop.
  Mission.Sector = 0;
  ActiveEffects.Clear();
  PlayedSounds silent;
  // The ships are not cleared here: the target, ship 1, is the one left by the last pass of the
  // loop.
  const Integer i = Fire(1, D3DVECTOR{0, 0, 4}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponMissile, 1, 100, 0.01f), 4, 1);
  if (!HitShipShield(1, i)) HitShipHull(1, i);
  EXPECT_TRUE(silent.ids.empty());
}

TEST_F(EffectsTest, ABeamIsDrawnEndingOnTheBubbleOrTheHull) {
  const Integer s = AddShip(shipRow, D3DVECTOR{10, 0, 0}, 20, 100);
  Weapon w = PlainWeapon(WeaponBeam, 1, 20, 0);
  w.UpdateTime = 100;
  const Integer beam = SpawnBeam(52, 0, 1, 1, 1, kZero, 1, 1, 0, kZero, 4, s, 0, w, 1, -1);
  ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_TRUE(HitShipShield(s, beam));
  ExpectVector(ActiveEffects[beam].AimPoint, D3DVECTOR{10 - 1.23f, 0, 0}, 1e-4);
  // AimPoint is in the world and TargetPoint is relative to the ship: 8.77 - 10 = -1.23.
  ExpectVector(ActiveEffects[beam].TargetPoint, D3DVECTOR{-1.23f, 0, 0}, 1e-4);
  EXPECT_TRUE(IsTrue(ActiveEffects[beam].Active)) << "a beam is not ended by a hit";
  EnemyShips[s].Shield = 0;
  // The shield hit moved this to the bubble; back at the ship's centre, the hull's end point is
  // worked out from a fresh aim.
  ActiveEffects[beam].TargetPoint = kZero;
  EXPECT_TRUE(HitShipHull(s, beam));
  ExpectVector(ActiveEffects[beam].AimPoint, D3DVECTOR{10 - 0.675f, 0, 0}, 1e-4);
  EXPECT_LT(EnemyShips[s].Hull, 100);
  EXPECT_TRUE(IsTrue(ActiveEffects[beam].Active));

  // A station beam first takes its module's current aim point.
  Station.Hardpoints.Append(Hardpoint{});
  Hardpoint& slot = Station.Hardpoints[1];
  slot.World = slot.InverseWorld = slot.TurretWorld = slot.TurretInverse = IdentityMatrix();
  slot.Target = TargetCandidate{s, 4, 0, 0, D3DVECTOR{0, 0.3f, 0}};
  // Spawned with a zero target point, so a height above 0.1 can only come from the module's 0.3,
  // which is about 0.28 where the line meets the hull.
  const Integer turretBeam = SpawnBeam(52, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 4, s, 0, w, 1, -1);
  HitShipHull(s, turretBeam);
  EXPECT_GT(ActiveEffects[turretBeam].AimPoint.y, 0.1f) << "aimed at the module's point, clipped on the hull";
}

TEST_F(EffectsTest, ADroneTurnsAwayAfterAHullHitAndDropsADeadTarget) {
  // The z shield extent is 2 and the others 1, so the timer check below can tell which one was
  // used.
  const Integer row = AddShapeRow(D3DVECTOR{1, 1, 2}, D3DVECTOR{0.5f, 0.5f, 0.5f});
  const Integer s = AddShip(row, D3DVECTOR{0, 0, 5}, 0, 100);
  Weapon drone = PlainWeapon(WeaponDrone, 1, 100, 0.01f);
  drone.UpdateTime = 300;
  ScriptedDraws draws{0.5f, 0.5f};  // no launch spread
  const Integer i = Fire(1, D3DVECTOR{0, 0, 4}, D3DVECTOR{0, 0, 1}, drone, 4, s);
  ActiveEffects[i].Weapon.UpdateTimer = 0;
  draws.Add(0.5f);   // the hull flash's size
  // Both turns fit (draw - 0.5) x 60: 0.25 x 60 = 15 here and -0.25 x 60 = -15 next.
  draws.Add(0.75f);  // turn 15 degrees about y
  draws.Add(0.25f);  // then -15 about x
  HitShipHull(s, i);
  const EffectRec& e = ActiveEffects[i];
  EXPECT_TRUE(IsTrue(e.Active));
  EXPECT_FLOAT_EQ(e.Weapon.UpdateTimer, 300 * 2) << "UpdateTime x the z shield extent";
  // Rotations do not commute, so this also fixes the order, y before x.
  ExpectVector(e.Direction, VecRotateX(VecRotateY(D3DVECTOR{0, 0, 1}, 15), -15), 1e-5);
  ExpectVector(e.AngleAxis, e.Direction);
  EXPECT_EQ(e.TargetKind, 4);

  // The run after that kills the ship: the drone lets go of it.
  ActiveEffects[i].HullPassed = kFalse;
  ActiveEffects[i].Weapon.UpdateTimer = 0;
  ActiveEffects[i].Weapon.Damage = 1000;
  HitShipHull(s, i);
  EXPECT_FALSE(IsTrue(EnemyShips[s].Info.Alive));
  EXPECT_EQ(ActiveEffects[i].TargetKind, 0);
  EXPECT_EQ(ActiveEffects[i].TargetIndex, 0);
}
