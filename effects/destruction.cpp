// The destruction sequence of the station and of large enemy ships: about ten seconds of fire,
// one step every 200 ms from step 1 to 50, explosions spreading over the hull, debris flying off,
// modules blowing off the station from step 10, large fireballs from step 25 and a final blast at
// step 45. Everything it spawns is owned by the burning object, so it moves with it.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/sound.h"
#include "station/station.h"

namespace {

const D3DVECTOR kNone{};

struct Burning {
  Integer kind = 0;
  Integer index = 0;
  D3DVECTOR hull;   // the model's hull extents
  Single r = 0;     // their z: the scale of every explosion
  Integer hue = 0;  // fire hue
};

// A point 1.5 times the hull extents out from the centre, in a random direction, in the world.
D3DVECTOR HullPoint(const Burning& b) {
  const Single yaw = static_cast<Single>(double(Rnd()) * 360);
  const Single pitch = RandomSingle(-60, 60);
  const D3DVECTOR d = VecMultiply(AnglesToDirection(yaw, pitch, 1.5f), b.hull);
  return ObjectPosition(d, b.kind, b.index, 0);
}

void DebrisParticle(const Burning& b, Single rateScale) {
  const double q = double(b.r) * 0.06 + 0.01;
  const Single yaw = static_cast<Single>(double(Rnd()) * 360);
  const Single pitch = RandomSingle(-45, 45);
  const D3DVECTOR direction = AnglesToDirection(yaw, pitch, 1);
  const Integer g = RandomInteger(0, 3);
  const Single r = Rnd();
  const Single a1 = RandomSingle(0, 360);
  const Single a2 = RandomSingle(0, 360);
  const Single v = RandomSingle(0.01f, 0.02f);
  const D3DVECTOR centre = ObjectPosition(kNone, b.kind, b.index, 0);
  SpawnParticle(static_cast<Integer>(19 + g), -1, 1, 0.5f, static_cast<Single>((r + 0.25) * q), centre,
                D3DVECTOR{a1, a2, 0}, 1, kNone, static_cast<Single>(v * q), direction, 0, kNone, rateScale, 0, b.kind,
                b.index, 0);
}

void Explode(const Burning& b, Integer gfx, Integer hue, Single size, D3DVECTOR at, Single rateScale, bool sparks) {
  SpawnExplosion(gfx, hue, 1, 1, size, at, kNone, 1, kNone, rateScale, 0, b.kind, b.index, 0, sparks, false);
}

// Blows the first built module (other than the command tower) off the station, scanning the
// hardpoints cyclically from a random one.
void BlowOffModule(const Burning& b) {
  List<Hardpoint>& slots = Mission.Station.Hardpoints;
  const Long count = slots.Upper();
  if (count < 1) return;
  const Long start = RandomInteger(1, static_cast<Integer>(count));
  for (Long k = 0; k < count; ++k) {
    const Integer hp = static_cast<Integer>((start - 1 + k) % count + 1);
    if (slots[hp].TechId <= 710) continue;
    const D3DVECTOR at = ObjectPosition(kNone, ObjectModule, hp, 0);
    Explode(b, 1, 50, static_cast<Single>(RandomSingle(0.3f, 0.5f) * double(b.r)), at, 1, true);
    ApplyTech(hp, 700, false, false);
    return;
  }
}

void RunStep(const Burning& b, Integer n) {
  const Single rateScale = n > 45 ? 0.5f : 0.7f;
  const Single s = RandomSingle(0.2f, 0.5f);
  Explode(b, 1, 50, static_cast<Single>(double(s) * b.r), HullPoint(b), 1, s > 0.4f);
  DebrisParticle(b, rateScale);
  // The draws are made whatever the step, so the sequence of draws does not depend on it.
  if (Rnd() < 0.75f && n >= 10) {
    if (b.kind == ObjectStation) BlowOffModule(b);
    const Single size = static_cast<Single>(RandomSingle(1, 3) * double(b.r));
    Explode(b, 4, b.hue, size, HullPoint(b), 1, false);
  }
  if (Rnd() < 0.5f && n >= 25) {
    const Single size = static_cast<Single>(RandomSingle(5, 12) * double(b.r));
    Explode(b, 4, b.hue, size, HullPoint(b), 1, false);
    if (EffectsDetail >= 2) DebrisParticle(b, rateScale);
    if (EffectsDetail >= 3) DebrisParticle(b, rateScale);
  }
  if (n == 45) {
    PlayBattleSound(SoundExplode04);
    Explode(b, 4, b.hue, static_cast<Single>(double(b.r) * 12), ObjectPosition(kNone, b.kind, b.index, 0), 0.5f,
            true);
    for (int k = 0; k < EffectsDetail; ++k) DebrisParticle(b, 0.5f);
  } else {
    const Single r = Rnd();
    if (r < 0.4f) PlayBattleSound(SoundExplode02);
    else if (r <= 0.6f) PlayBattleSound(SoundExplode03);
  }
}

}  // namespace

void UpdateDestructionSequence(Integer index, Integer kind) {
  Integer* step;
  Single* phase;
  Integer modelRow;
  Burning b;
  b.kind = kind;
  b.index = index;
  if (kind == ObjectStation) {
    StationRec& station = Mission.Station;
    step = &station.DeathStep;
    phase = &station.DeathPhase;
    modelRow = GeomStationModel;
    b.hue = 30;
  } else if (kind == ObjectShip && EnemyShips.Valid(index)) {
    EnemyShip& ship = EnemyShips[index];
    step = &ship.DeathStep;
    phase = &ship.Phase;
    modelRow = ship.Info.Model;
    static constexpr Integer kRaceHue[4] = {0, 30, 50, 210};
    b.hue = ship.Info.Race >= 1 && ship.Info.Race <= 3 ? kRaceHue[ship.Info.Race] : 0;
  } else {
    return;
  }
  if (*step >= 50) return;
  *phase = static_cast<Single>(*phase + 0.005 * FrameMs);
  if (*phase <= 1) return;
  *phase -= 1;
  ++*step;
  const Integer n = *step;
  b.hull = GeometryModel(modelRow).HullExtents;
  b.r = b.hull.z;
  RunStep(b, n);
}
