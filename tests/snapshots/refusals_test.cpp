// Refused snapshots: a missing, cut or damaged file, or one whose indexes name what does not
// exist, is refused by the load and by its dry run alike, and neither the battle nor any file
// changes.
#include <functional>
#include <map>

#include "tests/snapshots/snapshots_test_support.h"

namespace {

// Bad images come from two sources, a battle changed before it is written or good bytes altered
// afterwards. Both go through ExpectRefused, which rebuilds the battle first, so no case sees what
// an earlier one changed.
class SnapshotRefusalTest : public SnapshotsTest {
 protected:
  // The small battle again, from empty lists.
  static void Rebuild() {
    // BuildSmallBattle appends to these two lists without emptying them, and a second ship would
    // leave its links naming the old first one.
    EnemyShips.Clear();
    ActiveEffects.Clear();
    BuildSmallBattle();
  }

  // Every file of the saves folder with its content.
  static std::map<std::string, std::string> SavedFiles() {
    // Names and contents are compared together, so a stray temporary file, a changed snapshot and
    // a moved pointer all show up as a difference.
    std::map<std::string, std::string> files;
    for (const std::string& name : ListFiles(SavesPath, "")) files[name] = ReadTextFile(SavesPath + name);
    return files;
  }

  // Puts bad as "Wave 3" beside a good "Wave 1" and its pointer, and expects the load and the dry
  // run of wave 3 to refuse it, the battle's bytes and the files unchanged.
  void ExpectRefused(const std::string& bad, const std::string& what) {
    // Needed even for the first case: the caller may have made bad by changing the running battle,
    // which is still changed at this point.
    Rebuild();
    ASSERT_TRUE(SaveWaveSnapshot(1)) << what;
    WriteTextFile(WaveSnapshotPath(3), bad);
    // Taken after the bad file is in place, so that any later difference comes from the check or
    // the load.
    const std::string battle = BattleBytes();
    const auto files = SavedFiles();
    const Double money = Mission.Resources;
    // The dry run goes first, on an untouched battle. It must give the same verdict as the load,
    // since the recovery pointer is accepted on a check made without loading.
    EXPECT_FALSE(CheckWaveSnapshot(3)) << what;
    EXPECT_FALSE(LoadWaveSnapshot(3)) << what;
    EXPECT_EQ(BattleBytes(), battle) << what;
    EXPECT_EQ(SavedFiles(), files) << what;
    EXPECT_EQ(Mission.Resources, money) << what;
    // A load that got as far as restarting the wave would leave 3 here.
    EXPECT_EQ(Mission.WaveState.CurrentWave, 0) << what;
  }

  // The small battle's image after change, which the writer stores as it is.
  static std::string ImageWith(const std::function<void()>& change) {
    // The battle is still in its changed state on return. The change has to be one the writer
    // accepts, as BattleBytes reports a failed build as a test failure.
    Rebuild();
    change();
    return BattleBytes();
  }
};

// Records count from 1, so record 20 starts 19 record lengths into the file. Four bytes are
// overwritten in place and the size stays the same, which leaves the count as the only damage.
void PutLongAt(std::string& bytes, Long record, Long value) {
  bytes.replace(static_cast<size_t>(record - 1) * kSnapshotRecordLength, 4, LittleEndian(value, 4));
}

}  // namespace

TEST_F(SnapshotRefusalTest, AMissingFileIsRefusedAndCreatesNothing) {
  Rebuild();
  ASSERT_TRUE(SaveWaveSnapshot(1));
  // Both are noted after the save of wave 1, so the folder is known to hold that snapshot and its
  // pointer and nothing for wave 3.
  const std::string battle = BattleBytes();
  const auto files = SavedFiles();
  EXPECT_FALSE(CheckWaveSnapshot(3));
  EXPECT_FALSE(LoadWaveSnapshot(3));
  EXPECT_EQ(BattleBytes(), battle);
  EXPECT_EQ(SavedFiles(), files) << "no empty file left behind";
}

