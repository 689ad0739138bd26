// The ships in the proximity grid, and the once-a-frame massing counts.
//
// Each live ship enters four parts into the ShipParts lists of a 2 x 2 block of cells: its own
// cell and the neighbours toward which it lies, so a projectile that looks only at its own cell
// still finds a ship near the cell's edge. The list rules (swap-removal, renaming the moved
// entry's slot) are the backdrop's; this file keeps the ships' records of them.
//
// The massing count of one ship compares it with every later live ship: quadratic over the fleet,
// and kept as the reference of CountFleetMassing, which finds the same pairs through a spatial
// hash of the fleet and counts them with the same distance, so the counts come out identical.
// Few ships' counts are ever read (only by station weapons that prefer massed ships, and by the
// snapshots), so the count can also be left owed: the hash stays frozen until the next count and
// a ship's count is worked out from it the first time it is read.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_inline.h"

namespace {

constexpr GridListOf<GridShipPart> kShipParts = &GridCell::ShipParts;

// Cells of the massing hash: kMassReach of them span more than the 10-unit reach, so that every
// pair closer than 10 units lies in cells at most kMassReach apart on x and on z whatever the
// rounding of the coordinates. Cells smaller than the reach leave fewer far pairs in the block
// searched (7 x 7 cells of 3.5 units against 3 x 3 of 12: 600 square units against 1296).
constexpr double kMassCell = 3.5;
constexpr long long kMassReach = 3;
constexpr long long kMassCellLimit = 1 << 20;  // farther ships share the border cells
constexpr long long kMassRow = 4 * kMassCellLimit;

// A live ship in the hash: its cell key (row by row on z, then x), its position, its index and its
// place among the entries as the count gathered them (in index order).
struct MassEntry {
  long long key;
  Single x, y, z;
  Integer ship;
  Long gathered;
};
// The pairs found for one entry, by the first radius they count for (1 .. 10; 11 counts for none).
using MassBins = std::array<Long, 12>;

// Kept between frames: the fleet's frames allocate nothing. massNext: the on-demand count's
// entries (its first massGathered, below) gathered while the ships still read their owed counts
// from massHash.
std::vector<MassEntry> massHash;
std::vector<MassEntry> massNext;
std::vector<MassBins> massBins;

// On demand, the entries above are the frozen ones of count number massCount, and a ship owing
// that count names its entry by the order they were gathered in. The first read sorts them
// (massSorted), massSlot then gives each gathered entry's sorted place, and massBins[p] holds
// sorted entry p's count once massWorked[p] is set (summed up to each radius). massFrozen: records
// may still owe a count from them.
std::vector<Long> massSlot;
std::vector<unsigned char> massWorked;
Long massCount = 0;
bool massFrozen = false;
bool massSorted = false;

long long MassCell(Single value) {
  const double c = std::floor(double(value) / kMassCell);
  return static_cast<long long>(std::clamp(c, double(-kMassCellLimit), double(kMassCellLimit)));
}

long long MassKey(long long cx, long long cz) { return cz * kMassRow + cx; }

// The pair (ship, other), ship < other: the literal count's distance and its ten radii.
void CountPair(EnemyShip& s, EnemyShip& other) {
  ++WorkCounts.MassingPairs;
  Single distance;
  SpheresOverlap(s.Position, 1, other.Position, 0, distance);
  for (Integer r = 1; r <= 10; ++r) {
    if (distance < r) {
      ++s.NearCount[r];
      ++other.NearCount[r];
    }
  }
}

// The same pair on the fast path: SpheresOverlap's distance (the difference stored as Singles, its
// length in double stored as a Single; the same either way round, the differences only changing
// sign) written out. A pair whose square is 100 or more rounds to at least 10 and counts for no
// radius (bin 11); a nearer one counts for every radius above its distance, from its bin on.
inline size_t PairBin(const MassEntry& a, const MassEntry& b) {
  const Single dx = static_cast<Single>(double(a.x) - b.x);
  const Single dy = static_cast<Single>(double(a.y) - b.y);
  const Single dz = static_cast<Single>(double(a.z) - b.z);
  const double square = double(dx) * dx + double(dy) * dy + double(dz) * dz;
  if (!(square < 100)) return 11;
  const Single distance = static_cast<Single>(std::sqrt(square));
  return static_cast<size_t>(distance) + 1;  // distance < r exactly from r = bin on
}

inline void BinPair(const MassEntry& a, const MassEntry& b, MassBins& binsA, MassBins& binsB) {
  const size_t bin = PairBin(a, b);
  if (bin > 10) return;
  ++binsA[bin];
  ++binsB[bin];
}

// Every pair between the entries [from, to) and [first, last), or within [from, to) when they are
// the same range. Returns the pairs taken.
long long BinPairs(size_t from, size_t to, size_t first, size_t last) {
  long long pairs = 0;
  for (size_t a = from; a < to; ++a) {
    const MassEntry& e = massHash[a];
    MassBins& bins = massBins[a];
    for (size_t b = first == from ? a + 1 : first; b < last; ++b) BinPair(e, massHash[b], bins, massBins[b]);
    pairs += static_cast<long long>(last - (first == from ? a + 1 : first));
  }
  return pairs;
}

// The largest double whose square root, rounded to Single, is at most 40: its root in double is
// at most 40 + 2^-19, half way to the next Single (40's last bit is even, so that half way rounds
// down). The root rounds correctly and never falls as its argument grows, so a square is within
// 40 exactly when it is at most this one.
double EmpReachSquare() {
  const double halfWay = 40.0 + 0x1p-19;
  double square = halfWay * halfWay;
  while (std::sqrt(square) > halfWay) square = std::nextafter(square, 0.0);
  while (std::sqrt(std::nextafter(square, HUGE_VAL)) <= halfWay) square = std::nextafter(square, HUGE_VAL);
  return square;
}
const double kEmpReachSquare = EmpReachSquare();

// The EMP counters take the ships in index order: they round at every step.
void CountEmpRange(const EnemyShip& s) {
  // SpheresOverlap(s.Position, 0, origin, 40, distance) written out: every live ship, every frame.
  // Its distance is fast::VecLength of the position (less the origin's zeros, which leaves each
  // coordinate as it is), within 40 as its square, a sum of squares (never negative; NaN fails).
  const Single x = s.Position.x, y = s.Position.y, z = s.Position.z;
  if (double(x) * x + double(y) * y + double(z) * z <= kEmpReachSquare) {
    StationRec& station = Mission.Station;
    // A large fleet overflows 16 bits: add in 32 bits, rounding each step, and saturate.
    station.TargetsInEmpRange = ClampToInteger(Long{station.TargetsInEmpRange} + 1);
    // A full sum stays full: 32767 plus a shield that is not negative nor NaN rounds to 32767 or
    // more, which RoundInt saturates to 32767 (a large fleet fills it early in the walk). RoundInt
    // in line: its library call would make every ship's count keep its registers.
    if (!(station.ShieldsInEmpRange == INT16_MAX && s.Shield >= 0))
      station.ShieldsInEmpRange = fast::RoundToInteger(double(station.ShieldsInEmpRange) + s.Shield);
  }
}

bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every live ship's EMP count, in index order as the literal count takes them.
void CountFleetEmpRange() {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i)
    if (IsTrue(EnemyShips[i].Info.Alive)) CountEmpRange(EnemyShips[i]);
}

