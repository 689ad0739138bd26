// "KalvynTech.dat": the compiled technology tables. In order: the empty technology's common
// block; the families Station .. Science, each a count record and its elements 0..U; the
// upgrades, a count record and elements 1..U (element 0 is not stored); the ordnance items 1..U.
// The common block stores VarCost right after LvlCost, so the per-level price survives.
#include "core/datafields.h"
#include "core/paths.h"

// Moves the technology tables between TechTables and the compiled file, and brings loaded values
// into range. The transfer templates are written once against an IO parameter: with a TableReader
// they fill the records, with a RecordWriter they store them, so loading and saving follow the
// same field order. TransferCatalog walks the whole catalog, through TransferFamily for the lists
// and a Transfer overload for each record type. LoadTechDat reads into a local catalog and
// replaces TechTables once the file has closed without error; SaveTechDat writes TechTables as it
// stands.
TechCatalog TechTables;

namespace {
// The calls below are the file layout, and their order differs from the member order in
// TechCommon. Moving, adding or dropping one makes existing compiled files unreadable until they
// are regenerated.
template <typename IO>
void TransferCommon(IO& io, TechCommon& c) {
  io.Value(c.ActiveName);
  io.Value(c.AddUpgrade);
  io.Value(c.AuxModel);
  io.Value(c.BaseCost);
  io.Value(c.BaseModel);
  TransferIcon(io, c.Icon);
  io.Value(c.ID);
  io.Value(c.LinePref);
  io.Value(c.LvlCost);
  io.Value(c.VarCost);
  io.Value(c.Max);
  io.Value(c.MdleName);
  io.Value(c.UpgradeName);
  io.Value(c.System);
  io.Value(c.Tech);
  io.Value(c.TextPos);
  io.Value(c.Time);
  io.ListOf(c.Enables, [&](Integer& id) { io.Value(id); });
  io.ListOf(c.Disables, [&](Integer& id) { io.Value(id); });
}

// Station records store AddArmr first although the struct declares AddHull first; as in the other
// overloads, the order of the calls counts, not that of the members.
template <typename IO>
void Transfer(IO& io, StationTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddArmr);
  io.Value(t.AddCells);
  io.Value(t.AddHull);
  io.Value(t.AddPower);
  io.Value(t.AddTech);
}

template <typename IO>
void Transfer(IO& io, TurretTech& t) {
  TransferCommon(io, t.Common);
  TransferGraphic(io, t.Graphic);
  TransferWeapon(io, t.Weapon);
  io.Value(t.AddEReq);
  io.Value(t.AddScale);
  io.Value(t.AddTime);
  io.Value(t.AddSpeed);
  io.Value(t.AddTrack);
  io.Value(t.EnableDefend);
  io.Value(t.SFX);
}

template <typename IO>
void Transfer(IO& io, BeamTech& t) {
  TransferCommon(io, t.Common);
  TransferGraphic(io, t.Graphic);
  TransferWeapon(io, t.Weapon);
  io.Value(t.AddCharge);
  io.Value(t.AddEReq);
  io.Value(t.AddScale);
  io.Value(t.AddTime);
  io.Value(t.AddTrack);
  io.Value(t.EnableDefend);
  io.Value(t.SFX);
}

template <typename IO>
void Transfer(IO& io, LauncherTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddEReq);
  io.Value(t.AddTime);
  io.Value(t.AddTrack);
  io.Value(t.EnableDefend);
  io.ListOf(t.Ordnance, [&](Integer& item) { io.Value(item); });
}

template <typename IO>
void Transfer(IO& io, ReactorTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddBreed);
  io.Value(t.AddCells);
  io.Value(t.AddPower);
  io.Value(t.AddScale);
}

template <typename IO>
void Transfer(IO& io, ShieldTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddBase);
  io.Value(t.AddEReq);
  io.Value(t.AddFocus);
  io.Value(t.AddInv);
  io.Value(t.AddPower);
  io.Value(t.AddRecover);
}

template <typename IO>
void Transfer(IO& io, EngineeringTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddEReq);
  io.Value(t.AddProduction);
  io.Value(t.AddRepair);
  io.Value(t.AddSalvage);
  io.Value(t.AddScale);
  io.Value(t.EnableMine);
}

template <typename IO>
void Transfer(IO& io, ScienceTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddEnergyScale);
  io.Value(t.AddEReq);
  io.Value(t.AddProdScale);
  io.Value(t.AddShield);
  io.Value(t.EnableEMP);
  io.Value(t.EnableGravWell);
  io.Value(t.EnableTessaract);
}

template <typename IO>
void Transfer(IO& io, UpgradeTech& t) {
  TransferCommon(io, t.Common);
  io.Value(t.AddCharge);
  io.Value(t.AddDamage);
  io.Value(t.AddEReq);
  io.Value(t.AddHP);
  io.Value(t.AddRange);
  io.Value(t.AddTime);
}

