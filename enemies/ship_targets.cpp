// Target selection of the ship turrets: an attack turret picks a point of the station's hull box
// within its reach and arc; a defensive turret picks the most damaging incoming player projectile
// it can reach.
//
// Reach and arc are measured in the turret's mount frame (object kind 5), where the reach is the
// weapon's range divided by the mount's scale. The candidate list a defensive turret reads was
// filled during the previous effects update, so any entry may since have been freed or renumbered:
// every entry is checked before its effect is read.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/arc_pretest.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_angle_pairs.h"
#include "engine/math_inline.h"
#include "engine/math_random_inline.h"
#include "engine/models.h"

namespace {

constexpr int kAimPointTries = 50;

// The largest factor by which the matrix stretches a length, read from its rows and columns (the
// two agree for a scaled turn and for its inverse, the only frames the battle builds). A correctly
// rounded square root keeps the order of its arguments, so the root of the largest square is the
// largest of the six roots.
// A row's and a column's sums share their squares: each of the nine is formed once (the same
// product either way), and the sums add them in the order a row or a column lists them. Written
// out, as the compiler leaves the loops rolled.
double LargestAxisScale(const D3DMATRIX& m) {
  const double s00 = double(m.m[0][0]) * m.m[0][0], s01 = double(m.m[0][1]) * m.m[0][1], s02 = double(m.m[0][2]) * m.m[0][2];
  const double s10 = double(m.m[1][0]) * m.m[1][0], s11 = double(m.m[1][1]) * m.m[1][1], s12 = double(m.m[1][2]) * m.m[1][2];
  const double s20 = double(m.m[2][0]) * m.m[2][0], s21 = double(m.m[2][1]) * m.m[2][1], s22 = double(m.m[2][2]) * m.m[2][2];
  double largest = 0;
  largest = std::max(largest, std::max(s00 + s01 + s02, s00 + s10 + s20));
  largest = std::max(largest, std::max(s10 + s11 + s12, s01 + s11 + s21));
  largest = std::max(largest, std::max(s20 + s21 + s22, s02 + s12 + s22));
  return std::sqrt(largest);
}

// Whether two frames are the same to the bit: memcmp's answer, without its call (asked for every
// turret that searches, every frame). The rows' lane-wise equalities are and-ed and their bytes'
// signs read at once: all set exactly when every lane matched.
bool SameMatrixBits(const D3DMATRIX& a, const D3DMATRIX& b) {
  auto row = [](const D3DMATRIX& m, int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.m[r])); };
  const __m128i same01 = _mm_and_si128(_mm_cmpeq_epi32(row(a, 0), row(b, 0)), _mm_cmpeq_epi32(row(a, 1), row(b, 1)));
  const __m128i same23 = _mm_and_si128(_mm_cmpeq_epi32(row(a, 2), row(b, 2)), _mm_cmpeq_epi32(row(a, 3), row(b, 3)));
  return _mm_movemask_epi8(_mm_and_si128(same01, same23)) == 0xFFFF;
}

// LargestAxisScale of a frame met again (FastPaths.AimTries): the station's frame, the same for
// every search until the station moves, and a ship's inverse frame, the same for all its turrets.
// For the station's frame also its origin, ObjectPosition's answer for the frame's bits alone.
struct AxisScaleMemo {
  bool valid = false;
  D3DMATRIX frame;
  double scale = 0;
  D3DVECTOR origin;
};
AxisScaleMemo stationScale, shipScale;

// The scale follows from the frame's bits alone, whoever's frame it is.
double RememberedAxisScale(AxisScaleMemo& memo, const D3DMATRIX& m) {
  if (!memo.valid || !SameMatrixBits(memo.frame, m)) {
    memo.valid = true;
    memo.frame = m;
    memo.scale = LargestAxisScale(m);
  }
  return memo.scale;
}

// Frobenius norm of the turn of a frame: FrameNorms' turn. Unrolled: the compiler leaves the
// loops rolled, and every aim search asks for its mount's.
double TurnNorm(const D3DMATRIX& m) {
  double turn = 0;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) turn += double(m.m[i][j]) * m.m[i][j];
  return std::sqrt(turn);
}

// Length of the shift of a frame: FrameNorms' shift.
double ShiftNorm(const D3DMATRIX& m) {
  double shift = 0;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) shift += double(m.m[3][i]) * m.m[3][i];
  return std::sqrt(shift);
}

// The bits of a frame's first three rows, which its turn's scales alone read: the key of the
// remembered scales below.
struct TurnRowsKey {
  bool valid = false;
  fast::Bits4 rows[3];
};

// Whether key (a record with valid and rows) already holds the bits of these rows (a frame's
// first three); if not, it takes them.
template <typename Key>
[[gnu::always_inline]] inline bool KeyHoldsTurnRows(Key& key, const fast::Bits4& r0, const fast::Bits4& r1,
                                                    const fast::Bits4& r2) {
  if (key.valid && !fast::AnyLane((key.rows[0] != r0) | (key.rows[1] != r1) | (key.rows[2] != r2))) return true;
  key.valid = true;
  key.rows[0] = r0;
  key.rows[1] = r1;
  key.rows[2] = r2;
  return false;
}

// LargestAxisScale and TurnNorm of a turret's inverse mount frame (FastPaths.AimTries): a ship
// design's mounts recur over its whole fleet, so a small table keyed on the bits of the frame's
// first three rows answers most searches; a slot holding other rows is worked out again. A search
// that has just looked at its turret's reach memo takes the scale from there instead.
struct MountScaleSlot {
  TurnRowsKey key;
  double scale = 0;
  double turnNorm = 0;
};
constexpr int kMountScaleSlots = 64;
MountScaleSlot mountScales[kMountScaleSlots];

const MountScaleSlot& RememberedMountScale(const D3DMATRIX& m) {
  using fast::RowBits;
  const fast::Bits4 r0 = RowBits(m, 0), r1 = RowBits(m, 1), r2 = RowBits(m, 2);
  const fast::Bits4 folded = r0 ^ (r1 << 7) ^ (r1 >> 25) ^ (r2 << 13) ^ (r2 >> 19);
  const uint32_t h = (folded[0] ^ folded[1] ^ folded[2] ^ folded[3]) * 0x9E3779B1u;
  MountScaleSlot& slot = mountScales[h >> 26];
  if (!KeyHoldsTurnRows(slot.key, r0, r1, r2)) {
    slot.scale = LargestAxisScale(m);
    slot.turnNorm = TurnNorm(m);
  }
  return slot;
}

// LargestAxisScale of a ship's inverse frame (FastPaths.AimTries), kept per ship slot with the bits
// of the frame's first three rows, which alone it reads: a ship that only moved since its last
// search keeps them. A slot whose ship was replaced holds other bits and is worked out again.
// A slot fills one cache line: the slots do not stay in the caches from one frame to the next,
// and the walk asks for the next ship's line ahead (HoldStationInShipFrame).
struct alignas(64) ShipScaleSlot {
  fast::Bits4 rows[3];
  double scale = 0;
  bool valid = false;
};
static_assert(sizeof(ShipScaleSlot) == 64);
std::vector<ShipScaleSlot> shipScales;

// Out of line: the list grows only as far as the fleet's largest index, and the vector's growth in
// line had the caller save every register for it.
[[gnu::noinline, gnu::cold]] void GrowShipScales(size_t index) { shipScales.resize(index + 1); }

double RememberedShipScale(Integer ship, const D3DMATRIX& m) {
  using fast::RowBits;
  const size_t index = static_cast<size_t>(ship);
  if (index >= shipScales.size()) GrowShipScales(index);
  ShipScaleSlot& slot = shipScales[index];
  const fast::Bits4 r0 = RowBits(m, 0), r1 = RowBits(m, 1), r2 = RowBits(m, 2);
  if (!KeyHoldsTurnRows(slot, r0, r1, r2)) slot.scale = LargestAxisScale(m);
  return slot.scale;
}

// What the searches read of a turret's inverse mount frame: its LargestAxisScale, from the slot
// above or from the turret's own reach memo, and its TurnNorm, which the reach memo does not keep
// (NaN: worked out where the aim tries want it, only for the few searches that get that far).
struct MountNorms {
  double scale;
  double turnNorm;
};

double RememberedStationFrame(D3DVECTOR& origin) {
  if (!stationScale.valid || !SameMatrixBits(stationScale.frame, Station.World)) {
    stationScale.valid = true;
    stationScale.frame = Station.World;
    stationScale.scale = LargestAxisScale(Station.World);
    stationScale.origin = ObjectPosition(D3DVECTOR{}, ObjectStation, 1, 0);
  }
  origin = stationScale.origin;
  return stationScale.scale;
}

// The composite of the aim tries' frames after one more stage, with the bounds of the literal
// chain's magnitude (size) and error (drift) through it; see PrepareAimTries.
struct AimStages {
  double turn[3][3];
  double shift[3];
  double size;
  double drift;
};

constexpr double kSingleRounding = 1.0 / 16777216.0;  // 2^-24

// Frobenius norm of the turn and length of the shift of a frame.
void FrameNorms(const D3DMATRIX& m, double& turn, double& shift) {
  turn = TurnNorm(m);
  shift = ShiftNorm(m);
}

