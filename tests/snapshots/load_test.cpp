// Saving and loading: the battle comes back as it was saved, the values the file does not hold
// are reset or recomputed, and a load charges the reload penalty, restarts the wave and resets
// the interface.
#include "engine/input.h"
#include "hud/hud.h"
#include "tests/snapshots/snapshots_test_support.h"

namespace {

using SnapshotLoadTest = SnapshotsTest;

// Appends waves of two groups each, every group already launched.
void AddLaunchedWaves(Long count) {
  // Launched groups are the opposite of what a load sets, so a group found pending afterwards was
  // made so by the load.
  for (Long w = 1; w <= count; ++w) {
    Wave wave;
    for (int g = 0; g < 2; ++g) {
      WaveGroup group;
      group.Pending = kFalse;
      wave.Groups.Append(group);
    }
    Mission.WaveState.Waves.Append(wave);
  }
}

}  // namespace

TEST_F(SnapshotLoadTest, EveryStoredFieldComesBackAndTheResetsHold) {
  BuildSmallBattle();
  FillDistinctValues();
  // A load ends with the rank that CalcRank gives for the loaded points. Setting it the same way
  // before the save makes the battles before and after agree.
  Mission.PlayerRank = CalcRank(Mission.Points, Mission.Difficulty);
  const std::string saved = BattleBytes();
  ASSERT_TRUE(SaveWaveSnapshot(4));
  EXPECT_EQ(ReadTextFile(WaveSnapshotPath(4)), saved);

  // A different battle in the same scene.
  const D3DVECTOR position{0, -1.25f, 0};
  // The last argument differs from the 0 that BuildSmallBattle passes, and the new station has
  // none of its modules, so the load has to bring the modules back as well as their values.
  CreateStation(position, 2, 3, 90);
  EnemyShips.Clear();
  EnemyShips.Append(EnemyShip{});
  ActiveEffects.Clear();
  Scene.ProximityGrid = ProximityGridCells{};
  // The jump points stay as they are: a load refuses a snapshot whose number of them differs from
  // the scene's.
  Scene.Comets.Clear();
  Scene.Debris.Clear();
  Mission.Resources = 1;

  // Mission.Reloads has not changed since the save, so no penalty is charged and the points can
  // come back equal.
  ASSERT_TRUE(LoadWaveSnapshot(4));
  EXPECT_EQ(BattleBytes(), saved) << "every stored field equal";
  EXPECT_EQ(Mission.Resources, 12345.5);
  EXPECT_EQ(EnemyShips[1].Info.Name, "Lancet");
  // 100002 does not fit in two bytes, so a value cut to an Integer on the way would fail here.
  EXPECT_EQ(Station.Hardpoints[kTurretSlot].InvestedValue, 100000 + kTurretSlot);
  EXPECT_EQ(Station.Hardpoints[kTurretSlot].PendingTech, 721);
  EXPECT_EQ(GridCellAt(kShipCell).ShipParts[1].Part, 2);

  // Not stored: the running mission's, or empty.
  EXPECT_EQ(Station.Position.y, position.y);
  EXPECT_EQ(Station.Targets.Upper(), 0);
  EXPECT_EQ(Station.IncomingThreats.Upper(), 0);
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) EXPECT_EQ(Station.Hardpoints[hp].Targets.Upper(), 0) << hp;
  EXPECT_EQ(Station.Shielding.Shields[1].Sectors, 0);
  const EnemyShip& ship = EnemyShips[1];
  EXPECT_EQ(ship.Candidates.Upper(), 0);
  // A fixed starting rate given by the load, whatever the ship had when it was saved.
  EXPECT_EQ(ship.PhaseRate, 0.001f);
  EXPECT_EQ(ship.Phase, 0);
  EXPECT_EQ(ship.WarpPhase, 0);
  EXPECT_EQ(ship.WarpFacing.z, ship.Facing.z);
  EXPECT_EQ(ship.DeathStep, 0);

  // Saving the loaded battle again gives the same file.
  ASSERT_TRUE(SaveWaveSnapshot(5));
  // Had a reset or recomputed value leaked into the file, this second image would differ from the
  // first.
  EXPECT_EQ(ReadTextFile(WaveSnapshotPath(5)), saved);
}