TEST_F(SnapshotRefusalTest, ACutFileIsRefused) {
  Rebuild();
  const std::string good = BattleBytes();
  // Makes sure that the fixed cut at 1902 really shortens the file.
  ASSERT_GT(good.size(), 2000u);
  // An empty file, one that ends soon after the 8-byte first value, one cut early, one cut in
  // half, and two that lack only the last bytes.
  const size_t cuts[] = {0, 10, 1902, good.size() / 2, good.size() - 100, good.size() - 98};
  for (size_t cut : cuts) ExpectRefused(good.substr(0, cut), "cut at " + std::to_string(cut));
}

TEST_F(SnapshotRefusalTest, ACountOutsideItsRangeOrBeyondTheFileIsRefused) {
  Rebuild();
  const std::string good = BattleBytes();
  // The mission values fill records 1 to 19, so this count is record 20. The single jump point
  // takes the next 10 records, which puts the comet count at record 31.
  const Long jumpCount = 20;
  // Below zero, and twice above 32767, the longest list that can be stored.
  for (Long count : {-1, 40000, 65537}) {
    std::string bad = good;
    PutLongAt(bad, jumpCount, count);  // 65537 would read as 1 from its low 16 bits
    ExpectRefused(bad, "jump-point count " + std::to_string(count));
  }
  std::string bad = good;
  // 32767 is within the range of a count, so only the file's length can refuse it: at 19 records a
  // comet it would need 622573 records.
  PutLongAt(bad, 31, 32767);  // comets: more than the records left
  ExpectRefused(bad, "a count beyond the file");
}

TEST_F(SnapshotRefusalTest, EveryKindOfBadIndexIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // Each row breaks one rule in an otherwise sound battle. Grid links must hold both ways: ship
  // 1's part 2 names a cell and the cell names it back, so changing either end is refused. The
  // cells run from -10 to 10, so x = 11 lies just outside. A shot must be on the list of its
  // owner's side, and effect 1, entered as the station's, no longer is once a ship owns it.
  const Case cases[] = {
      {"slot kind 12", [] { Station.Hardpoints[9].Kind = 12; }},
      {"a slot naming a missing module", [] { Station.Hardpoints[kTurretSlot].FamilyIndex = 2; }},
      {"a module record on the tower's slot", [] { Station.Hardpoints[1].FamilyIndex = 1; }},
      {"a module naming another slot", [] { Station.Turrets[1].Hp = kBeamSlot; }},
      {"a module naming no slot", [] { Station.Power.Reactors[1].Hp = 99; }},
      {"a shield sector naming no generator", [] { Station.Shielding.ShieldSector[7] = 2; }},
      {"the lab on a missing slot", [] { Station.ScienceLabHp = 99; }},
      {"a slot's effect link", [] { Station.Hardpoints[kBeamSlot].EffectLink = 3; }},
      {"a comet's holder", [] { Scene.Comets[1].Holder = 5; }},
      {"a debris piece's holder", [] { Scene.Debris[1].Holder = -1; }},
      {"a miner's comet", [] { Station.Engineering.EngineeringModules[1].Comet = 2; }},
      {"launcher ordnance", [] { Station.Launchers[1].Ordnance.Append(static_cast<Integer>(TechTables.OrdnanceTechs.Upper() + 1)); }},
      {"ordnance states short", [] { Station.OrdnanceStates.Resize(TechTables.OrdnanceTechs.Upper() - 1); }},
      {"a slot's technology", [] { Station.Hardpoints[9].TechId = 709; }},
      {"a pending technology", [] { Station.Hardpoints[9].PendingTech = 1500; }},
      {"an option", [] { Station.Hardpoints[9].Options.Append(705); }},
      {"an upgrade level", [] { Station.Hardpoints[9].UpgradeLevels.Append(UpgradeLevel{-3, 1}); }},
      {"a ship model row", [] { EnemyShips[1].Info.Model = static_cast<Integer>(Geometry.Upper() + 1); }},
      {"a weapon model row", [] { EnemyShips[1].Weapons[1].Model = -1; }},
      {"a craft design", [] { EnemyShips[1].HangarBays[1].CraftDesign = static_cast<Integer>(EnemyDesigns.Upper() + 1); }},
      {"ship class 7", [] { EnemyShips[1].Info.Class = 7; }},
      {"race 0", [] { EnemyShips[1].Info.Race = 0; }},
      {"effect kind 5", [] { ActiveEffects[1].Kind = 5; }},
      {"graphic 56", [] { ActiveEffects[2].Gfx = 56; }},
      {"a reference of kind 11", [] { Station.Hardpoints[kTurretSlot].Target.Kind = 11; }},
      {"a slot target naming no ship", [] { Station.Hardpoints[kTurretSlot].Target.Index = 2; }},
      {"a weapon target naming no effect", [] { EnemyShips[1].Weapons[1].Target = Candidate(3, ObjectEffect); }},
      {"an owner naming no ship", [] { ActiveEffects[2].OwnerIndex = 2; }},
      {"a target naming no weapon", [] { ActiveEffects[1].TargetKind = ObjectShipBarrel, ActiveEffects[1].TargetSub = 2; }},
      {"a target naming no debris", [] { ActiveEffects[1].TargetKind = ObjectDebris, ActiveEffects[1].TargetIndex = 2; }},
      {"a grid part not named back", [] { GridCellAt(kShipCell).ShipParts[1].Part = 3; }},
      {"a ship part not in its cell", [] { EnemyShips[1].GridCells[2] = D3DVECTOR{0, 0, 0}; }},
      {"a ship part in no cell", [] { EnemyShips[1].GridCells[2] = D3DVECTOR{11, 0, 0}; }},
      {"a shot on the other side's list", [] { ActiveEffects[1].OwnerKind = ObjectShip, ActiveEffects[1].OwnerIndex = 1; }},
      {"a shot at a slot past its list", [] { ActiveEffects[2].GridSlot = 2; }},
      {"a grid entry naming no effect", [] { GridCellAt(kShotCell).PlayerShots.Append(9); }},
  };
  // The argument is evaluated first, so the image is taken from the changed battle before
  // ExpectRefused rebuilds a sound one.
  for (const Case& c : cases) ExpectRefused(ImageWith(c.change), c.what);
}

