// The ship turrets: reload, acquire a target, turn the barrel within the arc, fire. Bolt turrets
// and launchers fire projectiles at the interception point; beam turrets hold a beam on their
// target while its charge drains.
//
// A turret turns in its mount frame: AimAngles hold the rest angles plus the turn, so the turn
// step works on the angles relative to rest and adds the rest angles back. The barrel frame
// (AimMatrix) the muzzles sit in is refreshed by the drawing of the ship. Nothing here grows or
// shrinks EnemyShips: spawning appends to ActiveEffects only, so the turret is held by reference.

#include <cstring>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_angle_pairs.h"
#include "engine/math_inline.h"
#include "engine/models.h"
#include "engine/sound.h"

namespace {

constexpr Integer kFiringCone = 5;     // degrees between barrel and aim that a shot or beam needs
constexpr Single kHoldAbove = 0.7f;    // a held beam's Age above this goes back to kHoldAt
constexpr Single kHoldAt = 0.4f;

double IonFactor(const EnemyShip& ship) { return 10.0 / (10.0 + ship.Info.IonTimer); }

void Reload(ShipWeapon& w, double ion) {
  const double charge = w.Charge + 0.001 * (w.Rate + 10) / 10 * FrameMs * ion;
  w.Charge = charge >= 1 ? 1.0f : static_cast<Single>(charge);
}

// The most the barrel turns this frame, in degrees.
Single TrackTurn(const ShipWeapon& w) { return static_cast<Single>(w.Track * 0.01 * FrameMs); }

bool HasTarget(const ShipWeapon& w) { return w.Target.Index != 0 && w.Target.Kind != 0; }

// A new target, or none, drops the still aim (StillAimKept), which holds for the target it was
// taken with: the target changes only here and in Acquire.
void ClearTarget(ShipWeapon& w) {
  w.Target = TargetCandidate{};
  w.StillMemo = false;
}

// Whether the barrel model of the turret's row has muzzle point w.Barrel: the test NextMuzzle
// makes on RowSecondModel's model, in line and without the muzzle's position (a model the row
// does not name has no points). The rows are read past their Valid tests without a second range
// check.
bool BarrelHasMuzzle(const ShipWeapon& w) {
  if (!Geometry.Valid(w.Model)) return false;
  const Integer slot = Geometry.items[static_cast<size_t>(w.Model)].Model2;
  return Models.Valid(slot) && Models.items[static_cast<size_t>(slot)].Points.Lights.Valid(w.Barrel);
}

// NextMuzzle's only change to the turret, when nothing wants the muzzle yet: a muzzle the barrel
// does not have names the first again. A muzzle found on the barrel is kept (MuzzleKept): the
// turret's model row is fixed at spawning, and the rows and models stay as loaded while a battle
// lasts (only a reset of the whole game clears them, with the fleet), so the barrel still has it.
[[gnu::noinline]] void NameMuzzleAnew(ShipWeapon& w) {
  if (BarrelHasMuzzle(w)) w.MuzzleKept = w.Barrel;
  else w.Barrel = 1;
}

[[gnu::always_inline]] inline void KeepMuzzleNamed(ShipWeapon& w) {
  if (w.Barrel != 1 && w.Barrel != w.MuzzleKept) NameMuzzleAnew(w);
}

void Acquire(const EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon) {
  w.Target = SelectShipTarget(s, w, ship, weapon);
  w.StillMemo = false;
  if (w.Target.Kind == ObjectEffect) NoteShipWeaponAimsAtEffect(ship, weapon);
}

// Whether the turret rests on its rest direction as the memo found it settled: TurnTowards from a
// vector to itself whose dot product reaches 1 returns it at any turn, and the memo holds its
// angles.
[[gnu::always_inline]] inline bool SettledAtRest(const ShipWeapon& w) {
  return FastPaths.TurretSettled && FastPaths.TurretRest && w.RestMemo && w.RestSettled &&
         SameBits(w.AimDirection, w.RestMemoDirection) && SameBits(w.RestDirection, w.RestMemoDirection);
}

// A fleet's turrets share a handful of turn rates; FastPaths.TurretTurnSteps.
fast::TurnStepMemo turretTurnSteps;

// The return to rest of a turret not settled there (kept apart so that the settled turrets, most
// of those resting, take their short way in line). The turn toward rest takes the fleet's kept
// turn steps (not the last step the barrel turns toward targets keep, which it would only push
// out), and its angles the paired form: the same bits.
[[gnu::noinline]] void TurnToRest(ShipWeapon& w) {
  w.AimMemo = false;  // the aim angles move: the barrel leaves where its last turn toward a target left it
  w.StartMemo = false;
  const Single turn = TrackTurn(w);
  w.AimDirection = FastPaths.TurretTurnSteps ? fast::TurnTowardsKept(turretTurnSteps, w.AimDirection, w.RestDirection, turn)
                                             : TurnTowards(w.AimDirection, w.RestDirection, turn);
  if (!FastPaths.TurretRest) {
    DirectionToAngles(w.AimAngles.y, w.AimAngles.x, w.AimDirection);
  } else if (w.RestMemo && SameBits(w.AimDirection, w.RestMemoDirection)) {
    // A turret at rest keeps its direction bit for bit from frame to frame.
    w.AimAngles.y = w.RestMemoYaw;
    w.AimAngles.x = w.RestMemoPitch;
  } else {
    fast::DirectionToAnglesPaired(w.AimAngles.y, w.AimAngles.x, w.AimDirection);
    w.RestMemo = true;
    w.RestMemoDirection = w.AimDirection;
    w.RestMemoYaw = w.AimAngles.y;
    w.RestMemoPitch = w.AimAngles.x;
    w.RestSettled = SameBits(w.AimDirection, w.RestDirection) && VecDot(w.RestDirection, w.RestDirection) >= 1;
  }
  w.Barrel = 1;
}

// In line in the turret walk: most turrets without a target rest settled, and the call's own
// steps were about a third of their short way.
[[gnu::always_inline]] inline void ReturnToRest(ShipWeapon& w) {
  if (!SettledAtRest(w)) return TurnToRest(w);
  w.AimAngles.y = w.RestMemoYaw;
  w.AimAngles.x = w.RestMemoPitch;
  w.Barrel = 1;
}

// The step of the last rate a barrel turn toward a target met is kept apart from the fleet's
// steps: the turrets of a ship, and the ships of a group, mostly turn at one rate one after the
// other. MakeTurnStep depends on its degrees alone.
bool lastTurnStepKept = false;
uint32_t lastTurnStepBits = 0;
TurnStep lastTurnStep;

[[gnu::noinline]] void KeepTurnStep(Single turn, uint32_t bits) {
  lastTurnStep = fast::KeptTurnStep(turretTurnSteps, turn, bits);
  lastTurnStepKept = true;
  lastTurnStepBits = bits;
}

// TurnTowardsKept's last two answers on the last step kept, d (below 1) the dot product of c and
// a: arriving this turn, or turned by the step.
[[gnu::always_inline]] inline D3DVECTOR TurnByLastStep(const D3DVECTOR& c, const D3DVECTOR& a, Single d) {
  if (lastTurnStep.limit < d) return a;
  return fast::TurnByStepInLine(c, a, d, lastTurnStep);
}

// TurnTowardsKept's steps, with the last step before the fleet's memo.
D3DVECTOR TurnBarrelToward(const D3DVECTOR& c, const D3DVECTOR& a, Single turn) {
  if (!FastPaths.TurretTurnSteps) return TurnTowards(c, a, turn);
  const Single d = fast::VecDot(c, a);
  if (d >= 1) return c;
  const uint32_t bits = std::bit_cast<uint32_t>(turn);
  if (!lastTurnStepKept || lastTurnStepBits != bits) KeepTurnStep(turn, bits);
  return TurnByLastStep(c, a, d);
}

// The barrel turned toward a (mount frame) by at most turn degrees; returns the new aim relative
// to rest. Every turret with a target turns every frame: the angle procedures in their inline
// form with their table rows side by side (the same bits).
// `from` is the barrel's present aim relative to rest, the direction of its aim angles less the
// rest angles.
D3DVECTOR TurnBarrelFrom(ShipWeapon& w, const D3DVECTOR& from, const D3DVECTOR& a, Single turn) {
  const D3DVECTOR c = TurnBarrelToward(from, a, turn);
  Single yaw, pitch;
  fast::DirectionToAnglesPaired(yaw, pitch, c);
  w.AimAngles.y = yaw + w.RestAngles.y;
  w.AimAngles.x = pitch + w.RestAngles.x;
  w.AimDirection = fast::AnglesToDirectionPaired(w.AimAngles.y, w.AimAngles.x, 1);
  w.StartMemo = FastPaths.TurretStartAims && w.RestAngles.y == 0 && w.RestAngles.x == 0;
  // A turret settled at rest sets its angles without dropping StartMemo: it settles only on a
  // RestMemo, which only TurnToRest sets, dropping StartMemo.
  if (w.StartMemo) w.RestMemo = false;
  return c;
}

// Where the next turn starts, AnglesToDirection of the aim angles less the rest angles: on zero
// rest angles, the aim direction the last turn set from those very angles (StartMemo), while
// nothing else has moved them. The angles it set are finite (DirectionToAngles gives table angles,
// 0, 90, 270 or -1, and a rest angle is +0 or -0), and a finite angle less a zero keeps its value,
// only a zero's sign may turn; AnglesToDirection reads its angles only through comparisons with 0
// and 360 and their products by 10, which a zero's sign does not change. Every other change of
// the aim angles or direction drops the memo (the turn to rest, a snapshot load, and the settled
// rest, see TurnBarrelFrom); the rest angles never change after spawning. FastPaths.TurretStartAims.
D3DVECTOR TurnStart(const ShipWeapon& w) {
  if (FastPaths.TurretStartAims && w.StartMemo) return w.AimDirection;
  return fast::AnglesToDirectionPaired(w.AimAngles.y - w.RestAngles.y, w.AimAngles.x - w.RestAngles.x, 1);
}

// The turn toward a (mount frame) is worked out from the aim angles, the rest angles, a and turn
// alone, and gives the aim angles and direction and the turned direction it returns. A turn that
// left the angles as they were and returned a itself is kept (AimMemo): the next turn toward the
// same a by the same turn finds the same angles and leaves them again, so it returns a at once.
// The rest angles never change after spawning; whatever else moves the angles drops the memo.
// FastPaths.TurretHeldAim.
[[gnu::always_inline]] inline bool AimHeld(const ShipWeapon& w, const D3DVECTOR& a, Single turn) {
  return FastPaths.TurretHeldAim && w.AimMemo && SameBits(a, w.RestMemoDirection) && SameBits(turn, w.RestMemoYaw);
}

// The turn worked out, for a barrel not held on a.
[[gnu::noinline]] D3DVECTOR TurnBarrelAnew(ShipWeapon& w, const D3DVECTOR& a, Single turn) {
  const Single yaw = w.AimAngles.y, pitch = w.AimAngles.x;
  const D3DVECTOR c = TurnBarrelFrom(w, TurnStart(w), a, turn);
  w.AimMemo = FastPaths.TurretHeldAim && SameBits(c, a) && SameBits(w.AimAngles.y, yaw) && SameBits(w.AimAngles.x, pitch);
  if (w.AimMemo) {
    w.RestMemo = false;  // the two memos share their fields
    w.RestMemoDirection = a;
    w.RestMemoYaw = turn;
  }
  return c;
}

// TurnBarrelAnew's steps for its common case, written out for it: a turn that starts from the aim
// direction (StartMemo, so the rest angles are zeros) at the turn rate of the last step kept, to
// angles on the circle, which AnglesToDirection leaves unwrapped. The steps make no call on the
// way, so the compiler keeps nothing of theirs on the stack around one. Every other case takes
// TurnBarrelAnew from the start, and so do the zero vectors and the angles off the circle, which
// are known before anything is written. The turned direction goes to turned, component by
// component: returned, its first two components would be put together on the stack and read back
// wider than they were written, which waits for the stores to land.
[[gnu::always_inline]] inline void TurnBarrelStartedInLine(ShipWeapon& w, const D3DVECTOR& a, Single turn,
                                                           D3DVECTOR& turned) {
  if (!(FastPaths.TurretStartAims && w.StartMemo && FastPaths.TurretTurnSteps && lastTurnStepKept &&
        lastTurnStepBits == std::bit_cast<uint32_t>(turn))) {
    turned = TurnBarrelAnew(w, a, turn);
    return;
  }
  // TurnBarrelToward from the aim direction, its step already kept.
  const D3DVECTOR from = w.AimDirection;
  const Single d = fast::VecDot(from, a);
  const D3DVECTOR c = d >= 1 ? from : TurnByLastStep(from, a, d);
  Single yaw, pitch;
  if (!fast::PairedAnglesOf(yaw, pitch, c)) {
    turned = TurnBarrelAnew(w, a, turn);
    return;
  }
  const Single aimYaw = yaw + w.RestAngles.y, aimPitch = pitch + w.RestAngles.x;
  if (!(aimYaw >= 0 && aimYaw < 360 && aimPitch >= 0 && aimPitch < 360)) {
    turned = TurnBarrelAnew(w, a, turn);
    return;
  }
  // TurnBarrelFrom's writes, then TurnBarrelAnew's held aim.
  const Single yaw0 = w.AimAngles.y, pitch0 = w.AimAngles.x;
  w.AimAngles.y = aimYaw;
  w.AimAngles.x = aimPitch;
  w.AimDirection = fast::CircleAnglesToDirection(aimYaw, aimPitch, 1);
  // StartMemo stands as TurnBarrelFrom would set it: it is set only on zero rest angles, which
  // never change after spawning. So RestMemo drops.
  w.RestMemo = false;
  // c compared component by component, so that it stays in registers.
  w.AimMemo = FastPaths.TurretHeldAim && SameBits(a, c.x, c.y, c.z) && SameBits(aimYaw, yaw0) && SameBits(aimPitch, pitch0);
  if (w.AimMemo) {
    w.RestMemoDirection = a;
    w.RestMemoYaw = turn;
  }
  turned.x = c.x;
  turned.y = c.y;
  turned.z = c.z;
}

[[gnu::noinline]] void TurnBarrelStarted(ShipWeapon& w, const D3DVECTOR& a, Single turn, D3DVECTOR& turned) {
  TurnBarrelStartedInLine(w, a, turn, turned);
}

// The turn toward a by turn (TurnBarrelAnew's); the turned direction goes to turned.
void TurnBarrelWorked(ShipWeapon& w, const D3DVECTOR& a, Single turn, D3DVECTOR& turned) {
  if (AimHeld(w, a, turn)) {
    turned = a;
    return;
  }
  TurnBarrelStarted(w, a, turn, turned);
}

// TurnBarrelWorked with the started turn in line, for the station trackers: most turrets with a
// target track the station, and every one turns every frame; in line, they skip the two calls'
// own steps (the aim put on the stack and read back, the registers saved around them).
[[gnu::always_inline]] inline void TurnBarrelWorkedInLine(ShipWeapon& w, const D3DVECTOR& a, Single turn,
                                                          D3DVECTOR& turned) {
  if (AimHeld(w, a, turn)) {
    turned = a;
    return;
  }
  TurnBarrelStartedInLine(w, a, turn, turned);
}

// The still aim (FastPaths.TurretStillAims). A turret tracking the station turns the station's
// point into its mount frame through the station's frame, the ship's inverse frame and its own
// inverse mount, and tests its reach and arc on the result: with the same target, the same three
// frames give the same aim, in reach and arc again. The mount, its scale, reach, arc and barrel
// direction are fixed at spawning; while the ship's count of frame changes stands, its frames
// keep their bits; the station's frame must be the one the memo was taken under, which the memo
// names by a count of the station frames the memos met (it moves at most once between two frames
// of a turret: each frame of a tracking turret either uses its memo or takes it anew, and the
// station does not move during the fleet's update). The aim itself is the held aim's: the memo is
// taken when the turn left the barrel held on it (AimMemo, with the aim in RestMemoDirection), and
// is of no use once that memo goes.
//
// The world point (with the same flag): a turret whose barrel is not held and that keeps no rest
// memo has RestMemoDirection free, and keeps there the first of the three transforms, its target
// point in the station's frame, which depends on that point and the station's frame alone (most
// tracking ships move, so the other two change every frame). StillMemo without AimMemo names it,
// under the station frame StillMemoStation names, as for the still aim. The target changes only
// where StillMemo is dropped, and RestMemo is set only by a turret without a target.
alignas(16) D3DMATRIX stillStationFrame;
uint16_t stillStationFrames = 0;

// Whether frame has kept's bits, kept aligned to 16 bytes: a row of four lanes at a time.
bool SameFrameBits(const D3DMATRIX& frame, const D3DMATRIX& kept) {
#if defined(__SSE2__)
  auto row = [&](int r) {
    return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frame.m[r])),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(kept.m[r])));
  };
  return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(row(0), row(1)), _mm_and_si128(row(2), row(3)))) == 0xffff;
