// The weapons turrets: single shots at one target at a time.
//
// A turret draws power and reloads, keeps its target while it stays in range and arc (or chooses
// one, to be engaged from the next frame), turns its barrel toward the point where a shot will
// meet the target, and fires once loaded and within 5 degrees of that point. After a shot it lets
// go of the target, so every shot goes to a freshly scored choice.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "station/station_internal.h"

namespace {

constexpr Integer kSpinningBarrel = 15;  // the AuxModel whose barrel cluster spins while it tracks
constexpr double kSpinPerMs = 0.75;

}  // namespace

void UpdateTurret(Integer index) {
  if (!Station.Turrets.Valid(index) || !Station.Hardpoints.Valid(Station.Turrets[index].Hp)) return;
  TurretModule& m = Station.Turrets[index];
  const Integer hp = m.Hp;
  Hardpoint& h = Station.Hardpoints[hp];
  // Neither list grows or shrinks below: spawning appends to ActiveEffects only.
  const Model& model = ModuleHeadModel(h.TechId);
  const D3DVECTOR muzzle = NextMuzzle(model, m.Barrel);
  Weapon w = m.Weapon;
  w.Damage = static_cast<Single>(double(w.Damage) * m.Scale);
  const Single turn = static_cast<Single>(m.Track * 0.01 * FrameMs);

  const bool off = h.PendingTech != 0 || h.PowerPriority <= -1;
  if (off || h.PowerAllocated < h.PowerDemand) {
    h.PowerLevel = 0;
    m.Charge = 0;
    DropTarget(h);
    ReturnHeadToRest(h, turn);
    m.Barrel = 1;
  } else {
    h.PowerLevel = 1;
    const double reload = 0.001 * FrameMs * (m.Time + 10 + double(m.UpgradeTime) * m.Speed) / 10;
    const double charge = m.Charge + reload;
    m.Charge = charge >= 1 ? 1.0f : static_cast<Single>(charge);
  }
  h.PowerDemand = off ? 0 : static_cast<Single>(m.EnergyReq * (m.Charge < 1 ? 1.0 : 0.2));
  if (h.PowerLevel == 0) return;
  RaisePointDefenceRange(m.PointDefence, w.Range);

  // Engaging: reach, lead, arc, turn.
  Engagement e;
  if (!EngageTarget(hp, w, m.PointDefence, muzzle, turn, m.Barrel, e)) return;
  const TargetCandidate target = h.Target;
  Integer familyIndex = 0;
  if (GetTechCommon(familyIndex, h.TechId).AuxModel == kSpinningBarrel) {
    h.AimAngles.z = static_cast<Single>(h.AimAngles.z + kSpinPerMs * FrameMs);
    if (h.AimAngles.z > 360) h.AimAngles.z -= 360;
  }
  if (m.Charge != 1 || !IsWithinAngle(e.facing, 1, e.toAim, 1, kFiringCone)) return;

  // Firing.
  if (Mission.Sector != 0) PlaySound(m.Sfx, 0, kFalse);
  const D3DVECTOR muzzleLocal = WorldToObject(ObjectPosition(muzzle, ObjectModuleTurret, hp, 0), ObjectStation, 1, 0);
  const Graphic& g = m.Graphic;
  SpawnProjectile(g.GFX, g.Colour, g.Saturation, 1.0f, g.Size, muzzleLocal, ObjectStation, 1, target.Point, target.Kind,
                  target.Index, e.aimDirection, w, D3DVECTOR{}, 1.0f, 1.0f, true);
  AdvanceMuzzle(model, m.Barrel);
  m.Charge = 0;
  DropTarget(h);
}
