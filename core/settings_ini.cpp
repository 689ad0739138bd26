// "Kalvyn.ini": the developer's text source of the settings and asset tables, with the sections
// "[SETTINGS]" (21 key lines taken by position), "[MODELS]" and "[TEXTURES]" (a "Total" line and
// one name line each) and "[GEOMETRY]" (a "Total" line and one field line per row). After it the
// ".nme" design files of the developer folder are loaded.
#include "core/datafields.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/settings_fields.h"
#include "platform/files.h"

namespace {
// The variant's pointer type picks the parser for each line, so changing a setting's type in the
// field list also changes how its text is read. Values go straight into the globals: a failure
// midway keeps the settings already read and skips the range step.
bool ReadSettings(IniTextFile& file) {
  for (const SettingField& field : SettingFields()) {
    bool ok = std::visit(
        [&](auto* target) {
          using T = std::remove_pointer_t<decltype(target)>;
          if constexpr (std::is_same_v<T, bool>) {
            *target = ReadIniBool(file);
            // A Boolean has no conversion result to test; a failed read shows up only in
            // file.failed, checked after the visit.
            return true;
          } else if constexpr (std::is_same_v<T, Single>) {
            return IniToSingle(ReadIniNumber(file), *target);
          } else if constexpr (std::is_same_v<T, Long>) {
            return IniToLong(ReadIniNumber(file), *target);
          } else {
            return IniToInteger(ReadIniNumber(file), *target);
          }
        },
        field.target);
    if (!ok || file.failed) return false;
  }
  BringSettingsIntoRange();
  return true;
}

// A "Total" line, then that many name lines, whatever their keys.
bool ReadNameList(IniTextFile& file, List<std::string>& names) {
  Integer count = 0;
  if (!IniToInteger(ReadIniNumber(file), count) || file.failed || count < 0) return false;
  // Checked before the list is touched: with 10 lines left, a total of 5000 fails here, and the
  // old names stay and nothing is allocated.
  if (static_cast<size_t>(count) > RemainingIniLines(file)) return false;  // the file ends first
  names.Clear();
  names.Resize(count);
  for (Integer i = 1; i <= count; ++i) names[i] = ReadIniString(file);
  return !file.failed;
}

// The field order must match the row that SaveSettingsIni builds: number, three names, four flags,
// four positions. False means a field was missing or a position was not a number.
bool ReadGeometryRow(IniTextFile& file, GeometryRec& row, Integer index) {
  std::string field;
  if (!ReadIniField(file, field)) return false;  // the row number, not used
  if (!ReadIniField(file, row.Category) || !ReadIniField(file, row.Group) || !ReadIniField(file, row.Name)) return false;
  // The rule matches on the names, so it runs once they are filled. It sets only bases that are
  // still 0, so rows must come in ascending order, and bases left from an earlier load would be
  // kept.
  ApplyGeometryBaseRule(row, index);
  // Only the exact text "True" sets a flag; other text gives false without failing the row.
  for (bool* flag : {&row.Flag1, &row.Flag2, &row.Flag3, &row.Flag4}) {
    if (!ReadIniField(file, field)) return false;
    *flag = field == "True";
  }
  Integer* slots[4] = {&row.Model1, &row.Model2, &row.Texture1, &row.Texture2};
  // The first two slots are bounded by the model list, the last two by the texture list. With 20
  // models, position 3 becomes slot 8, position 25 falls back to 1 and so slot 6, and -2 becomes
  // 0.
  for (int k = 0; k < 4; ++k) {
    Integer position = 0;
    if (!ReadIniField(file, field) || !IniToInteger(ParseIniNumber(field), position)) return false;
    *slots[k] = SlotFromPosition(position, k < 2 ? GameData.ModelFiles.Upper() : GameData.TextureFiles.Upper());
  }
  return true;
}

bool ReadGeometry(IniTextFile& file, bool listsRead) {
  InitStep = "initializing geometry manager...";
  Integer rows = 0;
  if (!IniToInteger(ReadIniNumber(file), rows) || file.failed || rows < 0) return false;
  GameData.Geometry.Clear();
  WriteLogLine(InitLog, InitStep + "OK");

  // The slot fix needs both name lists. Rows are appended as they are read, so a damaged count
  // cannot size the table beyond what the file holds.
  InitStep = "loading geometry data...";
  // Fails when "[GEOMETRY]" comes before either name list. By now the old table is cleared, and
  // InitStep names the data step as the failed one.
  if (!listsRead) return false;
  for (Integer i = 1; i <= rows; ++i) {
    GeometryRec row;
    if (!ReadGeometryRow(file, row, i)) return false;
    GameData.Geometry.Append(row);
  }
  WriteLogLine(InitLog, InitStep + "OK");
  WriteLogLine(InitLog, "");
  return true;
}

// Text and flag values carry their own leading space, while numbers rely on their formatter.
// Long{} widens an Integer so that both whole-number types share one branch.
std::string SettingValueText(const SettingField& field) {
  return std::visit(
      [&](auto* target) -> std::string {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, bool>) {
          return *target ? " True" : " False";
        } else if constexpr (std::is_same_v<T, Single>) {
          return field.iniNumberForm ? FormatIniNumber(*target) : FormatPlainNumber(*target);
        } else {
          return field.iniNumberForm ? FormatIniNumber(Long{*target}) : FormatPlainNumber(Long{*target});
        }
      },
      field.target);
}