// The live ships with finite positions, in index order: the positions the count takes. A ship off
// every finite position is never closer than anything: the literal count's distance is NaN or
// infinite for it, so it stays out.
void GatherMassEntries() {
  massHash.clear();
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    if (IsTrue(s.Info.Alive) && Finite(s.Position))
      massHash.push_back(MassEntry{0, s.Position.x, s.Position.y, s.Position.z, static_cast<Integer>(i),
                                   static_cast<Long>(massHash.size())});
  }
}

// The gathered entries keyed by cell and sorted by cell and index: the hash both fast forms count on.
void SortMassEntries() {
  for (MassEntry& e : massHash) e.key = MassKey(MassCell(e.x), MassCell(e.z));
  std::sort(massHash.begin(), massHash.end(), [](const MassEntry& a, const MassEntry& b) {
    return a.key != b.key ? a.key < b.key : a.ship < b.ship;
  });
}

// The first read of a frozen count: the hash sorted and its counts made ready to work out.
void SortFrozenEntries() {
  SortMassEntries();
  const size_t n = massHash.size();
  massSlot.resize(n);
  for (size_t p = 0; p < n; ++p) massSlot[static_cast<size_t>(massHash[p].gathered)] = static_cast<Long>(p);
  massBins.assign(n, MassBins{});
  massWorked.assign(n, 0);
  massSorted = true;
}

