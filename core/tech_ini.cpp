// "KalvynTech.ini": the developer's text source of the technology tables. "[EMPTY]" is followed
// by the empty technology's common block; each family section ("[STATION]" .. "[UPGRADE]", up
// to its "-END" line) holds technologies, each opened by a "[COMMON]" block whose ID places it
// in the family list; "[GRAPHIC]" and "[WEAPON]" blocks (turrets and beams) and the family keys
// go to the technology opened last. Each "[ORDNANCE]" section is one ordnance item.
//
// Every key is found by substring in the order of the field lists below: since "ID" is tested
// first in a common block, no other line of one may hold those two letters (a name such as
// Hybrid would be taken for the ID).
#include "core/datafields.h"
#include "core/paths.h"

namespace {
// Pairs each key with the address of the member it fills, so the list is valid only while c stays
// where it is. The same table reads and writes the block. The name keys stand before System, Tech
// and Max because the first match wins: an UpgradeName line whose text contains "Tech" still goes
// to UpgradeName. IconU and IconV share one target, the icon rectangle, and so each names its own
// conversion.
IniFields CommonFields(TechCommon& c) {
  return {{"ID", &c.ID},
          {"UpgradeName", &c.UpgradeName},
          {"ActiveName", &c.ActiveName},
          {"MdleName", &c.MdleName},
          {"System", &c.System},
          {"Tech", &c.Tech},
          {"Max", &c.Max},
          {"BaseCost", &c.BaseCost},
          {"VarCost", &c.VarCost},
          {"LvlCost", &c.LvlCost},
          {"Time", &c.Time},
          {"IconU", &c.Icon, IniConvert::IconU},
          {"IconV", &c.Icon, IniConvert::IconV},
          {"BaseModel", &c.BaseModel},
          {"AuxModel", &c.AuxModel},
          {"LinePref", &c.LinePref},
          {"TextPos", &c.TextPos},
          {"AddUpgrade", &c.AddUpgrade},
          {"Enables", &c.Enables},
          {"Disables", &c.Disables}};
}

// The FamilyFields overloads let ReadFamilySection and SaveTechIni handle any family: the element
// type selects the key table. A member without a row here is neither read from the text source nor
// written to it.
IniFields FamilyFields(StationTech& t) {
  return {{"AddHull", &t.AddHull}, {"AddArmr", &t.AddArmr}, {"AddTech", &t.AddTech},
          {"AddPower", &t.AddPower}, {"AddCells", &t.AddCells}};
}
IniFields FamilyFields(TurretTech& t) {
  return {{"SFX", &t.SFX},           {"EnableDefend", &t.EnableDefend}, {"AddEReq", &t.AddEReq},
          {"AddScale", &t.AddScale}, {"AddTime", &t.AddTime},           {"AddSpeed", &t.AddSpeed},
          {"AddTrack", &t.AddTrack}};
}
IniFields FamilyFields(BeamTech& t) {
  return {{"SFX", &t.SFX},           {"EnableDefend", &t.EnableDefend}, {"AddEReq", &t.AddEReq},
          {"AddScale", &t.AddScale}, {"AddTime", &t.AddTime},           {"AddTrack", &t.AddTrack},
          {"AddCharge", &t.AddCharge}};
}
IniFields FamilyFields(LauncherTech& t) {
  return {{"Ordnance", &t.Ordnance}, {"EnableDefend", &t.EnableDefend}, {"AddEReq", &t.AddEReq},
          {"AddTime", &t.AddTime},   {"AddTrack", &t.AddTrack}};
}
IniFields FamilyFields(ReactorTech& t) {
  return {{"AddPower", &t.AddPower}, {"AddCells", &t.AddCells}, {"AddBreed", &t.AddBreed}, {"AddScale", &t.AddScale}};
}
IniFields FamilyFields(ShieldTech& t) {
  return {{"AddEReq", &t.AddEReq}, {"AddPower", &t.AddPower},     {"AddBase", &t.AddBase},
          {"AddFocus", &t.AddFocus}, {"AddRecover", &t.AddRecover}, {"AddInv", &t.AddInv}};
}
IniFields FamilyFields(EngineeringTech& t) {
  return {{"AddEReq", &t.AddEReq},     {"AddRepair", &t.AddRepair}, {"AddProduction", &t.AddProduction},
          {"AddSalvage", &t.AddSalvage}, {"AddScale", &t.AddScale},   {"EnableMine", &t.EnableMine}};
}
IniFields FamilyFields(ScienceTech& t) {
  return {{"EnableEMP", &t.EnableEMP},       {"EnableGravWell", &t.EnableGravWell},
          {"EnableTessaract", &t.EnableTessaract}, {"AddEReq", &t.AddEReq},
          {"AddShield", &t.AddShield},       {"AddProdScale", &t.AddProdScale},
          {"AddEnergyScale", &t.AddEnergyScale}};
}
IniFields FamilyFields(UpgradeTech& t) {
  return {{"AddEReq", &t.AddEReq},     {"AddRange", &t.AddRange}, {"AddDamage", &t.AddDamage},
          {"AddCharge", &t.AddCharge}, {"AddTime", &t.AddTime},   {"AddHP", &t.AddHP}};
}
// Name comes first so that an item name containing "Cost", "Max" or another later key is still
// read as the name.
IniFields OrdnanceFields(OrdnanceTech& t) {
  return {{"Name", &t.Name},
          {"Cost", &t.Cost},
          {"Tech", &t.Tech},
          {"IconU", &t.Icon, IniConvert::IconU},
          {"IconV", &t.Icon, IniConvert::IconV},
          {"SFX", &t.SFX},
          {"Max", &t.Max},
          {"Scale", &t.Scale}};
}

// A family: its section line, end line, id base and list.
template <typename T>
struct Family {
  // Compared with the entire line, unlike the block headings inside a section, which are looked up
  // with LineHasKey.
  const char* section;
  const char* endLine;
  // The id of element 0: with base 720, technology 723 is element 3.
  Integer base;
  // A reference, so a Family passed by value still changes the catalog's own list.
  List<T>& list;
};

// True for the element types with a Weapon member, the turrets and beams; these have a Graphic as
// well.
template <typename T>
constexpr bool kHasShots = requires(T t) { t.Weapon; };

// Starts from an empty block, so a key the text leaves out is zero or empty. The opening line has
// already been consumed by the caller, which is why "[EMPTY]" and "[COMMON]" can share this.
bool ReadCommonBlock(IniTextFile& file, TechCommon& common) {
  common = TechCommon{};
  return ReadIniBlock(file, "[COMMON-END]", CommonFields(common));
}

// A "[GRAPHIC]" or "[WEAPON]" block into a fresh block with the text-source defaults.
template <typename T>
bool ReadShotBlock(IniTextFile& file, const std::string& line, T& element, bool& handled) {
  // The return value and handled answer different questions: false means a block could not be
  // read, while handled tells the caller that the line opened a block and must not be matched
  // against the keys as well. The element gets the new block only after its end line was reached.
  handled = true;
  if (LineHasKey(line, "[GRAPHIC]")) {
    Graphic graphic = TextSourceGraphic();
    if (!ReadIniBlock(file, "[GRAPHIC-END]", GraphicIniFields(graphic))) return false;
    element.Graphic = graphic;
    return true;
  }
  if (LineHasKey(line, "[WEAPON]")) {
    Weapon weapon = TextSourceWeapon();
    if (!ReadIniBlock(file, "[WEAPON-END]", WeaponIniFields(weapon))) return false;
    element.Weapon = weapon;
    return true;
  }
  handled = false;
  return true;
}

// Reads up to the family's end line. A "[COMMON]" block chooses the current element, and the lines
// after it go to that element until the next one. Reaching the end of the file first is a failure.
template <typename T>
bool ReadFamilySection(IniTextFile& file, const Family<T>& family) {
  Long current = 0;
  std::string line;
  for (;;) {
    if (!ReadIniLine(file, line)) return false;  // the section has no end line
    if (line == family.endLine) return true;
    if (LineHasKey(line, "[COMMON]")) {
      TechCommon common;
      // An ID below the base would give a negative index. A block with no ID line fails here too,
      // since its ID is still 0.
      if (!ReadCommonBlock(file, common) || common.ID < family.base) return false;
      current = common.ID - family.base;
      // Ids may come in any order and may leave gaps. If station 714 follows 711, the list grows
      // to index 4 and elements 2 and 3 keep ID 0; a later 712 then finds its place without
      // resizing.
      if (current > family.list.Upper()) family.list.Resize(current);
      // Only the common block is replaced. If an ID occurs twice, the second block takes over, but
      // family values already read for that element remain.
      family.list[current].Common = std::move(common);
      continue;
    }
    if constexpr (kHasShots<T>) {
      bool handled = false;
      if (!ReadShotBlock(file, line, family.list[current], handled)) return false;
      if (handled) continue;
    }
    // Built anew for each line, because the table points into one element: current may have
    // changed, and a resize may have moved the elements.
    IniFields fields = FamilyFields(family.list[current]);
    int index = MatchIniField(line, fields);
    // A line that matches no key is skipped; a matched key whose value cannot be applied fails the
    // load.
    if (index >= 0 && !ApplyIniField(fields[static_cast<size_t>(index)], line, file)) return false;
  }
}

bool ReadOrdnanceSection(IniTextFile& file) {
  // Appending gives the items their 1-based numbers in file order, the numbers that launchers list
  // in Ordnance. Nothing else is appended before this section ends, so item and the field table
  // built from it stay valid throughout.
  OrdnanceTech& item = TechTables.OrdnanceTechs[TechTables.OrdnanceTechs.Append()];
  IniFields fields = OrdnanceFields(item);
  std::string line;
  for (;;) {
    if (!ReadIniLine(file, line)) return false;
    if (line == "[ORDNANCE-END]") return true;
    bool handled = false;
    // Block headings are tried before the keys, so their contents are consumed by the block reader
    // and never reach the item's own keys.
    if (!ReadShotBlock(file, line, item, handled)) return false;
    if (handled) continue;
    int index = MatchIniField(line, fields);
    if (index >= 0 && !ApplyIniField(fields[static_cast<size_t>(index)], line, file)) return false;
  }
}

// Applies f to each family in file order.
template <typename F>
void ForEachFamily(TechCatalog& c, F f) {
  // Each call passes a different Family type, so f has to be a generic callable. The bases must
  // agree with the ids used in the text source, as they turn an ID into a list index.
  f(Family<StationTech>{"[STATION]", "[STATION-END]", 710, c.StationTechs});
  f(Family<TurretTech>{"[TURRET]", "[TURRET-END]", 720, c.TurretTechs});
  f(Family<BeamTech>{"[BEAM]", "[BEAM-END]", 730, c.BeamTechs});
  f(Family<LauncherTech>{"[LAUNCHER]", "[LAUNCHER-END]", 740, c.LauncherTechs});
  f(Family<ReactorTech>{"[REACTOR]", "[REACTOR-END]", 750, c.ReactorTechs});
  f(Family<ShieldTech>{"[SHIELD]", "[SHIELD-END]", 760, c.ShieldTechs});
  f(Family<EngineeringTech>{"[ENGINEERING]", "[ENGINEERING-END]", 770, c.EngineeringTechs});
  f(Family<ScienceTech>{"[SCIENCE]", "[SCIENCE-END]", 780, c.ScienceTechs});
  f(Family<UpgradeTech>{"[UPGRADE]", "[UPGRADE-END]", 790, c.UpgradeTechs});
}

// Takes non-const references because the field tables hold pointers to the members, even when they
// are just being written out.
void AppendShotBlocks(std::string& text, Graphic& graphic, Weapon& weapon) {
  AppendIniLine(text, "[GRAPHIC]");
  AppendIniFields(text, GraphicIniFields(graphic));
  AppendIniLine(text, "[GRAPHIC-END]");
  AppendIniLine(text, "[WEAPON]");
  AppendIniFields(text, WeaponIniFields(weapon));
  AppendIniLine(text, "[WEAPON-END]");
}
}  // namespace

