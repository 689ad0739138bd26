// The station's loss: the hull reaching zero outside a lesson ends the station exactly once, drops
// its orders without refund, releases what aimed at it and sends the fleet away.
#include "defence_test_support.h"
#include "engine/input.h"
#include "gui/gui.h"

namespace {

// Brings the station to its end, either through a hull hit in HitStationHull or by calling
// StationDestroyed directly, and checks what the loss changes in the station, the effects, the
// fleet and the player's interface. The fixture adds a paid order in progress on slot 1 to the
// shared station, so dropped orders and a refund would both show. The loss acts on global state
// and takes effect only while the station still exists, so a second call must leave everything
// alone.
class LossTest : public DefenceTest {
 protected:
  void SetUp() override {
    // The base runs first because it resets all state and would wipe the values below. A refund of
    // the 200 would lift the resources from 500 to 700.
    DefenceTest::SetUp();
    Mission.Resources = 500;
    Hardpoint& building = Station.Hardpoints[1];
    building.PendingTech = 720;
    building.BuildTimeLeft = 3;
    building.PendingCost = 200;
    Station.Hardpoints[1].PowerPriority = 1;
  }
};

TEST_F(LossTest, AHullHitToZeroEndsTheStation) {
  ScriptedDraws draws;
  // A station beam driven by slot 3, a shot aimed at the station and one aimed elsewhere.
  EffectRec beam;
  beam.Kind = EffectBeam;
  beam.Active = kTrue;
  // The loss reaches this beam through the slot's EffectLink, doubles its age rate from 0.01 to
  // 0.02 and changes its loops from -1 to 0.
  beam.AgeRate = 0.01f;
  beam.Loops = -1;
  beam.OwnerKind = ObjectModuleTurret;
  beam.OwnerIndex = 3;
  Station.Hardpoints[3].EffectLink = ActiveEffects.Append(beam);
  const Integer aimed = AddEnemyEffect(EffectProjectile, WeaponMissile, D3DVECTOR{30, 0, 0});
  // The two points differ so that the copy is visible: a released shot takes its aim point as its
  // target point and flies on to (1, 2, 3).
  ActiveEffects[aimed].TargetPoint = D3DVECTOR{1, 0, 0};
  ActiveEffects[aimed].AimPoint = D3DVECTOR{1, 2, 3};
  const Integer other = AddEnemyEffect(EffectProjectile, WeaponMissile, D3DVECTOR{30, 0, 0});
  ActiveEffects[other].TargetKind = ObjectShip;
  ActiveEffects[other].TargetIndex = 1;
  const Integer ship = AddArmedShip(D3DVECTOR{10, 3, 0});
  EnemyShips[ship].Anchor = D3DVECTOR{1, 1, 1};
  const Integer west = AddArmedShip(D3DVECTOR{-3, -1, 4});
  TargetCandidate threat;
  threat.Index = aimed;
  threat.Kind = ObjectEffect;
  Station.IncomingThreats.Append(threat);
  // Damage of 12 against a hull of 10 would leave -2, but the hull must read exactly 0.
  Station.Hull = 10;

  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponMissile, kEastHull, 12);
  EXPECT_TRUE(HitStationHull(shot));

  StationRec& s = Station;
  EXPECT_FALSE(IsTrue(s.Exists));
  EXPECT_FALSE(FileExists(RecoveryPath())) << "a lost mission leaves no recovery save";
  EXPECT_EQ(s.DeathStep, 1);
  EXPECT_EQ(s.DeathPhase, 0);
  EXPECT_EQ(s.RotationDirection, 1);
  EXPECT_EQ(s.Hull, 0);
  EXPECT_EQ(s.HullFraction, 0);
  for (Integer k = 1; k <= 36; ++k) EXPECT_EQ(s.Shielding.ShieldSector[k], 0) << k;
  for (Long h = 1; h <= s.Hardpoints.Upper(); ++h) {
    const Hardpoint& slot = s.Hardpoints[h];
    EXPECT_EQ(slot.PowerLevel, 0);
    EXPECT_EQ(slot.PowerPriority, -1);
    EXPECT_EQ(slot.PendingTech, 0);
    EXPECT_EQ(slot.BuildTimeLeft, 0);
    EXPECT_EQ(slot.PendingCost, 0);
  }
  EXPECT_EQ(Mission.Resources, 500) << "no refund";
  const EffectRec& linked = ActiveEffects[s.Hardpoints[3].EffectLink];
  EXPECT_FLOAT_EQ(linked.AgeRate, 0.02f);
  EXPECT_EQ(linked.Loops, 0);
  EXPECT_EQ(s.IncomingThreats.Upper(), 0);