// Entry k's count from the frozen hash: its pairs with every other entry within kMassReach cells
// on x and on z (the block the whole-fleet count pairs it with), summed up to each radius.
const MassBins& OwedCount(size_t k) {
  MassBins& bins = massBins[k];
  if (massWorked[k] != 0) return bins;
  const MassEntry& e = massHash[k];
  const long long cx = MassCell(e.x), cz = MassCell(e.z);
  long long pairs = 0;
  for (long long dz = -kMassReach; dz <= kMassReach; ++dz) {
    const long long low = MassKey(cx - kMassReach, cz + dz), high = MassKey(cx + kMassReach, cz + dz);
    size_t b = static_cast<size_t>(
        std::lower_bound(massHash.begin(), massHash.end(), low, [](const MassEntry& m, long long key) {
          return m.key < key;
        }) - massHash.begin());
    for (; b < massHash.size() && massHash[b].key <= high; ++b) {
      if (b == k) continue;
      ++bins[PairBin(e, massHash[b])];
      ++pairs;
    }
  }
  WorkCounts.MassingPairs += pairs;
  Long count = 0;
  for (size_t r = 1; r <= 10; ++r) {
    count += bins[r];
    bins[r] = count;
  }
  massWorked[k] = 1;
  return bins;
}

const MassBins& OwedCount(const EnemyShip& s) {
  assert(s.MassCountNumber == massCount && "a copy of the fleet outlived the count it owes");
  if (!massSorted) SortFrozenEntries();
  return OwedCount(static_cast<size_t>(massSlot[static_cast<size_t>(s.MassOwed - 1)]));
}

// A ship's owed count added to NearCount as the count's increments would have added it.
void SettleShip(EnemyShip& s) {
  const MassBins& owed = OwedCount(s);
  for (size_t r = 1; r <= 10; ++r) s.NearCount[r] = static_cast<Integer>(s.NearCount[r] + owed[r]);
  s.MassOwed = 0;
}

// Between BeginFleetMassing and EndFleetMassing: whether records may still owe the last count.
bool massOwing = false;

// The on-demand count in one walk over the fleet, in index order: each ship settles what it still
// owes the last count (from the frozen massHash), then owes the new one (gathered into massNext)
// and enters the EMP counters. The same steps as settling every ship, gathering every ship and
// counting every ship in turn: each step reads and writes only its own ship's record, the frozen
// hash and the counters, so taking them ship by ship changes nothing but the passes over the
// records.
void OweFleetMassing() {
  BeginFleetMassing();
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) OweShipMassing(EnemyShips[i], static_cast<Integer>(i));
  EndFleetMassing();
}

// The sign of a coordinate against its cell centre.
Single SideOf(Single value, Single centre) { return value > centre ? 1.0f : (value < centre ? -1.0f : 0.0f); }

// Where a ship's four cells stay the same (FastPaths.ShipGridBoxes), by ship index: the cells of
// parts 1 .. 4 and a box of positions that all give them. The cells follow from each
// coordinate's cell and side of the cell's centre alone, so a position inside the box and a ship
// entered in cells equal to those are all a hit needs: an entry serves whichever ship it meets,
// whatever moved in the list since. The cells are compared as the registration compares them, by
// value: a ship entered in cell +0 from one side of the centre line and flying on the other side,
// where its cell comes out as -0, keeps its entry. Kept between frames.
// An entry fills one cache line of its own (aligned to it): the registration reads it whole.
struct alignas(64) GridBox {
  Single XLow, XHigh, ZLow, ZHigh;
  fast::SingleQuad Cells[3];  // GridCells 1 .. 4 as they follow from the box's positions, all finite
};
std::vector<GridBox> gridBoxes;
static_assert(sizeof(GridBox) == 64);