// Ordnance has no common block, so its icon, limit, name and technology level are stored here,
// after the graphic and the weapon.
template <typename IO>
void Transfer(IO& io, OrdnanceTech& t) {
  TransferGraphic(io, t.Graphic);
  TransferWeapon(io, t.Weapon);
  io.Value(t.Cost);
  TransferIcon(io, t.Icon);
  io.Value(t.Max);
  io.Value(t.Name);
  io.Value(t.Scale);
  io.Value(t.SFX);
  io.Value(t.Tech);
}

// Max may stay 0, which means no limit; negative values are what this guards against.
void BringCommonIntoRange(TechCommon& c) {
  KeepNotNegative(c.Max);
  KeepNotNegative(c.BaseModel);
  KeepNotNegative(c.AuxModel);
}

// One template serves all nine families: the requires tests are settled at compile time, so the
// graphic and weapon code exists just for turrets and beams, and the ordnance loop just for
// launchers.
template <typename T>
void BringFamilyIntoRange(List<T>& family) {
  for (Long i = 0; i <= family.Upper(); ++i) {
    T& t = family[i];
    BringCommonIntoRange(t.Common);
    if constexpr (requires { t.Weapon; }) {
      BringGraphicIntoRange(t.Graphic);
      BringWeaponIntoRange(t.Weapon);
    }
    // Launcher entries are indexes into OrdnanceTechs, which counts from 1, as this list does.
    if constexpr (requires { t.Ordnance; })
      for (Long k = 1; k <= t.Ordnance.Upper(); ++k) KeepNotNegative(t.Ordnance[k]);
  }
}

// The lambda picks the Transfer overload by element type. A new overload has to be declared above
// this template, or the call will not find it.
template <typename IO, typename T>
void TransferFamily(IO& io, List<T>& list, Long first) {
  io.ListOf(list, [&](T& element) { Transfer(io, element); }, first);
}

template <typename IO>
void TransferCatalog(IO& io, TechCatalog& c) {
  TransferCommon(io, c.EmptyTech);
  TransferFamily(io, c.StationTechs, 0);
  TransferFamily(io, c.TurretTechs, 0);
  TransferFamily(io, c.BeamTechs, 0);
  TransferFamily(io, c.LauncherTechs, 0);
  TransferFamily(io, c.ReactorTechs, 0);
  TransferFamily(io, c.ShieldTechs, 0);
  TransferFamily(io, c.EngineeringTechs, 0);
  TransferFamily(io, c.ScienceTechs, 0);
  // Starting at 1 leaves upgrade element 0 out of the file, so after a load it keeps its zero ID.
  TransferFamily(io, c.UpgradeTechs, 1);
  TransferFamily(io, c.OrdnanceTechs, 1);
}
}  // namespace

// Both loaders end with this, so tables from the compiled file and from the text source obey the
// same limits.
void BringTechIntoRange(TechCatalog& c) {
  BringCommonIntoRange(c.EmptyTech);
  BringFamilyIntoRange(c.StationTechs);
  BringFamilyIntoRange(c.TurretTechs);
  BringFamilyIntoRange(c.BeamTechs);
  BringFamilyIntoRange(c.LauncherTechs);
  BringFamilyIntoRange(c.ReactorTechs);
  BringFamilyIntoRange(c.ShieldTechs);
  BringFamilyIntoRange(c.EngineeringTechs);
  BringFamilyIntoRange(c.ScienceTechs);
  BringFamilyIntoRange(c.UpgradeTechs);
  for (Long i = 1; i <= c.OrdnanceTechs.Upper(); ++i) {
    OrdnanceTech& item = c.OrdnanceTechs[i];
    KeepNotNegative(item.Max);
    BringGraphicIntoRange(item.Graphic);
    BringWeaponIntoRange(item.Weapon);
  }
}

bool LoadTechDat() {
  RecordFile file;
  if (!OpenCompiledTable(file, DataPath + "KalvynTech.dat")) return false;
  // A failed load returns before the move below, leaving TechTables as it was.
  TechCatalog loaded;
  TableReader io{{file}};
  TransferCatalog(io, loaded);
  // TransferCatalog returns nothing, so this close is where a failed read shows up; it must come
  // before the tables are used.
  if (!CloseCompiledTable(file)) return false;
  BringTechIntoRange(loaded);
  TechTables = std::move(loaded);
  return true;
}

// Nothing is reported while the records are written; the result of the save is that of closing the
// file.
bool SaveTechDat() {
  RecordFile file;
  CreateRecordFile(file, DataPath + "KalvynTech.dat", 128);
  RecordWriter io{file};
  TransferCatalog(io, TechTables);
  return CloseRecordFile(file);
}
