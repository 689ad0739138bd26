// "Kalvyn.dat": the 21 settings, the model and texture name lists and the geometry table, one
// value per 128-byte record. Records 1..21 the settings; then the model list, the texture list
// and the geometry rows (11 records each: three texts, four flags, four slots stored as list
// positions).
#include <cstdio>

#include "core/datafields.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/settings_fields.h"

namespace {
template <typename IO>
void TransferSettings(IO& io) {
  for (const SettingField& field : SettingFields()) std::visit([&](auto* target) { io.Value(*target); }, field.target);
}

template <typename IO>
void TransferGeometryRow(IO& io, GeometryRec& row, Integer index) {
  io.Value(row.Category);
  io.Value(row.Group);
  io.Value(row.Name);
  if constexpr (IO::Reading) ApplyGeometryBaseRule(row, index);
  io.Value(row.Flag1);
  io.Value(row.Flag2);
  io.Value(row.Flag3);
  io.Value(row.Flag4);
  Integer* slots[4] = {&row.Model1, &row.Model2, &row.Texture1, &row.Texture2};
  for (int k = 0; k < 4; ++k) {
    Integer position = PositionFromSlot(*slots[k]);
    io.Value(position);
    if constexpr (IO::Reading)
      *slots[k] = SlotFromPosition(position, k < 2 ? GameData.ModelFiles.Upper() : GameData.TextureFiles.Upper());
  }
}

bool StepDone(RecordFile& file) {
  if (file.failed || file.pastEnd) return false;
  WriteLogLine(InitLog, InitStep + "OK");
  return true;
}

// The file is left as it was: a failed step is logged by the start-up.
bool Fail(RecordFile& file) {
  CloseRecordFile(file);
  return false;
}
}  // namespace

bool LoadSettingsDat() {
  InitStep = "loading game settings...";
  RecordFile file;
  if (!OpenCompiledTable(file, DataPath + "Kalvyn.dat")) return false;
  RecordReader io{file};
  TransferSettings(io);
  BringSettingsIntoRange();
  if (!StepDone(file)) return Fail(file);

  InitStep = "loading model settings...";
  io.ListOf(GameData.ModelFiles, [&](std::string& name) { io.Value(name); });
  if (!StepDone(file)) return Fail(file);

  InitStep = "loading texture settings...";
  io.ListOf(GameData.TextureFiles, [&](std::string& name) { io.Value(name); });
  if (!StepDone(file)) return Fail(file);

  InitStep = "initializing geometry manager...";
  Integer rows = 0;
  io.Value(rows);
  if (rows < 0 || Long{rows} * 11 > RecordCount(file) - file.record) return Fail(file);
  GameData.Geometry.Clear();
  GameData.Geometry.Resize(rows);
  if (!StepDone(file)) return Fail(file);

  InitStep = "loading geometry data...";
  for (Integer i = 1; i <= rows && !file.failed; ++i) TransferGeometryRow(io, GameData.Geometry[i], i);
  if (!StepDone(file)) return Fail(file);

  WriteLogLine(InitLog, "");
  CloseRecordFile(file);
  WriteLogLine(InitLog, "***Initializing Enemies***");
  if (!LoadEnemiesDat()) return false;
  WriteLogLine(InitLog, "");
  return true;
}

bool SaveSettingsDat() {
  RecordFile file;
  CreateRecordFile(file, DataPath + "Kalvyn.dat", 128);
  RecordWriter io{file};
  TransferSettings(io);
  io.ListOf(GameData.ModelFiles, [&](std::string& name) { io.Value(name); });
  io.ListOf(GameData.TextureFiles, [&](std::string& name) { io.Value(name); });
  io.ListOf(GameData.Geometry, [&](GeometryRec& row) { TransferGeometryRow(io, row, 0); });
  return CloseRecordFile(file);
}