// The fleet's walk registers the ships in index order, and the boxes lie in a block of their own
// that the drawing between frames has evicted: the box of the ship after next is asked for while
// this one is registered. A prefetch changes no result.
inline void PrefetchGridBox(Integer ship) {
  const size_t ahead = static_cast<size_t>(ship) + 2;
  if (ship >= 1 && ahead < gridBoxes.size()) PrefetchLine(&gridBoxes[ahead]);
}

// std::nextafter(x, up ? HUGE_VALF : -HUGE_VALF) for an x that is not NaN, without the library's
// call: the neighbouring Single is the one whose bits lie one further from zero when x lies on
// that side of it, one nearer otherwise; from a zero of either sign it is the smallest
// subnormal, and an infinity in the direction stays where it is.
Single NextToward(Single x, bool up) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  if ((bits & 0x7fffffffu) == 0) return std::bit_cast<Single>(up ? 1u : 0x80000001u);
  if (up ? x == HUGE_VALF : x == -HUGE_VALF) return x;
  return std::bit_cast<Single>((x > 0) == up ? bits + 1 : bits - 1);
}

// An interval about the coordinate v in which its cell and its side of the centre stay v's: the
// side's half of the cell up to the last Single short of its edge (centre +- 2.5 rounded), or
// where that one lies in the next cell, up to 2.4 from the centre. SnapToGrid's cell never falls
// as the coordinate grows, so an interval whose ends have v's cell has it throughout; an end that
// does not is pulled in to v itself. Reaching the edge matters: a ship flying through the last
// tenth of a half would otherwise be worked out again every frame it spends there.
void KeepInterval(Single v, Single cell, Single centre, Single side, Single& low, Single& high) {
  auto cellOf = [](Single x) { return SnapToGrid(D3DVECTOR{x, 0, 0}).x; };
  low = high = v;
  if (side > 0) {
    const Single nearEnd = NextToward(centre, true);
    const Single edgeEnd = NextToward(static_cast<Single>(double(centre) + 2.5), false);
    if (nearEnd <= v && cellOf(nearEnd) == cell) low = nearEnd;
    if (edgeEnd >= v && cellOf(edgeEnd) == cell) {
      high = edgeEnd;
    } else {
      const Single farEnd = static_cast<Single>(double(centre) + 2.4);
      if (farEnd >= v && cellOf(farEnd) == cell) high = farEnd;
    }
  } else if (side < 0) {
    const Single nearEnd = NextToward(centre, false);
    const Single edgeEnd = NextToward(static_cast<Single>(double(centre) - 2.5), true);
    if (nearEnd >= v && cellOf(nearEnd) == cell) high = nearEnd;
    if (edgeEnd <= v && cellOf(edgeEnd) == cell) {
      low = edgeEnd;
    } else {
      const Single farEnd = static_cast<Single>(double(centre) - 2.4);
      if (farEnd <= v && cellOf(farEnd) == cell) low = farEnd;
    }
  }
}

// True when RegisterShipInGrid would find the ship's four cells kept (FastPaths.ShipGridBoxes).
bool InsideGridBox(const EnemyShip& s, Integer ship) {
  if (ship < 1 || static_cast<size_t>(ship) >= gridBoxes.size()) return false;
  const GridBox& box = gridBoxes[static_cast<size_t>(ship)];
  const Single x = s.Position.x, z = s.Position.z;
  if (!(x >= box.XLow && x <= box.XHigh && z >= box.ZLow && z <= box.ZHigh)) return false;
  // Every y of the cells is +0 on both sides, so only x and z can differ.
  static_assert(sizeof box.Cells == 4 * sizeof s.GridCells[1]);
#if defined(__SSE2__)
  // The entered cells read straight into registers, the lanes that differ gathered in one mask.
  const float* entered = reinterpret_cast<const float*>(&s.GridCells[1]);
  const __m128 differ = _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(_mm_loadu_ps(entered), __m128(box.Cells[0])),
                                            _mm_cmpneq_ps(_mm_loadu_ps(entered + 4), __m128(box.Cells[1]))),
                                  _mm_cmpneq_ps(_mm_loadu_ps(entered + 8), __m128(box.Cells[2])));
  return _mm_movemask_ps(differ) == 0;