// Reads line by line at the top level, handing each recognised section line to its reader, which
// consumes everything up to the section's end. The end of the file is the normal finish here,
// though it is a failure inside a section. Unlike LoadTechDat this fills TechTables directly, so a
// false result leaves the tables cleared or partly filled.
bool LoadTechIni() {
  IniTextFile file;
  if (!OpenIniText(file, DevPath + "KalvynTech.ini")) return false;
  // Without this reset a second load would append the ordnance items again after the old ones.
  TechTables = TechCatalog{};
  std::string line;
  while (ReadIniLine(file, line)) {
    bool ok = true;
    bool matched = false;
    if (line == "[EMPTY]") {
      matched = true;
      ok = ReadCommonBlock(file, TechTables.EmptyTech);
    } else if (line == "[ORDNANCE]") {
      matched = true;
      ok = ReadOrdnanceSection(file);
    }
    // ForEachFamily has no early exit; once matched is set, the remaining families do nothing. A
    // line that names no section is passed over.
    ForEachFamily(TechTables, [&](auto family) {
      if (!matched && line == family.section) {
        matched = true;
        ok = ReadFamilySection(file, family);
      }
    });
    if (!ok) return false;
  }
  BringTechIntoRange(TechTables);
  return true;
}

// Builds the entire text in memory and writes it in one call at the end.
bool SaveTechIni() {
  std::string text;
  AppendIniLine(text, "[EMPTY]");
  AppendIniFields(text, CommonFields(TechTables.EmptyTech));
  // There is no "[COMMON]" line to write for the empty technology: LoadTechIni starts reading the
  // block directly after "[EMPTY]".
  AppendIniLine(text, "[COMMON-END]");
  ForEachFamily(TechTables, [&](auto family) {
    AppendIniLine(text, "");
    AppendIniLine(text, family.section);
    // Starts at 0 because element 0 is the family's first id. Upgrade 790 is left out by the ID
    // test below if the tables came from the compiled file.
    for (Long i = 0; i <= family.list.Upper(); ++i) {
      auto& element = family.list[i];
      // Writing such an element would also make the text unreadable, as ReadFamilySection rejects
      // an ID below the base.
      if (element.Common.ID == 0) continue;  // an id no source defines
      // The common block has to come first: on reading, its ID decides which element receives the
      // blocks and keys that follow.
      AppendIniLine(text, "[COMMON]");
      AppendIniFields(text, CommonFields(element.Common));
      AppendIniLine(text, "[COMMON-END]");
      if constexpr (kHasShots<std::remove_reference_t<decltype(element)>>)
        AppendShotBlocks(text, element.Graphic, element.Weapon);
      AppendIniFields(text, FamilyFields(element));
    }
    AppendIniLine(text, family.endLine);
  });
  for (Long i = 1; i <= TechTables.OrdnanceTechs.Upper(); ++i) {
    OrdnanceTech& item = TechTables.OrdnanceTechs[i];
    AppendIniLine(text, "");
    AppendIniLine(text, "[ORDNANCE]");
    // The order inside an ordnance section is free, since all its lines belong to the one item.
    AppendShotBlocks(text, item.Graphic, item.Weapon);
    AppendIniFields(text, OrdnanceFields(item));
    AppendIniLine(text, "[ORDNANCE-END]");
  }
  return WriteTextFileAtomically(DevPath + "KalvynTech.ini", text);
}
