// The effect side of destroying and removing ships: kills by hits, the effects a dying ship lets
// go of, and the renaming when the last ship moves into a removed one's index.
#include "effects_test_support.h"
#include "tests/support/battle_checker.h"

namespace {

const D3DVECTOR kZero{};

// Adds a weapon with identity matrices, so its frame is the ship's own, and with no effect linked.
// Points given in the weapon's frame can then be checked by adding the ship's position.
void GiveWeapon(Integer ship) {
  ShipWeapon w;
  w.Scale = 1;
  w.MountMatrix = w.InverseMount = w.AimMatrix = w.InverseAim = IdentityMatrix();
  EnemyShips[ship].Weapons.Append(w);
}

}  // namespace

TEST_F(EffectsTest, AKillByAHitIsScoredOnce) {
  Mission.KillPoints[1] = 7;
  // Hull 5 against damage 10: the first shot already kills. Class 1 picks the entry in both
  // KillPoints and Kills, so a second scoring would show as 14 points and 2 kills.
  const Integer s = AddShip(shipRow, D3DVECTOR{0, 0, 5}, 0, 5, 1);
  for (int shot = 0; shot < 2; ++shot) {
    // The second shot reaches the wreck after the kill.
    const Integer i = Fire(1, D3DVECTOR{0, 0, 4.5f}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 10));
    HitShipHull(s, i);
  }
  EXPECT_FALSE(IsTrue(EnemyShips[s].Info.Alive));
  EXPECT_EQ(EnemyShips[s].DeathStep, 50) << "a fighter bursts at once";
  EXPECT_FLOAT_EQ(Mission.Kills[1], 1);
  EXPECT_FLOAT_EQ(Mission.Points, 7);
  // The damage goes 5 points past the hull, yet the fraction must stop at 0 and not turn negative.
  EXPECT_FLOAT_EQ(EnemyShips[s].HullFraction, 0);
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(EffectsTest, ACruiserBurnsThenLeavesItsWreckage) {
  const Integer row = AddShapeRow(D3DVECTOR{3, 3, 6}, D3DVECTOR{2, 2, 4}, 2);
  const Integer s = AddShip(row, D3DVECTOR{0, 0, 8}, 0, 5, 4, 2);
  EnemyShips[s].Info.Value = 1000;
  Fire(1, D3DVECTOR{0, 0, 7.9f}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 10, 100, 0.05f), 4, s);
  FrameMs = 50;
  int frames = 0;
  // The cap of 2000 frames ends the test with a failure, not a hang, if the wreck is never
  // removed.
  while (!EnemyShips.Empty() && frames < 2000) {
    UpdateEnemies();
    UpdateEffects();
    // Checked in every frame because the ship's death and removal fall somewhere inside the loop;
    // the assert names the first bad frame.
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frames;
    ++frames;
  }
  EXPECT_TRUE(EnemyShips.Empty());
  EXPECT_FLOAT_EQ(Mission.Kills[4], 1);
  // Value 1000: four pieces of 250 each, about the wreck.
  ASSERT_EQ(Scene.Debris.Upper(), 4);
  for (Long k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(Scene.Debris[k].Value, 250);
  // About 49 steps of 200 ms after the hit.
  EXPECT_GT(frames, 49 * 4);
  EXPECT_LT(frames, 49 * 4 + 60);
}

TEST_F(EffectsTest, ADyingShipsShotsFlyOnAndItsBeamPlaysOut) {
  const Integer s = AddShip(shipRow, D3DVECTOR{0, 0, 20}, 0, 5, 4);
  GiveWeapon(s);
  GiveWeapon(s);  // no beam: link 0
  GiveWeapon(s);
  Weapon beamWeapon = PlainWeapon(WeaponBeam, 1, 30, 0);
  const Integer beam = SpawnBeam(53, 0, 1, 1, 1, D3DVECTOR{0, 1, 0}, 6, s, 1, kZero, 1, 1, 0, beamWeapon, 1, -1);
  // The link runs both ways: the beam names ship and weapon, and the weapon names the beam.
  // DestroyEnemy has to undo both.
  ASSERT_EQ(EnemyShips[s].Weapons[1].EffectLink, beam);
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0.01f);
  missile.Seek = true;
  missile.Arc = 1;
  const Integer shot = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, missile, 4, s);
  const Integer spark =
      SpawnExplosion(1, 0, 1, 1, 1, D3DVECTOR{0.5f, 0, 20}, kZero, 1, kZero, 1, -1, 4, s, 0, false, false);
  // One update gives the missile a real aim point on the ship, which is copied before DestroyEnemy
  // can change the record.
  UpdateEffects();
  const D3DVECTOR lastAim = ActiveEffects[shot].AimPoint;
  EnemyShips[s].Weapons[3].EffectLink = 999;  // stale: names no effect
  // The beam's Loops is set to 0 when its ship dies, so the same write made through link 0 would
  // turn this -1 into 0 and be noticed.
  ActiveEffects.items[0].Loops = -1;           // a marker: link 0 must not write element 0

  DestroyEnemy(s, kFalse);
  EXPECT_EQ(ActiveEffects.items[0].Loops, -1) << "element 0 untouched";
  ActiveEffects.items[0].Loops = 0;
  for (Long w = 1; w <= 3; ++w) EXPECT_EQ(EnemyShips[s].Weapons[w].EffectLink, 0) << w;
  const EffectRec& m = ActiveEffects[shot];
  EXPECT_EQ(m.TargetKind, 0);
  EXPECT_EQ(m.TargetIndex, 0);
  // Without a target the missile keeps flying to the place it last aimed at, now held as a fixed
  // point.
  ExpectVector(m.TargetPoint, lastAim);
  EXPECT_EQ(m.OwnerKind, 1) << "a projectile keeps its side";
  const EffectRec& b = ActiveEffects[beam];
  EXPECT_EQ(b.Loops, 0);
  EXPECT_EQ(b.OwnerKind, 0);
  EXPECT_EQ(b.OwnerIndex, 0);
  // The weapon's offset (0, 1, 0) plus the ship's position (0, 0, 20), now stored as a world point
  // because no owner is left to follow.
  ExpectVector(b.OwnerPoint, D3DVECTOR{0, 1, 20});  // the origin stays where the weapon was
  EXPECT_EQ(EnemyShips[s].Weapons[1].EffectLink, 0);
  EXPECT_EQ(ActiveEffects[spark].OwnerKind, 0);
  ExpectVector(ActiveEffects[spark].Position, D3DVECTOR{0.5f, 0, 20});
  EXPECT_TRUE(BattleReferencesHold());

  // The ship moves off; the beam's origin and the flash stay; the beam ends after its cycle.
  PlaceShip(s, D3DVECTOR{10, 0, 20});
  FrameMs = 50;
  // 25 frames of 50 ms are 1250 ms, enough for a whole cycle of 1000 ms to run out.
  for (int frame = 0; frame < 25; ++frame) UpdateEffects();
  int beams = CountKind(EffectBeam);
  EXPECT_EQ(beams, 0) << "a cycle of 1000 ms at the most";
  EXPECT_TRUE(BattleReferencesHold());
}