#else
  fast::SingleQuad entered[3];
  std::memcpy(entered, &s.GridCells[1], sizeof entered);
  return !fast::AnyLane((entered[0] != box.Cells[0]) | (entered[1] != box.Cells[1]) | (entered[2] != box.Cells[2]));
#endif
}

void KeepGridBox(const EnemyShip& s, Integer ship, const D3DVECTOR& c, Single cx, Single cz, Single dx, Single dz,
                 const D3DVECTOR (&cells)[5]) {
  if (ship < 1 || !std::isfinite(c.x) || !std::isfinite(c.z)) return;
  const size_t at = static_cast<size_t>(ship);
  if (gridBoxes.size() <= at) gridBoxes.resize(std::max(at + 1, 2 * gridBoxes.size()));
  GridBox& box = gridBoxes[at];
  KeepInterval(s.Position.x, c.x, cx, dx, box.XLow, box.XHigh);
  KeepInterval(s.Position.z, c.z, cz, dz, box.ZLow, box.ZHigh);
  std::memcpy(box.Cells, &cells[1], sizeof box.Cells);
}

}  // namespace

void RegisterShipInGrid(Integer ship) { RegisterShipInGrid(EnemyShips[ship], ship); }

namespace {

// A part of ship s leaves its cell, and the entry moved into its hole takes the slot (it may be
// another part of s).
[[gnu::always_inline]] inline void RemovePartOf(EnemyShip& s, Integer part) {
  const GridRename<GridShipPart> moved = RemoveFromGrid(kShipParts, s.GridCells[part], s.GridSlots[part]);
  if (moved.Slot != 0) EnemyShips[moved.Entry.Ship].GridSlots[moved.Entry.Part] = moved.Slot;
}

// A part of ship s, EnemyShips[ship], enters cell.
[[gnu::always_inline]] inline void AddPartOf(EnemyShip& s, Integer ship, const D3DVECTOR& cell, Integer part) {
  AddToGrid(kShipParts, cell, GridShipPart{part, ship}, s.GridCells[part], s.GridSlots[part]);
}

// The cell lists a moved ship's parts leave and enter lie all over the grid, which the drawing
// between frames evicts: each part's move would wait for its old cell's list, then for the entries
// it moves, one part after the other. Asked for together first, the lists (PrefetchPartLists) and
// then their entries (PrefetchPartEntries: the part's own, the last one that fills its hole, the
// end a new part is appended at), the waits overlap. Only the parts whose cell changes (moved).
// A prefetch changes no result.
struct PartLists {
  const List<GridShipPart>* Leaving[5] = {};
  const List<GridShipPart>* Entering[5] = {};
};

// The ship list of a cell to ask for, nullptr outside the grid (NaN included).
const List<GridShipPart>* ListToAsk(const D3DVECTOR& cell) {
  return IsGridCellInside(cell) ? &(GridCellAt(cell).*kShipParts) : nullptr;
}

void PrefetchPartLists(const EnemyShip& s, const D3DVECTOR (&cells)[5], const bool (&moved)[5], PartLists& lists) {
  for (int part = 1; part <= 4; ++part) {
    if (!moved[part]) continue;
    if (s.GridSlots[part] != 0) lists.Leaving[part] = ListToAsk(s.GridCells[part]);
    lists.Entering[part] = ListToAsk(cells[part]);
    if (lists.Leaving[part] != nullptr) PrefetchLine(lists.Leaving[part]);
    if (lists.Entering[part] != nullptr) PrefetchLine(lists.Entering[part]);
  }
}

void PrefetchPartEntries(const EnemyShip& s, const PartLists& lists) {
  for (int part = 1; part <= 4; ++part) {
    if (const List<GridShipPart>* list = lists.Leaving[part]) {
      const std::vector<GridShipPart>& items = list->items;
      const size_t slot = static_cast<size_t>(s.GridSlots[part]);
      if (slot < items.size()) PrefetchLine(items.data() + slot);
      if (!items.empty()) PrefetchLine(items.data() + (items.size() - 1));
    }
    if (const List<GridShipPart>* list = lists.Entering[part]) {
      const std::vector<GridShipPart>& items = list->items;
      if (!items.empty()) PrefetchLine(items.data() + (items.size() - 1));
    }
  }
}

// RegisterShipInGrid for a moved ship outside its grid box: out of line, so that the usual cases
// above it need no registers saved.
[[gnu::noinline]] void RegisterMovedShip(EnemyShip& s, Integer ship) {
  const D3DVECTOR c = SnapToGrid(s.Position);
  // The cell's centre, c x 5 rounded half to even: c is a whole number (or not finite), so the
  // product is exact in double and already whole, and the rounding would leave it as it is.
  const Single cx = static_cast<Single>(double(c.x) * 5);
  const Single cz = static_cast<Single>(double(c.z) * 5);
  const Single dx = SideOf(s.Position.x, cx);
  const Single dz = SideOf(s.Position.z, cz);
  const D3DVECTOR cells[5] = {
      {}, c, D3DVECTOR{c.x + dx, 0, c.z}, D3DVECTOR{c.x, 0, c.z + dz}, D3DVECTOR{c.x + dx, 0, c.z + dz}};
  // MoveShipPartInGrid's own test of an unchanged cell, taken before the call: most moving ships
  // keep all four cells, and are done with one test of the four. A move renames slots only, never
  // another part's cell, so the parts to move stand through the moves.
  const std::array<D3DVECTOR, 5>& entered = s.GridCells;
  auto kept = [&](int part) { return entered[part].x == cells[part].x && entered[part].z == cells[part].z; };
  const bool moved[5] = {false, !kept(1), !kept(2), !kept(3), !kept(4)};
  const bool any = moved[1] || moved[2] || moved[3] || moved[4];
  // The lists are asked for before the box is worked out, so that their waits overlap its work.
  PartLists lists;
  if (any) PrefetchPartLists(s, cells, moved, lists);
  // The box needs only the position and the cells it names (the moves below change neither).
  if (FastPaths.ShipGridBoxes) KeepGridBox(s, ship, c, cx, cz, dx, dz, cells);
  // MoveShipPartInGrid's steps on the record at hand (its test of an unchanged cell is the one
  // above).
  if (any) {
    PrefetchPartEntries(s, lists);
    for (Integer part = 1; part <= 4; ++part) {
      if (!moved[part]) continue;
      RemovePartOf(s, part);
      AddPartOf(s, ship, cells[part], part);
    }
  }
  s.GridDirty = kFalse;
}

}  // namespace