#else
  return std::memcmp(&frame, &kept, sizeof frame) == 0;
#endif
}

// Whether the station's frame is stillStationFrame, compared once per update of a ship's turrets,
// or once per fleet update while the fleet holds it (HoldStationFrameForFleet): the turrets do not
// move the station, and the one that keeps a new frame there says so. Each entry to the turret
// updates outside such a hold forgets the answer (stationFrameAnswer -1: not asked yet).
int8_t stationFrameAnswer = -1;
bool stationFrameHeld = false;

void ForgetStationFrameAnswer() { stationFrameAnswer = -1; }

// A ship's entry to its turret updates: the fleet's answer stands while the fleet holds it.
void ForgetStationFrameAnswerUnlessHeld() {
  if (!stationFrameHeld) stationFrameAnswer = -1;
}

[[gnu::noinline]] bool AskStationFrame() {
  stationFrameAnswer = SameFrameBits(Mission.Station.World, stillStationFrame) ? 1 : 0;
  return stationFrameAnswer != 0;
}

[[gnu::always_inline]] inline bool StationFrameKept() {
  return stationFrameAnswer < 0 ? AskStationFrame() : stationFrameAnswer != 0;
}

[[gnu::always_inline]] inline bool StillAimKept(const EnemyShip& s, const ShipWeapon& w) {
  return FastPaths.TurretStillAims && FastPaths.TurretStationAim && w.StillMemo && w.AimMemo &&
         w.StillMemoFrame == s.FrameChanges && w.StillMemoStation == stillStationFrames && StationFrameKept();
}