// The stages start from no turn at all and a point of the box, at most the box's radius long.
void StartAimStages(const D3DVECTOR& extents, AimStages& a) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a.turn[i][j] = i == j ? 1 : 0;
    a.shift[i] = 0;
  }
  a.size = std::sqrt(double(extents.x) * extents.x + double(extents.y) * extents.y + double(extents.z) * extents.z);
  a.drift = 0;
}

// The stages a, then the stage of frame m, whose norms (FrameNorms') are norm and offset, into out
// (which may be a itself). Each entry of the composite is a.turn[i][0] m[0][c] + a.turn[i][1]
// m[1][c] + a.turn[i][2] m[2][c] (the shift's plus m[3][c]), summed in that order; columns 0 and 1
// go in the lanes of SSE2 pairs, each lane's products and sums those of the plain form, column 2 on
// its own. Every number of a is read before out is written, so a search's stages need no copy.
void AddAimStage(const AimStages& a, const D3DMATRIX& m, double norm, double offset, AimStages& out) {
  auto pairOfRow = [&](int k) {  // columns 0 and 1 of row k of m, widened exactly to double
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m.m[k]))));
  };
  const __m128d row0 = pairOfRow(0), row1 = pairOfRow(1), row2 = pairOfRow(2), row3 = pairOfRow(3);
  const double c0 = m.m[0][2], c1 = m.m[1][2], c2 = m.m[2][2], c3 = m.m[3][2];
  auto pairOf = [&](const double v[3]) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(v[0]), row0), _mm_mul_pd(_mm_set1_pd(v[1]), row1)),
                      _mm_mul_pd(_mm_set1_pd(v[2]), row2));
  };
  auto lastOf = [&](const double v[3]) { return v[0] * c0 + v[1] * c1 + v[2] * c2; };
  const __m128d turn0 = pairOf(a.turn[0]), turn1 = pairOf(a.turn[1]), turn2 = pairOf(a.turn[2]);
  const double last0 = lastOf(a.turn[0]), last1 = lastOf(a.turn[1]), last2 = lastOf(a.turn[2]);
  const __m128d shift = _mm_add_pd(pairOf(a.shift), row3);
  const double lastShift = lastOf(a.shift) + c3;
  const double size = a.size, drift = a.drift;
  _mm_storeu_pd(out.turn[0], turn0);
  _mm_storeu_pd(out.turn[1], turn1);
  _mm_storeu_pd(out.turn[2], turn2);
  out.turn[0][2] = last0;
  out.turn[1][2] = last1;
  out.turn[2][2] = last2;
  _mm_storeu_pd(out.shift, shift);
  out.shift[2] = lastShift;
  // The stage's own rounding: a part in 2^24 of its result (twice that here, for the double
  // sums) plus a Single subnormal's spacing.
  const double rounding = 2 * kSingleRounding * ((size + drift) * norm + offset) + 1e-37;
  out.drift = drift * norm + rounding;
  out.size = size * norm + offset;
}

void AddAimStage(const AimStages& a, const D3DMATRIX& m, AimStages& out) {
  AddAimStage(a, m, TurnNorm(m), ShiftNorm(m), out);
}

// The station's centre in one ship's frame, held while that ship's turrets are updated, with its
// length; worked out when a turret of the ship first asks, since most held ships have no turret
// that searches. With FastPaths.AimShipShares (and AimTries) also what every search of the ship's
// turrets shares, each worked out when first asked, from the same frames with the same arithmetic:
// the hull box, the arc pre-test radius' products up to the ship's factor, and the aim tries'
// stages through the station's and the ship's frames.
// The four flags of what is ready lie together: every ship's hold clears them in one store.
struct HeldStationPoint {
  Integer ship = 0;
  bool pointReady = false;
  bool boxReady = false;
  bool arcReady = false;
  bool stagesReady = false;
  D3DVECTOR inShip;
  fast::DoublePair widened[3];  // inShip's components widened, each in both lanes
  double length = 0;
  D3DVECTOR extents;
  double arcRadius = 0;  // box radius x station factor x ship factor
  D3DVECTOR origin;      // the station frame's origin
  bool originIsCentre = false;
  bool stagesFinite = false;
  AimStages stages;
};
HeldStationPoint held;

// The held point worked out: in line where the first searching turret of a ship asks for it.
[[gnu::always_inline]] inline void WorkOutHeldPoint() {
  // WorldToObject(Station.Position, ObjectShip, ship, 0) for a listed ship, without its look-ups;
  // a held ship is listed (HoldStationInShipFrame), so without the list's second range check too.
  held.inShip = fast::VecTransform(Station.Position, EnemyShips.items[static_cast<size_t>(held.ship)].InverseWorld);
  const D3DVECTOR& p = held.inShip;
  held.length = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
  held.widened[0] = fast::DoublePair{double(p.x), double(p.x)};
  held.widened[1] = fast::DoublePair{double(p.y), double(p.y)};
  held.widened[2] = fast::DoublePair{double(p.z), double(p.z)};
  held.pointReady = true;
}

void HeldStationReady() {
  if (!held.pointReady) WorkOutHeldPoint();
}

// fast::VecTransform(held.inShip, m) from the widened components: the same products and sums.
[[gnu::always_inline]] inline D3DVECTOR HeldPointTransformed(const D3DMATRIX& m) {
  using fast::WidePair;
  const fast::DoublePair xy = held.widened[0] * WidePair(m.m[0]) + held.widened[1] * WidePair(m.m[1]) +
                              held.widened[2] * WidePair(m.m[2]) + WidePair(m.m[3]);
  const double zc = held.widened[0][0] * m.m[0][2] + held.widened[1][0] * m.m[1][2] +
                    held.widened[2][0] * m.m[2][2] + m.m[3][2];
  return fast::Store(xy[0], xy[1], zc);
}

bool SharesHeld(Integer ship) { return held.ship == ship && FastPaths.AimShipShares && FastPaths.AimTries; }

// GeometryModel(GeomStationModel).HullExtents in line, without the call, its empty model's guard
// and the lists' second range checks: a row or model slot that does not exist gives that empty
// model's zero extents.
D3DVECTOR StationHullExtents() {
  if (Geometry.Valid(GeomStationModel)) {
    const Integer slot = Geometry.items[static_cast<size_t>(GeomStationModel)].Model1;
    if (Models.Valid(slot)) return Models.items[static_cast<size_t>(slot)].HullExtents;
  }
  return D3DVECTOR{};
}

const D3DVECTOR& HeldHullExtents() {
  if (!held.boxReady) {
    held.extents = StationHullExtents();
    held.boxReady = true;
  }
  return held.extents;
}

