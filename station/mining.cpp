// Comet mining: an engineering module able to mine steers a harmless beam onto a comet passing
// within 40 units and 60 degrees of its slot's arc axis, and holds it there while the comet stays
// in reach; the effects update breaks chunks off the comet, which are salvaged like wreckage.
//
// A comet is held by one beam at a time (its Holder), and a miner only takes a comet nobody holds,
// so two miners never share one. The beam starts at light point 1 of the mining laser's model
// (technology 775) whatever the module's own technology is. Releasing frees the comet at once;
// the beam fades where it last reached, and the module looks for a comet again only once the
// effects' removal has cleared its EffectLink.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "station/station_internal.h"

namespace {

constexpr Integer kMiningLaser = 775;
constexpr Single kMiningRange = 40;
constexpr Integer kMiningCone = 60;
constexpr double kTrackPerMs = 0.1;
constexpr double kRestPerMs = 0.035;
constexpr Integer kMiningGfx = 54;
constexpr Integer kMiningHue = 30;
constexpr Integer kMiningSound = 14;
constexpr Single kHoldAbove = 0.7f;  // a beam's Age above this goes back to kHoldAt
constexpr Single kHoldAt = 0.4f;

// A harmless beam (type -1) of range 40 that pulses every 200 ms.
Weapon MiningWeapon() { return MakeWeapon(-1, 0, 0, kMiningRange, 0, 0, -1, 0, 0, 0, 0, 0, 0, 200); }

// The first comet, by index, that nobody holds and that lies in the slot's reach and cone.
Integer FindComet(Integer hp) {
  for (Long c = 1; c <= Scene.Comets.Upper(); ++c) {
    const Comet& comet = Scene.Comets[c];
    Single distance;
    if (comet.Holder == 0 && IsValidTarget(hp, comet.Position, kMiningRange, kMiningCone, distance))
      return static_cast<Integer>(c);
  }
  return 0;
}

void LookForComet(EngineeringModule& e, Hardpoint& h) {
  e.Comet = FindComet(e.Hp);
  if (e.Comet == 0) ReturnHeadToRest(h, static_cast<Single>(kRestPerMs * FrameMs));
}

// Steers onto the module's comet and starts or holds the beam; lets go once the comet is out of
// reach or cone, or the held beam slipped more than 5 degrees off it.
void MineComet(Integer m, EngineeringModule& e, Hardpoint& h) {
  const Integer hp = e.Hp;
  const Integer c = e.Comet;
  D3DVECTOR local;
  Single distance;
  if (!Scene.Comets.Valid(c) || !IsWithinReach(hp, Scene.Comets[c].Position, kMiningRange, local, distance))
    return ReleaseMiningBeam(m);
  Single length;
  const D3DVECTOR d = VecNormalize(local, length);
  if (!IsWithinAngle(h.ArcAxis, 1, d, 1, kMiningCone)) return ReleaseMiningBeam(m);
  const D3DVECTOR turned = TurnHeadToward(h, d, static_cast<Single>(kTrackPerMs * FrameMs));
  if (!IsWithinAngle(turned, 1, d, 1, kFiringCone)) {
    // A held beam that slipped off lets go; a head still turning onto its comet keeps it.
    if (h.EffectLink != 0) ReleaseMiningBeam(m);
    return;
  }
  if (h.EffectLink == 0) {
    if (Mission.Sector != 0) PlaySound(kMiningSound, 0, kFalse);
    Integer first = 1;
    const D3DVECTOR origin = NextMuzzle(ModuleHeadModel(kMiningLaser), first);
    SpawnBeam(kMiningGfx, kMiningHue, 1.0f, 1.0f, 1.0f, origin, ObjectModuleTurret, hp, 0, D3DVECTOR{}, ObjectComet, c, 0,
              MiningWeapon(), 1.0f, 0);
  } else if (ActiveEffects.Valid(h.EffectLink)) {
    EffectRec& beam = ActiveEffects[h.EffectLink];
    if (beam.Age > kHoldAbove) beam.Age = kHoldAt;
  }
}

}  // namespace

void ReleaseMiningBeam(Integer m) {
  EngineeringModule& e = Station.Engineering.EngineeringModules[m];
  e.Comet = 0;
  if (!Station.Hardpoints.Valid(e.Hp)) return;
  const Long link = Station.Hardpoints[e.Hp].EffectLink;
  if (!ActiveEffects.Valid(link)) return;
  EffectRec& beam = ActiveEffects[link];
  if (beam.TargetKind == ObjectComet && Scene.Comets.Valid(beam.TargetIndex) &&
      Scene.Comets[beam.TargetIndex].Holder == link)
    Scene.Comets[beam.TargetIndex].Holder = 0;
  beam.TargetKind = 0;
  beam.TargetIndex = 0;
  beam.TargetPoint = beam.AimPoint;
}

void UpdateMining(Integer m) {
  EngineeringModule& e = Station.Engineering.EngineeringModules[m];
  if (!Station.Hardpoints.Valid(e.Hp)) return;
  Hardpoint& h = Station.Hardpoints[e.Hp];
  // Neither list grows or shrinks below: spawning appends to ActiveEffects only.
  if (e.Comet == 0) {
    if (h.EffectLink == 0) {
      LookForComet(e, h);
    } else {
      ReturnHeadToRest(h, static_cast<Single>(kRestPerMs * FrameMs));
    }
    return;
  }
  const bool free = Scene.Comets.Valid(e.Comet) && Scene.Comets[e.Comet].Holder == 0;
  if (h.EffectLink != 0 || free || !Scene.Comets.Valid(e.Comet)) return MineComet(m, e, h);
  // Another beam took the comet meanwhile.
  LookForComet(e, h);
}
