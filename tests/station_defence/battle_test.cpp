// The station's defence end to end, headless, with a seeded random generator and a fixed frame
// time: shots flown by the real effects update into the shield and the hull, the station lost in a
// campaign on the built content with the real fleet, scheduler and destruction sequence, and an
// EMP generator firing by itself into a real fleet.
#include "campaign_test_support.h"
#include "defence_test_support.h"
#include "tests/support/battle_checker.h"
#include "tests/support/test_support.h"

namespace {

using ShotFlightTest = DefenceTest;

// A shot from ship `ship` straight at the station's centre, fired through the real spawner.
Integer FireAtStation(Integer ship, Integer type, Single damage) {
  Weapon w;
  w.Type = type;
  w.Damage = damage;
  w.Range = 100;
  w.Speed = 0.05f;
  w.HP = -1;
  Single length;
  // The station stands at the origin, so the ship's negated position points at its centre.
  // VecNormalize also hands back the length, which is not needed here.
  const D3DVECTOR dir = VecNormalize(VecScale(EnemyShips[ship].Position, -1), length);
  return SpawnProjectile(31, 0, 1, 1, 1, D3DVECTOR{}, ObjectShip, ship, D3DVECTOR{}, ObjectStation, 1, dir, w,
                         D3DVECTOR{}, 1, 1, false);
}

// Runs the effects update until the effect's contact with the station is marked, at most 200 frames.
void FlyUntilContact(Integer shot) {
  // Also stops when the effect has left the list, since its index could then no longer be read.
  // After 200 frames it returns without a word, and the caller's checks show that nothing was hit.
  for (int frame = 0; frame < 200; ++frame) {
    UpdateEffects();
    if (!ActiveEffects.Valid(shot) || ActiveEffects[shot].LastHitKind == ObjectStation) return;
  }
}

TEST_F(ShotFlightTest, ABoltMeetsTheCoveringGeneratorAndWithTheShieldDownTheHull) {
  SeedRandom(7);
  // The ship stands 20 units out along x, which is the side generator 1 covers.
  const Integer ship = AddArmedShip(D3DVECTOR{20, 0, 0});
  FlyUntilContact(FireAtStation(ship, WeaponEnergyBolt, 12));
  // The 12 damage comes off the total and off the covering generator alike: 200 to 188 and 100 to
  // 88.
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldTotal, 188);
  EXPECT_FLOAT_EQ(Generator(1).Charge, 88) << "the east generator took it";
  EXPECT_EQ(Generator(2).Charge, 100);
  EXPECT_EQ(Station.Shielding.ShieldGlow, 1);
  EXPECT_EQ(Station.Hull, 1000);
  // A bolt that has met the shield is still in the list when the contact is marked; one more
  // update clears it out.
  UpdateEffects();
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) EXPECT_NE(ActiveEffects[i].Kind, EffectProjectile);

  // The total alone is emptied and the generators keep their 88 and 100. That the hull takes the
  // next bolt shows that the total decides whether the shield holds.
  Station.Shielding.ShieldTotal = 0;
  const Integer second = FireAtStation(ship, WeaponEnergyBolt, 12);
  FlyUntilContact(second);
  EXPECT_FLOAT_EQ(Station.Hull, 988);
  EXPECT_FLOAT_EQ(Generator(1).Charge, 88);
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(ShotFlightTest, ASingularityPassesTheShieldAndHitsTheHullOnce) {
  SeedRandom(8);
  const Integer ship = AddArmedShip(D3DVECTOR{20, 0, 0});
  const Integer shot = FireAtStation(ship, WeaponSingularity, 10);
  // Waits for the hull to drop, since the shield is passed without any loss that could be watched.
  for (int frame = 0; frame < 200 && Station.Hull == 1000; ++frame) UpdateEffects();
  EXPECT_EQ(Station.Shielding.ShieldTotal, 200);
  EXPECT_EQ(Generator(1).Charge, 100);
  ASSERT_LT(Station.Hull, 1000);
  // Read in the frame of the hit, before the shot flies on and the distance grows.
  const Single travelled = ActiveEffects[shot].Travelled;
  // The damage grows with the distance flown: after 15 units it would be (15 / 5 + 1) x 10 = 40.
  EXPECT_NEAR(1000 - Station.Hull, (travelled / 5 + 1) * 10, 0.5);
  EXPECT_TRUE(IsTrue(ActiveEffects[shot].Active)) << "it flies on";
  const Single hull = Station.Hull;
  // Enough further frames to show that a shot still active does not take the hull a second time.
  for (int frame = 0; frame < 100; ++frame) UpdateEffects();
  EXPECT_EQ(Station.Hull, hull) << "through the hull once";
}