bool SameVectorBits(const D3DVECTOR& a, const D3DVECTOR& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

double HullBoxRadius(const D3DVECTOR& extents) {
  return std::sqrt(double(extents.x) * extents.x + double(extents.y) * extents.y + double(extents.z) * extents.z);
}

// The station's part of HeldArcReady, held for a whole fleet update (HoldStationForFleet) and
// worked out when a turret first asks, from the same frames with the same arithmetic: the hull
// box, its radius times the station's factor, and the frame's origin.
struct FleetStationShare {
  bool held = false;
  bool ready = false;
  D3DVECTOR extents;
  double radius = 0;  // box radius x station factor
  D3DVECTOR origin;
  bool originIsCentre = false;
};
FleetStationShare fleetStation;

[[gnu::noinline]] void FleetStationReady() {
  FleetStationShare& f = fleetStation;
  const double stationFactor = RememberedStationFrame(f.origin);
  f.extents = StationHullExtents();
  f.radius = HullBoxRadius(f.extents) * stationFactor;
  f.originIsCentre = SameVectorBits(f.origin, Station.Position);
  f.ready = true;
}

// The held ship's share of the arc pre-test, once per ship update; out of line, as most of its
// turrets' searches find it ready. Outside a fleet update the station's part is worked out afresh
// for each ship.
[[gnu::noinline]] void HeldArcReady(const EnemyShip& ship, Integer shipIndex) {
  if (!fleetStation.held || !fleetStation.ready) FleetStationReady();
  held.extents = fleetStation.extents;
  held.boxReady = true;
  held.origin = fleetStation.origin;
  held.arcRadius = fleetStation.radius * RememberedShipScale(shipIndex, ship.InverseWorld);
  held.originIsCentre = fleetStation.originIsCentre;
  held.arcReady = true;
}

// Whether any point of the sphere around the station's hull box can lie within the turret's arc.
// A turret facing away from the station thus spends no aim tries. mount is the turret's mount
// frame remembered with FastPaths.AimTries, null without.
// centreLength is centre's length (SphereMayBeInArcAt's distance).
[[gnu::always_inline]] inline bool StationMayBeInArc(const EnemyShip& ship, const ShipWeapon& w, Integer shipIndex,
                                                     Integer weaponIndex, Integer arc, const D3DVECTOR& centre,
                                                     double centreLength, const MountNorms* mount) {
  const bool memo = mount != nullptr;
  D3DVECTOR origin;
  double shipRadius;  // the radius' products up to the ship's factor
  // The station frame's origin is its world matrix's last row: the centre already in the mount
  // frame whenever Station.Position is that very point.
  bool same;
  if (SharesHeld(shipIndex)) {
    if (!held.arcReady) HeldArcReady(ship, shipIndex);
    origin = held.origin;
    shipRadius = held.arcRadius;
    same = held.originIsCentre;
  } else {
    const double boxRadius = HullBoxRadius(StationHullExtents());
    const double stationFactor = memo ? RememberedStationFrame(origin) : LargestAxisScale(Station.World);
    if (!memo) origin = ObjectPosition(D3DVECTOR{}, ObjectStation, 1, 0);
    const double shipFactor =
        memo ? RememberedAxisScale(shipScale, ship.InverseWorld) : LargestAxisScale(ship.InverseWorld);
    shipRadius = boxRadius * stationFactor * shipFactor;
    same = SameVectorBits(origin, Station.Position);
  }
  const double mountFactor = memo ? mount->scale : LargestAxisScale(w.InverseMount);
  const double r = shipRadius * mountFactor / double(w.Scale);
  if (LiteralArcPreTest) {
    const D3DVECTOR c = same ? centre : WorldToObject(origin, ObjectShipMount, shipIndex, weaponIndex);
    return SphereMayBeInArcLiteral(w.BarrelDirection, c, r, arc);
  }
  if (same) return SphereMayBeInArcAt(w.BarrelDirection, centre, centreLength, r, arc);
  return SphereMayBeInArc(w.BarrelDirection, WorldToObject(origin, ObjectShipMount, shipIndex, weaponIndex), r, arc);
}

// A world point's place in the mount frame, in reach and in arc; distance = its mount distance.
bool InReachAndArc(const D3DVECTOR& world, Integer ship, Integer weapon, const ShipWeapon& w, Single reach,
                   Integer arc, Single& distance) {
  const D3DVECTOR local = WorldToObject(world, ObjectShipMount, ship, weapon);
  Single length;
  const D3DVECTOR unit = VecNormalize(local, length);
  distance = length;
  Single apart;
  if (!SpheresOverlap(D3DVECTOR{}, 0, local, reach, apart)) return false;
  return IsWithinAngle(unit, 1, w.BarrelDirection, 1, arc);
}

// The quick refusal of a station out of an attack turret's reach (FastPaths.TurretReach). The
// literal test turns the held point P into the mount frame, c = fl(fl(P A + T) s) with A and T the
// inverse mount frame's turn and shift and s the Single 1 / Scale, and refuses when the Single
// length of c exceeds the reach. Exactly, |P A + T| >= sigma |P| - |T|, sigma the least stretch
// of A; the double sums lose less than 1e-15 (|P| |A| + |T|) and each of the three Single
// roundings a part in 2^24. The refusal asks the bound to beat the reach by a part in 10^6, far
// beyond all of them together (and the rounding of the bound's own arithmetic), so it refuses
// only what the literal test refuses, without a random draw either way. A frame or scale
// off every finite number, or one that shrinks some length to nothing, refuses nothing, and a NaN
// anywhere makes the comparison false.
// Out of line: the memo is worked out once per mount, the test in line in every search.
[[gnu::noinline]] void MemoReachBounds(ShipWeapon& w) {
  w.ReachMemo = true;
  w.ReachMemoFrame = w.InverseMount;
  w.ReachMemoScale = w.Scale;
  w.ReachShrink = 0;
  const D3DMATRIX& m = w.InverseMount;
  w.ReachMountScale = LargestAxisScale(m);
  double stretch, shift;
  FrameNorms(m, stretch, shift);
  const Single s = static_cast<Single>(1.0 / w.Scale);
  if (!std::isfinite(stretch) || !std::isfinite(shift) || !(s > 0) || !std::isfinite(s)) return;
  // sigma^2 is the least eigenvalue of A A^T (the rows' dot products); Gershgorin's discs bound it
  // from below, less the rounding of the dot products themselves.
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    double diagonal = 0, rest = 0;
    for (int j = 0; j < 3; ++j) {
      const double dot = double(m.m[i][0]) * m.m[j][0] + double(m.m[i][1]) * m.m[j][1] + double(m.m[i][2]) * m.m[j][2];
      if (j == i) diagonal = dot;
      else rest += std::fabs(dot);
    }
    least = std::min(least, diagonal - rest);
  }
  least -= 1e-14 * stretch * stretch;
  if (!(least > 0)) return;
  w.ReachShrink = std::sqrt(least) * s;
  w.ReachShift = shift * s;
  w.ReachStretch = stretch * s;
}

// Whether the reach memo serves the turret's present frame and scale.
[[gnu::always_inline]] inline bool ReachMemoServes(const ShipWeapon& w) {
  return w.ReachMemo && SameBits(w.ReachMemoScale, w.Scale) && SameMatrixBits(w.ReachMemoFrame, w.InverseMount);
}

// The refusal itself, from a memo that serves and the held point's length.
[[gnu::always_inline]] inline bool HeldPointBeyondReach(const ShipWeapon& w, Single reach) {
  if (w.ReachShrink == 0) return false;
  const double rounding = 1e-12 * (w.ReachStretch * held.length + w.ReachShift);
  const double least = (w.ReachShrink * held.length - w.ReachShift - rounding) * (1 - 1e-6);
  return least > double(reach) * (1 + 1e-6) + 1e-30;  // the absolute term: Single subnormals round coarser
}

// WorldToObject(Station.Position, ObjectShipMount, ship, weapon), the ship's step taken from the
// held point when it is this ship's: the same two transforms and scaling in the same order.
[[gnu::always_inline]] inline D3DVECTOR StationCentreInMount(Integer ship, Integer weapon, const ShipWeapon& w) {
  if (held.ship != ship) return WorldToObject(Station.Position, ObjectShipMount, ship, weapon);
  HeldStationReady();
  return fast::VecScale(fast::VecTransform(held.inShip, w.InverseMount), static_cast<Single>(1.0 / w.Scale));
}

TargetCandidate StationPointFound(const D3DVECTOR& p, Single distance) {
  TargetCandidate found;
  found.Index = 1;
  found.Kind = ObjectStation;
  found.Distance = distance;
  found.Score = 0;
  found.Point = p;
  return found;
}

TargetCandidate LiteralAimTries(Integer ship, Integer weapon, Integer arc, Single reach, const ShipWeapon& w,
                                const D3DVECTOR& extents) {
  for (int k = 0; k < kAimPointTries; ++k) {
    D3DVECTOR p;
    p.x = RandomSingle(-extents.x, extents.x);
    p.y = RandomSingle(-extents.y, extents.y);
    p.z = RandomSingle(-extents.z, extents.z);
    ++WorkCounts.AimPointsTested;
    Single distance;
    if (InReachAndArc(ObjectPosition(p, ObjectStation, 1, 0), ship, weapon, w, reach, arc, distance))
      return StationPointFound(p, distance);
  }
  return TargetCandidate{};
}

// What every aim try of one search shares (FastPaths.AimTries). A try's literal mount point is
// fl(fl(fl(fl(p W) S) M) s): the station frame W, the ship's inverse frame S and the mount's
// inverse frame M, each product rounded to Single per component, then the Single s = 1 / Scale.
// The composite W S M s, formed once in double, gives the exact chain's point to within a part in
// 10^14 of the chain's magnitudes; each Single rounding adds at most 2^-24 of its stage's
// magnitude, which the later stages stretch at most by their Frobenius norms. error bounds the
// distance between the literal point and the double one, twice over; a try is refused only when
// the double point lies beyond the reach, or outside the arc, by more than error and a part in
// 10^6 besides (far beyond the rounding of the literal length, unit vector and cosine), so every
// refused try is one the literal test refuses. The others take the literal test itself.
struct AimTryFrame {
  double turn[3][3];
  double shift[3];
  double barrel[3];
  double barrelLength;
  double error;
  double reachLimit;  // a double length beyond this (less error) is surely out of reach
  double arcCosine;   // the arc's cosine less the margins for the unit vector's rounding
  double arcError;    // error's share of the cosine, times the length
};

// The cosine's error from a point's error: error x |barrel| in the dot product and error x |cosine|
// in the length it is compared against (a barrel not quite of unit length included).
double ArcErrorOf(const AimTryFrame& f, double error) {
  return error * (f.barrelLength + std::max(f.barrelLength, std::fabs(f.arcCosine)));
}

// The stages through the station's frame alone, for the box of those extents: the same for every
// search until the station moves, so kept with the frame's and the extents' bits.
struct StationStagesMemo {
  bool valid = false;
  D3DMATRIX frame;
  D3DVECTOR extents;
  bool finite = false;
  AimStages stages;
};
StationStagesMemo stationStages;

const StationStagesMemo& RememberedStationStages(const D3DVECTOR& extents) {
  StationStagesMemo& memo = stationStages;
  if (!memo.valid || !SameMatrixBits(memo.frame, Station.World) || !SameVectorBits(memo.extents, extents)) {
    memo.valid = true;
    memo.frame = Station.World;
    memo.extents = extents;
    memo.finite = fast::FiniteMatrix(Station.World) && fast::IsFinite(extents.x) && fast::IsFinite(extents.y) &&
                  fast::IsFinite(extents.z);
    if (memo.finite) {
      StartAimStages(extents, memo.stages);
      AddAimStage(memo.stages, Station.World, memo.stages);
    }
  }
  return memo;
}