// Names are written in list order because geometry rows refer to them by position; reordering them
// would change which file a row uses.
void AppendNameList(std::string& text, const char* section, const char* prefix, const List<std::string>& names) {
  AppendIniLine(text, "");
  AppendIniLine(text, section);
  AppendIniLine(text, IniKeyLine("Total", FormatPlainNumber(names.Upper())));
  for (Long i = 1; i <= names.Upper(); ++i)
    AppendIniLine(text, IniKeyLine(prefix + ThreeDigits(i), " " + names[i]));
}
}  // namespace

// Each section reader consumes its own lines, so this loop sees only what lies between sections
// and skips lines it does not recognise, such as blanks. A section that is absent is not an error.
bool LoadSettingsIni() {
  // A missing file fails before this procedure's first step: the start-up's last step is logged.
  IniTextFile file;
  if (!OpenIniText(file, DevPath + "Kalvyn.ini")) return false;
  bool modelsRead = false, texturesRead = false;
  std::string line;
  while (ReadIniLine(file, line)) {
    if (line == "[SETTINGS]") {
      InitStep = "loading game settings...";
      if (!ReadSettings(file)) return false;
      WriteLogLine(InitLog, InitStep + "OK");
    } else if (line == "[MODELS]") {
      InitStep = "loading model settings...";
      if (!ReadNameList(file, GameData.ModelFiles)) return false;
      modelsRead = true;
      WriteLogLine(InitLog, InitStep + "OK");
    } else if (line == "[TEXTURES]") {
      InitStep = "loading texture settings...";
      if (!ReadNameList(file, GameData.TextureFiles)) return false;
      texturesRead = true;
      WriteLogLine(InitLog, InitStep + "OK");
    } else if (line == "[GEOMETRY]") {
      if (!ReadGeometry(file, modelsRead && texturesRead)) return false;
    }
  }
  WriteLogLine(InitLog, "***Initializing Enemies***");
  if (!LoadDesignFiles()) return false;
  WriteLogLine(InitLog, "");
  return true;
}

bool LoadDesignFiles() {
  GameData.EnemyDesigns.Clear();
  for (const std::string& name : ListFiles(DevPath, ".nme")) {
    // Files past the limit are skipped without failing the load.
    if (GameData.EnemyDesigns.Upper() >= 32675) break;
    InitStep = "loading enemy " + name + "...";
    // The record is appended first because LoadNmeFile is given its index; if the file fails, the
    // new record stays in the list.
    Long index = GameData.EnemyDesigns.Append();
    if (!LoadNmeFile(name, index)) return false;
    WriteLogLine(InitLog, InitStep + " " + GameData.EnemyDesigns[index].Name + " OK");
  }
  return true;
}

// Both name lists are written ahead of the geometry because LoadSettingsIni rejects the opposite
// order.
bool SaveSettingsIni() {
  std::string text;
  AppendIniLine(text, "[SETTINGS]");
  for (const SettingField& field : SettingFields()) AppendIniLine(text, IniKeyLine(field.key, SettingValueText(field)));
  AppendNameList(text, "[MODELS]", "3DModel ", GameData.ModelFiles);
  AppendNameList(text, "[TEXTURES]", "Texture ", GameData.TextureFiles);
  AppendIniLine(text, "");
  AppendIniLine(text, "[GEOMETRY]");
  AppendIniLine(text, IniKeyLine("Total", FormatPlainNumber(GameData.Geometry.Upper())));
  for (Long i = 1; i <= GameData.Geometry.Upper(); ++i) {
    const GeometryRec& row = GameData.Geometry[i];
    std::string fields = ThreeDigits(i) + "," + row.Category + "," + row.Group + "," + row.Name;
    for (bool flag : {row.Flag1, row.Flag2, row.Flag3, row.Flag4}) fields += flag ? ",True" : ",False";
    // Undoes the slot offset: slot 8 is written as 3 and slot 0 as 0, so loading gives the same
    // slots again.
    for (Integer slot : {row.Model1, row.Model2, row.Texture1, row.Texture2})
      fields += "," + std::to_string(PositionFromSlot(slot));
    AppendIniLine(text, fields);
  }
  return WriteTextFileAtomically(DevPath + "Kalvyn.ini", text);
}