// Whether RestMemoDirection holds the target's world point under the station's present frame.
[[gnu::always_inline]] inline bool WorldPointKept(const ShipWeapon& w) {
  return FastPaths.TurretStillAims && w.StillMemo && !w.AimMemo && !w.RestMemo &&
         w.StillMemoStation == stillStationFrames && StationFrameKept();
}

// The station's frame named by the count the memos keep: a new frame is kept and counted.
void NameStationFrame(ShipWeapon& w) {
  if (!StationFrameKept()) {
    stillStationFrame = Mission.Station.World;
    ++stillStationFrames;
    stationFrameAnswer = 1;
  }
  w.StillMemoStation = stillStationFrames;
}

// After the turn of a turret that worked its aim out: the still aim when the barrel is held on an
// aim at the station from a frame the rebuild counts (a count of 0: frames set by hand).
[[gnu::always_inline]] inline void KeepStillAim(const EnemyShip& s, ShipWeapon& w) {
  w.StillMemo = FastPaths.TurretStillAims && s.FrameChanges != 0;
  if (!w.StillMemo) return;
  NameStationFrame(w);
  w.StillMemoFrame = s.FrameChanges;
}

// The target's world point worked out, and kept when RestMemoDirection is free (held): taken
// before the turn, which reads that field only with AimMemo and writes it only when it sets
// AimMemo, and then the still aim replaces the world point.
[[gnu::noinline]] D3DVECTOR TakeWorldPoint(ShipWeapon& w, bool& held) {
  const D3DVECTOR at = fast::VecTransform(w.Target.Point, Mission.Station.World);
  held = FastPaths.TurretStillAims && !w.AimMemo && !w.RestMemo;
  if (held) {
    w.RestMemoDirection = at;
    w.StillMemo = true;
    NameStationFrame(w);
  }
  return at;
}

