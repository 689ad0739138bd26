// What each technology family does to a slot and its module record after the common step.
//
// The families with module records (turret, beam, launcher, reactor, shield, engineering) install
// a record when a module technology reaches an empty slot, and otherwise work on the slot's own
// record; a field "adds" the technology's value or "takes" it. The station and science families
// change station-wide sums; the upgrades (790 and above) change weapon modules.
#include "core/mission.h"
#include "station/station_internal.h"

namespace {

Integer AddTo(Integer field, Long value) { return ClampToInteger(field + value); }

// The slot's module record of a family: a new one when a module technology reaches an empty slot,
// else the one the slot holds. Null when the slot holds another family's module (a bad technology
// file can offer that), so no other slot's record is ever touched.
template <typename T>
T* ModuleRecord(List<T>& list, Integer hp, Integer kind, const TechCommon& t, bool displayOnly) {
  Hardpoint& slot = Station.Hardpoints[hp];
  if (!t.MdleName.empty() && slot.Kind == ModuleEmpty) {
    T record{};
    record.Hp = hp;
    slot.Kind = kind;
    slot.FamilyIndex = static_cast<Integer>(list.Append(record));
    slot.PowerLevel = 1.0f;
    slot.PowerDemand = 0;
    slot.PowerAllocated = 0;
    slot.PowerPriority = displayOnly ? -1 : (kind == ModuleReactor ? 0 : 1);
  }
  if (slot.Kind != kind || !list.Valid(slot.FamilyIndex)) return nullptr;
  return &list[slot.FamilyIndex];
}

// A turret or beam technology's weapon: every field taken but Damage and Range, which add up.
void TakeWeapon(Weapon& w, const Weapon& from) {
  const Single damage = w.Damage + from.Damage;
  const Single range = w.Range + from.Range;
  w = from;
  w.Damage = damage;
  w.Range = range;
  w.UpdateTimer = 0;
}

void ApplyStation(Integer hp, const StationTech& t, bool displayOnly) {
  Hardpoint& slot = Station.Hardpoints[hp];
  if (!t.Common.MdleName.empty() && slot.Kind == ModuleEmpty) {
    slot.Kind = ModuleCommandTower;
    slot.PowerLevel = 1.0f;
    slot.PowerDemand = 0;
    slot.PowerAllocated = 0;
    slot.PowerPriority = displayOnly ? -1 : 0;
  }
  StationRec& s = Station;
  s.TechLevel = AddTo(s.TechLevel, t.AddTech);
  s.Armour = AddTo(s.Armour, t.AddArmr);
  if (t.AddHull != 0) {
    s.Hull += t.AddHull;
    s.MaxHull += t.AddHull;
    s.HullFraction = s.Hull / s.MaxHull;
  }
  if (t.AddPower != 0) s.Power.PowerOutput += t.AddPower;
  if (t.AddCells != 0) {
    s.Power.EnergyMax += t.AddCells;
    s.Power.EnergyFraction = s.Power.EnergyMax > 0 ? s.Power.StoredEnergy / s.Power.EnergyMax : 0;
  }
}

// What a turret and a beam technology add alike: point defence, power, damage scale, tracking,
// reload, sound, look and weapon.
template <typename Module, typename Tech>
void ApplyGunTech(Integer hp, Module& m, const Tech& t) {
  if (t.EnableDefend) {
    m.PointDefence = kTrue;
    Station.Hardpoints[hp].Prefs.PointDefence = kTrue;
  }
  m.EnergyReq = AddTo(m.EnergyReq, t.AddEReq);
  m.Scale += t.AddScale;
  m.Track = AddTo(m.Track, t.AddTrack);
  m.Time = AddTo(m.Time, t.AddTime);
  m.Charge = 0;
  m.Sfx = t.SFX;
  m.Graphic = t.Graphic;
  TakeWeapon(m.Weapon, t.Weapon);
}

void ApplyTurret(Integer hp, const TurretTech& t, bool displayOnly) {
  TurretModule* m = ModuleRecord(Station.Turrets, hp, ModuleTurret, t.Common, displayOnly);
  if (m == nullptr) return;
  ApplyGunTech(hp, *m, t);
  m->Speed += t.AddSpeed;
  m->Barrel = 1;
}

void ApplyBeam(Integer hp, const BeamTech& t, bool displayOnly) {
  BeamModule* m = ModuleRecord(Station.Beams, hp, ModuleBeam, t.Common, displayOnly);
  if (m == nullptr) return;
  ApplyGunTech(hp, *m, t);
  m->MaxCharge += t.AddCharge;
  m->Burst = 0;
}

void ApplyLauncher(Integer hp, const LauncherTech& t, bool displayOnly) {
  LauncherModule* m = ModuleRecord(Station.Launchers, hp, ModuleLauncher, t.Common, displayOnly);
  if (m == nullptr) return;
  m->Ordnance = t.Ordnance;
  // A new launcher comes with a tenth of each ordnance it fires that the station may use; an
  // index the ordnance table does not hold is skipped.
  for (Long k = 1; k <= t.Ordnance.Upper(); ++k) {
    const Integer o = t.Ordnance[k];
    if (!TechTables.OrdnanceTechs.Valid(o) || !Station.OrdnanceStates.Valid(o)) continue;
    const OrdnanceTech& ordnance = TechTables.OrdnanceTechs[o];
    if (ordnance.Tech > Station.TechLevel + 1) continue;
    Integer& stock = Station.OrdnanceStates[o].Stock;
    stock = RoundInt(stock + ordnance.Max * 0.1);
    if (stock > ordnance.Max) stock = ordnance.Max;
  }
  m->PointDefence = ToVBool(t.EnableDefend);
  Station.Hardpoints[hp].Prefs.PointDefence = m->PointDefence;
  m->EnergyReq = AddTo(m->EnergyReq, t.AddEReq);
  m->Track = AddTo(m->Track, t.AddTrack);
  m->Time = AddTo(m->Time, t.AddTime);
  m->Charge = 0;
  m->Tube = 1;
}

void ApplyReactor(Integer hp, const ReactorTech& t, bool displayOnly) {
  ReactorModule* m = ModuleRecord(Station.Power.Reactors, hp, ModuleReactor, t.Common, displayOnly);
  if (m == nullptr) return;
  m->Output += t.AddPower;
  m->Cells += t.AddCells;
  m->Breed += t.AddBreed;
  m->Scale += t.AddScale;
  UpdatePower(false);
}

void ApplyShield(Integer hp, const ShieldTech& t, bool displayOnly) {
  ShieldModule* m = ModuleRecord(Station.Shielding.Shields, hp, ModuleShield, t.Common, displayOnly);
  if (m == nullptr) return;
  m->EnergyReq = AddTo(m->EnergyReq, t.AddEReq);
  m->Capacity += t.AddPower;
  m->Regen += t.AddBase;
  m->Focus += t.AddFocus;
  m->Recover += t.AddRecover;
  m->Inv += t.AddInv;
  UpdateShields(false);
}

void ApplyEngineering(Integer hp, const EngineeringTech& t, bool displayOnly) {
  EngineeringModule* m =
      ModuleRecord(Station.Engineering.EngineeringModules, hp, ModuleEngineering, t.Common, displayOnly);
  if (m == nullptr) return;
  m->EnergyReq = AddTo(m->EnergyReq, t.AddEReq);
  m->Repair += t.AddRepair;
  m->Production += t.AddProduction;
  m->Salvage += t.AddSalvage;
  m->Scale += t.AddScale;
  if (t.EnableMine) m->Mining = kTrue;
  UpdateEngineering(false);
}

void ApplyScience(Integer hp, const ScienceTech& t, bool displayOnly) {
  Hardpoint& slot = Station.Hardpoints[hp];
  if (!t.Common.MdleName.empty() && slot.Kind == ModuleEmpty) {
    slot.Kind = ModuleScienceLab;
    Station.ScienceLabHp = hp;
    slot.FamilyIndex = 0;
    slot.PowerLevel = 1.0f;
    slot.PowerDemand = 0;
    slot.PowerAllocated = 0;
    slot.PowerPriority = displayOnly ? -1 : 0;
  }
  const Integer priority = displayOnly ? slot.PowerPriority : 1;
  if (t.EnableEMP) {
    slot.Kind = ModuleEmpGenerator;
    slot.PowerPriority = priority;
  }
  if (t.EnableTessaract) {
    slot.Kind = ModuleTesseract;
    slot.PowerPriority = priority;
  }
  if (t.EnableGravWell) {
    slot.Kind = ModuleGravityWell;
    slot.PowerPriority = priority;
    slot.Prefs.PreferMassed = kTrue;
    slot.Prefs.PreferHeaviest = kTrue;
  }
  StationRec& s = Station;
  s.DeviceEnergyReq = AddTo(s.DeviceEnergyReq, t.AddEReq);
  s.ShieldBonus += t.AddShield;
  s.ProductionScale += t.AddProdScale;
  s.EnergyScale += t.AddEnergyScale;
}

}  // namespace

