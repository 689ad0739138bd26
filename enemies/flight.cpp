// The per-frame brain and engine of a live ship: the AIState machine (arrival by warp, jump point
// or carrier launch; the attack pattern's legs; leaving once the station is lost), steering with a
// visible bank, movement, and the rebuild of the ship's frames.
//
// Every pattern is a chain of waypoints: a ship "arrives" when it would reach its waypoint within
// 100 ms at its present speed, and the arrival sets the next state and waypoint. A gravity well
// slows every move except the slide out of a jump point.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/fast_paths.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/sound.h"

namespace {

constexpr double kFadeRate = 0.0008;     // Phase per ms of the warp-in run, flash and fade
constexpr double kEmergeRate = 0.0002;   // WarpPhase per ms out of a jump point: 5000 ms
constexpr double kCreepSpeed = 0.002;    // ready ships and the slowest jump-point slide
constexpr double kWarpSpeed = 0.05;      // warp-in and warp-out runs
constexpr Single kExitRadius = 105;      // leaving ships vanish beyond it
constexpr Integer kWarpFlashGraphic = 13;
constexpr Single kMaxBank = 60;

Single WarpFlashRate() { return GetEffectAnimRate(kWarpFlashGraphic); }

void Advance(Single& phase, double ratePerMs) { phase = static_cast<Single>(phase + ratePerMs * FrameMs); }

// Stage 1: the states that only run a clock. False for every other state.
bool RunTimedState(EnemyShip& s) {
  switch (s.AIState) {
    case AIStateExitCharge:
      Advance(s.WarpPhase, WarpFlashRate());
      if (s.WarpPhase >= 1) {
        s.WarpPhase = 0;
        s.AIState = AIStateExitRun;
        if (Mission.Sector != 0) PlaySound(SoundFTL, 0, kFalse);
      }
      return true;
    case AIStateWarpFlash:
      Advance(s.Phase, kFadeRate);
      Advance(s.WarpPhase, WarpFlashRate());
      if (s.WarpPhase >= 1) {
        s.WarpPhase = 0;
        s.AIState = AIStateWarpFade;
      }
      return true;
    case AIStateWarpFade:
      Advance(s.Phase, kFadeRate);
      if (s.Phase >= 1) {
        s.Phase = 0;
        s.AIState = AIStateReady;
      }
      return true;
    case AIStateJumpEmerged:
      Advance(s.WarpPhase, kEmergeRate);
      if (s.WarpPhase >= 1) {
        s.WarpPhase = 0;
        s.AIState = AIStateReady;
      }
      return true;
    default:
      return false;
  }
}

// The engage circle of arrivals: just inside the shortest attacking weapon for the orbiting and
// holding patterns, 25 units for the attack runs.
Single EngageRadius(const EnemyShip& s) {
  const Single e = s.EngageRange + 5;
  return e >= 25 && s.Info.AIMode >= AIModeLancer ? e : 25.0f;
}

void RunArrivalAction(Integer ship) {
  EnemyShip& s = EnemyShips[ship];
  Single length;
  switch (s.AIState) {
    case AIStateExitRun:
      s.Waypoint = s.Position;
      s.AIState = AIStateHold;
      DestroyEnemy(ship, kTrue);
      break;
    case AIStateWarpRun:
      s.AIState = AIStateWarpFlash;
      s.WarpPhase = 0;
      s.Waypoint = VecAdd(VecScale(s.Facing, -EngageRadius(s)), s.Anchor);
      break;
    case AIStateJumpEmerging: {
      s.AIState = AIStateJumpEmerged;
      const D3DVECTOR bearing = VecNormalize(VecSubtract(s.Waypoint, s.Anchor), length);
      s.Facing = VecScale(bearing, -1);
      s.Waypoint = VecAdd(VecScale(bearing, EngageRadius(s)), s.Anchor);
      break;
    }
    case AIStateStationLost:
      s.AIState = AIStateExitTurn;
      s.WarpPhase = 0;
      s.Waypoint = VecScale(VecNormalize(s.Waypoint, length), kExitRadius);
      break;
    default:
      RunAttackPattern(ship);
      break;
  }
}

// A fleet's ships fly at a handful of turn rates; FastPaths.ShipTurnSteps.
fast::TurnStepMemo shipTurnSteps;

D3DVECTOR SteerToward(const D3DVECTOR& facing, const D3DVECTOR& heading, Single degrees) {
  if (!FastPaths.ShipTurnSteps) return TurnTowards(facing, heading, degrees);
  return fast::TurnTowardsKept(shipTurnSteps, facing, heading, degrees);
}

// Whether the steering leaves the facing as it is (FastPaths.ShipSteadyFacing): on its heading
// already (a dot product of 1 or more), the turn gives the facing back, and the facing is one that
// VecNormalize gives back to the bit (the memo's). The bank then stays: the facing's side of
// itself is +0 (or NaN), which banks neither way. alignment receives the dot product once it is
// taken.
bool KeepsSteadyFacing(const EnemyShip& s, Single& alignment) {
  if (!(FastPaths.ShipSteadyFacing && s.TurnMemoUnit && SameBits(s.Facing, s.TurnMemoFacing))) return false;
  alignment = fast::VecDot(s.Facing, s.Heading);
  return alignment >= 1;
}

// Stage 2: steer, move, and run the arrival action when the waypoint is within 100 ms. Every ship
// runs it every frame, so it takes the vector procedures in their inline form (the same bits).
// s is EnemyShips[ship]: nothing below resizes EnemyShips. True when the facing was kept as it is
// (KeepsSteadyFacing): it is then still the memo's, TurnMemoFacing, as nothing after the test
// changes either (only the arrival out of a jump point sets a facing, and such a ship never keeps
// its facing this way).
bool FlyShip(EnemyShip& s, Integer ship) {
  Single distance = 0;
  if (s.AIState != AIStateHold && s.AIState != AIStateExitTurn)
    s.Heading = fast::VecNormalize(fast::VecSubtract(s.Waypoint, s.Position), distance);

  // The facing's dot product with the heading, taken once the facing is steered: a kept facing's
  // is the one its test took, a steered facing's the one its bank took.
  Single alignment = 0;
  const bool steady = s.AIState != AIStateJumpEmerging && KeepsSteadyFacing(s, alignment);
  // The facing as it comes out of the steering, kept at hand for the copies below (see there).
  D3DVECTOR facing = s.Facing;
  if (s.AIState != AIStateJumpEmerging && !steady) {
    const D3DVECTOR old = s.Facing;
    Single length;
    const D3DVECTOR steered = SteerToward(s.Facing, s.Heading, static_cast<Single>(s.RotSpeed * FrameMs));
    facing = fast::VecNormalize(steered, length);
    s.Facing = facing;
    // The memo's facing normalised to itself: kept for the frames it stays on its heading. Compared
    // lane by lane from the registers: the facing just stored, read back as wider words, would wait
    // for its stores to land.
    if (FastPaths.ShipSteadyFacing && SameBits(steered, facing.x, facing.y, facing.z) &&
        SameBits(s.TurnMemoFacing, steered.x, steered.y, steered.z))
      s.TurnMemoUnit = true;
    // Bank into the turn, the harder the farther the heading still lies off.
    alignment = fast::VecDot(s.Facing, s.Heading);
    const double misalignment = 1.0 - alignment;
    const Single side = fast::VecCross(D3DVECTOR{old.x, 0, old.z}, D3DVECTOR{s.Facing.x, 0, s.Facing.z}).y;
    const double bank = s.RotSpeed * FrameMs * 0.8 * misalignment;
    if (side > 0) s.Angles.z = static_cast<Single>(std::max(s.Angles.z - bank, -double(kMaxBank)));
    else if (side < 0) s.Angles.z = static_cast<Single>(std::min(s.Angles.z + bank, double(kMaxBank)));
  }
  s.WarpFacing = facing;

  if (s.AIState == AIStateJumpEmerging) alignment = fast::VecDot(s.Facing, s.Heading);
  if (alignment >= 0.9f && s.AIState == AIStateExitTurn) s.AIState = AIStateExitCharge;
  // A ship not yet facing its waypoint may overshoot it by up to 5 units a frame.
  if (alignment < 0.9f && s.AIState != AIStateHold) distance = 5;

  Single speed;
  switch (s.AIState) {
    case AIStateReady:
      speed = static_cast<Single>(kCreepSpeed);
      break;
    case AIStateExitRun:
      speed = static_cast<Single>(kWarpSpeed);
      if (fast::VecLength(s.Position) > kExitRadius) {
        s.Waypoint = s.Position;
        s.AIState = AIStateHold;
        DestroyEnemy(ship, kTrue);
        speed = 0;
      }
      break;
    case AIStateWarpRun:
      speed = static_cast<Single>(kWarpSpeed);
      Advance(s.Phase, kFadeRate);
      break;
    case AIStateJumpEmerging:
      speed = static_cast<Single>(std::max(kCreepSpeed * fast::VecLength(s.Anchor), kCreepSpeed));
      Advance(s.WarpPhase, kEmergeRate);
      break;
    default:
      speed = s.Speed;
      break;
  }

  Single step = static_cast<Single>(speed * FrameMs);
  if (step > distance) step = distance;
  if (step < 0.001f) step = 0.001f;
  D3DVECTOR move{};
  if (s.AIState == AIStateJumpEmerging) {
    move = fast::VecScale(s.Heading, step);
  } else if (s.AIState == AIStateHold || s.AIState == AIStateExitTurn) {
    step = 0;
  } else {
    // Outside a gravity well (a timer of zero, of either sign) the slowing is 10 / 10, exactly 1,
    // and the step times 1 rounds to the step itself: only a ship in a well works it out.
    const Single well = s.Info.GravityTimer;
    if (well != 0) step = static_cast<Single>(step * (10.0 / (5.0 * well + 10)));
    move = fast::VecScale(s.Facing, step);
  }
  if (step > 0) s.GridDirty = kTrue;
  s.Position = fast::VecAdd(s.Position, move);

  // A holding ship's arrival would run its pattern's leg for holding, which no pattern has: it
  // would change nothing, so its distance is not taken.
  if (s.AIState == AIStateHold) return steady;
  if (double(speed) * 100 >= fast::VecLength(fast::VecSubtract(s.Waypoint, s.Position))) RunArrivalAction(ship);
  return steady;
}

// The sine and cosine of one of a ship's angles, as fast::RoundedSinCos rounds them: without the
// library's call wherever its Singles are sure (FastPaths.FastSinCos). In line: a banking ship's
// frame rebuild takes it every frame.
[[gnu::always_inline]] inline fast::SinCos TurnSinCos(Single degrees) {
  return FastPaths.FastSinCos ? fast::QuickSinCos(degrees) : fast::RoundedSinCos(degrees);
}

// The sines and cosines BuildWorldMatrix turns a ship by for its pitch and yaw (FastPaths.ShipTurnSines),
// worked out once for a facing: the library's sine and cosine are the costly part of a rebuild, and
// a ship growing out of a jump point or stretched by its warp flash rebuilds every frame under a
// new scale with the same facing. An angle of zero turns nothing and needs none. kept: the sines
// held are those of TurnMemoPitch and TurnMemoYaw, so an angle with the same bits keeps its own
// (FastPaths.ShipTurnAngles): a ship turning only in yaw keeps its pitch.
void KeepTurnSines(EnemyShip& s, Single pitch, Single yaw, bool kept) {
  if (!(kept && SameBits(pitch, s.TurnMemoPitch))) {
    const fast::SinCos p = -pitch != 0 ? TurnSinCos(-pitch) : fast::SinCos{0, 1};
    s.TurnMemoPitchSin = p.s;
    s.TurnMemoPitchCos = p.c;
  }
  if (!(kept && SameBits(yaw, s.TurnMemoYaw))) {
    const fast::SinCos y = yaw != 0 ? TurnSinCos(yaw) : fast::SinCos{0, 1};
    s.TurnMemoYawSin = y.s;
    s.TurnMemoYawCos = y.c;
  }
}

// fast::TurnColumns<a, b> on the first rows (three, or two when the third is taken from a frame
// built before) and columns of a frame being built from a scale: the same expressions on the same
// values. The last column of those rows stays +0 through every turn (0.0 + +0 is +0), and the
// last row is overwritten by the position, so neither is formed.
template <int a, int b, int rows>
[[gnu::always_inline]] inline void TurnFirstRows(D3DMATRIX& w, Single sine, Single cosine) {
  constexpr int kept = 3 - a - b;
  const double s = sine, c = cosine, minusS = -sine;
  for (int i = 0; i < rows; ++i) {
    const double ma = w.m[i][a], mb = w.m[i][b];
    w.m[i][a] = static_cast<Single>(0.0 + ma * c + mb * s);
    w.m[i][b] = static_cast<Single>(0.0 + ma * minusS + mb * c);
    w.m[i][kept] = static_cast<Single>(0.0 + w.m[i][kept]);
  }
}

// Below this size a scale stays finite through three turns by sines and cosines of at most 1 (each
// at most doubles an entry), so fast::TurnColumns would take its finite form every time.
constexpr Single kTurnableScale = 1e30f;

bool Turnable(Single x) { return x >= -kTurnableScale && x <= kTurnableScale; }  // false for NaN
bool TurnableSinCos(Single sine, Single cosine) { return fast::IsFinite(sine) && fast::IsFinite(cosine); }

// TurnableSinCos of the kept sines of the pitch and of the yaw, the four tested at once.
bool TurnableKeptSines(const EnemyShip& s) {
  const fast::Bits4 bits = {std::bit_cast<uint32_t>(s.TurnMemoPitchSin), std::bit_cast<uint32_t>(s.TurnMemoPitchCos),
                            std::bit_cast<uint32_t>(s.TurnMemoYawSin), std::bit_cast<uint32_t>(s.TurnMemoYawCos)};
  return !fast::AnyLane(fast::NonFinite(bits));
}

// BuildWorldMatrix(sx, sy, sz, -pitch, yaw, roll, position, no pivot) with the kept sines and the
// roll's sine and cosine r: its turns about z, x and y in its order, each the turn
// fast::RotateMatrix* forms from the same sine and cosine, then the position set.
[[gnu::noinline]] D3DMATRIX BuildTurnedWorldInFull(const EnemyShip& s, Single sx, Single sy, Single sz, Single pitch,
                                                   Single yaw, Single roll, fast::SinCos r) {
  D3DMATRIX w = ScaleMatrix(sx, sy, sz);
  if (roll != 0) w = fast::TurnColumns<0, 1>(w, r.s, r.c);
  if (-pitch != 0) w = fast::TurnColumns<1, 2>(w, s.TurnMemoPitchSin, s.TurnMemoPitchCos);
  if (yaw != 0) w = fast::TurnColumns<0, 2>(w, -s.TurnMemoYawSin, s.TurnMemoYawCos);
  w.m[3][0] = s.Position.x;
  w.m[3][1] = s.Position.y;
  w.m[3][2] = s.Position.z;
  w.m[3][3] = 1;
  return w;
}

// The bank's turn and the facing's two turns of the first rows of a scale, in place.
template <int rows>
[[gnu::always_inline]] inline void TurnRows(D3DMATRIX& w, const EnemyShip& s, Single pitch, Single yaw, Single roll,
                                            fast::SinCos r) {
  if (roll != 0) TurnFirstRows<0, 1, rows>(w, r.s, r.c);
  if (-pitch != 0) TurnFirstRows<1, 2, rows>(w, s.TurnMemoPitchSin, s.TurnMemoPitchCos);
  if (yaw != 0) TurnFirstRows<0, 2, rows>(w, -s.TurnMemoYawSin, s.TurnMemoYawCos);
}

Single Sum(double product) { return static_cast<Single>(0.0 + product); }

// Rows 0 and 1 of a frame from the pairs of their columns 0, 1 and 2 (row 0 in the first lanes),
// each entry rounded to Single, and the last column +0.
inline void StoreFirstRows(D3DMATRIX& w, fast::DoublePair c0, fast::DoublePair c1, fast::DoublePair c2) {
#if defined(__SSE2__)
  const __m128 across = _mm_unpacklo_ps(_mm_cvtpd_ps(__m128d(c0)), _mm_cvtpd_ps(__m128d(c1)));  // (w00, w01, w10, w11)
  const __m128 last = _mm_unpacklo_ps(_mm_cvtpd_ps(__m128d(c2)), _mm_setzero_ps());            // (w02, +0, w12, +0)
  _mm_storeu_ps(w.m[0], _mm_movelh_ps(across, last));
  _mm_storeu_ps(w.m[1], _mm_movehl_ps(last, across));
#else
  for (int i = 0; i < 2; ++i) {
    w.m[i][0] = static_cast<Single>(c0[i]);
    w.m[i][1] = static_cast<Single>(c1[i]);
    w.m[i][2] = static_cast<Single>(c2[i]);
    w.m[i][3] = 0;
  }
#endif
}

// TurnRows for a bank and a yaw (not zero) on a scale of finite numbers, with finite sines
// (FastPaths.ShipScaleTurns), entry by entry. Every product of two Singles is exact in double, and
// a product with a zero is a signed zero: added to a sum begun with 0.0 it leaves the sum as it was
// (a zero sum is +0 either way). So each entry is formed from its products with no zero factor, in
// their order, and an entry a turn only keeps (0.0 plus an entry that is not -0: a sum begun with
// 0.0, or a +0 of the scale) is left as it is. The scale's zeros meet the bank's turn; rows 0 and 1
// have a zero third column until the pitch's turn and row 2 a zero first column throughout.
// Rows 0 and 1 go side by side in the lanes of SSE2 pairs (row 0 in the first), each lane its
// entry's own operations in their order, rounded to Single wherever the entry is stored.
template <int rows>
[[gnu::always_inline]] inline void TurnScaleRows(D3DMATRIX& w, const EnemyShip& s, Single sx, Single sy, Single sz,
                                                 Single pitch, fast::SinCos r) {
  using fast::DoublePair;
  using fast::RoundedPair;
  const double bankSin = r.s, bankCos = r.c, bankMinusSin = -r.s;
  const DoublePair zero = {0, 0}, scale = {sx, sy};
  // (x0, x1) and (y0, y1): the first two columns after the bank; (z0, z1) the third after the pitch.
  const DoublePair x = RoundedPair(zero + scale * DoublePair{bankCos, bankSin});
  DoublePair y = RoundedPair(zero + scale * DoublePair{bankMinusSin, bankCos}), z = zero;
  Single y2 = 0, z2 = Sum(sz);
  if (-pitch != 0) {
    const double sine = s.TurnMemoPitchSin, cosine = s.TurnMemoPitchCos, minusSine = -s.TurnMemoPitchSin;
    z = RoundedPair(zero + y * minusSine);
    y = RoundedPair(zero + y * cosine);
    if (rows == 3) {
      y2 = Sum(z2 * sine);
      z2 = Sum(z2 * cosine);
    }
  }
  // The yaw's turn takes -sine as its sine, so its minus sine is the sine itself.
  const double sine = -s.TurnMemoYawSin, cosine = s.TurnMemoYawCos, minusSine = s.TurnMemoYawSin;
  if (-pitch != 0) StoreFirstRows(w, zero + x * cosine + z * sine, y, zero + x * minusSine + z * cosine);
  else StoreFirstRows(w, zero + x * cosine, y, zero + x * minusSine);
  if (rows == 3) {
    w.m[2][0] = Sum(z2 * sine);
    w.m[2][1] = y2;
    w.m[2][2] = Sum(z2 * cosine);
  }
}

// s.World set to the same, with the ship's scale, facing and position. With a finite scale and
// finite sines every turn takes TurnColumns' finite form, which only the first three rows and
// columns need. The third row of the scale comes out of the bank's turn as (+0, +0, 0.0 + sz)
// whatever the bank (each product with a zero is a zero, and 0.0 plus a zero is +0), or as the
// scale's (+0, +0, sz) without a bank: the same when sz is not -0. The turns of the facing then
// make the same third row of it, so a ship that only banked since thirdRow was made (its last
// frame built here, under the same facing and scale, with a finite bank) takes that row as it is.
// Out of line, so that the ship update keeps its registers for the steering. unit: the scale is
// (1, 1, 1), as for every ship outside the growth out of a jump point and the warp flash, and is
// taken as the constant it is, so that the tests and products it meets fold away (a product with 1
// is the other factor to the bit).
template <bool unit>
[[gnu::noinline]] void BuildTurnedWorld(EnemyShip& s, Single sx, Single sy, Single sz, Single pitch, Single yaw,
                                        Single roll, const D3DMATRIX* thirdRow) {
  if constexpr (unit) sx = sy = sz = 1;
  fast::SinCos r{0, 1};
  if (roll != 0) r = TurnSinCos(roll);
  if (!Turnable(sx) || !Turnable(sy) || !Turnable(sz) || !TurnableSinCos(r.s, r.c) || !TurnableKeptSines(s)) {
    s.World = BuildTurnedWorldInFull(s, sx, sy, sz, pitch, yaw, roll, r);
    return;
  }
  D3DMATRIX& w = s.World;
  const bool scaleTurns = FastPaths.ShipScaleTurns && roll != 0 && yaw != 0;
  if (scaleTurns) {
    // Every entry of the first three columns is written below; the last column of those rows is +0.
    w.m[0][3] = w.m[1][3] = w.m[2][3] = 0;
  } else {
    w = D3DMATRIX{};
    w.m[0][0] = sx;
    w.m[1][1] = sy;
    if (thirdRow == nullptr) w.m[2][2] = sz;
  }
  if (thirdRow != nullptr) {
    if (scaleTurns) TurnScaleRows<2>(w, s, sx, sy, sz, pitch, r);
    else TurnRows<2>(w, s, pitch, yaw, roll, r);
    w.m[2][0] = thirdRow->m[2][0];
    w.m[2][1] = thirdRow->m[2][1];
    w.m[2][2] = thirdRow->m[2][2];
  } else if (scaleTurns) {
    TurnScaleRows<3>(w, s, sx, sy, sz, pitch, r);
  } else {
    TurnRows<3>(w, s, pitch, yaw, roll, r);
  }
  w.m[3][0] = s.Position.x;
  w.m[3][1] = s.Position.y;
  w.m[3][2] = s.Position.z;
  w.m[3][3] = 1;
}

// The last inverse of a ship's frame that stood still, by ship index (FastPaths.ShipHeldFrames),
// with the frame it inverts: InvertMatrix is a function of its matrix's bits alone, so an entry
// serves whichever ship's frame has those bits, whatever moved in the list since. Only frames that
// stood still are entered: a moving frame is never met again. Kept between frames.
// An entry fills two cache lines of its own (aligned to them).
struct alignas(64) HeldFrame {
  D3DMATRIX World;
  D3DMATRIX Inverse;
};
std::vector<HeldFrame> heldFrames;
static_assert(sizeof(HeldFrame) == 2 * 64);

bool SameFrameBits(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// InvertMovedMatrix(s.World, s.TurnMemoInverse) written into s.InverseWorld: its work in line, as
// most ships' frames have only moved. A usable memo was kept for the turn in s.TurnMemoWorld (the
// rebuild keeps both together, or marks the memo unusable), and s.World has just been set from it.
void InvertMovedFrame(EnemyShip& s) {
  if (fast::InvertTurnMovedInto(s.World, s.TurnMemoInverse, s.InverseWorld)) return;
  Single determinant;
  if (!fast::InvertMovedInto(s.World, s.TurnMemoInverse, s.InverseWorld, determinant))
    s.InverseWorld = InvertMatrix(s.World, determinant);
}

// s.InverseWorld set to the inverse of s.World, which has the turn kept in s.TurnMemoInverse;
// still: the position is the one the last rebuild left in the frame.
void InvertMovedShip(EnemyShip& s, Integer ship, bool still) {
  if (!still || !FastPaths.ShipHeldFrames || ship < 1) return InvertMovedFrame(s);
  const size_t at = static_cast<size_t>(ship);
  if (heldFrames.size() <= at) heldFrames.resize(std::max(at + 1, 2 * heldFrames.size()));
  HeldFrame& held = heldFrames[at];
  if (!SameFrameBits(held.World, s.World)) {
    Single determinant;
    held.World = s.World;
    held.Inverse = InvertMovedMatrix(s.World, s.TurnMemoInverse, determinant);
  }
  s.InverseWorld = held.Inverse;
}

// Stage 4: the bank eases off, then the frames follow the facing. The fast form
// (FastPaths.ShipTurns) reuses the angles and turn of the last rebuild when the facing, scale and
// bank are the same bits: most ships fly on without turning. Such a frame has only moved, so its
// inverse (FastPaths.ShipInverses) reuses what the translation cannot change in the turn's. The
// turn depends on the facing only through its two angles, read from a table in steps of about a
// hundredth of a degree: a facing nudged within a step (a ship flying on toward its waypoint) gives
// the kept angles, and reuses the turn as the kept facing would (FastPaths.ShipTurnAngles).
// steady: the flight kept the facing as the memo's (FlyShip), which needs no comparing again.
void RebuildFrames(EnemyShip& s, Integer ship, bool steady) {
  // Most ships fly level: the easing is worked out only for a bank.
  if (s.Angles.z != 0) {
    const double relax = s.RotSpeed * FrameMs * 0.1;
    if (s.Angles.z < 0) s.Angles.z = static_cast<Single>(std::min(s.Angles.z + relax, 0.0));
    else if (s.Angles.z > 0) s.Angles.z = static_cast<Single>(std::max(s.Angles.z - relax, 0.0));
  }

  Single sx = 1, sy = 1, sz = 1;
  bool unitScale = true;
  if (s.AIState == AIStateJumpEmerging || s.AIState == AIStateJumpEmerged) {
    sx = sy = sz = std::min(s.WarpPhase, 1.0f);  // growing out of the jump point
    unitScale = false;
  } else if (s.AIState == AIStateWarpFlash) {
    sz = static_cast<Single>(2.0 - s.WarpPhase);  // stretched by the flash
    unitScale = false;
  }
  const Single roll = s.Angles.z;
  const D3DVECTOR scale{sx, sy, sz};
  Single determinant;
  const bool memo = FastPaths.ShipTurns && s.TurnMemo;
  const bool sameFacing = memo && (steady || SameBits(s.TurnMemoFacing, s.Facing));
  // The kept facing's angles are DirectionToAngles of it.
  Single yaw = s.TurnMemoYaw, pitch = s.TurnMemoPitch;
  bool sameAngles = sameFacing;
  if (!sameFacing) {
    DirectionToAngles(yaw, pitch, s.Facing);
    sameAngles = memo && FastPaths.ShipTurnAngles && SameBits(yaw, s.TurnMemoYaw) && SameBits(pitch, s.TurnMemoPitch);
  }
  if (sameAngles && SameBits(s.TurnMemoScale, sx, sy, sz) && SameBits(s.TurnMemoRoll, roll)) {
    // BuildWorldMatrix sets the position last, over a turn that depends on nothing else.
    s.Angles.y = s.TurnMemoYaw;
    s.Angles.x = s.TurnMemoPitch;
    const bool still = SameBits(s.Position, s.World.m[3][0], s.World.m[3][1], s.World.m[3][2]);
    if (!still) ++s.FrameChanges;  // a still frame is the last rebuild's to the bit (its m[3][3] is 1 too)
    // The memo's turn, and the last row (the position and 1) in one store: the inverse reads the
    // row whole right after, and would wait for four stores to land.
    std::memcpy(s.World.m, s.TurnMemoWorld.m, sizeof s.World.m[0] * 3);
#if defined(__SSE2__)
    _mm_storeu_ps(s.World.m[3], _mm_setr_ps(s.Position.x, s.Position.y, s.Position.z, 1.0f));
#else
    const Single lastRow[4] = {s.Position.x, s.Position.y, s.Position.z, 1};
    std::memcpy(s.World.m[3], lastRow, sizeof lastRow);
#endif
    if (FastPaths.ShipInverses) InvertMovedShip(s, ship, still);
    else s.InverseWorld = InvertMatrix(s.World, determinant);
    if (!sameFacing) {
      s.TurnMemoFacing = s.Facing;
      s.TurnMemoUnit = false;
    }
  } else {
    ++s.FrameChanges;
    const bool sines = FastPaths.ShipTurns && FastPaths.ShipTurnSines;
    const D3DMATRIX* thirdRow = nullptr;
    if (sines && sameAngles && s.TurnMemoSines) {
      // Only the scale or the bank changed: the facing's angles and their sines stand, and after
      // a bank alone the third row of the frame too (see BuildTurnedWorld).
      if (SameBits(s.TurnMemoScale, sx, sy, sz) && sz != 0 && fast::IsFinite(s.TurnMemoRoll)) thirdRow = &s.TurnMemoWorld;
    } else if (sines) {
      KeepTurnSines(s, pitch, yaw, memo && FastPaths.ShipTurnAngles && s.TurnMemoSines);
    }
    s.Angles.y = yaw;
    s.Angles.x = pitch;
    if (sines && unitScale) BuildTurnedWorld<true>(s, sx, sy, sz, pitch, yaw, roll, thirdRow);
    else if (sines) BuildTurnedWorld<false>(s, sx, sy, sz, pitch, yaw, roll, thirdRow);
    else s.World = BuildWorldMatrix(sx, sy, sz, -pitch, yaw, roll, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
    // A bank still moving (a roll neither zero nor the one kept) most likely moves again by the next
    // frame, which then rebuilds the turn anyway: the memo of the inverse is not kept for it. An
    // unusable memo only sends a frame that moved to the full inverse, the same bits.
    const bool bankMoving = roll != 0 && !SameBits(s.TurnMemoRoll, roll);
    if (FastPaths.ShipTurns && FastPaths.ShipInverses && !bankMoving) {
      s.InverseWorld = InvertMatrixKept(s.World, determinant, s.TurnMemoInverse);
    } else {
      s.InverseWorld = InvertMatrix(s.World, determinant);
      s.TurnMemoInverse.Usable = false;
    }
    if (FastPaths.ShipTurns) {
      // The memo of the inverse goes with the turn kept below, or with none (set above).
      if (!SameBits(s.TurnMemoFacing, s.Facing)) s.TurnMemoUnit = false;
      s.TurnMemo = true;
      s.TurnMemoSines = sines;
      s.TurnMemoFacing = s.Facing;
      s.TurnMemoScale = scale;
      s.TurnMemoRoll = roll;
      s.TurnMemoYaw = yaw;
      s.TurnMemoPitch = pitch;
      s.TurnMemoWorld = s.World;
    }
  }
  CopyWithoutTranslation(s.World, s.Rotation);
}

}  // namespace

void PrefetchHeldFrame(Integer ship) {
  if (!(FastPaths.ShipTurns && FastPaths.ShipInverses && FastPaths.ShipHeldFrames)) return;
  if (ship < 1 || static_cast<size_t>(ship) >= heldFrames.size()) return;
  const char* entry = reinterpret_cast<const char*>(&heldFrames[static_cast<size_t>(ship)]);
  PrefetchLine(entry);
  PrefetchLine(entry + 64);
}

void UpdateShipAI(Integer ship) {
  if (EnemyShips.Valid(ship)) UpdateShipAI(EnemyShips[ship], ship);
}

void UpdateShipAI(EnemyShip& s, Integer ship) {
  const bool steady = !RunTimedState(s) && FlyShip(s, ship);
  RebuildFrames(s, ship, steady);
}
