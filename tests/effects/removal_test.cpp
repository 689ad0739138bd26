// Effect removal and the projectiles' grid lists: every link to the removed and the moved record.
#include "effects_test_support.h"

namespace {

const D3DVECTOR kZero{};

Integer Animation() {
  return SpawnExplosion(1, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, -1, 0, 0, 0, false, false);
}

}  // namespace

class RemovalTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    Station.Hardpoints.Append(Hardpoint{});
    Station.Hardpoints.Append(Hardpoint{});
    ship = AddShip(shipRow, D3DVECTOR{10, 0, 0}, 1, 1);
    EnemyShips[ship].Weapons.Append(ShipWeapon{});
    for (int c = 0; c < 3; ++c) Scene.Comets.Append(Comet{});
  }
  Integer ship = 0;
};

TEST_F(RemovalTest, RemovingThreeOfTenRenamesTheLastAndReleasesTheRemoved) {
  // Record 3 is a projectile in the centre cell; record 10 a beam holding comet 2, owned by
  // hardpoint 1's turret.
  Animation();
  Animation();
  ASSERT_EQ(Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(1, 1)), 3);
  for (int i = 4; i <= 9; ++i) Animation();
  ASSERT_EQ(SpawnBeam(54, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 8, 2, 0, PlainWeapon(-1, 0), 1, 0), 10);
  Station.Hardpoints[2].Target = TargetCandidate{10, 10, 0, 0, D3DVECTOR{1, 1, 1}};
  Station.Hardpoints[1].Target = TargetCandidate{3, 10, 0, 0, D3DVECTOR{1, 1, 1}};
  EnemyShips[ship].Weapons[1].Target = TargetCandidate{3, 10, 0, 0, D3DVECTOR{1, 1, 1}};
  ActiveEffects[5].TargetKind = 10;  // aims at 10
  ActiveEffects[5].TargetIndex = 10;
  ActiveEffects[6].TargetKind = 10;  // aims at 3
  ActiveEffects[6].TargetIndex = 3;
  ActiveEffects[6].TargetSub = 1;
  ActiveEffects[6].AimPoint = D3DVECTOR{7, 8, 9};
  GridCell& centre = Scene.ProximityGrid[10][10];
  ASSERT_EQ(centre.PlayerShots.Upper(), 1);

  RemoveEffect(3);
  ASSERT_EQ(ActiveEffects.Upper(), 9);
  EXPECT_EQ(ActiveEffects[3].Kind, EffectBeam) << "the last record moved into the hole";
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, 3);
  EXPECT_EQ(Scene.Comets[2].Holder, 3);
  EXPECT_EQ(Station.Hardpoints[2].Target.Index, 3);
  EXPECT_EQ(Station.Hardpoints[2].Target.Kind, 10);
  EXPECT_EQ(Station.Hardpoints[1].Target.Kind, 0) << "the removed shot's hunters are released";
  EXPECT_EQ(Station.Hardpoints[1].Target.Index, 0);
  ExpectVector(Station.Hardpoints[1].Target.Point, kZero);
  EXPECT_EQ(EnemyShips[ship].Weapons[1].Target.Kind, 0);
  EXPECT_EQ(ActiveEffects[5].TargetIndex, 3);
  EXPECT_EQ(ActiveEffects[6].TargetKind, 0);
  EXPECT_EQ(ActiveEffects[6].TargetIndex, 0);
  EXPECT_EQ(ActiveEffects[6].TargetSub, 0);
  ExpectVector(ActiveEffects[6].TargetPoint, D3DVECTOR{7, 8, 9});
  EXPECT_TRUE(centre.PlayerShots.Empty()) << "the shot left its list";
}