TEST_F(ShotFlightTest, ADeflectedBoltFliesBackAsAStationShot) {
  SeedRandom(9);
  // Set on generator 1 because the bolt comes in on its side.
  Generator(1).Inv = 100;
  const Integer ship = AddArmedShip(D3DVECTOR{20, 0, 0});
  const Integer shot = FireAtStation(ship, WeaponEnergyBolt, 12);
  // A deflected shot keeps its place in the list and changes its owner, so the owner tells when it
  // has turned.
  for (int frame = 0; frame < 200 && ActiveEffects[shot].OwnerKind != ObjectStation; ++frame) UpdateEffects();
  ASSERT_EQ(ActiveEffects[shot].OwnerKind, ObjectStation);
  EXPECT_EQ(Station.Shielding.ShieldTotal, 200);
  const Single x = ActiveEffects[shot].Position.x;
  for (int frame = 0; frame < 10; ++frame) UpdateEffects();
  ASSERT_TRUE(IsTrue(ActiveEffects[shot].Active));
  // The ship is at positive x, so a growing x means the bolt is moving away from the station.
  EXPECT_GT(ActiveEffects[shot].Position.x, x + 5) << "flying back east";
  EXPECT_EQ(Station.Hull, 1000);
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(CampaignDefenceTest, AnUndefendedStationIsLostToTheWavesAndBurnsDownWhileTheFleetLeavesWithoutScore) {
  // Modules to blow off, none of them armed or shielding, and an order in progress.
  for (Integer hp : {2, 3, 4, 5}) ApplyTech(hp, 750, false, false);
  Station.Hardpoints[6].PendingTech = 720;
  // Far longer than the whole run, so the order cannot finish by itself. That it is gone later is
  // the work of the loss.
  Station.Hardpoints[6].BuildTimeLeft = 1e6f;
  Station.Hardpoints[6].PendingCost = 200;
  const Long built = ModulesBuilt();
  // ModulesBuilt counts ids above 710, which leaves the tower out.
  ASSERT_EQ(built, 4);
  const double money = Mission.Resources;
  const Single points = Mission.Points;
  ASSERT_TRUE(FileExists(JoinPath(SavesPath, "Recovery"))) << "the mission start points at its snapshot";

  // Nothing but the ships' own fire touches the hull.
  long frame = 0;
  Single hull = Station.Hull;
  long hullHits = 0;
  while (IsTrue(Station.Exists)) {
    Frame();
    // 60000 frames of 20 ms are 1200 seconds, the 20 minutes in the message.
    ASSERT_LT(++frame, 60000) << "the waves take the station within 20 minutes; hull " << Station.Hull;
    ASSERT_EQ(Station.Shielding.ShieldTotal, 0) << "no generator: the hull takes it";
    // Counts frames in which the hull fell, so several hits in one frame count once.
    if (Station.Hull < hull) ++hullHits;
    hull = Station.Hull;
  }
  RecordProperty("FramesToLoss", static_cast<int>(frame));
  EXPECT_GT(hullHits, 10) << "worn down by many shots";
  EXPECT_GT(Mission.WaveState.CurrentWave, 0);
  EXPECT_FALSE(FileExists(JoinPath(SavesPath, "Recovery")));
  EXPECT_EQ(Station.DeathStep, 1);
  ASSERT_GE(EnemyShips.Upper(), 1) << "the fleet that took it is present";
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    EXPECT_EQ(EnemyShips[s].AIState, AIStateStationLost) << s;
    const D3DVECTOR w = EnemyShips[s].Waypoint;
    // 52.5 is the distance at which the fixture places its jump points.
    EXPECT_NEAR(std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z), 52.5, 1e-3) << "ship " << s << " makes for the rim";
  }
  const Long leaving = EnemyShips.Upper();

  Single lastEnergy = Station.Power.StoredEnergy;
  long after = 0;
  // Counts just the ships still making for the rim; a ship in any other state does not hold the
  // loop below open.
  auto stillLeaving = [] {
    Long n = 0;
    for (Long s = 1; s <= EnemyShips.Upper(); ++s) n += EnemyShips[s].AIState == AIStateStationLost;
    return n;
  };
  // The burning and the departure end independently, so the loop runs until the later of the two
  // is over.
  while (Station.DeathStep < 50 || stillLeaving() > 0) {
    // Taken before the frame, because the fade works with the step the frame starts at. A frame
    // that begins at step 9 may still lower the energy and end at step 10.
    const Integer step = Station.DeathStep;
    Frame();
    ++after;
    ASSERT_LT(after, 20000);
    if (Station.DeathStep < 10) { EXPECT_EQ(ModulesBuilt(), built) << "no module goes before step 10"; }
    if (step < 10) {
      EXPECT_LE(Station.Power.StoredEnergy, lastEnergy) << "the cells fade";
    } else {
      EXPECT_EQ(Station.Power.StoredEnergy, lastEnergy) << "faded out by step 10";
    }
    lastEnergy = Station.Power.StoredEnergy;
    EXPECT_EQ(Station.Hardpoints[6].PendingTech, 0) << "no construction";
    if (after % 100 == 0) { ASSERT_TRUE(BattleReferencesHold()) << "frame " << after; }
  }
  EXPECT_EQ(Station.DeathStep, 50);
  EXPECT_EQ(ModulesBuilt(), 0) << "every module blown off";
  EXPECT_EQ(Station.Hardpoints[1].TechId, 710) << "the tower stays";
  // Four reactors at 180 each were lost, so a refund for any of them would show here.
  EXPECT_EQ(Mission.Resources, money) << "no refund, no salvage";
  EXPECT_EQ(Mission.Points, points) << "the ships left without score";
  // The loop ends only when no ship is leaving any more, so a count above 0 at the loss means that
  // they all got away.
  EXPECT_GT(leaving, 0) << "every ship present at the loss has left";
}