// The station point's place in the mount frame from its world point at: WorldToObject's
// transforms after ObjectPosition's.
[[gnu::always_inline]] inline D3DVECTOR StationPointInMount(const EnemyShip& s, const ShipWeapon& w,
                                                            const D3DVECTOR& at) {
  const D3DVECTOR inShip = fast::VecTransform(at, s.InverseWorld);
  return fast::VecScale(fast::VecTransform(inShip, w.InverseMount), static_cast<Single>(1.0 / w.Scale));
}

// Whether the place local in the mount frame is in the turret's reach; length is its length.
// SpheresOverlap(origin, 0, local, reach) written out: its difference from the origin only turns
// the signs of local's components, which its length squares away, and 0 + reach is reach.
[[gnu::always_inline]] inline bool InReach(const ShipWeapon& w, const D3DVECTOR& local, Single& length) {
  length = fast::VecLength(local);
  return static_cast<Single>(double(w.Weapon.Range) / w.Scale) >= length;
}

// The target's place in the mount frame when it is in reach, and its length; s and w are ship's
// record and its weapon's. For the station, ObjectPosition and WorldToObject's transforms in their
// order, taken from the records at hand instead of looked up. In line: every tracking turret asks
// every frame, and the call's own steps were a sixth of its cost.
[[gnu::always_inline]] inline bool TargetInReach(const EnemyShip& s, const ShipWeapon& w, Integer ship,
                                                 Integer weapon, D3DVECTOR& local, Single& length) {
  const TargetCandidate& t = w.Target;
  if (t.Kind == ObjectStation && t.Index >= 1) {
    local = StationPointInMount(s, w, fast::VecTransform(t.Point, Mission.Station.World));
  } else {
    local = WorldToObject(ObjectPosition(t.Point, t.Kind, t.Index, 0), ObjectShipMount, ship, weapon);
  }
  return InReach(w, local, length);
}