TEST_F(RemovalTest, RemovalsInsideAnUpdateRenameAndReleaseAsOutsideOne) {
  // Inside an update the first removal builds the aim index and the later ones find it ready;
  // outside one every removal builds it afresh. Both leave the same records and targets. Records
  // are told apart by their Age: 1 .. 6 and 8 animations, 7 a shot the first hardpoint aims at,
  // and animation 2 aims at the last record.
  struct Step {
    Integer remove;
    std::vector<int> ages;  // of records 1 .. upper after the removal
    Integer hardpointTarget;
    Integer secondAimsAt;   // the TargetIndex of the record of age 2, while it lives
  };
  const std::vector<Step> steps = {
      {1, {8, 2, 3, 4, 5, 6, 7}, 7, 1},  // the last moves into the hole, its hunter renamed
      {3, {8, 2, 7, 4, 5, 6}, 3, 1},     // the shot moves, the hardpoint's target with it
      {2, {8, 6, 7, 4, 5}, 3, 0},        // a record that aims, nothing aiming at it
      {3, {8, 6, 5, 4}, 0, 0},           // the shot goes: its hunter is released
  };
  for (bool inUpdate : {false, true}) {
    ResetBattleIndexes();
    ActiveEffects.Clear();
    Station.Hardpoints[1].Target = TargetCandidate{};
    for (int k = 1; k <= 6; ++k) Animation();
    ASSERT_EQ(Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(1, 1)), 7);
    Animation();
    for (Long k = 1; k <= 8; ++k) ActiveEffects[k].Age = static_cast<Single>(k);
    Station.Hardpoints[1].Target = TargetCandidate{7, 10, 0, 0, kZero};
    ActiveEffects[2].TargetKind = 10;
    ActiveEffects[2].TargetIndex = 8;
    if (inUpdate) OpenBattleIndexes();
    for (const Step& step : steps) {
      RemoveEffect(step.remove);
      ASSERT_EQ(ActiveEffects.Upper(), static_cast<Long>(step.ages.size())) << "in update " << inUpdate;
      for (size_t k = 0; k < step.ages.size(); ++k) {
        const EffectRec& e = ActiveEffects[static_cast<Long>(k + 1)];
        EXPECT_EQ(e.Age, static_cast<Single>(step.ages[k])) << "record " << k + 1 << ", in update " << inUpdate;
        if (e.Age == 2) { EXPECT_EQ(e.TargetIndex, step.secondAimsAt) << "in update " << inUpdate; }
        if (e.Age == 7) { EXPECT_EQ(e.GridSlot, 1) << "the moved shot keeps its entry"; }
      }
      EXPECT_EQ(Station.Hardpoints[1].Target.Index, step.hardpointTarget) << "in update " << inUpdate;
      EXPECT_EQ(Station.Hardpoints[1].Target.Kind, step.hardpointTarget != 0 ? 10 : 0);
    }
    if (inUpdate) CloseBattleIndexes();
    const GridCell& centre = Scene.ProximityGrid[10][10];
    EXPECT_TRUE(centre.PlayerShots.Empty()) << "the shot left its list";
  }
}

TEST_F(RemovalTest, AMovedProjectileKeepsItsSlotWhichNowNamesItsNewIndex) {
  Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(1, 1));
  Animation();
  Fire(1, D3DVECTOR{1, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(1, 1));
  GridCell& centre = Scene.ProximityGrid[10][10];
  ASSERT_EQ(centre.PlayerShots.Upper(), 2);
  RemoveEffect(2);
  EXPECT_EQ(ActiveEffects[2].GridSlot, 2);
  EXPECT_EQ(centre.PlayerShots[2], 2);
  EXPECT_EQ(centre.PlayerShots[1], 1);
  // Now remove the first shot: the second moves to slot 1 of the list and to index 1.
  RemoveEffect(1);
  ASSERT_EQ(centre.PlayerShots.Upper(), 1);
  EXPECT_EQ(centre.PlayerShots[1], 1);
  EXPECT_EQ(ActiveEffects[1].GridSlot, 1);
}