void ApplyFamilyEffect(Integer hp, Integer family, Integer familyIndex, bool displayOnly) {
  const TechCatalog& t = TechTables;
  switch (family) {
    case FamilyStation: ApplyStation(hp, t.StationTechs[familyIndex], displayOnly); break;
    case FamilyTurret: ApplyTurret(hp, t.TurretTechs[familyIndex], displayOnly); break;
    case FamilyBeam: ApplyBeam(hp, t.BeamTechs[familyIndex], displayOnly); break;
    case FamilyLauncher: ApplyLauncher(hp, t.LauncherTechs[familyIndex], displayOnly); break;
    case FamilyReactor: ApplyReactor(hp, t.ReactorTechs[familyIndex], displayOnly); break;
    case FamilyShield: ApplyShield(hp, t.ShieldTechs[familyIndex], displayOnly); break;
    case FamilyEngineering: ApplyEngineering(hp, t.EngineeringTechs[familyIndex], displayOnly); break;
    case FamilyScience: ApplyScience(hp, t.ScienceTechs[familyIndex], displayOnly); break;
    default: break;
  }
}

void ApplyUpgrade(Integer hp, const UpgradeTech& t) {
  const Hardpoint& slot = Station.Hardpoints[hp];
  const Integer i = slot.FamilyIndex;
  if (slot.Kind == ModuleTurret && Station.Turrets.Valid(i)) {
    TurretModule& m = Station.Turrets[i];
    if (t.AddEReq != 0) m.EnergyReq = AddTo(m.EnergyReq, t.AddEReq);
    if (t.AddRange != 0) m.Weapon.Range += t.AddRange * 5;
    if (t.AddDamage != 0) m.Weapon.Damage += t.AddDamage;
    if (t.AddTime != 0) m.UpgradeTime = AddTo(m.UpgradeTime, t.AddTime);
    m.Charge = 0;
  } else if (slot.Kind == ModuleBeam && Station.Beams.Valid(i)) {
    BeamModule& m = Station.Beams[i];
    if (t.AddEReq != 0) m.EnergyReq = RoundInt(m.EnergyReq + t.AddEReq * 1.5);
    if (t.AddRange != 0) m.Weapon.Range += t.AddRange * 5;
    if (t.AddDamage != 0) m.Weapon.Damage += t.AddDamage;
    if (t.AddCharge != 0) m.ChargeRate += t.AddCharge;
    if (t.AddTime != 0) m.Time = AddTo(m.Time, t.AddTime);
    m.Burst = 0;
  } else if (slot.Kind == ModuleLauncher && Station.Launchers.Valid(i)) {
    LauncherModule& m = Station.Launchers[i];
    if (t.AddEReq != 0) m.EnergyReq = RoundInt(m.EnergyReq + t.AddEReq * 0.5);
    if (t.AddRange != 0) m.RangeBonus = RoundInt(m.RangeBonus + static_cast<double>(t.AddRange) * 5);
    if (t.AddDamage != 0) m.DamageBonus = AddTo(m.DamageBonus, t.AddDamage);
    if (t.AddTime != 0) m.Time = AddTo(m.Time, t.AddTime);
    if (t.AddHP != 0) m.HPBonus = AddTo(m.HPBonus, t.AddHP);
    m.Charge = 0;
  }
}
