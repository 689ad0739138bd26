// Stand-in until the station's hit resolution lands: the shield stops nothing, the hull only
// marks the contact and ends a projectile, and the station is never lost.
#include "effects/effects.h"
#include "station/station.h"

bool HitStationShield(Integer effectIndex) { return false; }

bool HitStationHull(Integer effectIndex) {
  if (!ActiveEffects.Valid(effectIndex)) return true;
  EffectRec& e = ActiveEffects[effectIndex];
  e.LastHitKind = 1;
  e.LastHitIndex = 1;
  e.ShieldPassed = kTrue;
  e.HullPassed = kTrue;
  if (e.Kind == 4) e.Active = kFalse;
  return true;
}

void StationDestroyed() {}
