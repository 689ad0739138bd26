// The heads of the station's weapon and mining modules: their models and light points, turning
// toward an aim and back to rest, and the slot's current target.
//
// A head turns in the slot's frame (yawed by the slot's mounting, RestAngles.y) while AimAngles
// and AimDirection are kept in the station's frame, so the head's direction in the slot's frame
// is AimAngles minus RestAngles. Every module turns by the same rule at its own rate.
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station/station_internal.h"

const Model& ModuleHeadModel(Integer techId) {
  Integer familyIndex = 0;
  const TechCommon& tech = GetTechCommon(familyIndex, techId);
  return RowSecondModel(static_cast<Long>(GeomHardpoints) + tech.AuxModel);
}

D3DVECTOR TurnHeadToward(Hardpoint& slot, const D3DVECTOR& d, Single degrees) {
  D3DVECTOR c = AnglesToDirection(slot.AimAngles.y - slot.RestAngles.y, slot.AimAngles.x - slot.RestAngles.x, 1);
  c = TurnTowards(c, d, degrees);
  Single yaw, pitch;
  DirectionToAngles(yaw, pitch, c);
  slot.AimAngles.y = yaw + slot.RestAngles.y;
  slot.AimAngles.x = pitch + slot.RestAngles.x;
  slot.AimDirection = AnglesToDirection(slot.AimAngles.y, slot.AimAngles.x, 1);
  return c;
}

void ReturnHeadToRest(Hardpoint& slot, Single degrees) {
  slot.AimDirection = TurnTowards(slot.AimDirection, slot.RestDirection, degrees);
  DirectionToAngles(slot.AimAngles.y, slot.AimAngles.x, slot.AimDirection);
}

void DropTarget(Hardpoint& slot) { slot.Target = TargetCandidate{}; }

void RaisePointDefenceRange(VBool pointDefence, Single range) {
  if (IsTrue(pointDefence) && range > Station.PointDefenceRange) Station.PointDefenceRange = range;
}

bool EngageTarget(Integer hp, const Weapon& w, VBool pointDefence, const D3DVECTOR& muzzle, Single turn,
                  Integer& muzzleIndex, Engagement& e) {
  Hardpoint& h = Station.Hardpoints[hp];
  if (h.Target.Index == 0 || h.Target.Kind == 0) {
    h.Target = SelectModuleTarget(hp, h.Prefs, kWeaponArc, w.Range, w.Type, IsTrue(pointDefence), w.Radius);
    if (h.Target.Index == 0) {
      ReturnHeadToRest(h, turn);
      muzzleIndex = 1;
    }
    return false;
  }
  const TargetCandidate target = h.Target;
  D3DVECTOR local;
  Single distance;
  const D3DVECTOR at = ObjectPosition(target.Point, target.Kind, target.Index, 0);
  if (!IsWithinReach(hp, at, w.Range, local, distance)) {
    DropTarget(h);
    return false;
  }
  Single shotSpeed = w.Speed;
  D3DVECTOR aimPoint;
  ComputeObjectIntercept(muzzle, ObjectModuleTurret, hp, 0, target.Point, target.Kind, target.Index, 0, shotSpeed,
                         e.aimDirection, aimPoint, -1);
  Single length;
  e.toAim = VecNormalize(WorldToObject(aimPoint, ObjectModule, hp, 0), length);
  if (!IsWithinAngle(h.ArcAxis, 1, e.toAim, 1, kWeaponArc)) {
    DropTarget(h);
    return false;
  }
  e.facing = TurnHeadToward(h, e.toAim, turn);
  return true;
}