TEST_F(SnapshotLoadTest, TheReloadPenaltyIsChargedOncePerReloadSinceTheSnapshot) {
  // The snapshot holds 1000 points and a penalty of 10. Each reload beyond the stored count halves
  // the points and adds half of that loss to the penalty: one reload gives 500 points and 10 +
  // 250, a second gives 250 points and a further 125, so 375 in all.
  struct Case {
    Integer storedReloads, reloadsNow;
    Single points, penalty;
    Integer reloads;
  } cases[] = {
      {0, 1, 500, 10 + 250, 1},
      {0, 2, 250, 10 + 375, 2},
      {3, 1, 1000, 10, 3},  // a recovery into a fresh mission: no penalty, the stored count
      {2, 2, 1000, 10, 2},
  };
  for (const Case& c : cases) {
    // The penalty and the reload count live in global state, so each case starts from a full
    // reset. That also calls for the paths and the data tables again before a battle can be built.
    ResetAllState();
    BuildGamePaths(game.root);
    ASSERT_TRUE(LoadSettingsDat() && LoadTechDat() && LoadEnemiesDat());
    BuildSmallBattle();
    Mission.PointScale = 0.001f;
    Mission.Reloads = c.storedReloads;
    ASSERT_TRUE(SaveWaveSnapshot(2));
    Mission.Reloads = c.reloadsNow;
    // The live 7 points and zero penalty must have no part in the result, which starts from the
    // stored 1000 and 10.
    Mission.Points = 7;
    Mission.ReloadPenalty = 0;
    ASSERT_TRUE(LoadWaveSnapshot(2));
    EXPECT_EQ(Mission.Points, c.points) << c.reloadsNow << " reloads now";
    EXPECT_EQ(Mission.ReloadPenalty, c.penalty) << c.reloadsNow << " reloads now";
    EXPECT_EQ(Mission.Reloads, c.reloads) << c.reloadsNow << " reloads now";
    EXPECT_EQ(Mission.PlayerRank, CalcRank(Mission.Points, Mission.Difficulty));
  }
}

TEST_F(SnapshotLoadTest, TheWaveStartsAgainWithItsGroupsAndAllLaterOnesPending) {
  BuildSmallBattle();
  AddLaunchedWaves(4);
  ASSERT_TRUE(SaveWaveSnapshot(2));
  // Stands for play that went on after the snapshot: the wave number and the timer must both go
  // back.
  Mission.WaveState.CurrentWave = 3;
  Mission.WaveState.WaveTimer = 1234;
  ASSERT_TRUE(LoadWaveSnapshot(2));
  EXPECT_EQ(Mission.WaveState.CurrentWave, 2);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 0);
  // Wave 1 lies before the loaded wave and stays launched; waves 2 to 4 become pending.
  for (Long w = 1; w <= 4; ++w)
    for (Long g = 1; g <= 2; ++g)
      EXPECT_EQ(IsTrue(Mission.WaveState.Waves[w].Groups[g].Pending), w >= 2) << w << " " << g;

  // A wave past the generated ones loads; the recovery generates the missing waves itself.
  ASSERT_TRUE(SaveWaveSnapshot(9));
  ASSERT_TRUE(LoadWaveSnapshot(9));
  // The current wave may therefore exceed the length of the wave list after a load, and code that
  // indexes the list by it must allow for that.
  EXPECT_EQ(Mission.WaveState.CurrentWave, 9);
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 4);
}

