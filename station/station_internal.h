// What the station's own files share and no other module needs.
#pragma once

#include "station/station.h"

// The slot's frame from its Position and RestAngles: yaw only, scale 1.
void SetSlotFrame(Hardpoint& slot);
// A new slot's targeting switches: automatic targeting on every ship class, nothing preferred.
TargetingPrefs DefaultPrefs();

// The bookkeeping every application runs: the order ends, the price is invested, the upgrade
// count or the slot's id changes, the level is recorded and the options follow the technology.
void RunCommonStep(Integer hp, const TechCommon& t, bool displayOnly);
// Part of ApplyTech: technology 700 on slot hp.
void DismantleSlot(Integer hp, bool refresh, bool displayOnly);
// Part of ApplyTech: the family effect of a technology after its common step.
void ApplyFamilyEffect(Integer hp, Integer family, Integer familyIndex, bool displayOnly);
// Part of ApplyTech: an upgrade (790 and above) on a weapon module.
void ApplyUpgrade(Integer hp, const UpgradeTech& t);

// Removes the record at index i of a family list: the last record moves into the hole and its
// slot's FamilyIndex follows it.
template <typename T>
void RemoveFamilyRecord(List<T>& list, Integer i) {
  const Long moved = list.RemoveSwapLast(i);
  if (moved != 0 && Station.Hardpoints.Valid(list[i].Hp)) Station.Hardpoints[list[i].Hp].FamilyIndex = i;
}