// The stages through the station's and the ship's frames; false when a frame or extent is off
// every finite number.
bool ShipAimStages(const EnemyShip& s, const D3DVECTOR& extents, AimStages& a) {
  const StationStagesMemo& station = RememberedStationStages(extents);
  if (!station.finite || !fast::FiniteMatrix(s.InverseWorld)) return false;
  AddAimStage(station.stages, s.InverseWorld, a);
  return true;
}

// False when some frame, scale, extent or bound is off every finite number: the literal tries run.
// mount is the turret's mount frame remembered.
bool PrepareAimTries(const EnemyShip& s, Integer ship, const ShipWeapon& w, const MountNorms& mount, Integer arc,
                     Single reach, const D3DVECTOR& extents, AimTryFrame& f) {
  const Single scale = static_cast<Single>(1.0 / w.Scale);
  if (!fast::FiniteMatrix(w.InverseMount) || !fast::IsFinite(scale) || !fast::IsFinite(w.BarrelDirection.x) ||
      !fast::IsFinite(w.BarrelDirection.y) || !fast::IsFinite(w.BarrelDirection.z))
    return false;
  // The composite, stage by stage, with the bounds of the literal chain's magnitude and error.
  AimStages stages;
  const AimStages* through = &stages;  // the stages through the station's and the ship's frames
  if (SharesHeld(ship)) {
    if (!held.stagesReady) {
      held.stagesFinite = ShipAimStages(s, extents, held.stages);
      held.stagesReady = true;
    }
    if (!held.stagesFinite) return false;
    through = &held.stages;
  } else if (!ShipAimStages(s, extents, stages)) {
    return false;
  }
  const double turnNorm = std::isnan(mount.turnNorm) ? TurnNorm(w.InverseMount) : mount.turnNorm;
  AddAimStage(*through, w.InverseMount, turnNorm, ShiftNorm(w.InverseMount), stages);
  const auto& turn = stages.turn;
  const auto& shift = stages.shift;
  double size = stages.size, drift = stages.drift;
  const double factor = std::fabs(double(scale));
  drift = drift * factor + 2 * kSingleRounding * (size + drift) * factor + 1e-37;
  size *= factor;
  // Each number of the composite times the scale, a row's first two as an SSE2 pair.
  const __m128d scales = _mm_set1_pd(double(scale));
  auto scaleRow = [&](const double from[3], double to[3]) {
    _mm_storeu_pd(to, _mm_mul_pd(_mm_loadu_pd(from), scales));
    to[2] = from[2] * scale;
  };
  for (int i = 0; i < 3; ++i) scaleRow(turn[i], f.turn[i]);
  scaleRow(shift, f.shift);
  f.error = (drift + 1e-14 * size) * (1 + 1e-6) + 1e-37;
  f.barrel[0] = w.BarrelDirection.x;
  f.barrel[1] = w.BarrelDirection.y;
  f.barrel[2] = w.BarrelDirection.z;
  f.barrelLength = std::sqrt(f.barrel[0] * f.barrel[0] + f.barrel[1] * f.barrel[1] + f.barrel[2] * f.barrel[2]);
  f.reachLimit = double(reach) * (1 + 1e-6) + 1e-30;
  const Single cosine = TrigTable[ClampTableRow(double(arc) * 10, kTrigRows)].Cos;
  f.arcCosine = double(cosine) - 1e-6 - 5 * kSingleRounding * f.barrelLength;
  f.arcError = ArcErrorOf(f, f.error);
  return std::isfinite(f.error) && std::isfinite(f.arcError) && std::isfinite(f.arcCosine);
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The frame's axes and shift two to an SSE2 pair, by component: lanes {T0, T1} and {T2, shift}.
// A vector's dot products with all four then take two pairs of products and sums, each lane's
// those of Dot, in its order.
struct FramePairs {
  __m128d axes[3];   // {T0[i], T1[i]}
  __m128d others[3]; // {T2[i], shift[i]}
};

FramePairs PairFrame(const AimTryFrame& f) {
  FramePairs p;
  for (int i = 0; i < 3; ++i) {
    p.axes[i] = _mm_set_pd(f.turn[1][i], f.turn[0][i]);
    p.others[i] = _mm_set_pd(f.shift[i], f.turn[2][i]);
  }
  return p;
}

// {v.T0, v.T1} and {v.T2, v.shift}.
[[gnu::always_inline]] inline void DotPairs(const FramePairs& p, const double v[3], __m128d& axes, __m128d& others) {
  const __m128d v0 = _mm_set1_pd(v[0]), v1 = _mm_set1_pd(v[1]), v2 = _mm_set1_pd(v[2]);
  axes = _mm_add_pd(_mm_add_pd(_mm_mul_pd(v0, p.axes[0]), _mm_mul_pd(v1, p.axes[1])), _mm_mul_pd(v2, p.axes[2]));
  others = _mm_add_pd(_mm_add_pd(_mm_mul_pd(v0, p.others[0]), _mm_mul_pd(v1, p.others[1])), _mm_mul_pd(v2, p.others[2]));
}

[[gnu::always_inline]] inline double Low(__m128d v) { return _mm_cvtsd_f64(v); }
[[gnu::always_inline]] inline double High(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// The whole box at once. For C > 0 the largest value of b.l - C |l| over the
// box is the least, over unit u, of the largest (b - C u).l (|l| being the largest u.l), and the
// best u is the direction of the point where b.l - C |l| is largest: mostly a corner of the box or
// a point of an edge. So u is first the centre's direction, then that of the corner where the last
// u's bound is reached, and between two such corners that of the edge's point where b.l - C |l| is
// largest (a quadratic's root; any u gives a valid bound, so its rounding does not matter). For
// C <= 0, b.l - C |l| is convex and its largest value over the box a corner's: the eight corners
// decide. The least length comes from |l| >= u.l for the centre's or an axis' direction.
struct WholeBox {
  const AimTryFrame& f;
  double half[3];
  double refused;
  double nearest;
  const FramePairs& pairs;
  __m128d barrelOnAxes;    // {b.T0, b.T1}
  __m128d barrelOnOthers;  // {b.T2, b.shift}
  __m128d halves;          // {h0, h1}
  __m128d lastHalf;        // {h2, 0}
};

// The largest (b - C u).l over the box: (b - C u).shift plus the half-sides times |(b - C u).T_j|;
// signs: the corner where it is reached, bit j set for the + side of axis j. uAxes and uOthers are
// u's DotPairs.
double BoundAlong(const WholeBox& box, __m128d uAxes, __m128d uOthers, int& signs) {
  const __m128d cosine = _mm_set1_pd(box.f.arcCosine);
  const __m128d onAxes = _mm_sub_pd(box.barrelOnAxes, _mm_mul_pd(cosine, uAxes));        // axes 0 and 1
  const __m128d onOthers = _mm_sub_pd(box.barrelOnOthers, _mm_mul_pd(cosine, uOthers));  // axis 2, the shift
  const __m128d terms = _mm_mul_pd(box.halves, fast::AbsPair(onAxes));
  const __m128d lastTerm = _mm_mul_pd(box.lastHalf, fast::AbsPair(onOthers));
  double bound = High(onOthers);
  bound += Low(terms);
  bound += High(terms);
  bound += Low(lastTerm);
  const __m128d zero = _mm_setzero_pd();
  signs = _mm_movemask_pd(_mm_cmpge_pd(onAxes, zero)) | (_mm_movemask_pd(_mm_cmpge_sd(onOthers, zero)) & 1) << 2;
  return bound;
}

double BoundAlong(const WholeBox& box, const double u[3], int& signs) {
  __m128d uAxes, uOthers;
  DotPairs(box.pairs, u, uAxes, uOthers);
  return BoundAlong(box, uAxes, uOthers, signs);
}

// The first two components in the lanes of an SSE2 pair, each lane's products and sums those of
// the plain loop, in its order; the third on its own.
void BoxCorner(const WholeBox& box, int signs, double corner[3]) {
  const AimTryFrame& f = box.f;
  __m128d xy = _mm_loadu_pd(f.shift);
  double z = f.shift[2];
  for (int j = 0; j < 3; ++j) {
    const double step = (signs >> j) & 1 ? box.half[j] : -box.half[j];
    xy = _mm_add_pd(xy, _mm_mul_pd(_mm_set1_pd(step), _mm_loadu_pd(f.turn[j])));
    z += step * f.turn[j][2];
  }
  _mm_storeu_pd(corner, xy);
  corner[2] = z;
}

// Whether b.l - C |l| at the corner is not below the refusal: then no bound can refuse the box.
bool CornerAdmitted(const WholeBox& box, const double corner[3], double& length) {
  length = std::sqrt(Dot(corner, corner));
  return !(Dot(box.f.barrel, corner) - box.f.arcCosine * length < box.refused);
}

// Whether any of the eight corners is admitted (CornerAdmitted's test), the corners two to an SSE2
// pair. BoxCorner's step times an axis is plus or minus half the side times it, the one product
// either way, so each corner's components are the shift plus or minus those products in the order
// of the axes: the sums are shared along the way, each lane's those of BoxCorner and its length
// and test those of CornerAdmitted.
bool AnyCornerAdmitted(const WholeBox& box) {
  const AimTryFrame& f = box.f;
  double side[3][3];  // side[j][i]: half side j times component i of axis j
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) side[j][i] = box.half[j] * f.turn[j][i];
  const __m128d cosine = _mm_set1_pd(f.arcCosine), refused = _mm_set1_pd(box.refused);
  const __m128d b0 = _mm_set1_pd(f.barrel[0]), b1 = _mm_set1_pd(f.barrel[1]), b2 = _mm_set1_pd(f.barrel[2]);
  auto admits = [&](const __m128d c[3]) {
    const __m128d length =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(c[0], c[0]), _mm_mul_pd(c[1], c[1])), _mm_mul_pd(c[2], c[2])));
    const __m128d along = _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, c[0]), _mm_mul_pd(b1, c[1])), _mm_mul_pd(b2, c[2]));
    return _mm_cmpnlt_pd(_mm_sub_pd(along, _mm_mul_pd(cosine, length)), refused);
  };
  __m128d admitted = _mm_setzero_pd();
  for (int first = 0; first < 2; ++first) {
    __m128d up[3], down[3];  // lanes: the + and - side of axis 1; up and down: of axis 2
    for (int i = 0; i < 3; ++i) {
      const double onFirst = first ? f.shift[i] + side[0][i] : f.shift[i] - side[0][i];
      const __m128d onSecond = _mm_add_pd(_mm_set1_pd(onFirst), _mm_set_pd(-side[1][i], side[1][i]));
      up[i] = _mm_add_pd(onSecond, _mm_set1_pd(side[2][i]));
      down[i] = _mm_sub_pd(onSecond, _mm_set1_pd(side[2][i]));
    }
    admitted = _mm_or_pd(admitted, _mm_or_pd(admits(up), admits(down)));
  }
  return _mm_movemask_pd(admitted) != 0;
}