  const EffectRec& released = ActiveEffects[aimed];
  EXPECT_EQ(released.TargetKind, 0);
  EXPECT_EQ(released.TargetIndex, 0);
  ExpectNear(released.TargetPoint, D3DVECTOR{1, 2, 3});
  EXPECT_EQ(ActiveEffects[other].TargetKind, ObjectShip);

  EXPECT_EQ(EnemyShips[ship].AIState, AIStateStationLost);
  ExpectNear(EnemyShips[ship].Anchor, D3DVECTOR{});
  // Each ship is sent 52.5 units out along its own bearing from the station, with the height
  // dropped. For the western ship (-3, 0, 4) has length 5, so the waypoint is (-3 / 5, 0, 4 / 5) x
  // 52.5 = (-31.5, 0, 42).
  ExpectNear(EnemyShips[ship].Waypoint, D3DVECTOR{52.5f, 0, 0});
  ExpectNear(EnemyShips[west].Waypoint, D3DVECTOR{-31.5f, 0, 42});
}

TEST_F(LossTest, OnTheMissionScreenThePointerPopupsAndSelectionReset) {
  CursorMode = 2;  // an arc half placed
  ShieldArcStart = 5;
  ShieldArcEnd = 9;
  ShieldArcPhase = 1;
  ShieldArcDirection = -1;
  SubMode = 2;
  ToggleSelection(2, 1, false);
  // Read just before the loss, because the counter only grows and the selection above may already
  // have raised it.
  const Long builds = CommandBarBuilds;
  StationDestroyed();
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(ShieldArcEnd, 5) << "the arc collapses onto its start";
  EXPECT_EQ(ShieldArcPhase, 0);
  EXPECT_EQ(ShieldArcDirection, 0);
  EXPECT_EQ(SubMode, 0);
  EXPECT_GT(CommandBarBuilds, builds) << "popups closed with a rebuild";
  EXPECT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 0);
  EXPECT_EQ(Mission.PointerState.SelectionState.SelectionKind, 0);
}

TEST_F(LossTest, OffTheMissionScreenOnlyTheStationEnds) {
  // SetUp chose screen 6, where the loss also resets the interface. On any other screen, such as
  // 0, the cursor and the selection belong to something else and must be kept.
  Screen = 0;
  CursorMode = 1;
  ToggleSelection(2, 1, false);
  StationDestroyed();
  EXPECT_FALSE(IsTrue(Station.Exists));
  EXPECT_EQ(CursorMode, 1);
  EXPECT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 1);
}

TEST_F(LossTest, TheStationIsLostOnceAndLaterHitsDrainNothing) {
  StationDestroyed();
  EXPECT_FALSE(FileExists(RecoveryPath()));
  // The first loss leaves step 1 and priority -1, so 7 and 2 are marks that a repeated loss would
  // overwrite, just as it would delete the rewritten file.
  Station.DeathStep = 7;
  Station.Hardpoints[2].PowerPriority = 2;
  WriteTextFile(RecoveryPath(), "written after the loss");
  StationDestroyed();
  EXPECT_TRUE(FileExists(RecoveryPath())) << "the second loss is no loss";
  EXPECT_EQ(Station.DeathStep, 7);
  EXPECT_EQ(Station.Hardpoints[2].PowerPriority, 2);

  ScriptedDraws draws;
  Station.Shielding.ShieldTotal = 150;  // still fading
  // One shot meets the shield and then the hull. The shield must let it through without draining
  // the total or the generator's charge, and the hull accepts the hit but stays at 0.
  const Integer shot = AddEnemyEffect(EffectProjectile, WeaponEnergyBolt, kEast, 50);
  EXPECT_FALSE(HitStationShield(shot));
  EXPECT_EQ(Station.Shielding.ShieldTotal, 150);
  EXPECT_EQ(Generator(1).Charge, 100);
  EXPECT_TRUE(HitStationHull(shot));
  EXPECT_EQ(Station.Hull, 0);
  EXPECT_EQ(Station.HullFraction, 0);
  EXPECT_EQ(Station.EmpTimer, 0);
}

}  // namespace
