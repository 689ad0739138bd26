// The missile turrets: ordnance launched from the station's stock.
//
// A launcher has no ammunition of its own. Each frame it works with a weapon built from the
// ordnance it can fire that is in stock (the last stocked entry's type, the longest range plus
// its range bonus, the largest blast radius, no speed, so it aims without lead); with nothing in
// stock it reloads and asks for power but neither aims nor chooses. At the moment of launch it
// picks the ordnance that suits the target best, takes one item from the stock and launches it
// from the next of its tubes.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "station/station_internal.h"

namespace {

// The tutorial's lesson on ordnance first weakens the launched missiles' hit points, then trades
// them for heavy damage.
constexpr Integer kOrdnanceLesson = 5;
constexpr Integer kWeakMissileStep = 9;
constexpr Integer kHeavyMissileStep = 10;

bool IsStocked(Integer o) {
  return TechTables.OrdnanceTechs.Valid(o) && Station.OrdnanceStates.Valid(o) && Station.OrdnanceStates[o].Stock > 0;
}

Weapon WorkingWeapon(const LauncherModule& m) {
  Weapon w{};
  for (Long k = 1; k <= m.Ordnance.Upper(); ++k) {
    const Integer o = m.Ordnance[k];
    if (!IsStocked(o)) continue;
    const Weapon& ordnance = TechTables.OrdnanceTechs[o].Weapon;
    w.Type = ordnance.Type;
    if (ordnance.Range > w.Range) w.Range = ordnance.Range;
    if (ordnance.Radius > w.Radius) w.Radius = ordnance.Radius;
  }
  w.Range = static_cast<Single>(double(w.Range) + m.RangeBonus);
  return w;
}

// The launched weapon's hit points and damage from the ordnance's own, the upgrades' bonuses and
// the ordnance's scale.
void ScaleOrdnance(Weapon& w, const LauncherModule& m, Single scale) {
  const double s = scale;
  const double damage = (double(w.Damage) + m.DamageBonus) * s;
  const TutorialState& tutorial = Mission.TutorialState;
  const bool lesson = IsTrue(tutorial.TutorialMode) && tutorial.TutorialLesson == kOrdnanceLesson;
  if (lesson && tutorial.TutorialStep == kWeakMissileStep) {
    w.HP = static_cast<Single>((m.HPBonus * s + w.HP) * 0.5);
    w.Damage = static_cast<Single>(damage);
  } else if (lesson && tutorial.TutorialStep == kHeavyMissileStep) {
    w.HP = static_cast<Single>(w.HP * 0.5 + 2 * m.HPBonus * s);
    w.Damage = static_cast<Single>(damage * 3);
  } else {
    w.HP = static_cast<Single>(m.HPBonus * s + w.HP);
    w.Damage = static_cast<Single>(damage);
  }
}

// One launch at the slot's target along the intercept's direction, when an ordnance suits it.
void Launch(LauncherModule& m, Hardpoint& h, const D3DVECTOR& tube, const D3DVECTOR& aimDirection) {
  const Integer hp = m.Hp;
  const TargetCandidate target = h.Target;
  const Integer o = SelectOrdnance(hp, target, m.RangeBonus);
  if (o == 0) return;
  const OrdnanceTech& ordnance = TechTables.OrdnanceTechs[o];
  const Graphic g = ordnance.Graphic;
  Weapon w = ordnance.Weapon;
  --Station.OrdnanceStates[o].Stock;
  w.Range = static_cast<Single>(double(w.Range) + m.RangeBonus);
  ScaleOrdnance(w, m, ordnance.Scale);
  if (Mission.Sector != 0) PlaySound(ordnance.SFX, 0, kFalse);
  const D3DVECTOR tubeLocal = WorldToObject(ObjectPosition(tube, ObjectModuleTurret, hp, 0), ObjectStation, 1, 0);
  SpawnProjectile(g.GFX, g.Colour, g.Saturation, 1.0f, g.Size, tubeLocal, ObjectStation, 1, target.Point, target.Kind,
                  target.Index, aimDirection, w, D3DVECTOR{}, 1.0f, 1.0f, true);
  AdvanceMuzzle(ModuleHeadModel(h.TechId), m.Tube);
  m.Charge = 0;
  DropTarget(h);
}

}  // namespace

void UpdateLauncher(Integer index) {
  if (!Station.Launchers.Valid(index) || !Station.Hardpoints.Valid(Station.Launchers[index].Hp)) return;
  LauncherModule& m = Station.Launchers[index];
  const Integer hp = m.Hp;
  Hardpoint& h = Station.Hardpoints[hp];
  // Neither list grows or shrinks below: spawning appends to ActiveEffects only.
  const D3DVECTOR tube = NextMuzzle(ModuleHeadModel(h.TechId), m.Tube);
  const Weapon w = WorkingWeapon(m);
  const Single turn = static_cast<Single>(m.Track * 0.01 * FrameMs);

  const bool off = h.PendingTech != 0 || h.PowerPriority <= -1;
  if (off || h.PowerAllocated < h.PowerDemand) {
    h.PowerLevel = 0;
    m.Charge = 0;
    DropTarget(h);
    ReturnHeadToRest(h, turn);
    m.Tube = 1;
  } else {
    h.PowerLevel = 1;
    const double charge = m.Charge + 0.001 * FrameMs * (m.Time + 10) / 10;
    m.Charge = charge >= 1 ? 1.0f : static_cast<Single>(charge);
  }
  h.PowerDemand = off ? 0 : static_cast<Single>(m.EnergyReq * (m.Charge < 1 ? 1.0 : 0.2));
  if (h.PowerLevel == 0 || w.Type == 0) return;
  RaisePointDefenceRange(m.PointDefence, w.Range);

  // Engaging as a turret does, with a shot speed of 0: the intercept then aims at where the target
  // was a millisecond ago.
  Engagement e;
  if (!EngageTarget(hp, w, m.PointDefence, tube, turn, m.Tube, e)) return;
  if (m.Charge == 1 && IsWithinAngle(e.facing, 1, e.toAim, 1, kFiringCone)) Launch(m, h, tube, e.aimDirection);
}