TEST_F(RemovalTest, AMovedProjectileOutsideTheGridStaysOutOfEveryList) {
  Animation();
  const Integer far = Fire(1, D3DVECTOR{80, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(3, 1));
  ASSERT_EQ(ActiveEffects[far].GridSlot, 0);
  // A projectile that left the grid carries cell (0, 0, 0) and slot 0.
  ActiveEffects[far].GridCell = kZero;
  RemoveEffect(1);
  EXPECT_TRUE(Scene.ProximityGrid[10][10].PlayerShots.Empty());
  EXPECT_EQ(ActiveEffects[1].GridSlot, 0);
}

TEST_F(RemovalTest, AnAimKeptFromUpdateToUpdateFollowsItsTargetAndIsReleasedWithIt) {
  // The aim index keeps the effects' entries from one update to the next, and a removal looks at
  // the entries of its two records only where its marks say some may be. Records are told apart
  // by their Age; the record of age 2 aims at the one of age 6, which moves twice, in different
  // updates, before it goes. The hardpoint aims at the record of age 4.
  struct Step {
    bool newUpdate;  // the removal opens an update of its own
    Integer remove;
    std::vector<int> ages;  // of records 1 .. upper after the removal
    Integer aimedAt;        // the TargetIndex of the record of age 2
    Integer hardpointTarget;
  };
  const std::vector<Step> steps = {
      {true, 3, {1, 2, 6, 4, 5}, 3, 4},   // the target moves into the hole
      {false, 5, {1, 2, 6, 4}, 3, 4},     // the last goes; nothing moves
      {true, 1, {4, 2, 6}, 3, 1},         // the hardpoint's target moves; the aim stays
      {true, 2, {4, 6}, 0, 1},            // the aimer goes; its target moves into its hole
      {true, 2, {4}, 0, 1},               // the target goes, nothing aiming at it
      {true, 1, {}, 0, 0},                // the hardpoint's target goes: released
  };
  for (int k = 1; k <= 6; ++k) ActiveEffects[Animation()].Age = static_cast<Single>(k);
  ActiveEffects[2].TargetKind = 10;
  ActiveEffects[2].TargetIndex = 6;
  Station.Hardpoints[1].Target = TargetCandidate{4, 10, 0, 0, kZero};
  OpenBattleIndexes();
  for (const Step& step : steps) {
    if (step.newUpdate) {
      CloseBattleIndexes();
      OpenBattleIndexes();
    }
    RemoveEffect(step.remove);
    ASSERT_EQ(ActiveEffects.Upper(), static_cast<Long>(step.ages.size()));
    for (size_t k = 0; k < step.ages.size(); ++k) {
      const EffectRec& e = ActiveEffects[static_cast<Long>(k + 1)];
      EXPECT_EQ(e.Age, static_cast<Single>(step.ages[k])) << "record " << k + 1 << " after removing " << step.remove;
      if (e.Age == 2) { EXPECT_EQ(e.TargetIndex, step.aimedAt) << "after removing " << step.remove; }
    }
    EXPECT_EQ(Station.Hardpoints[1].Target.Index, step.hardpointTarget) << "after removing " << step.remove;
  }
  CloseBattleIndexes();
}

TEST_F(RemovalTest, RemovingTheLastOrTheOnlyRecordStillReleasesItsHunters) {
  Animation();
  Animation();
  Station.Hardpoints[1].Target = TargetCandidate{2, 10, 0, 0, kZero};
  ActiveEffects[1].TargetKind = 10;
  ActiveEffects[1].TargetIndex = 2;
  RemoveEffect(2);
  EXPECT_EQ(ActiveEffects.Upper(), 1);
  EXPECT_EQ(Station.Hardpoints[1].Target.Kind, 0);
  EXPECT_EQ(ActiveEffects[1].TargetKind, 0);
  RemoveEffect(1);
  EXPECT_EQ(ActiveEffects.Upper(), 0);
  EXPECT_EQ(ActiveEffects.items.size(), 1u);
}

TEST_F(RemovalTest, ALinkIsClearedOrRenamedOnlyWhereItNamesTheEffect) {
  // A module's flash (owned by its frame) and then its beam: the link names the beam.
  const Integer flash = SpawnExplosion(1, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, 0, 2, 1, 0, false, false);
  const Integer beam = SpawnBeam(52, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 4, ship, 0, PlainWeapon(0, 1), 1, 0);
  ASSERT_EQ(Station.Hardpoints[1].EffectLink, beam);
  RemoveEffect(flash);  // the beam moves into the flash's place
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, 1) << "the live beam keeps its link, under its new index";

  // A flash moved into a hole does not take over the link of the beam that owns the hardpoint.
  ActiveEffects.Clear();
  Station.Hardpoints[1].EffectLink = 0;
  const Integer beam2 = SpawnBeam(52, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 4, ship, 0, PlainWeapon(0, 1), 1, 0);
  Animation();
  SpawnExplosion(1, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, 0, 2, 1, 0, false, false);
  Station.Hardpoints[1].EffectLink = beam2;  // the owner went back to its beam
  RemoveEffect(2);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, beam2);

  // The same for a ship weapon and a comet's holder.
  ActiveEffects.Clear();
  const Integer mine1 = SpawnBeam(54, 0, 1, 1, 1, kZero, 3, 2, 0, kZero, 8, 1, 0, PlainWeapon(-1, 0), 1, 0);
  const Integer mine2 = SpawnBeam(54, 0, 1, 1, 1, kZero, 3, 2, 0, kZero, 8, 1, 0, PlainWeapon(-1, 0), 1, 0);
  ASSERT_EQ(Scene.Comets[1].Holder, mine2);
  RemoveEffect(mine1);
  EXPECT_EQ(Scene.Comets[1].Holder, 1);
  EXPECT_EQ(Station.Hardpoints[2].EffectLink, 1);
  const Integer shipFlash = SpawnExplosion(1, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, 0, 6, ship, 1, false, false);
  const Integer shipBeam = SpawnBeam(53, 0, 1, 1, 1, kZero, 6, ship, 1, kZero, 1, 1, 0, PlainWeapon(0, 1), 1, 0);
  RemoveEffect(shipFlash);
  EXPECT_EQ(EnemyShips[ship].Weapons[1].EffectLink, shipFlash) << "the beam, renamed into the flash's index";
  EXPECT_EQ(ActiveEffects[shipFlash].Kind, EffectBeam);
  RemoveEffect(shipFlash);
  EXPECT_EQ(EnemyShips[ship].Weapons[1].EffectLink, 0);
  (void)shipBeam;
}