// What a length loses over the box: the half-sides times the magnitudes of a unit vector's dot
// products with the axes (its DotPairs), taken from length in the order of the axes.
[[gnu::always_inline]] inline double LeastOverBox(const WholeBox& box, double length, __m128d onAxes, __m128d onOthers) {
  const __m128d terms = _mm_mul_pd(box.halves, fast::AbsPair(onAxes));
  const __m128d lastTerm = _mm_mul_pd(box.lastHalf, fast::AbsPair(onOthers));
  length -= Low(terms);
  length -= High(terms);
  length -= Low(lastTerm);
  return length;
}

// Whether every point is refused: false as soon as a corner is not (then no bound can refuse the
// box), and false when undecided.
// length is the shift's length, axis the axes'.
bool WholeBoxOutsideArc(const WholeBox& box, double length, const double axis[3]) {
  const AimTryFrame& f = box.f;
  const double cosine = f.arcCosine;
  if (!(length > 0)) return false;
  const double inverse = 1 / length;
  double u[3] = {f.shift[0] * inverse, f.shift[1] * inverse, f.shift[2] * inverse};
  __m128d uAxes, uOthers;
  DotPairs(box.pairs, u, uAxes, uOthers);
  double least = LeastOverBox(box, length, uAxes, uOthers);
  for (int k = 0; k < 3 && !(least > box.nearest); ++k) {
    const double unit[3] = {f.turn[k][0] / axis[k], f.turn[k][1] / axis[k], f.turn[k][2] / axis[k]};
    __m128d onAxes, onOthers;
    DotPairs(box.pairs, unit, onAxes, onOthers);
    least = std::max(least, LeastOverBox(box, std::fabs(High(onOthers)), onAxes, onOthers));
  }
  if (!(least > box.nearest)) return false;
  double corner[3], cornerLength;
  if (cosine <= 0) return !AnyCornerAdmitted(box);
  double last[3] = {};
  for (int round = 0; round < 3; ++round) {
    int signs;
    // The first round's u is the shift's direction, whose dot products the least length took.
    if (round > 0) DotPairs(box.pairs, u, uAxes, uOthers);
    if (BoundAlong(box, uAxes, uOthers, signs) < box.refused) return true;
    BoxCorner(box, signs, corner);
    if (CornerAdmitted(box, corner, cornerLength)) return false;
    if (round > 0) {
      // On the segment p = last + t d: (last.d + t d.d) / |p| = b.d / C where b.l - C |l| is largest.
      const double d[3] = {corner[0] - last[0], corner[1] - last[1], corner[2] - last[2]};
      const double dd = Dot(d, d), ld = Dot(last, d), ll = Dot(last, last);
      const double m = Dot(f.barrel, d) / cosine;
      const double a = dd * (dd - m * m), b = 2 * ld * (dd - m * m), c = ld * ld - m * m * ll;
      double t = 0.5;
      const double discriminant = b * b - 4 * a * c;
      if (a != 0 && discriminant >= 0) {
        const double root = std::sqrt(discriminant);
        const double t1 = (-b + root) / (2 * a);
        t = (ld + t1 * dd) * m >= 0 ? t1 : (-b - root) / (2 * a);
      }
      t = std::clamp(t, 0.0, 1.0);
      const double p[3] = {last[0] + t * d[0], last[1] + t * d[1], last[2] + t * d[2]};
      const double pInverse = 1 / std::sqrt(Dot(p, p));
      const double edge[3] = {p[0] * pInverse, p[1] * pInverse, p[2] * pInverse};
      int edgeSigns;
      if (BoundAlong(box, edge, edgeSigns) < box.refused) return true;
    }
    const double cornerInverse = 1 / cornerLength;
    for (int i = 0; i < 3; ++i) {
      u[i] = corner[i] * cornerInverse;
      last[i] = corner[i];
    }
  }
  return false;
}

// Whether every point of the hull box lies outside the arc by more than a try's refusal asks
// (FastPaths.AimTrySkips): then every try of the search is refused and only its draws remain.
// A try's point is the double l = shift + x T0 + y T1 + z T2 with |x|, |y|, |z| within the
// extents, and it is refused when b.l < C |l| - arcError with |l| - error > 1e-9 (b the barrel, C
// the arc's cosine less its margins). The whole box's bounds decide (WholeBoxOutsideArc); where they
// do not, the tries run, their first draws refusing most of them at once, which costs less than
// halving the box into pieces until their bounds decide. The bounds are asked to beat the refusal
// by delta, a part in 10^9 of the points' magnitude: far beyond the rounding of a try's own
// double arithmetic and of the bounds'.
bool HullBoxOutsideArc(const AimTryFrame& f, const D3DVECTOR& extents) {
  const double cosine = f.arcCosine;
  // The centre first, against the arc's refusal without the margin below (so it gives up only
  // where that test would): a centre not refused ends the proof before the frame's pairs are formed.
  if (!(Dot(f.barrel, f.shift) - cosine * std::sqrt(Dot(f.shift, f.shift)) < -f.arcError)) return false;
  const double half[3] = {std::fabs(double(extents.x)), std::fabs(double(extents.y)), std::fabs(double(extents.z))};
  // The axes' and the shift's lengths and dot products with the barrel, two to a pair.
  const FramePairs pairs = PairFrame(f);
  const __m128d squaredAxes = _mm_add_pd(
      _mm_add_pd(_mm_mul_pd(pairs.axes[0], pairs.axes[0]), _mm_mul_pd(pairs.axes[1], pairs.axes[1])),
      _mm_mul_pd(pairs.axes[2], pairs.axes[2]));
  const __m128d squaredOthers = _mm_add_pd(
      _mm_add_pd(_mm_mul_pd(pairs.others[0], pairs.others[0]), _mm_mul_pd(pairs.others[1], pairs.others[1])),
      _mm_mul_pd(pairs.others[2], pairs.others[2]));
  const __m128d axes = _mm_sqrt_pd(squaredAxes), others = _mm_sqrt_pd(squaredOthers);
  const double axis[3] = {Low(axes), High(axes), Low(others)};
  const double shiftLength = High(others);
  __m128d barrelOnAxes, barrelOnOthers;
  DotPairs(pairs, f.barrel, barrelOnAxes, barrelOnOthers);
  double size = shiftLength;
  for (int j = 0; j < 3; ++j) size += half[j] * axis[j];
  const double barrel = f.barrelLength;
  const double delta = 1e-9 * (barrel + std::fabs(cosine) + 1) * size + 1e-30;
  const double refused = -f.arcError - delta;  // a bound below this: refused by the arc
  const double nearest = f.error + 1e-9 + delta;  // a length bound above this: the arc test applies
  if (!std::isfinite(refused) || !std::isfinite(nearest)) return false;
  // A box whose centre is not refused cannot be refused everywhere: the search gives up at once,
  // before the bounds' work (giving up is always safe; the tries run as they would).
  if (!(High(barrelOnOthers) - cosine * shiftLength < refused)) return false;
  const WholeBox box{f,
                     {half[0], half[1], half[2]},
                     refused,
                     nearest,
                     pairs,
                     barrelOnAxes,
                     barrelOnOthers,
                     _mm_set_pd(half[1], half[0]),
                     _mm_set_pd(0, half[2])};
  return WholeBoxOutsideArc(box, shiftLength, axis);
}