void RegisterShipInGrid(EnemyShip& s, Integer ship) {
  s.NearCount = {};
  s.MassOwed = 0;
  if (FastPaths.ShipGridBoxes) PrefetchGridBox(ship);
  if (!IsTrue(s.GridDirty)) return;
  if (FastPaths.ShipGridBoxes && InsideGridBox(s, ship)) {
    ++WorkCounts.GridBoxesKept;
    s.GridDirty = kFalse;
    return;
  }
  RegisterMovedShip(s, ship);
}

void MoveShipPartInGrid(Integer ship, Integer part, const D3DVECTOR& newCell) {
  const D3DVECTOR old = EnemyShips[ship].GridCells[part];
  if (old.x == newCell.x && old.z == newCell.z) return;
  const D3DVECTOR target = newCell;  // the caller may pass a field of the ship
  RemoveShipPartFromGrid(ship, part);
  AddShipPartToGrid(ship, target, part);
}

void AddShipPartToGrid(Integer ship, const D3DVECTOR& cell, Integer part) {
  AddPartOf(EnemyShips[ship], ship, cell, part);
}

void RemoveShipPartFromGrid(Integer ship, Integer part) { RemovePartOf(EnemyShips[ship], part); }

void CountShipMassing(Integer ship) {
  EnemyShip& s = EnemyShips[ship];
  if (!IsTrue(s.Info.Alive)) return;
  for (Long j = ship + 1; j <= EnemyShips.Upper(); ++j) {
    EnemyShip& other = EnemyShips[j];
    if (!IsTrue(other.Info.Alive)) continue;
    CountPair(s, other);
  }
  CountEmpRange(s);
}