// The effects come mostly in pairs, one naming ship 5 and one naming ship 2. After the removal
// index 2 means the former ship 5, so the first kind must be renamed to 2 and the second must stop
// naming 2.
TEST_F(EffectsTest, RemovingShipTwoOfFiveRenamesShipFiveEverywhere) {
  for (int k = 1; k <= 5; ++k) {
    const Integer s = AddShip(shipRow, D3DVECTOR{Single(6 * k), 0, 20}, 10, 10);
    GiveWeapon(s);
  }
  auto enemyShot = [](Integer owner) {
    Weapon w = PlainWeapon(WeaponEnergyBolt, 1, 100, 0.001f);
    return SpawnProjectile(31, 0, 1, 1, 1, kZero, 4, owner, kZero, 1, 1, D3DVECTOR{0, 0, -1}, w, kZero, 1, 1, false);
  };
  const Integer fromFive = enemyShot(5);
  const Integer fromTwo = enemyShot(2);
  const Integer beamFive = SpawnBeam(53, 0, 1, 1, 1, kZero, 6, 5, 1, kZero, 1, 1, 0, PlainWeapon(0, 1), 1, -1);
  const Integer atFive = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 1), 4, 5);
  Weapon blast = PlainWeapon(WeaponBeam, 1, 1, 0);
  blast.Radius = 2;
  const Integer areaTwo = SpawnAreaEffect(26, 0, 1, 1, 2, D3DVECTOR{12, 0, 20}, blast, kZero, 1, kZero, 1, -1, 4, 2);
  // Contact records: one shot went through ship 5's shield, one through ship 2's.
  const Integer passedFive = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponSingularity, 1));
  const Integer passedTwo = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponSingularity, 1));
  ActiveEffects[passedFive].LastHitKind = 4;
  ActiveEffects[passedFive].LastHitIndex = 5;
  ActiveEffects[passedFive].ShieldPassed = kTrue;
  ActiveEffects[passedTwo].LastHitKind = 4;
  ActiveEffects[passedTwo].LastHitIndex = 2;
  ActiveEffects[passedTwo].ShieldPassed = kTrue;
  ActiveEffects[passedTwo].HullPassed = kTrue;
  ASSERT_TRUE(BattleReferencesHold());

  // Two stages: destroying makes the effects let go of the ship while it keeps its index, and
  // removing then moves ship 5 into the gap. The references must hold after each.
  DestroyEnemy(2, kTrue);
  ASSERT_TRUE(BattleReferencesHold());
  RemoveEnemy(2);
  ASSERT_EQ(EnemyShips.Upper(), 4);
  EXPECT_TRUE(BattleReferencesHold());
  EXPECT_EQ(ActiveEffects[fromFive].OwnerIndex, 2);
  EXPECT_EQ(ActiveEffects[fromTwo].OwnerKind, 4) << "still an enemy shot";
  EXPECT_EQ(ActiveEffects[fromTwo].OwnerIndex, 0) << "but no longer the moved ship's";
  EXPECT_EQ(ActiveEffects[beamFive].OwnerIndex, 2);
  // The weapon moved along with its ship and still names the beam, while the beam's owner index
  // was rewritten, so the pair agrees again.
  EXPECT_EQ(EnemyShips[2].Weapons[1].EffectLink, beamFive);
  EXPECT_EQ(ActiveEffects[atFive].TargetIndex, 2);
  EXPECT_EQ(ActiveEffects[areaTwo].OwnerIndex, 0);
  EXPECT_EQ(ActiveEffects[passedFive].LastHitIndex, 2);
  // The shot has already gone through this ship's shield; losing the mark with the renaming would
  // let the same shield meet it twice.
  EXPECT_TRUE(IsTrue(ActiveEffects[passedFive].ShieldPassed));
  EXPECT_EQ(ActiveEffects[passedTwo].LastHitKind, 0) << "the moved ship is not taken for the removed one";
  // Were the old marks kept under index 2, the moved ship would count as already passed and the
  // shot would miss its shield and hull.
  EXPECT_FALSE(IsTrue(ActiveEffects[passedTwo].ShieldPassed));
  EXPECT_FALSE(IsTrue(ActiveEffects[passedTwo].HullPassed));
}