TEST_F(RemovalTest, GridListsRenameSlotsAndSwitchOnDeflection) {
  GridCell& centre = Scene.ProximityGrid[10][10];
  const Integer a = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(3, 1));
  const Integer b = Fire(1, D3DVECTOR{0.5f, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(3, 1));
  const Integer c = Fire(1, D3DVECTOR{1, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(3, 1));
  ASSERT_EQ(centre.PlayerShots.Upper(), 3);
  EXPECT_EQ(ActiveEffects[c].GridSlot, 3);

  // Removing the middle entry moves the last into its slot.
  RemoveEffectFromGrid(b, 1, ActiveEffects[b].GridCell);
  EXPECT_EQ(centre.PlayerShots.Upper(), 2);
  EXPECT_EQ(centre.PlayerShots[2], c);
  EXPECT_EQ(ActiveEffects[c].GridSlot, 2);
  EXPECT_EQ(ActiveEffects[b].GridSlot, 0);
  // Removing the last one only shrinks the list.
  RemoveEffectFromGrid(c, 1, ActiveEffects[c].GridCell);
  EXPECT_EQ(centre.PlayerShots.Upper(), 1);
  EXPECT_EQ(ActiveEffects[a].GridSlot, 1);

  // Moving within the cell does nothing; out of the grid leaves every list; back in appends.
  MoveEffectInGrid(a, 1, ActiveEffects[a].GridCell, ActiveEffects[a].GridSlot, D3DVECTOR{0, 3, 0});
  EXPECT_EQ(ActiveEffects[a].GridSlot, 1);
  MoveEffectInGrid(a, 1, ActiveEffects[a].GridCell, ActiveEffects[a].GridSlot, D3DVECTOR{11, 0, 0});
  EXPECT_TRUE(centre.PlayerShots.Empty());
  EXPECT_EQ(ActiveEffects[a].GridSlot, 0);
  ExpectVector(ActiveEffects[a].GridCell, kZero);
  MoveEffectInGrid(a, 1, ActiveEffects[a].GridCell, ActiveEffects[a].GridSlot, D3DVECTOR{10, 0, -10});
  EXPECT_EQ(Scene.ProximityGrid[20][0].PlayerShots.Upper(), 1);
  EXPECT_EQ(ActiveEffects[a].GridSlot, 1);
  ExpectVector(ActiveEffects[a].GridCell, D3DVECTOR{10, 0, -10});

  // Another kind stores the cell but enters no list.
  AddEffectToGrid(b, 2, D3DVECTOR{1, 0, 1}, 0);
  EXPECT_EQ(ActiveEffects[b].GridSlot, 0);
  ExpectVector(ActiveEffects[b].GridCell, D3DVECTOR{1, 0, 1});

  // Deflection switches the list, twice back again.
  const Integer d = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(3, 1), 4, 1);
  ASSERT_EQ(centre.PlayerShots.Upper(), 1);
  DeflectProjectile(d, 1, 1);
  EXPECT_TRUE(centre.PlayerShots.Empty());
  ASSERT_EQ(centre.EnemyShots.Upper(), 1);
  EXPECT_EQ(centre.EnemyShots[1], d);
  EXPECT_EQ(ActiveEffects[d].GridSlot, 1);
  DeflectProjectile(d, 4, 0);
  EXPECT_TRUE(centre.EnemyShots.Empty());
  EXPECT_EQ(centre.PlayerShots[1], d);
}