TEST_F(CampaignDefenceTest, AnEmpGeneratorFiresByItselfIntoTenShipsAndRaisesTheirEmpTimers) {
  ApplyTech(2, 780, false, false);
  // The device is an upgrade of the lab, so 780 has to be in the slot first.
  ApplyTech(2, 784, false, false);
  ASSERT_EQ(Station.Hardpoints[2].Kind, ModuleEmpGenerator);
  Station.ManualDischarge = kFalse;
  // Exactly the number of ships placed below, so the generator fires when the threshold is just
  // reached.
  Station.EmpTargetThreshold = 10;
  // Nearly full, so it takes a few frames to charge. It must start above 0, or the loop below
  // would not run at all.
  Station.DeviceCharge = 0.99f;
  for (Integer k = 0; k < 10; ++k) {
    // Ten ships at 36 degree steps form a full ring 25 units out.
    const D3DVECTOR at = AnglesToDirection(Single(36 * k), 0, 25);
    SpawnEnemy(at, D3DVECTOR{}, 1, 1, 100, 1);
  }
  ASSERT_EQ(EnemyShips.Upper(), 10);
  long frame = 0;
  // The charge climbs until the generator fires and drops it to 0, so the end of the loop is the
  // shot itself. The waves are not updated here, so no further ships join the ten.
  while (Station.DeviceCharge > 0) {
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
    ASSERT_LT(++frame, 200) << "full after a few frames, then fired";
  }
  EXPECT_EQ(Station.TargetsInEmpRange, 10);
  // One more round in the usual order of station, enemies and effects comes before the timers are
  // read, so that the discharge can reach the ships.
  UpdateStation();
  UpdateEnemies();
  UpdateEffects();
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) EXPECT_GT(EnemyShips[s].Info.EmpTimer, 10) << s;
  EXPECT_TRUE(BattleReferencesHold());
}

}  // namespace