TEST_F(SnapshotRefusalTest, AJumpPointCountFromAnotherSceneIsRefusedByTheLoadOnly) {
  // The image itself is consistent, with a count of two and two jump points stored. It is refused
  // only because the rebuilt scene has one.
  const std::string bad = ImageWith([] { Scene.JumpPoints.Append(Scene.JumpPoints[1]); });
  ExpectRefused(bad, "two jump points in a one-point scene");
  // Before a mission's scene exists, the pointer's check cannot compare them.
  ASSERT_TRUE(WriteRecoveryPointer(2, 3, 3));
  // "Wave 3" on disk is still the image refused above. A pointer that reads back is thus no
  // promise that its snapshot loads, and the load's own result must be checked too.
  Integer sector = 0, difficulty = 0, wave = 0;
  EXPECT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(wave, 3);
}

TEST_F(SnapshotRefusalTest, AFolderInTheWayOfTheSaveFailsItAndChangesNothing) {
  Rebuild();
  ASSERT_TRUE(SaveWaveSnapshot(2));
  std::filesystem::create_directory(WaveSnapshotPath(3));
  const std::string battle = BattleBytes();
  // Noted once the folder exists, so the comparison shows only what the failed save did.
  const auto files = SavedFiles();
  EXPECT_FALSE(SaveWaveSnapshot(3));
  EXPECT_EQ(BattleBytes(), battle);
  EXPECT_EQ(SavedFiles(), files) << "\"Recovery\" still names wave 2, no temporary file is left";
  // A folder under the snapshot's name is refused just as a missing file is.
  EXPECT_FALSE(CheckWaveSnapshot(3));
  EXPECT_FALSE(LoadWaveSnapshot(3));
  EXPECT_EQ(BattleBytes(), battle);
}
