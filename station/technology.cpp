// Technology lookup, the slots' option and level lists, and ApplyTech's dispatch and common step.
//
// A technology id belongs to a family by its range (TechFamily); its record is the family table's
// element id minus the base. Ids come from the technology file, so every lookup is bounds-checked:
// an id past its table or naming an element no source defines reads as the empty block.
#include <algorithm>

#include "core/mission.h"
#include "hud/hud.h"
#include "station/station_internal.h"

namespace {

// GetTechCommon returns this shared block by reference for a failed lookup. ApplyTech recognises
// it by an ID of 0 and then applies nothing.
const TechCommon kNoTechnology;

// The common block of element i of a family table, or null when the table has no such entry.
template <typename T>
const TechCommon* CommonIn(const List<T>& table, Long i, Integer techId) {
  // The range tests must come first, since they keep table[i] from being read out of bounds. The
  // ID comparison then rejects gaps in the table.
  if (i < 0 || i > table.Upper() || table[i].Common.ID != techId) return nullptr;
  return &table[i].Common;
}

}  // namespace

Integer GetTechFamily(Integer techId) {
  if (techId == FamilyEmpty) return FamilyEmpty;
  if (techId >= FamilyUpgrade) return FamilyUpgrade;
  // Rounding down to a multiple of ten gives the base: an id ending in 7 maps to the base ending
  // in 0, and so to element 7. Upgrades are tested earlier because their ids may run past ten.
  if (techId >= FamilyStation) return static_cast<Integer>(techId - techId % 10);
  return FamilyNone;
}

// familyIndex is written only when a record is found or the id is FamilyEmpty. Otherwise it keeps
// the caller's value, so check the returned ID before indexing with it.
const TechCommon& GetTechCommon(Integer& familyIndex, Integer techId) {
  const Integer family = GetTechFamily(techId);
  if (family == FamilyNone) return kNoTechnology;
  if (family == FamilyEmpty) {
    familyIndex = 0;
    return TechTables.EmptyTech;
  }
  const Long i = techId - family;
  const TechCatalog& t = TechTables;
  const TechCommon* found = nullptr;
  switch (family) {
    case FamilyStation: found = CommonIn(t.StationTechs, i, techId); break;
    case FamilyTurret: found = CommonIn(t.TurretTechs, i, techId); break;
    case FamilyBeam: found = CommonIn(t.BeamTechs, i, techId); break;
    case FamilyLauncher: found = CommonIn(t.LauncherTechs, i, techId); break;
    case FamilyReactor: found = CommonIn(t.ReactorTechs, i, techId); break;
    case FamilyShield: found = CommonIn(t.ShieldTechs, i, techId); break;
    case FamilyEngineering: found = CommonIn(t.EngineeringTechs, i, techId); break;
    case FamilyScience: found = CommonIn(t.ScienceTechs, i, techId); break;
    case FamilyUpgrade: found = CommonIn(t.UpgradeTechs, i, techId); break;
    default: break;
  }
  if (found == nullptr) return kNoTechnology;
  familyIndex = static_cast<Integer>(i);
  return *found;
}

// Entries start at 1, which leaves 0 free to mean absent. The slot number is not checked here;
// ApplyTech validates it first.
Integer FindUpgradeLevel(Integer hp, Integer techId) {
  const List<UpgradeLevel>& levels = Station.Hardpoints[hp].UpgradeLevels;
  for (Long i = 1; i <= levels.Upper(); ++i)
    if (levels[i].TechId == techId) return static_cast<Integer>(i);
  return 0;
}

// Keeps one entry per technology: applying the same id three times takes its level through 1, 2
// and 3.
void AddUpgradeLevel(Integer hp, Integer techId) {
  List<UpgradeLevel>& levels = Station.Hardpoints[hp].UpgradeLevels;
  const Integer at = FindUpgradeLevel(hp, techId);
  if (at != 0) {
    levels[at].Level = ClampToInteger(levels[at].Level + 1);
  } else {
    levels.Append(UpgradeLevel{techId, 1});
  }
}

void AddOption(Integer hp, Integer techId) {
  if (techId < 0) return;
  List<Integer>& options = Station.Hardpoints[hp].Options;
  for (Long i = 1; i <= options.Upper(); ++i)
    if (options[i] == techId) return;
  options.Append(techId);
}

// Removing one match is enough because AddOption refuses duplicates. RunCommonStep sorts
// afterwards, so the order left here does not matter.
void RemoveOption(Integer hp, Integer techId) {
  List<Integer>& options = Station.Hardpoints[hp].Options;
  for (Long i = options.Upper(); i >= 1; --i)
    if (options[i] == techId) {
      options.RemoveSwapLast(i);
      return;
    }
}

void SortOptions(Integer hp) {
  std::vector<Integer>& ids = Station.Hardpoints[hp].Options.items;
  // Element 0 is outside the 1-based list and must stay in place, so sorting starts after it.
  std::sort(ids.begin() + 1, ids.end());
}

void RunCommonStep(Integer hp, const TechCommon& t, bool displayOnly) {
  Hardpoint& slot = Station.Hardpoints[hp];
  slot.PendingTech = 0;
  slot.BuildTimeLeft = 0;
  slot.PendingCost = 0;
  const Integer found = FindUpgradeLevel(hp, t.ID);
  // The level being bought: 1 with no entry, 3 when the stored level is 2.
  const Integer level = ClampToInteger(1 + (found != 0 ? slot.UpgradeLevels[found].Level : 0));
  // The price must be taken before UpgradeCount and the stored level are raised below, or this
  // purchase would count towards its own cost.
  const Single price = TechPrice(t, slot.UpgradeCount, level);
  slot.InvestedValue = RoundLong(static_cast<double>(slot.InvestedValue) + price);
  if (t.MdleName.empty()) {
    if (t.System == 0) slot.UpgradeCount = ClampToInteger(slot.UpgradeCount + 1);
  } else {
    slot.TechId = t.ID;
  }
  if (displayOnly || t.AddUpgrade) AddUpgradeLevel(hp, t.ID);
  // Removals run before additions, so an id in both lists ends up offered.
  for (Long i = 1; i <= t.Disables.Upper(); ++i) RemoveOption(hp, t.Disables[i]);
  for (Long i = 1; i <= t.Enables.Upper(); ++i) AddOption(hp, t.Enables[i]);
  SortOptions(hp);
}

void ApplyTech(Integer hp, Integer techId, bool refresh, bool displayOnly) {
  if (Station.Hardpoints.Valid(hp)) {
    const Integer family = GetTechFamily(techId);
    Integer familyIndex = 0;
    const TechCommon& t = GetTechCommon(familyIndex, techId);
    if (family == FamilyEmpty) {
      DismantleSlot(hp, refresh, displayOnly);
    } else if (family == FamilyUpgrade) {
      const Integer kind = Station.Hardpoints[hp].Kind;
      // Upgrades apply only to these three slot kinds; for others nothing is charged or recorded.
      if (t.ID != 0 && (kind == ModuleTurret || kind == ModuleBeam || kind == ModuleLauncher)) {
        RunCommonStep(hp, t, displayOnly);
        ApplyUpgrade(hp, TechTables.UpgradeTechs[familyIndex]);
      }
    } else if (family != FamilyNone && t.ID != 0) {
      RunCommonStep(hp, t, displayOnly);
      ApplyFamilyEffect(hp, family, familyIndex, displayOnly);
    }
  }
  // Runs even when the slot or technology was rejected.
  if (refresh) BuildCommandBar();
}