// The tries on the fast form: the draws of RandomSingle in line, from the generator's state held
// in a local and stored back before anything else can draw. When every axis draws (no extent
// below zero), RangedSingle's span and low end are worked out once, in the same double
// arithmetic, and the frame's numbers are held in locals for the loop.
template <bool kEveryAxisDraws>
TargetCandidate RunAimTries(Integer ship, Integer weapon, Integer arc, Single reach, const ShipWeapon& w,
                            const D3DVECTOR& extents, const AimTryFrame& f, uint64_t state) {
  const Single lo[3] = {-extents.x, -extents.y, -extents.z};
  const Single hi[3] = {extents.x, extents.y, extents.z};
  const double low[3] = {lo[0], lo[1], lo[2]};
  const double span[3] = {double(hi[0]) - lo[0], double(hi[1]) - lo[1], double(hi[2]) - lo[2]};
  auto draw = [&](int axis) {
    if (!kEveryAxisDraws && lo[axis] > hi[axis]) return lo[axis];
    const Single r = fast::UnitFromTopBits(fast::NextTopBits(state));
    Single value = static_cast<Single>(double(r) * span[axis] + low[axis]);
    if (value >= hi[axis] && lo[axis] < hi[axis]) value = std::nextafter(hi[axis], lo[axis]);
    return value;
  };
  const double t00 = f.turn[0][0], t01 = f.turn[0][1], t02 = f.turn[0][2];
  const double t10 = f.turn[1][0], t11 = f.turn[1][1], t12 = f.turn[1][2];
  const double t20 = f.turn[2][0], t21 = f.turn[2][1], t22 = f.turn[2][2];
  const double s0 = f.shift[0], s1 = f.shift[1], s2 = f.shift[2];
  const double b0 = f.barrel[0], b1 = f.barrel[1], b2 = f.barrel[2];
  const double error = f.error, reachLimit = f.reachLimit, arcCosine = f.arcCosine, arcError = f.arcError;
  for (int k = 0; k < kAimPointTries; ++k) {
    D3DVECTOR p;
    p.x = draw(0);
    p.y = draw(1);
    p.z = draw(2);
    const double x = p.x, y = p.y, z = p.z;
    const double l0 = x * t00 + y * t10 + z * t20 + s0;
    const double l1 = x * t01 + y * t11 + z * t21 + s1;
    const double l2 = x * t02 + y * t12 + z * t22 + s2;
    const double length = std::sqrt(l0 * l0 + l1 * l1 + l2 * l2);
    const double least = length - error;
    if (least * (1 - 1e-9) > reachLimit) continue;
    const double along = l0 * b0 + l1 * b1 + l2 * b2;
    if (least > 1e-9 && along < arcCosine * length - arcError) continue;
    SeedRandom(state);
    ++WorkCounts.AimPointsTested;
    Single distance;
    if (InReachAndArc(ObjectPosition(p, ObjectStation, 1, 0), ship, weapon, w, reach, arc, distance))
      return StationPointFound(p, distance);
  }
  SeedRandom(state);
  return TargetCandidate{};
}

// The tries of RunAimTries<true> on the draws' bits. The refusals skip the Single points: a draw's
// top bits k give the point q = lo + k span 2^-24 of the box, which the Single point p lies within
// 2^-23 of the extent of (its rounding, or the step below hi); so the double point is taken
// straight from the bits, l = base + kx A0 + ky A1 + kz A2 (A_a the frame's axis a times its
// step), and the error grows by twice what those distances and the double sums' rounding can move
// it. The refusals stay sound as the scalar try's are, on the larger error; a try they let through
// has its Single point worked out and takes the literal test, given the generator state after its
// own three draws, and a hit ends the search there, as the scalar loop's.
//
// Most tries fall outside the arc, and a try is first refused from the draws one at a time
// (TryStages): the generator's state after each draw is the search's first state plus a multiple
// of its step, so any draw of a try can be mixed first, and a try refused by its first draw or two
// leaves the others unmixed. The state still moves on by every draw.
static_assert(kAimPointTries > 0, "a search tries some point");

// A linear bound of the arc's refusal over the try's double point l (see PrepareTryStages): the
// try is refused when third + k_o0 g_o0 + k_o1 g_o1 + k_o2 g_o2 < 0, its draws' bits k_a taken in
// the order o. With only some draws made, the others are bounded by their largest term: from the
// first draw alone the refused bits are one range of integers, from the first two second + k_o0
// g_o0 + k_o1 g_o1 < 0.
struct TryStages {
  int order[3];
  uint32_t refusedFrom;  // the first draw's bits refused: refusedFrom .. refusedFrom + refusedSpan
  uint32_t refusedSpan;
  double second, third;
  double slope[3];  // g by stage
};

constexpr uint32_t kTopBitsEnd = 1u << 24;  // a draw's top bits lie below this

// Nothing refused before the try's whole point is measured.
void NoTryStages(TryStages& s) {
  for (int i = 0; i < 3; ++i) {
    s.order[i] = i;
    s.slope[i] = 0;
  }
  s.refusedFrom = kTopBitsEnd;  // no bits reach it
  s.refusedSpan = 0;
  s.second = s.third = std::numeric_limits<double>::infinity();
}

// The bound. With u a unit vector, |l| >= u.l, so for C > 0 (C the arc's cosine less its margins)
// b.l - C |l| <= v.l with v = b - C u; u is the direction of a point between the box's centre and
// the corner where the centre's bound is largest, near where the box comes closest to the arc.
// For C <= 0, u is the centre's direction and |l| - u.l = |l_perp|^2 / (|l| + u.l) is at most D
// = (sum h_j |T_j perp|)^2 / (2 least) over the box, least the box's least u.l, so b.l - C |l| <=
// v.l - C D. A try is refused when l is away from the mount and b.l < C |l| - arcError; v.l - C D
// below -max(arcError, |v| away) less delta gives both, |l| being then above -v.l / |v|. delta, a
// part in 10^9 of the magnitudes, covers the rounding of the bound's terms and sums, of the
// integer ranges and of the try's own double arithmetic.
void PrepareTryStages(const AimTryFrame& f, const double half[3], const double axis[3], const double along[3][3],
                      const double base[3], double arcErrorBound, double awayLength, TryStages& s) {
  NoTryStages(s);
  const double cosine = f.arcCosine;
  const double shiftLength = std::sqrt(Dot(f.shift, f.shift));
  if (!(shiftLength > 0)) return;
  double u[3] = {f.shift[0] / shiftLength, f.shift[1] / shiftLength, f.shift[2] / shiftLength};
  double size = shiftLength, widening = 0;
  for (int j = 0; j < 3; ++j) size += half[j] * axis[j];
  if (cosine > 0) {
    double point[3] = {f.shift[0], f.shift[1], f.shift[2]};
    for (int j = 0; j < 3; ++j) {
      const double side = (Dot(f.barrel, f.turn[j]) - cosine * Dot(u, f.turn[j]) >= 0 ? 0.3 : -0.3) * half[j];
      for (int i = 0; i < 3; ++i) point[i] += side * f.turn[j][i];
    }
    const double length = std::sqrt(Dot(point, point));
    if (length > 0)
      for (int i = 0; i < 3; ++i) u[i] = point[i] / length;
  } else {
    double least = shiftLength, perp = 0;
    for (int j = 0; j < 3; ++j) {
      const double onAxis = Dot(u, f.turn[j]);
      const double rest[3] = {f.turn[j][0] - onAxis * u[0], f.turn[j][1] - onAxis * u[1], f.turn[j][2] - onAxis * u[2]};
      least -= half[j] * std::fabs(onAxis);
      perp += half[j] * std::sqrt(Dot(rest, rest));
    }
    perp = perp * (1 + 1e-9) + 1e-12 * size;
    if (!(least > 1e-6 * size)) return;
    widening = perp * perp / (2 * least) * (1 + 1e-9);
  }
  const double v[3] = {f.barrel[0] - cosine * u[0], f.barrel[1] - cosine * u[1], f.barrel[2] - cosine * u[2]};
  const double vLength = std::sqrt(Dot(v, v)) * (1 + 1e-9);
  const double delta = 1e-9 * ((f.barrelLength + std::fabs(cosine) + 1) * size - cosine * widening) + 1e-30;
  const double refused = -std::max(arcErrorBound, vLength * awayLength) - delta;
  const double bound = Dot(v, base) - cosine * widening - refused;  // v.l - C D - refused at k = 0
  double g[3], most[3];
  for (int a = 0; a < 3; ++a) {
    g[a] = Dot(v, along[a]);
    most[a] = std::max(g[a], 0.0) * double(kTopBitsEnd);
  }
  // A sum off every finite number when any term is (or when the sum overflows): then no stages.
  if (!std::isfinite(bound + delta + (most[0] + most[1] + most[2]) + (g[0] + g[1] + g[2]))) return;
  // From one draw alone the bound runs over [top - |g_a| 2^24, top], top the same for every axis:
  // the share of its bits refused grows with |g_a|, so the largest |g_a| goes first.
  const double sizes[3] = {std::fabs(g[0]), std::fabs(g[1]), std::fabs(g[2])};
  int* o = s.order;
  if (sizes[o[1]] > sizes[o[0]]) std::swap(o[0], o[1]);
  if (sizes[o[2]] > sizes[o[1]]) std::swap(o[1], o[2]);
  if (sizes[o[1]] > sizes[o[0]]) std::swap(o[0], o[1]);
  for (int i = 0; i < 3; ++i) s.slope[i] = g[o[i]];
  s.third = bound;
  s.second = bound + most[o[2]];
  // The first draw's bits k are refused where rest + k g < 0: below t = -rest / g for g > 0,
  // above it for g < 0. A whole integer off t covers the quotient's rounding; the conversions
  // truncate values of at least 0, which is their floor.
  const double rest = s.second + most[o[1]], slope = s.slope[0];
  const double last = double(kTopBitsEnd - 1);
  if (slope == 0) {
    if (rest < 0) s.refusedFrom = 0, s.refusedSpan = kTopBitsEnd - 1;
    return;
  }
  const double t = -rest / slope;
  if (slope > 0) {
    if (!(t >= 1)) return;
    s.refusedFrom = 0;
    s.refusedSpan = static_cast<uint32_t>(std::min(t, last + 1)) - 1;  // floor(t) - 1, or every k
  } else {
    if (!(t < last - 3)) return;
    s.refusedFrom = static_cast<uint32_t>(std::max(t + 3, 0.0));  // past t by more than 2, or every k
    s.refusedSpan = kTopBitsEnd - 1 - s.refusedFrom;
  }
}