// A tracking turret's aim a: aimOf(local, length) of the target's place in the mount frame.
// False when the target left the reach or the arc.
template <typename AimOf>
[[gnu::always_inline]] inline bool TrackedAim(const EnemyShip& s, const ShipWeapon& w, Integer ship, Integer weapon,
                                              D3DVECTOR& a, const AimOf& aimOf) {
  D3DVECTOR local;
  Single reachLength;
  if (!TargetInReach(s, w, ship, weapon, local, reachLength)) return false;
  a = aimOf(local, reachLength);
  return fast::IsWithinAngle(a, 1, w.BarrelDirection, 1, w.Arc);
}

// The launch direction d from the muzzle toward where the target will be; returns that aim point.
D3DVECTOR Intercept(const ShipWeapon& w, const D3DVECTOR& muzzle, Integer ship, Integer weapon, D3DVECTOR& d) {
  Single shotSpeed = w.Weapon.Speed;
  D3DVECTOR aimPoint;
  ComputeObjectIntercept(muzzle, ObjectShipBarrel, ship, weapon, w.Target.Point, w.Target.Kind, w.Target.Index, 0,
                         shotSpeed, d, aimPoint, -1);
  return aimPoint;
}

// The shot from muzzle (of the barrel model barrel) in the launch direction d; the target is
// dropped.
[[gnu::noinline]] void Shoot(ShipWeapon& w, Integer ship, Integer weapon, bool bolt, const Model& barrel,
                             const D3DVECTOR& muzzle, const D3DVECTOR& d) {
  if (Mission.Sector != 0) PlaySound(w.Sfx, 0, kFalse);
  const D3DVECTOR muzzleLocal = WorldToObject(ObjectPosition(muzzle, ObjectShipBarrel, ship, weapon), ObjectShip, ship, 0);
  const Graphic g = w.Graphic;
  const TargetCandidate target = w.Target;
  SpawnProjectile(g.GFX, g.Colour, g.Saturation, 1.0f, g.Size, muzzleLocal, ObjectShip, ship, target.Point,
                  target.Kind, target.Index, d, w.Weapon, D3DVECTOR{}, 1.0f, 1.0f, bolt);
  AdvanceMuzzle(barrel, w.Barrel);
  w.MuzzleKept = w.Barrel;  // the next point of the very barrel, or the first
  w.Charge = 0;
  ClearTarget(w);
}