Integer ShipNearCount(const EnemyShip& ship, Integer radius) {
  if (ship.MassOwed == 0) return ship.NearCount[radius];
  // What the count's increments would have left, wrapping alike.
  return static_cast<Integer>(ship.NearCount[radius] + OwedCount(ship)[radius]);
}

namespace {

// The entries of massNext gathered so far in the on-demand count; those past them are room, left
// from earlier counts. The walk writes each entry into its place, field by field (a push_back of
// an entry put together on the stack stored it piece by piece and copied it on in wider loads,
// which wait for those stores to land), and the list grows out of line, so that the walk keeps
// few registers. EndFleetMassing cuts the list to the entries gathered.
size_t massGathered = 0;

[[gnu::noinline]] void GrowMassNext() { massNext.resize(std::max<size_t>(64, 2 * massNext.size())); }

}  // namespace

void BeginFleetMassing() {
  massOwing = massFrozen;
  massGathered = 0;
}

void OweShipMassing(EnemyShip& s, Integer ship) {
  if (massOwing && s.MassOwed != 0) SettleShip(s);
  if (!IsTrue(s.Info.Alive)) return;
  if (Finite(s.Position)) {
    const Long gathered = static_cast<Long>(massGathered);
    if (massGathered == massNext.size()) GrowMassNext();
    massNext[massGathered++] = MassEntry{0, s.Position.x, s.Position.y, s.Position.z, ship, gathered};
    s.MassOwed = gathered + 1;
    s.MassCountNumber = massCount + 1;
  }
  CountEmpRange(s);
}

void EndFleetMassing() {
  massNext.resize(massGathered);
  massHash.swap(massNext);
  ++massCount;
  massFrozen = !massHash.empty();
  massSorted = false;
  massOwing = false;
}

void SettleFleetMassing() {
  if (!massFrozen) return;
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    EnemyShip& s = EnemyShips[i];
    if (s.MassOwed != 0) SettleShip(s);
  }
  massFrozen = false;
}

void CountFleetMassing() {
  if (FastPaths.Massing && FastPaths.MassingOnDemand) return OweFleetMassing();
  // The ships still owed the last count (those that died since, the others were registered again)
  // take it before its hash goes.
  SettleFleetMassing();
  if (!FastPaths.Massing) {
    for (Long j = 1; j <= EnemyShips.Upper(); ++j) CountShipMassing(static_cast<Integer>(j));
    return;
  }
  GatherMassEntries();
  const size_t n = massHash.size();
  SortMassEntries();
  massBins.assign(n, MassBins{});

  // Each pair once: a cell with itself, with the kMassReach cells to its right and with the
  // 2 kMassReach + 1 cells about it in each of the next kMassReach rows. Keys run row by row, so
  // each of those row pieces is one run of the sorted entries, and the cells come in key order, so
  // every run's start only moves forward.
  long long pairs = 0;
  std::array<size_t, kMassReach + 1> rowStart{};
  for (size_t from = 0; from < n;) {
    const long long key = massHash[from].key;
    size_t to = from + 1;
    while (to < n && massHash[to].key == key) ++to;
    pairs += BinPairs(from, to, from, to);
    size_t right = to;
    while (right < n && massHash[right].key <= key + kMassReach) ++right;
    pairs += BinPairs(from, to, to, right);
    for (long long dz = 1; dz <= kMassReach; ++dz) {
      size_t& start = rowStart[static_cast<size_t>(dz)];
      const long long low = key + dz * kMassRow - kMassReach;
      while (start < n && massHash[start].key < low) ++start;
      size_t end = start;
      while (end < n && massHash[end].key <= low + 2 * kMassReach) ++end;
      pairs += BinPairs(from, to, start, end);
    }
    from = to;
  }
  WorkCounts.MassingPairs += pairs;

  // The counts add up in any order; NearCount adds them as its increments would, wrapping alike.
  for (size_t k = 0; k < n; ++k) {
    std::array<Integer, 11>& near = EnemyShips[massHash[k].ship].NearCount;
    Long count = 0;
    for (size_t r = 1; r <= 10; ++r) {
      count += massBins[k][r];
      near[r] = static_cast<Integer>(near[r] + count);
    }
  }
  CountFleetEmpRange();
}