TargetCandidate RunAimTryStages(Integer ship, Integer weapon, Integer arc, Single reach, const ShipWeapon& w,
                                const D3DVECTOR& extents, const AimTryFrame& f, uint64_t state) {
  const Single hi[3] = {extents.x, extents.y, extents.z};
  const Single lo[3] = {-extents.x, -extents.y, -extents.z};
  // Rnd's value is its top 24 bits k times 2^-24, exact in Single and in double alike, and so is
  // span x 2^-24: (k 2^-24) span and k (span 2^-24) are the one exact product, rounded once.
  double step[3];
  for (int a = 0; a < 3; ++a) step[a] = (double(hi[a]) - lo[a]) * (1.0 / 16777216.0);
  // RangedSingle's value for a draw's bits of one axis, rounded to Single and kept below hi.
  auto drawn = [&](uint32_t bits, int a) {
    Single value = static_cast<Single>(double(bits) * step[a] + double(lo[a]));
    if (value >= hi[a] && lo[a] < hi[a]) value = std::nextafter(hi[a], lo[a]);
    return value;
  };
  // The point from the bits: base + kx A0 + ky A1 + kz A2, A_a the frame's axis a times its step.
  double along[3][3], base[3], axis[3], half[3];
  double moved = 0, magnitude = 0;
  for (int a = 0; a < 3; ++a) {
    axis[a] = std::sqrt(f.turn[a][0] * f.turn[a][0] + f.turn[a][1] * f.turn[a][1] + f.turn[a][2] * f.turn[a][2]);
    half[a] = std::fabs(double(hi[a]));
    moved += half[a] * axis[a];
    for (int c = 0; c < 3; ++c) along[a][c] = step[a] * f.turn[a][c];
  }
  for (int c = 0; c < 3; ++c) {
    base[c] = double(lo[0]) * f.turn[0][c] + double(lo[1]) * f.turn[1][c] + double(lo[2]) * f.turn[2][c] + f.shift[c];
    magnitude += std::fabs(f.shift[c]);
  }
  magnitude += 6 * moved;
  const double error = f.error + 2 * (2 * kSingleRounding * moved + 1e-14 * magnitude) + 1e-37;
  const double arcErrorBound = ArcErrorOf(f, error);
  // A length beyond these is surely, less error, beyond the reach and away from the origin; the
  // part in 10^9 covers their own rounding and the length's.
  const double beyondLength = (f.reachLimit + error) * (1 + 1e-9);
  const double awayLength = (error + 1e-9) * (1 + 1e-9);
  TryStages stages;
  PrepareTryStages(f, half, axis, along, base, arcErrorBound, awayLength, stages);
  const int o0 = stages.order[0], o1 = stages.order[1], o2 = stages.order[2];
  const uint64_t offset0 = uint64_t(o0) * fast::kRandomStep, offset1 = uint64_t(o1) * fast::kRandomStep,
                 offset2 = uint64_t(o2) * fast::kRandomStep;
  const uint32_t refusedFrom = stages.refusedFrom, refusedSpan = stages.refusedSpan;
  const double second = stages.second, third = stages.third;
  const double g0 = stages.slope[0], g1 = stages.slope[1], g2 = stages.slope[2];
  for (int k = 0; k < kAimPointTries; ++k) {
    const uint64_t before = state;  // the state before the try's draws; state after them
    state += 3 * fast::kRandomStep;
    uint64_t at = before + offset0;
    const uint32_t first = fast::NextTopBits(at);
    if (__builtin_expect(uint32_t(first - refusedFrom) <= refusedSpan, 1)) continue;
    at = before + offset1;
    const uint32_t next = fast::NextTopBits(at);
    const double lead = double(first) * g0 + double(next) * g1;
    if (second + lead < 0) continue;
    at = before + offset2;
    const uint32_t last = fast::NextTopBits(at);
    if (third + lead + double(last) * g2 < 0) continue;
    uint32_t bits[3];
    bits[o0] = first;
    bits[o1] = next;
    bits[o2] = last;
    const double x = bits[0], y = bits[1], z = bits[2];
    double l[3];
    for (int c = 0; c < 3; ++c) l[c] = x * along[0][c] + y * along[1][c] + z * along[2][c] + base[c];
    const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    const double onBarrel = l[0] * f.barrel[0] + l[1] * f.barrel[1] + l[2] * f.barrel[2];
    if (length > beyondLength) continue;
    if (length > awayLength && onBarrel < f.arcCosine * length - arcErrorBound) continue;
    SeedRandom(state);
    ++WorkCounts.AimPointsTested;
    const D3DVECTOR q{drawn(bits[0], 0), drawn(bits[1], 1), drawn(bits[2], 2)};
    Single distance;
    if (InReachAndArc(ObjectPosition(q, ObjectStation, 1, 0), ship, weapon, w, reach, arc, distance))
      return StationPointFound(q, distance);
  }
  SeedRandom(state);
  return TargetCandidate{};
}

TargetCandidate FastAimTries(Integer ship, Integer weapon, Integer arc, Single reach, const ShipWeapon& w,
                             const D3DVECTOR& extents, const AimTryFrame& f) {
  const uint64_t state = RandomGeneratorState();
  // An axis with lo > hi draws nothing.
  const bool draws[3] = {!(-extents.x > extents.x), !(-extents.y > extents.y), !(-extents.z > extents.z)};
  if (FastPaths.AimTrySkips && HullBoxOutsideArc(f, extents)) {
    // Every try refused: the generator moves on by the tries' draws, the state the tries would leave.
    const uint64_t count = uint64_t(draws[0]) + uint64_t(draws[1]) + uint64_t(draws[2]);
    SeedRandom(state + fast::kRandomStep * count * kAimPointTries);
    ++WorkCounts.AimSearchesSkipped;
    return TargetCandidate{};
  }
  if (draws[0] && draws[1] && draws[2]) return RunAimTryStages(ship, weapon, arc, reach, w, extents, f, state);
  return RunAimTries<false>(ship, weapon, arc, reach, w, extents, f, state);
}

// The tries of a search the pre-tests let through, out of line: most searches end in a refusal,
// which then keeps to a small frame.
[[gnu::noinline]] TargetCandidate RunAimSearch(const EnemyShip& s, const ShipWeapon& w, Integer ship, Integer weapon,
                                               Integer arc, Single reach, const MountNorms* mount) {
  const D3DVECTOR extents = SharesHeld(ship) ? HeldHullExtents() : StationHullExtents();
  AimTryFrame frame;
  if (mount && !RandomSeamSet() && PrepareAimTries(s, ship, w, *mount, arc, reach, extents, frame))
    return FastAimTries(ship, weapon, arc, reach, w, extents, frame);
  return LiteralAimTries(ship, weapon, arc, reach, w, extents);
}

// s is EnemyShips[ship] and w its Weapons[weapon]. kReachMemo: the turret's reach memo serves its
// present frame (the quick refusal has just looked), so it holds the frame's largest axis scale.
template <bool kReachMemo>
TargetCandidate SelectAimPoint(const EnemyShip& s, const ShipWeapon& w, Integer ship, Integer weapon, Integer arc,
                               Single reach) {
  if (!IsTrue(Station.Exists)) return TargetCandidate{};
  const D3DVECTOR centre = StationCentreInMount(ship, weapon, w);
  // SpheresOverlap(D3DVECTOR{}, 0, centre, reach), in line: the same Single length and sum. The
  // difference from the origin only turns the components' signs, which the squares drop, so its
  // length is centre's, whose double the arc pre-test takes as well.
  const double centreLength = CentreDistance(centre);
  const Single apart = static_cast<Single>(centreLength);
  if (!(static_cast<Single>(0.0 + reach) >= apart)) return TargetCandidate{};
  MountNorms norms;
  const MountNorms* mount = nullptr;
  if (FastPaths.AimTries) {
    if (kReachMemo) {
      norms = MountNorms{w.ReachMountScale, std::numeric_limits<double>::quiet_NaN()};
    } else {
      const MountScaleSlot& slot = RememberedMountScale(w.InverseMount);
      norms = MountNorms{slot.scale, slot.turnNorm};
    }
    mount = &norms;
  }
  if (!StationMayBeInArc(s, w, ship, weapon, arc, centre, centreLength, mount)) return TargetCandidate{};
  return RunAimSearch(s, w, ship, weapon, arc, reach, mount);
}