// A projectile turret's frame with a target: reach, aim, turn and perhaps fire (see
// UpdateProjectileTurret). Out of line, so that the turrets without a target, most of the fleet's,
// take a short way without its registers and stack.
[[gnu::noinline]] void TrackProjectileTarget(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon, bool bolt) {
  // NextMuzzle names the first point again when the barrel has no point w.Barrel; at the first
  // point it changes nothing (the barrel has that point, or the name stays), and nothing below
  // moves the barrel or its model before a shot, so its look-ups wait until an interception or a
  // shot wants the muzzle: a frame whose target left the reach wants neither. Only its renaming is
  // done now, and NextMuzzle then finds the muzzle named as it leaves it.
  const Model* barrel = nullptr;
  D3DVECTOR muzzle{};
  auto lookUpMuzzle = [&w, &barrel, &muzzle] {
    if (barrel != nullptr) return;
    barrel = &RowSecondModel(w.Model);
    muzzle = NextMuzzle(*barrel, w.Barrel);
  };
  KeepMuzzleNamed(w);
  const Single turn = TrackTurn(w);
  D3DVECTOR d, a;
  const auto aimOf = [&](const D3DVECTOR&, Single) {
    lookUpMuzzle();
    Single length;
    return VecNormalize(WorldToObject(Intercept(w, muzzle, ship, weapon, d), ObjectShipMount, ship, weapon), length);
  };
  // Only a turret tracking the station on its own way (TrackStationTarget) keeps a still aim or a
  // world point: the targets that come here have none to use, and drop any taken under other flags.
  if (!TrackedAim(s, w, ship, weapon, a, aimOf)) return ClearTarget(w);
  D3DVECTOR c;
  TurnBarrelWorked(w, a, turn, c);
  w.StillMemo = false;

  if (w.Charge != 1) return;
  if (bolt && !fast::IsWithinAngle(c, 1, a, 1, kFiringCone)) return;
  lookUpMuzzle();
  Shoot(w, ship, weapon, bolt, *barrel, muzzle, d);
}

