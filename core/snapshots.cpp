// Saving and loading wave snapshots. A save builds the whole image in memory and writes it through
// a temporary file ("Wave 3Temp" for "Wave 3"), then the pointer the same way. A load reads the
// file into a staging copy of the stored battle, checks it, and only then commits it to the live
// records, with the reload penalty, the wave clock, the pointer and the interface reset.
#include "core/snapshots.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/mission.h"
#include "core/paths.h"
#include "core/snapshots_internal.h"
#include "core/tech.h"
#include "platform/files.h"
#include "engine/input.h"
#include "hud/hud.h"

namespace {

constexpr Single kLoadedPhaseRate = 0.001f;
constexpr Integer kFinalDeathStep = 50;  // a dying ship leaves on the fleet's next update

// The image of the last save, kept for the next one.
std::string SnapshotImageBuffer;

bool SnapshotsDue() { return Mission.Sector != 0 && !IsTrue(Mission.TutorialState.TutorialMode); }

SnapshotMission LiveMissionValues() {
  const MissionRec& m = Mission;
  SnapshotMission v;
  v.Resources = m.Resources;
  v.PlayerRank = m.PlayerRank;
  v.Points = m.Points;
  v.Reloads = m.Reloads;
  v.TotalSalvage = m.TotalSalvage;
  v.ReloadPenalty = m.ReloadPenalty;
  v.KillPoints = m.KillPoints;
  v.Kills = m.Kills;
  v.WaveInterval = m.WaveState.WaveInterval;
  return v;
}

// Reads a snapshot file into battle and checks it.
bool ReadSnapshotFile(Integer wave, StoredBattle& battle, bool compareScene) {
  RecordFile file;
  if (!OpenRecordFileForReading(file, WaveSnapshotPath(wave), kSnapshotRecordLength, FileKind::Snapshot)) return false;
  return ReadSnapshotImage(file, battle, compareScene);
}

bool FindLevel(const Hardpoint& slot, Integer techId) {
  for (Long k = 1; k <= slot.UpgradeLevels.Upper(); ++k)
    if (slot.UpgradeLevels[k].TechId == techId) return true;
  return false;
}

// A generator's Recover as its technologies built it: each recorded shield technology times its
// level, plus the one the empty slot installs, which records no level.
Single RecomputedRecover(const Hardpoint& slot) {
  const List<ShieldTech>& techs = TechTables.ShieldTechs;  // element 0 (760) is a real entry
  auto shieldIndex = [&](Integer id) -> Long {
    const Long i = id - FamilyShield;
    return GetTechFamily(id) == FamilyShield && i <= techs.Upper() ? i : -1;
  };
  double recover = 0;
  for (Long k = 1; k <= slot.UpgradeLevels.Upper(); ++k) {
    const UpgradeLevel& u = slot.UpgradeLevels[k];
    const Long i = shieldIndex(u.TechId);
    if (i >= 0) recover += double(techs[i].AddRecover) * u.Level;
  }
  const List<Integer>& installs = TechTables.EmptyTech.Enables;
  for (Long k = 1; k <= installs.Upper(); ++k) {
    const Long i = shieldIndex(installs[k]);
    if (i < 0 || FindLevel(slot, installs[k])) continue;
    recover += techs[i].AddRecover;
  }
  return static_cast<Single>(recover);
}

// Puts a checked battle in place of the running one.
void CommitBattle(StoredBattle& b, Integer wave) {
  MissionRec& m = Mission;
  const SnapshotMission& v = b.Mission;
  const Integer reloadsNow = m.Reloads;
  m.Resources = v.Resources;
  m.Points = v.Points;
  m.TotalSalvage = v.TotalSalvage;
  m.ReloadPenalty = v.ReloadPenalty;
  m.KillPoints = v.KillPoints;
  m.Kills = v.Kills;
  m.WaveState.WaveInterval = v.WaveInterval;
  // One penalty per reload made since the snapshot was taken.
  for (Long r = v.Reloads; r < reloadsNow; ++r) {
    m.Points = static_cast<Single>(double(m.Points) * 0.5);
    m.ReloadPenalty = static_cast<Single>(double(m.Points) * 0.5 + double(m.ReloadPenalty));
  }
  m.Reloads = std::max(reloadsNow, v.Reloads);
  m.PlayerRank = CalcRank(m.Points, m.Difficulty);

  Scene.JumpPoints = std::move(b.JumpPoints);
  Scene.Comets = std::move(b.Comets);
  Scene.Debris = std::move(b.Debris);

  b.Station.Position = m.Station.Position;  // not stored: the running mission's
  m.Station = std::move(b.Station);
  List<ShieldModule>& shields = m.Station.Shielding.Shields;
  for (Long g = 1; g <= shields.Upper(); ++g) shields[g].Recover = RecomputedRecover(m.Station.Hardpoints[shields[g].Hp]);

  EnemyShips = std::move(b.EnemyShips);
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    EnemyShip& ship = EnemyShips[s];
    if (!IsTrue(ship.Info.Alive)) ship.DeathStep = kFinalDeathStep;
    ship.PhaseRate = kLoadedPhaseRate;
    ship.WarpFacing = ship.Facing;
    ship.TurnMemo = false;
    ship.FrameChanges = 0;
    for (Long w = 1; w <= ship.Weapons.Upper(); ++w) {
      ship.Weapons[w].RestMemo = false;
      ship.Weapons[w].AimMemo = false;
      ship.Weapons[w].StillMemo = false;
      ship.Weapons[w].StartMemo = false;
      ship.Weapons[w].MuzzleKept = 0;
    }
  }
  ActiveEffects = std::move(b.ActiveEffects);
  ResetBattleIndexes();
  Scene.ProximityGrid = std::move(b.Grid);