TEST_F(RemovalTest, AShotOutsideTheGridStaysInNoListWhenDeflected) {
  const Integer out = Fire(1, D3DVECTOR{-52.45f, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(3, 1, 100, 0.01f));
  FrameMs = 10;
  UpdateEffects();  // leaves the grid: cell (0, 0, 0), slot 0
  ASSERT_EQ(ActiveEffects[out].GridSlot, 0);
  DeflectProjectile(out, 1, 1);
  EXPECT_EQ(ActiveEffects[out].OwnerKind, 4);
  EXPECT_EQ(ActiveEffects[out].GridSlot, 0);
  EXPECT_TRUE(Scene.ProximityGrid[10][10].EnemyShots.Empty()) << "not entered in the centre cell";
}

TEST_F(RemovalTest, TwoDeflectionsRestoreSideAndHeading) {
  Single length;
  const D3DVECTOR dir = VecNormalize(D3DVECTOR{1, 0.5f, -2}, length);
  const Integer d = Fire(1, D3DVECTOR{0, 0, 0}, dir, PlainWeapon(3, 1), 4, ship);
  EffectRec& e = ActiveEffects[d];
  e.LastHitKind = 4;
  e.LastHitIndex = ship;
  e.ShieldPassed = kTrue;
  e.HullPassed = kTrue;
  e.Strength = 0.25f;
  e.Travelled = 3;
  DeflectProjectile(d, 1, 1);
  EXPECT_EQ(ActiveEffects[d].OwnerKind, 4);
  EXPECT_EQ(ActiveEffects[d].TargetKind, 1);
  ExpectVector(ActiveEffects[d].Direction, VecScale(dir, -1));
  ExpectVector(ActiveEffects[d].AngleAxis, VecScale(dir, -1));
  DeflectProjectile(d, 4, 0);
  const EffectRec& back = ActiveEffects[d];
  EXPECT_EQ(back.OwnerKind, 1);
  EXPECT_EQ(back.OwnerIndex, 0);
  EXPECT_EQ(back.TargetKind, 4);
  EXPECT_EQ(back.TargetIndex, 0);
  ExpectVector(back.Direction, dir);
  EXPECT_EQ(back.LastHitKind, 0);
  EXPECT_EQ(back.LastHitIndex, 0);
  EXPECT_FALSE(IsTrue(back.ShieldPassed));
  EXPECT_FALSE(IsTrue(back.HullPassed));
  EXPECT_FLOAT_EQ(back.Strength, 1);
  EXPECT_FLOAT_EQ(back.Travelled, 3);
}