// A station target's frame, TrackProjectileTarget's steps for a target that never moves
// (FastPaths.TurretStationAim): the muzzle and the launch direction are wanted only for a shot,
// which is taken out of line, so the turrets that only turn, most frames of most of them, need
// neither the registers nor the stack of a shot.
[[gnu::noinline]] void FireAtStation(ShipWeapon& w, Integer ship, Integer weapon, bool bolt) {
  const Model& barrel = RowSecondModel(w.Model);
  const D3DVECTOR muzzle = NextMuzzle(barrel, w.Barrel);
  D3DVECTOR d;
  Intercept(w, muzzle, ship, weapon, d);
  Shoot(w, ship, weapon, bolt, barrel, muzzle, d);
}

[[gnu::noinline]] void TrackStationTarget(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon, bool bolt) {
  KeepMuzzleNamed(w);
  const Single turn = TrackTurn(w);
  D3DVECTOR a;
  const bool still = StillAimKept(s, w);
  bool worldHeld = false;  // RestMemoDirection holds the target's world point, StillMemo names it
  if (still) {
    a = w.RestMemoDirection;
  } else {
    D3DVECTOR local;
    Single reachLength;
    if (w.Target.Index >= 1) {
      worldHeld = WorldPointKept(w);
      local = StationPointInMount(s, w, worldHeld ? w.RestMemoDirection : TakeWorldPoint(w, worldHeld));
      if (!InReach(w, local, reachLength)) return ClearTarget(w);
    } else if (!TargetInReach(s, w, ship, weapon, local, reachLength)) {
      return ClearTarget(w);
    }
    // The station never moves, so its interception point is the very world point the reach test
    // turned into the mount frame: the aim is that point's direction, and the launch direction is
    // wanted only for a shot.
    a = fast::UnitOfLength(local, reachLength);
    if (!fast::IsWithinAngle(a, 1, w.BarrelDirection, 1, w.Arc)) return ClearTarget(w);
  }
  D3DVECTOR c;
  TurnBarrelWorkedInLine(w, a, turn, c);
  // A held barrel keeps the still aim in RestMemoDirection; without it, the world point stands
  // where it was held, and nothing is kept where it was not.
  if (w.AimMemo) {
    if (!still) KeepStillAim(s, w);
  } else if (!worldHeld) {
    w.StillMemo = false;
  }

  if (w.Charge != 1) return;
  if (bolt && !fast::IsWithinAngle(c, 1, a, 1, kFiringCone)) return;
  FireAtStation(w, ship, weapon, bolt);
}

// Bolt turrets (Types 3, 4) and launchers (Types 1, 2, 5): a launcher fires as soon as it is
// loaded, whatever its barrel's alignment; a bolt turret waits until its barrel is on the aim.
// ion is IonFactor(s).
[[gnu::always_inline]] inline void UpdateProjectileTurret(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon,
                                                          bool bolt, double ion) {
  Reload(w, ion);
  if (HasTarget(w)) {
    if (FastPaths.TurretStationAim && w.Target.Kind == ObjectStation) return TrackStationTarget(s, w, ship, weapon, bolt);
    return TrackProjectileTarget(s, w, ship, weapon, bolt);
  }
  Acquire(s, w, ship, weapon);
  // A turret at rest fires from its first muzzle; one that found a target keeps its muzzle, named
  // anew in case its barrel has fewer points now. NextMuzzle leaves a first muzzle named as it is,
  // whatever the barrel: only another one needs the look-ups. A new target is tracked from the
  // next frame.
  if (!HasTarget(w)) ReturnToRest(w);
  else KeepMuzzleNamed(w);
}

// Lets go of the target and the charge. A beam still holding on is let go at the point it reaches
// and fades twice as fast; one already let go is left to fade (letting it go again would double
// its fading again on every frame until it is removed).
void StopBeam(ShipWeapon& w) {
  ClearTarget(w);
  w.Charge = 0;
  if (w.EffectLink <= 0 || !ActiveEffects.Valid(w.EffectLink)) return;
  EffectRec& beam = ActiveEffects[w.EffectLink];
  if (beam.TargetKind == 0 && beam.TargetIndex == 0) return;
  beam.TargetKind = 0;
  beam.TargetIndex = 0;
  beam.TargetPoint = beam.AimPoint;
  beam.AgeRate = static_cast<Single>(double(beam.AgeRate) * 2);
}

