// The beam turrets: a continuous beam held on one target.
//
// A beam module must lock on first: its meter (Burst) fills only while the target stays within 5
// degrees of the head; when full, the beam starts at charge 0.5 and holds while the meter drains,
// its damage growing with the charge up to MaxCharge. The beam itself is an effect, linked from
// the slot's EffectLink; the module feeds it damage and size every frame and keeps its animation
// in its sustained part. Losing the lock, the target or power releases the beam: it lets go where
// it last reached and fades at twice its speed, and the module cannot fire again until that
// effect has ended (the effects' removal clears EffectLink).
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "station/station_internal.h"

namespace {

constexpr Single kStartCharge = 0.5f;
constexpr Single kSmallestSize = 0.1f;
constexpr Single kHoldAbove = 0.7f;  // a beam's Age above this goes back to kHoldAt
constexpr Single kHoldAt = 0.4f;

// Lets go of the target. A beam still holding on lets go where it reaches now and fades at twice
// its speed; one already let go is left to fade as it does (releasing it again every frame would
// double its fading again each time).
void ReleaseBeam(BeamModule& m, Hardpoint& h) {
  DropTarget(h);
  m.Burst = 0;
  if (!ActiveEffects.Valid(h.EffectLink)) return;
  EffectRec& beam = ActiveEffects[h.EffectLink];
  if (beam.TargetKind == 0 && beam.TargetIndex == 0) return;
  beam.TargetKind = 0;
  beam.TargetIndex = 0;
  beam.TargetPoint = beam.AimPoint;
  beam.AgeRate = static_cast<Single>(double(beam.AgeRate) * 2);
}

// Aims at the target without lead, and starts or holds the beam once locked on.
void AimBeam(Integer index, BeamModule& m, Hardpoint& h, Weapon w, Single turn) {
  const Integer hp = m.Hp;
  const TargetCandidate target = h.Target;
  D3DVECTOR local;
  Single distance;
  const D3DVECTOR at = ObjectPosition(target.Point, target.Kind, target.Index, 0);
  if (!IsWithinReach(hp, at, w.Range, local, distance)) return ReleaseBeam(m, h);
  Single length;
  const D3DVECTOR d = VecNormalize(local, length);
  if (!IsWithinAngle(h.ArcAxis, 1, d, 1, kWeaponArc)) return ReleaseBeam(m, h);
  const D3DVECTOR c = TurnHeadToward(h, d, turn);
  if (!IsWithinAngle(c, 1, d, 1, kFiringCone)) return ReleaseBeam(m, h);

  // The first frame of a beam is fed the charge it had before it became the starting charge.
  const Graphic g = m.Graphic;
  w.Damage = static_cast<Single>(double(w.Damage) * m.Charge);
  Single size = static_cast<Single>(double(g.Size) * m.Charge);
  if (size < kSmallestSize) size = kSmallestSize;
  if (h.EffectLink == 0 && m.Burst >= 1) {
    if (Mission.Sector != 0) PlaySound(m.Sfx, 0, kFalse);
    m.Charge = kStartCharge;
    Integer first = 1;
    const D3DVECTOR origin = NextMuzzle(ModuleHeadModel(h.TechId), first);
    SpawnBeam(g.GFX, g.Colour, g.Saturation, 1.0f, size, origin, ObjectModuleTurret, hp, index, target.Point,
              target.Kind, target.Index, 0, w, 1.0f, 0);
  }
  if (!ActiveEffects.Valid(h.EffectLink)) return;
  EffectRec& beam = ActiveEffects[h.EffectLink];
  if (beam.TargetKind == 0 || beam.TargetIndex == 0) return;
  if (beam.Age > kHoldAbove) beam.Age = kHoldAt;
  beam.Weapon.Damage = w.Damage;
  beam.Size = size;
}

}  // namespace

void UpdateBeamModule(Integer index) {
  if (!Station.Beams.Valid(index) || !Station.Hardpoints.Valid(Station.Beams[index].Hp)) return;
  BeamModule& m = Station.Beams[index];
  const Integer hp = m.Hp;
  Hardpoint& h = Station.Hardpoints[hp];
  // Neither list grows or shrinks below: spawning appends to ActiveEffects only.
  Weapon w = m.Weapon;
  w.Damage = static_cast<Single>(double(w.Damage) * m.Scale);
  const Single turn = static_cast<Single>(m.Track * 0.01 * FrameMs);
  const double meterRate = (m.Time + 100) / 100.0 * FrameMs;

  const bool off = h.PendingTech != 0 || h.PowerPriority <= -1;
  if (off || h.PowerAllocated < h.PowerDemand) {
    h.PowerLevel = 0;
    m.Burst = 0;
    m.Charge = 0;
    ReleaseBeam(m, h);
    ReturnHeadToRest(h, turn);
  } else {
    h.PowerLevel = 1;
  }
  const double level = m.Burst > 0 && h.Target.Kind != 0 ? 1.0 : 0.2;
  h.PowerDemand = off ? 0 : static_cast<Single>(m.EnergyReq * level);
  if (h.PowerLevel == 0) return;
  RaisePointDefenceRange(m.PointDefence, w.Range);

  if (h.EffectLink == 0) {
    const double charge = m.Charge - FrameMs * 0.001;
    m.Charge = charge > 0 ? static_cast<Single>(charge) : 0.0f;
  }
  if (h.Target.Index != 0 && h.Target.Kind != 0) {
    if (h.EffectLink == 0) {
      const double burst = m.Burst + 0.001 * meterRate;
      m.Burst = burst >= 1 ? 1.0f : static_cast<Single>(burst);
    } else {
      const double charge = m.Charge + FrameMs * 0.0005 * (10 + double(m.ChargeRate)) / 10;
      m.Charge = charge >= m.MaxCharge ? m.MaxCharge : static_cast<Single>(charge);
      m.Burst = static_cast<Single>(m.Burst - 0.00033 * meterRate);
      if (m.Burst <= 0) return ReleaseBeam(m, h);
    }
    AimBeam(index, m, h, w, turn);
    return;
  }
  m.Burst = 0;
  h.Target = SelectModuleTarget(hp, h.Prefs, kWeaponArc, w.Range, w.Type, IsTrue(m.PointDefence), w.Radius);
  if (h.Target.Index == 0 && h.EffectLink == 0) ReturnHeadToRest(h, turn);
}
