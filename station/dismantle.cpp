// Technology 700: a slot is emptied. The refund is 80 percent of what was invested in the slot
// (nothing once the station is lost); the module's record leaves its family list with the last
// record moved into the hole, so every other slot's FamilyIndex stays valid; the slot returns to
// the state of a fresh slot and takes the empty technology's options.
#include "core/mission.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station_internal.h"

namespace {

constexpr Integer kProductionPopup = 3;
constexpr Integer kDevicePopup = 4;

// A generator's sectors go to none; the sectors of the generator that moves into its index follow.
void ReleaseShieldSectors(Integer i, Long last) {
  auto& sectors = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= 36; ++k) {
    if (sectors[k] == i) sectors[k] = 0;
    if (sectors[k] == last && last != i) sectors[k] = i;
  }
}

void RemoveModule(Integer hp, bool refresh) {
  Hardpoint& slot = Station.Hardpoints[hp];
  const Integer i = slot.FamilyIndex;
  StationRec& s = Station;
  switch (slot.Kind) {
    case ModuleTurret: RemoveFamilyRecord(s.Turrets, i); break;
    case ModuleBeam: RemoveFamilyRecord(s.Beams, i); break;
    case ModuleLauncher: RemoveFamilyRecord(s.Launchers, i); break;
    case ModuleReactor:
      RemoveFamilyRecord(s.Power.Reactors, i);
      UpdatePower(false);
      break;
    case ModuleShield:
      if (s.Shielding.Shields.Valid(i)) ReleaseShieldSectors(i, s.Shielding.Shields.Upper());
      RemoveFamilyRecord(s.Shielding.Shields, i);
      UpdateShields(false);
      break;
    case ModuleEngineering: {
      const bool wasLast = s.Engineering.EngineeringModules.Upper() == 1;
      RemoveFamilyRecord(s.Engineering.EngineeringModules, i);
      if (refresh && wasLast && SubMode == kProductionPopup) ClosePopups(true);
      UpdateEngineering(false);
      break;
    }
    case ModuleScienceLab:
    case ModuleEmpGenerator:
    case ModuleGravityWell:
    case ModuleTesseract:
      s.ScienceLabHp = 0;
      s.ShieldBonus = 0;
      s.ProductionScale = 0;
      s.EnergyScale = 0;
      s.DeviceEnergyReq = 0;
      s.EmpTargetThreshold = 10;
      s.DeviceCharge = 0;
      s.TesseractActive = kFalse;
      s.TesseractHullThreshold = 0.5f;
      if (refresh && SubMode == kDevicePopup) ClosePopups(true);
      break;
    default:  // the command tower leaves the station's sums as they are
      break;
  }
  // The record may have moved: take the slot again.
  Hardpoint& emptied = Station.Hardpoints[hp];
  emptied.FamilyIndex = 0;
  emptied.UpgradeLevels.Clear();
  emptied.Options.Clear();
}

// Back to the state of a fresh slot (its place, mounting and the empty technology's lists apart).
void ResetSlot(Hardpoint& slot, bool displayOnly) {
  slot.FamilyIndex = 0;
  slot.ControlGroup = 0;
  slot.Kind = ModuleEmpty;
  slot.AimDirection = slot.RestDirection;
  slot.AimAngles = slot.RestAngles;
  SetSlotFrame(slot);
  slot.TurretWorld = IdentityMatrix();
  slot.TurretInverse = IdentityMatrix();
  slot.PowerLevel = 1.0f;
  slot.PowerDemand = 0;
  slot.PowerAllocated = 0;
  slot.PowerPriority = displayOnly ? -1 : 0;
  slot.UpgradeCount = 1;
  slot.InvestedValue = 0;
  // A beam or tractor beam the module drove loses its owner and runs out by itself.
  if (ActiveEffects.Valid(slot.EffectLink)) ActiveEffects[slot.EffectLink].OwnerIndex = 0;
  slot.EffectLink = 0;
  slot.Target.Index = 0;
  slot.Target.Kind = 0;
  slot.Target.Score = 0;
  slot.Target.Point = D3DVECTOR{};
  slot.Targets.Clear();
  slot.Prefs = DefaultPrefs();
}

}  // namespace

void DismantleSlot(Integer hp, bool refresh, bool displayOnly) {
  if (Mission.PointerState.SelectionState.SelectionKind == 1) Deselect(hp, false);
  if (IsTrue(Station.Exists)) Mission.Resources += Station.Hardpoints[hp].InvestedValue * 0.8;
  if (Station.Hardpoints[hp].Kind != ModuleEmpty) RemoveModule(hp, refresh);
  ResetSlot(Station.Hardpoints[hp], displayOnly);
  RunCommonStep(hp, TechTables.EmptyTech, displayOnly);
}