void TrackBeam(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon) {
  const Single turn = TrackTurn(w);
  D3DVECTOR local;
  Single length;
  if (!TargetInReach(s, w, ship, weapon, local, length)) return StopBeam(w);
  const D3DVECTOR a = fast::UnitOfLength(local, length);
  if (!fast::IsWithinAngle(a, 1, w.BarrelDirection, 1, w.Arc)) return StopBeam(w);
  D3DVECTOR c;
  TurnBarrelWorked(w, a, turn, c);
  if (!fast::IsWithinAngle(c, 1, a, 1, kFiringCone)) return StopBeam(w);

  if (w.EffectLink == 0) {
    if (w.Charge != 1) return;
    if (Mission.Sector != 0) PlaySound(w.Sfx, 0, kFalse);
    Integer first = w.Barrel;
    const D3DVECTOR origin = NextMuzzle(RowSecondModel(w.Model), first);
    const Graphic g = w.Graphic;
    const TargetCandidate target = w.Target;
    SpawnBeam(g.GFX, g.Colour, g.Saturation, 1.0f, g.Size, origin, ObjectShipBarrel, ship, weapon, target.Point,
              target.Kind, target.Index, 0, w.Weapon, 1.0f, 0);
    return;
  }
  if (!ActiveEffects.Valid(w.EffectLink)) return;
  EffectRec& beam = ActiveEffects[w.EffectLink];
  if (beam.Age > kHoldAbove) beam.Age = kHoldAt;
}

}  // namespace

void UpdateShipBoltWeapon(Integer ship, Integer weapon) {
  ForgetStationFrameAnswer();
  EnemyShip& s = EnemyShips[ship];
  UpdateProjectileTurret(s, s.Weapons[weapon], ship, weapon, true, IonFactor(s));
}

void UpdateShipLauncher(Integer ship, Integer weapon) {
  ForgetStationFrameAnswer();
  EnemyShip& s = EnemyShips[ship];
  UpdateProjectileTurret(s, s.Weapons[weapon], ship, weapon, false, IonFactor(s));
}

void UpdateShipBeamWeapon(Integer ship, Integer weapon) {
  EnemyShip& s = EnemyShips[ship];
  UpdateShipBeamWeapon(s, s.Weapons[weapon], ship, weapon);
}

void UpdateShipBeamWeapon(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon) {
  const double ion = IonFactor(s);
  if (!HasTarget(w)) {
    // A beam's charge builds only while it has something to burn.
    w.Charge = 0;
    Acquire(s, w, ship, weapon);
    if (!HasTarget(w) && w.EffectLink == 0) ReturnToRest(w);
    return;
  }
  if (w.EffectLink == 0) {
    Reload(w, ion);
  } else {
    // Ion makes beams shorter.
    const double charge = w.Charge - 0.00033 * (w.Rate + 10) / 10 / ion * FrameMs;
    w.Charge = static_cast<Single>(charge);
    if (charge <= 0) return StopBeam(w);
  }
  TrackBeam(s, w, ship, weapon);
}

// The turret updates spawn effects only, never ships, and a ship's weapon list is never resized
// after spawning: the ship and its list are held across them, and the walk reads the list's
// elements within its bounds without checking each index again.
// Nothing a turret update does touches the ship's ion timer, so its reload factor is worked out
// once for all of them; the projectile turrets, most of them, run in line.
void UpdateShipWeapons(EnemyShip& s, Integer ship) {
  if (s.AIState == AIStateWarpFlash) return;
  HoldStationInShipFrame(ship);
  ForgetStationFrameAnswerUnlessHeld();
  const double ion = IonFactor(s);
  std::vector<ShipWeapon>& weapons = s.Weapons.items;
  const Long count = s.Weapons.Upper();
  for (Long w = 1; w <= count; ++w) {
    const Integer weapon = static_cast<Integer>(w);
    ShipWeapon& turret = weapons[static_cast<size_t>(w)];
    switch (turret.Weapon.Type) {
      case WeaponEnergyBolt:
      case WeaponSingularity:
        UpdateProjectileTurret(s, turret, ship, weapon, true, ion);
        break;
      case WeaponBeam:
        UpdateShipBeamWeapon(s, turret, ship, weapon);
        break;
      case WeaponMissile:
      case WeaponTorpedo:
      case WeaponDrone:
        UpdateProjectileTurret(s, turret, ship, weapon, false, ion);
        break;
      default:
        break;
    }
  }
  ReleaseStationInShipFrame();
}

void HoldStationFrameForFleet() {
  stationFrameHeld = true;
  ForgetStationFrameAnswer();
}

void ReleaseStationFrameForFleet() {
  stationFrameHeld = false;
  ForgetStationFrameAnswer();
}