// What SelectAimPoint<true> goes on to once the arc pre-test has admitted the station, for
// SelectReadyAimPoint below.
[[gnu::noinline]] TargetCandidate RunAdmittedSearch(const EnemyShip& s, const ShipWeapon& w, Integer ship,
                                                    Integer weapon, Integer arc, Single reach) {
  const MountNorms norms{w.ReachMountScale, std::numeric_limits<double>::quiet_NaN()};
  return RunAimSearch(s, w, ship, weapon, arc, reach, &norms);
}

// SelectAimPoint<true> from the start, out of line: SelectReadyAimPoint's way for what it does
// not decide itself.
[[gnu::noinline]] TargetCandidate SelectHeldAimPointAgain(const EnemyShip& s, const ShipWeapon& w, Integer ship,
                                                          Integer weapon, Integer arc, Single reach) {
  return SelectAimPoint<true>(s, w, ship, weapon, arc, reach);
}

// SelectAimPoint<true> for a held ship whose point and reach memo are ready, written out as far as
// its refusals: StationCentreInMount's transforms of the ready held point, the same Single reach
// test, then the ship's arc shares worked out if not yet (as StationMayBeInArc would, at the same
// point), StationMayBeInArc's radius from them and the reach memo's mount scale (its products in
// their order), and SphereMayBeInArcAt's own decision of the cosines. What that leaves undecided
// runs SelectAimPoint<true> from the start; that redoes only memos and tests, without a draw.
// Every way on is a call in tail position, so the common refusals make no call: a small frame.
[[gnu::noinline]] TargetCandidate SelectReadyAimPoint(const EnemyShip& s, const ShipWeapon& w, Integer ship,
                                                      Integer weapon, Integer arc, Single reach) {
  if (!FastPaths.AimTries || !SharesHeld(ship) || LiteralArcPreTest)
    return SelectHeldAimPointAgain(s, w, ship, weapon, arc, reach);
  if (!IsTrue(Station.Exists)) return TargetCandidate{};
  const D3DVECTOR centre = fast::VecScale(HeldPointTransformed(w.InverseMount), static_cast<Single>(1.0 / w.Scale));
  // CentreDistance.
  const double centreLength =
      std::sqrt(double(centre.x) * centre.x + double(centre.y) * centre.y + double(centre.z) * centre.z);
  const Single apart = static_cast<Single>(centreLength);
  if (!(static_cast<Single>(0.0 + reach) >= apart)) return TargetCandidate{};
  if (!held.arcReady) HeldArcReady(s, ship);
  if (!held.originIsCentre) return SelectHeldAimPointAgain(s, w, ship, weapon, arc, reach);
  // StationMayBeInArc's radius from the held shares and the reach memo's mount scale.
  const double r = held.arcRadius * w.ReachMountScale / double(w.Scale);
  using arc_pretest::Decision;
  const Decision decision = arc_pretest::DecideAt(w.BarrelDirection, centre, centreLength, r, arc);
  if (decision == Decision::Refused) return TargetCandidate{};
  if (decision == Decision::Admitted) return RunAdmittedSearch(s, w, ship, weapon, arc, reach);
  return SelectHeldAimPointAgain(s, w, ship, weapon, arc, reach);
}

// An entry of the candidate list still names what the projectile update put there: an active
// player missile, torpedo or drone.
bool IsIncomingThreat(const TargetCandidate& entry) {
  if (entry.Kind != ObjectEffect || !ActiveEffects.Valid(entry.Index)) return false;
  const EffectRec& e = ActiveEffects[entry.Index];
  const Integer type = e.Weapon.Type;
  return IsTrue(e.Active) && e.Kind == EffectProjectile && e.OwnerKind == ObjectStation &&
         (type == WeaponMissile || type == WeaponTorpedo || type == WeaponDrone);
}

// s is EnemyShips[ship] and w its Weapons[weapon], as held by the caller; the list's entries are
// read within its bounds without a second range check.
TargetCandidate SelectThreat(const EnemyShip& s, const ShipWeapon& w, Integer ship, Integer weapon, Integer arc,
                             Single reach, Integer type) {
  // Torpedoes, singularities and drones cannot hit a projectile.
  if (type == WeaponTorpedo || type == WeaponSingularity || type == WeaponDrone) return TargetCandidate{};
  TargetCandidate best;
  const Long last = s.Candidates.Upper();
  for (Long k = 1; k <= last; ++k) {
    const TargetCandidate& entry = s.Candidates.items[static_cast<size_t>(k)];
    if (!IsIncomingThreat(entry)) continue;
    const EffectRec& threat = ActiveEffects[entry.Index];
    // A missile meets every kind of threat; anything else only missiles.
    if (type != WeaponMissile && threat.Weapon.Type != WeaponMissile) continue;
    Single distance;
    if (!InReachAndArc(threat.Position, ship, weapon, w, reach, arc, distance)) continue;
    const Single score = threat.Weapon.Damage;
    const bool better = best.Kind == 0 || score > best.Score || (score == best.Score && distance < best.Distance);
    if (!better) continue;
    best.Index = entry.Index;
    best.Kind = ObjectEffect;
    best.Distance = distance;
    best.Score = score;
    best.Point = D3DVECTOR{};
  }
  return best;
}

// The held ship's attack search with the quick refusal's slower steps: its reach memo worked out
// again, or the held point first asked for. Both are then ready for SelectReadyAimPoint. The point
// is worked out in line: the first searching turret of every ship comes this way, and with no
// call before SelectReadyAimPoint's but the memo's (rare) the frame stays small.
[[gnu::noinline]] TargetCandidate SelectHeldAimPoint(const EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon,
                                                     Integer arc, Single reach) {
  if (!ReachMemoServes(w)) MemoReachBounds(w);
  if (!held.pointReady) WorkOutHeldPoint();
  if (HeldPointBeyondReach(w, reach)) return TargetCandidate{};
  return SelectReadyAimPoint(s, w, ship, weapon, arc, reach);
}

// SelectShipTarget on the records held: s is EnemyShips[ship] and w its Weapons[weapon]. Forced
// in line: left to itself the compiler also kept SelectAimPoint whole, its refusal of a lost
// station no longer taken in its callers. A memo that serves and a held point already worked out
// take the quick refusal in line, where every other way on is a call in tail position: the common
// refusals then make no call and keep a small frame.
[[gnu::always_inline]] inline TargetCandidate SelectHeldTarget(const EnemyShip& s, ShipWeapon& w, Integer ship,
                                                               Integer weapon, Integer arc, Single range,
                                                               Integer type, VBool defend) {
  const Single reach = static_cast<Single>(double(range) / w.Scale);
  if (IsTrue(defend)) {
    // Most ships have no incoming projectile near them: an empty list chooses nothing, without the call.
    if (s.Candidates.Upper() < 1) return TargetCandidate{};
    return SelectThreat(s, w, ship, weapon, arc, reach, type);
  }
  if (FastPaths.TurretReach && held.ship == ship) {
    if (!held.pointReady || !ReachMemoServes(w)) return SelectHeldAimPoint(s, w, ship, weapon, arc, reach);
    if (HeldPointBeyondReach(w, reach)) return TargetCandidate{};
    return SelectReadyAimPoint(s, w, ship, weapon, arc, reach);
  }
  return SelectAimPoint<false>(s, w, ship, weapon, arc, reach);
}

}  // namespace

TargetCandidate SelectShipTarget(Integer ship, Integer weaponIndex, Integer arc, Single range, Integer type,
                                 VBool defend) {
  if (!EnemyShips.Valid(ship) || !EnemyShips[ship].Weapons.Valid(weaponIndex)) return TargetCandidate{};
  EnemyShip& s = EnemyShips[ship];
  return SelectHeldTarget(s, s.Weapons[weaponIndex], ship, weaponIndex, arc, range, type, defend);
}

TargetCandidate SelectShipTarget(const EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon) {
  return SelectHeldTarget(s, w, ship, weapon, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
}

void HoldStationInShipFrame(Integer ship) {
  held.ship = EnemyShips.Valid(ship) ? ship : 0;
  held.pointReady = held.boxReady = held.arcReady = held.stagesReady = false;
  // The walk holds the ships in index order: the next one's scale slot is asked for a whole ship
  // update before its turrets' arc pre-test reads it. A prefetch changes no result.
  const size_t next = static_cast<size_t>(ship) + 1;
  if (next < shipScales.size()) PrefetchLine(&shipScales[next]);
}

void ReleaseStationInShipFrame() { held.ship = 0; }

void HoldStationForFleet() {
  fleetStation.held = true;
  fleetStation.ready = false;
}

void ReleaseStationForFleet() { fleetStation.held = false; }
