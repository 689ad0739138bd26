// "Enemies.dat": the compiled enemy designs. Record 1 holds the number of designs; each design
// is 18 values, its turret list (33 records per turret) and its squadron list (4 records per
// squadron), in the order of the transfer procedures below.
#include "core/datafields.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/settings.h"

namespace {
// The order of the calls is the file format, for reading and writing alike: moving, adding or
// dropping one makes existing files unreadable. The 14 values here, 4 of the graphic and 15 of the
// weapon make the 33 records of a turret.
template <typename IO>
void TransferTurret(IO& io, EnemyTurret& t) {
  io.Value(t.Arc);
  io.Value(t.Defend);
  io.Value(t.DMGLvl);
  io.Value(t.HPLvl);
  io.Value(t.LvlMax);
  io.Value(t.LvlMin);
  io.Value(t.Model);
  io.Value(t.Name);
  io.Value(t.Scale);
  io.Value(t.Position);
  io.Value(t.Rate);
  io.Value(t.Rotation);
  io.Value(t.SFX);
  io.Value(t.Track);
  TransferGraphic(io, t.Graphic);
  TransferWeapon(io, t.Weapon);
}

template <typename IO>
void TransferSquadron(IO& io, HangarSquadron& s) {
  io.Value(s.Squadron);
  io.Value(s.Flight);
  io.Value(s.Type);
  io.Value(s.UpdateTime);
}

template <typename IO>
void TransferDesign(IO& io, EnemyDesign& d) {
  io.Value(d.AIMode);
  io.Value(d.Armour);
  io.Value(d.ArmrLvl);
  io.Value(d.Hull);
  io.Value(d.HullLvl);
  io.Value(d.Model);
  io.Value(d.Name);
  io.Value(d.Race);
  io.Value(d.RotSpeed);
  io.Value(d.Shield);
  io.Value(d.ShldLvl);
  io.Value(d.ShldStr);
  io.Value(d.ShldStrLvl);
  io.Value(d.Speed);
  io.Value(d.Class);
  io.Value(d.Value);
  io.Value(d.ValueLvl);
  io.Value(d.Wave);
  // Each list starts with a record for its count, even when empty. With the 18 values above, that
  // gives the minimum of 20 records which LoadEnemiesDat relies on.
  io.ListOf(d.Turrets, [&](EnemyTurret& t) { TransferTurret(io, t); });
  io.ListOf(d.Hangar, [&](HangarSquadron& s) { TransferSquadron(io, s); });
}
}  // namespace

// Both loaders call this once a design's lists are complete, because it walks them. Values are
// clamped, not refused: an AIMode of 0 becomes 1 and a Race of 9 becomes 3.
void BringDesignIntoRange(EnemyDesign& d) {
  KeepWithin<Integer>(d.AIMode, 1, 5);
  KeepWithin<Integer>(d.Race, 1, 3);
  KeepWithin<Integer>(d.Class, 1, 6);
  KeepNotNegative(d.Model);
  for (Long i = 1; i <= d.Turrets.Upper(); ++i) {
    EnemyTurret& t = d.Turrets[i];
    KeepNotNegative(t.Model);
    BringGraphicIntoRange(t.Graphic);
    BringWeaponIntoRange(t.Weapon);
  }
  for (Long i = 1; i <= d.Hangar.Upper(); ++i) {
    HangarSquadron& s = d.Hangar[i];
    KeepWithin<Integer>(s.Type, 0, 2);
    KeepNotNegative(s.Flight);
    KeepNotNegative(s.Squadron);
  }
}

bool LoadEnemiesDat() {
  InitStep = "loading enemy designs...";
  RecordFile file;
  if (!OpenCompiledTable(file, DataPath + "Enemies.dat")) return false;
  TableReader io{{file}};
  Integer count = 0;
  io.Value(count);
  // A design takes at least 20 records.
  if (count < 0 || Long{count} * 20 > RecordCount(file) - file.record) {
    // Leaves before the table is cleared or sized: a count of 50 needs 1000 records after the
    // first one, otherwise the designs already in memory stay.
    CloseRecordFile(file);
    return false;
  }
  List<EnemyDesign>& designs = GameData.EnemyDesigns;
  designs.Clear();
  designs.Resize(count);
  for (Integer i = 1; i <= count; ++i) {
    InitStep = "loading enemy " + ThreeDigits(i) + "...";
    TransferDesign(io, designs[i]);
    // Checked after each design, so that InitStep still names the one that failed and only
    // completely read designs are clamped and logged.
    if (file.failed || file.pastEnd) {
      CloseRecordFile(file);
      return false;
    }
    BringDesignIntoRange(designs[i]);
    WriteLogLine(InitLog, InitStep + " " + designs[i].Name + " OK");
  }
  return CloseCompiledTable(file);
}

bool SaveEnemiesDat() {
  RecordFile file;
  CreateRecordFile(file, DataPath + "Enemies.dat", 128);
  RecordWriter io{file};
  // ListOf writes the count as record 1 and then the designs. LoadEnemiesDat reads that count by
  // itself, so that it can check it and report each design.
  io.ListOf(GameData.EnemyDesigns, [&](EnemyDesign& d) { TransferDesign(io, d); });
  return CloseRecordFile(file);
}