  WaveState& clock = m.WaveState;
  clock.WaveTimer = 0;
  clock.CurrentWave = wave;
  for (Long w = std::max<Long>(wave, 1); w <= clock.Waves.Upper(); ++w)
    for (Long g = 1; g <= clock.Waves[w].Groups.Upper(); ++g) clock.Waves[w].Groups[g].Pending = kTrue;
}

}  // namespace

std::string WaveSnapshotPath(Integer wave) { return SavesPath + "Wave " + std::to_string(wave); }

bool BuildWaveSnapshotImage(RecordFile& file) {
  file.bytes.clear();  // keeps its capacity
  file.record = 0;
  file.failed = false;
  SnapshotMission values = LiveMissionValues();
  SnapshotImageWriter writer{file};
  TransferSnapshot(writer, SnapshotParts{values, Scene.JumpPoints, Scene.Comets, Scene.Debris, Mission.Station,
                                         EnemyShips, ActiveEffects, Scene.ProximityGrid});
  writer.Finish();
  return writer.Ok();
}

bool BuildWaveSnapshotImageByRecords(RecordFile& file) {
  file.bytes.clear();
  file.record = 0;
  file.failed = false;
  SnapshotMission values = LiveMissionValues();
  RecordWriter writer{file};
  TransferSnapshot(writer, SnapshotParts{values, Scene.JumpPoints, Scene.Comets, Scene.Debris, Mission.Station,
                                         EnemyShips, ActiveEffects, Scene.ProximityGrid});
  return writer.Ok();
}

uint64_t DigestRunningBattle(std::vector<uint64_t>* values) {
  SnapshotMission mission = LiveMissionValues();
  RecordDigest digest;
  digest.values = values;
  TransferSnapshot(digest, SnapshotParts{mission, Scene.JumpPoints, Scene.Comets, Scene.Debris, Mission.Station,
                                         EnemyShips, ActiveEffects, Scene.ProximityGrid});
  return digest.digest;
}

bool ReadSnapshotImage(RecordFile& file, StoredBattle& battle, bool compareScene) {
  file.strict = true;
  file.longCounts = true;
  RecordReader reader{file};
  TransferSnapshot(reader, battle.Parts());
  if (file.failed || file.pastEnd) return false;
  return CheckStoredBattle(battle, compareScene);
}

bool CheckWaveSnapshotImage(std::string& bytes, bool compareScene) {
  RecordFile file;
  file.length = kSnapshotRecordLength;
  file.bytes.swap(bytes);  // borrowed: copying tens of megabytes would cost more than the parse
  auto battle = std::make_unique<StoredBattle>();
  const bool ok = ReadSnapshotImage(file, *battle, compareScene);
  bytes.swap(file.bytes);
  return ok;
}

bool SaveWaveSnapshot(Integer wave) {
  if (!SnapshotsDue()) return true;
  if (SavesPath.empty()) return false;  // no game folder: never write beside the working folder
  RecordFile file;
  CreateRecordFile(file, WaveSnapshotPath(wave), kSnapshotRecordLength);
  // The image is built in the buffer of the last save: a large battle's image runs to tens of
  // megabytes, and touching fresh memory costs more than filling it.
  file.bytes.swap(SnapshotImageBuffer);
  const bool built = BuildWaveSnapshotImage(file);
  if (!built) NoteWriteFailure(file.path, "a list holds more than 32767 elements");
  const bool written = built && WriteFileAtomically(file.path, file.bytes, TemporaryFileFor(file.path));
  file.bytes.swap(SnapshotImageBuffer);
  if (!written) return false;
  return WriteRecoveryPointer(Mission.Sector, Mission.Difficulty, wave);
}

void ReleaseSnapshotImageBuffer() {
  SnapshotImageBuffer.clear();
  SnapshotImageBuffer.shrink_to_fit();
}

bool CheckWaveSnapshot(Integer wave) {
  auto battle = std::make_unique<StoredBattle>();
  return ReadSnapshotFile(wave, *battle, true);
}

bool LoadWaveSnapshot(Integer wave) {
  auto battle = std::make_unique<StoredBattle>();
  if (!ReadSnapshotFile(wave, *battle, true)) return false;
  CommitBattle(*battle, wave);
  // The battle is in place whatever happens to the pointer; a failed write leaves the old one.
  if (SnapshotsDue()) WriteRecoveryPointer(Mission.Sector, Mission.Difficulty, wave);
  CursorMode = 0;
  Mission.PointerState.ClickAction = 0;
  ClearSelection(false);
  ClosePopups(true);
  return true;
}