TEST_F(SnapshotLoadTest, TheInterfaceIsResetAndTheMissionKeepsItsSectorAndDifficulty) {
  BuildSmallBattle();
  ASSERT_TRUE(SaveWaveSnapshot(1));
  ToggleSelection(kTurretSlot, 1, false);
  CursorMode = 2;
  Mission.PointerState.ClickAction = 1;
  SubMode = 3;
  // Only growth of this counter is checked, as its starting value depends on what ran before.
  const Long builds = CommandBarBuilds;
  // The snapshot was taken at sector 2 and difficulty 3. The running mission's 3 and 1 must
  // survive the load and go into the rewritten pointer.
  Mission.Sector = 3;
  Mission.Difficulty = 1;
  ASSERT_TRUE(LoadWaveSnapshot(1));
  EXPECT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 0);
  EXPECT_EQ(Mission.PointerState.SelectionState.SelectionKind, 0);
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(Mission.PointerState.ClickAction, 0);
  EXPECT_EQ(SubMode, 0) << "the popup closed";
  EXPECT_GT(CommandBarBuilds, builds) << "and the command bar rebuilt";
  EXPECT_EQ(Mission.Sector, 3);
  EXPECT_EQ(Mission.Difficulty, 1);
  Integer sector = 0, difficulty = 0, wave = -1;
  ASSERT_TRUE(ReadRecoveryPointer(sector, difficulty, wave)) << "the pointer is rewritten";
  EXPECT_EQ(sector, 3);
  EXPECT_EQ(difficulty, 1);
  EXPECT_EQ(wave, 1);

  // The menu backdrop's battle writes no pointer.
  ASSERT_TRUE(DeleteRecoveryPointer());
  Mission.Sector = 0;
  // The pointer was deleted just before, so one found afterwards could only come from this load.
  ASSERT_TRUE(LoadWaveSnapshot(1));
  EXPECT_FALSE(FileExists(SavesPath + "Recovery"));
}

TEST_F(SnapshotLoadTest, ARestoredGeneratorRecoversAsItsTechnologiesBuiltIt) {
  BuildSmallBattle();
  TechTables.ShieldTechs[0].AddRecover = 5;  // 760, installed from the empty slot, records no level
  TechTables.ShieldTechs[3].AddRecover = 2;  // 763, recorded twice
  // With no level recorded for 760, the recomputation has to count its 5 from the installation
  // itself.
  ASSERT_FALSE(TechTables.ShieldTechs[0].Common.AddUpgrade);
  Hardpoint& slot = Station.Hardpoints[kShieldSlot];
  slot.UpgradeLevels.Append(UpgradeLevel{763, 2});
  // Zeroed before the save, so the result is the recomputed sum: 5 from 760 and 2 for each of the
  // two levels of 763, 5 + 2 * 2 = 9.
  Station.Shielding.Shields[1].Recover = 0;
  ASSERT_TRUE(SaveWaveSnapshot(1));
  ASSERT_TRUE(LoadWaveSnapshot(1));
  EXPECT_EQ(Station.Shielding.Shields[1].Recover, 9);
}

TEST_F(SnapshotLoadTest, ADyingShipEndsAtOnceAndALiveOneFlies) {
  BuildSmallBattle();
  EnemyShip dying = EnemyShips[1];
  dying.Info.Alive = kFalse;
  dying.DeathStep = 12;
  // The copy must give up its grid places. The cell's entry names ship 1 only, and a ship part
  // that its cell does not name back makes the load refuse the snapshot.
  dying.GridSlots = {};
  dying.GridCells = {};
  EnemyShips.Append(dying);
  EnemyShips[1].DeathStep = 0;
  EnemyShips[1].PhaseRate = 0.5f;
  ASSERT_TRUE(SaveWaveSnapshot(1));
  ASSERT_TRUE(LoadWaveSnapshot(1));
  ASSERT_EQ(EnemyShips.Upper(), 2);
  EXPECT_EQ(EnemyShips[1].DeathStep, 0);
  // The step of 12 is not kept: the load goes by Alive alone and gives a dead ship 50 and a live
  // one 0.
  EXPECT_EQ(EnemyShips[2].DeathStep, 50);
  EXPECT_EQ(EnemyShips[1].PhaseRate, 0.001f);
  EXPECT_EQ(EnemyShips[2].PhaseRate, 0.001f);
}
