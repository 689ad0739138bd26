// The waypoint search's index of possible blockers (FastPaths.Waypoints): every live ship with a
// finite waypoint, filed by the grid cell of its waypoint and kept from search to search, so that a
// search tests each candidate only against the ships filed in the cells around it.
//
// Waypoints are written in many places (arrivals, attack patterns, spawns, hits, removals that move
// the last ship into a hole, snapshot loads) and none of them tells the index. So each search first
// compares every ship with the copy the index filed it under (alive, waypoint and reach, bit for
// bit; the models' reaches read once per search, or once per walk) and files again only the ships
// that differ: one comparison per ship instead of gathering and sorting the fleet, and a ship's
// record is read only where the index says it may block.
//
// Inside the fleet walk (OpenWaypointWalk .. CloseWaypointWalk) a ship's record is written only in
// its own turn, by a removal that moves the last ship into the walk's index, or by appending; so
// once a search of the walk has compared every ship, a later one compares only the ships from the
// searcher of the last one on (the searcher is the walk's ship). A carrier's flight of 16 searches
// then compares its few new craft instead of the whole fleet 16 times. Nothing in the walk changes a
// model or a Geometry row either, so only the walk's first search reads the models' reaches. A
// searcher behind the last, or anything outside the walk, compares every ship again.
//
// Most candidates a search tries are blocked, and one blocker proves it: any filed ship that
// blocks will do, whichever the cells would have shown first. So with FastPaths.WaypointMemo a
// candidate is first tested against a few ships likely to block it: the one found blocking the
// candidate at the same place in the order of the last search that tried that place (the craft of
// a carrier's flight search from nearby points one after the other), and the last 16 blockers
// found (neighbouring candidates, the same big ship). Each is tested with its filed copy as a
// blocker from the cells would be, so only a candidate that none of them blocks looks at the cells
// and the answer is the cells' answer.
//
// Cells are cubes one and a half times the largest reach filed; a candidate looks at the cells
// within the largest reach plus the search's step of it (with a margin for the rounding of the
// distance), so every ship the overlap test can accept lies in a cell it looks at. A reach too
// large for that (or not finite) makes the search test every filed ship instead. Cell lists are
// doubly linked through the ships' indexes; the cells sit in an open-addressed table rebuilt when
// it fills.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/models.h"

namespace {

constexpr long long kCellLimit = 1 << 16;      // cell coordinates are clamped to +- this
constexpr long long kRow = 4 * kCellLimit;     // key stride between rows and layers
constexpr int kMaxRingsOfCells = 3;            // beyond this a search tests every filed ship

struct FiledShip {
  D3DVECTOR waypoint;
  Single reach = 0;     // its model's ScaleZ
  bool in = false;      // filed in a cell
  Long cell = 0;        // its cell's slot in the table
  Integer next = 0, prev = 0;
};

struct CellSlot {
  long long key = 0;
  bool used = false;
  Integer head = 0;
};

constexpr size_t kRecentBlockers = 16;

struct WaypointGrid {
  bool built = false;
  double cell = 1;           // side of a cell
  double maxReach = 0;       // largest finite reach filed since the last build
  bool endlessReach = false; // a filed reach is infinite
  Long upper = 0;            // ships 1 .. upper compared so far
  Long usedSlots = 0;
  std::vector<FiledShip> ships;  // by ship index
  std::vector<CellSlot> table;   // size a power of two
  std::vector<Single> reaches;   // by Geometry row 0 .. its upper bound, read afresh once per search or walk
  bool walk = false;             // inside the fleet walk
  bool walkCaughtUp = false;     // a search of this walk has compared every ship
  Long walkFrom = 0;             // that walk's last searcher: the ships before it are unchanged since
  std::vector<Integer> memo;     // by a candidate's place in a search's order, from 0: the ship last found blocking there
  Integer recent[kRecentBlockers] = {};  // the blockers found last, the latest first (FastPaths.WaypointMemo)
} grid;

bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }


// The floor of value / cell, clamped: clamped first, the quotient fits a cast that truncates, and
// one step down for a negative one with a fraction floors it (std::floor takes a dozen instructions
// without SSE4.1).
// For finite values only.
long long CellOf(double value) {
  const double c = std::clamp(value / grid.cell, double(-kCellLimit), double(kCellLimit));
  const long long t = static_cast<long long>(c);
  return static_cast<double>(t) > c ? t - 1 : t;
}

long long KeyOf(long long x, long long y, long long z) { return (z * kRow + y) * kRow + x; }

size_t HashOf(long long key) {
  uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// The slot of key, or -1 when no cell has it.
Long FindSlot(long long key) {
  const size_t mask = grid.table.size() - 1;
  for (size_t k = HashOf(key) & mask;; k = (k + 1) & mask) {
    const CellSlot& c = grid.table[k];
    if (!c.used) return -1;
    if (c.key == key) return static_cast<Long>(k);
  }
}

Long SlotFor(long long key) {
  const size_t mask = grid.table.size() - 1;
  for (size_t k = HashOf(key) & mask;; k = (k + 1) & mask) {
    CellSlot& c = grid.table[k];
    if (c.used && c.key == key) return static_cast<Long>(k);
    if (!c.used) {
      c.used = true;
      c.key = key;
      c.head = 0;
      ++grid.usedSlots;
      return static_cast<Long>(k);
    }
  }
}

void Unfile(Integer j) {
  FiledShip& f = grid.ships[static_cast<size_t>(j)];
  if (!f.in) return;
  if (f.prev != 0) grid.ships[static_cast<size_t>(f.prev)].next = f.next;
  else grid.table[static_cast<size_t>(f.cell)].head = f.next;
  if (f.next != 0) grid.ships[static_cast<size_t>(f.next)].prev = f.prev;
  f.in = false;
  f.next = f.prev = 0;
}

// Ship j filed under waypoint and reach, filed already or not. A ship that stays in its cell keeps
// its place in the cell's list: the order of a list decides only which blocker is found first.
void File(Integer j, const D3DVECTOR& waypoint, Single reach) {
  ++WorkCounts.WaypointGathered;
  FiledShip& f = grid.ships[static_cast<size_t>(j)];
  f.waypoint = waypoint;
  f.reach = reach;
  if (std::isinf(reach) && reach > 0) grid.endlessReach = true;
  else if (std::isfinite(reach)) grid.maxReach = std::max(grid.maxReach, double(reach));
  const long long key = KeyOf(CellOf(waypoint.x), CellOf(waypoint.y), CellOf(waypoint.z));
  if (f.in && grid.table[static_cast<size_t>(f.cell)].key == key) return;
  Unfile(j);
  const Long slot = SlotFor(key);
  CellSlot& c = grid.table[static_cast<size_t>(slot)];
  f.in = true;
  f.cell = slot;
  f.prev = 0;
  f.next = c.head;
  if (c.head != 0) grid.ships[static_cast<size_t>(c.head)].prev = j;
  c.head = j;
}

// Every model's reach, looked up once per search instead of once per ship: models may change
// between searches, never during one nor during a fleet walk.
void ReadReaches() {
  const Long rows = std::max<Long>(Geometry.Upper(), 0);
  grid.reaches.resize(static_cast<size_t>(rows) + 1);
  const Single none = GeometryModel(0).ScaleZ;  // row 0 is never valid: the reach of no model
  grid.reaches[0] = none;
  for (Long row = 1; row <= rows; ++row) {
    const Integer slot = Geometry[row].Model1;  // GeometryModel's lookup, for rows known valid
    grid.reaches[static_cast<size_t>(row)] = Models.Valid(slot) ? Models[slot].ScaleZ : none;
  }
}

inline Single ReachOf(Integer row) {
  if (row >= 0 && static_cast<size_t>(row) < grid.reaches.size()) return grid.reaches[static_cast<size_t>(row)];
  return GeometryModel(row).ScaleZ;
}

// What the index should hold for ship j: whether it can block at all, and its reach.
inline bool Fileable(const EnemyShip& s, Single& reach) {
  if (!IsTrue(s.Info.Alive) || !Finite(s.Waypoint)) return false;
  reach = ReachOf(s.Info.Model);
  return true;
}

// Every ship filed afresh, with cells sized to the largest reach among them.
void BuildGrid() {
  const Long upper = EnemyShips.Upper();
  double largest = 0;
  for (Long j = 1; j <= upper; ++j) {
    Single reach;
    if (Fileable(EnemyShips[j], reach) && std::isfinite(reach)) largest = std::max(largest, double(reach));
  }
  grid.cell = 1.5 * std::max(largest, 0.1) + 0.01;
  grid.maxReach = 0;
  grid.endlessReach = false;
  size_t size = 64;
  while (size < 4 * static_cast<size_t>(upper + 1)) size *= 2;
  grid.table.assign(size, CellSlot{});
  grid.usedSlots = 0;
  grid.ships.assign(static_cast<size_t>(upper) + 1, FiledShip{});
  for (Long j = 1; j <= upper; ++j) {
    Single reach;
    if (Fileable(EnemyShips[j], reach)) File(static_cast<Integer>(j), EnemyShips[j].Waypoint, reach);
  }
  grid.upper = upper;
  grid.built = true;
}

// The usual case of a ship filed as it should be: a filed ship unchanged (its filed waypoint is
// finite) or a dead one that is not filed.
inline bool FiledUnchanged(const EnemyShip& s, const FiledShip& f) {
  const bool alive = IsTrue(s.Info.Alive);
  return f.in ? alive && SameBits(f.waypoint, s.Waypoint) && SameBits(f.reach, ReachOf(s.Info.Model)) : !alive;
}

// Whether ship s is filed as it should be.
inline bool FiledAsIs(const EnemyShip& s, const FiledShip& f) {
  if (FiledUnchanged(s, f)) return true;
  Single reach = 0;
  const bool fileable = Fileable(s, reach);
  return fileable == f.in && (!fileable || (SameBits(f.waypoint, s.Waypoint) && SameBits(f.reach, reach)));
}

// Ships from .. the end compared with their filed copies; those that changed are filed again.
void CatchUpGrid(Long from) {
  const Long upper = EnemyShips.Upper();
  WorkCounts.WaypointChecked += std::max<Long>(upper - from + 1, 0);
  if (static_cast<size_t>(upper) + 1 > grid.ships.size()) grid.ships.resize(static_cast<size_t>(upper) + 1);
  for (Long j = upper + 1; j <= grid.upper; ++j) Unfile(static_cast<Integer>(j));
  const EnemyShip* ships = upper >= 1 ? &EnemyShips[0] : nullptr;  // index 0 exists once any ship does
  for (Long j = from; j <= upper; ++j) {
    const EnemyShip& s = ships[j];
    if (FiledUnchanged(s, grid.ships[static_cast<size_t>(j)])) continue;
    // Past the usual case a ship filed differs from its copy or is filed when it should not be.
    Single reach = 0;
    if (Fileable(s, reach)) File(static_cast<Integer>(j), s.Waypoint, reach);
    else Unfile(static_cast<Integer>(j));
  }
  grid.upper = upper;
#ifndef NDEBUG
  for (Long j = 1; j < from && j <= upper; ++j)
    assert(FiledAsIs(ships[j], grid.ships[static_cast<size_t>(j)]) && "a ship behind the walk changed its waypoint");
#endif
}

// WaypointBlocks(j, ...) for a ship filed in this search: its filed waypoint and reach are its
// own (the catch-up has just compared them) and a filed ship is alive.
inline bool FiledShipBlocks(Integer j, Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step) {
  ++WorkCounts.WaypointBlockers;
  if (j == ship) return false;
  const FiledShip& f = grid.ships[static_cast<size_t>(j)];
  Single distance;
  if (!fast::SpheresOverlap(f.waypoint, f.reach, candidate, step, distance)) return false;
  return EnemyShips[j].Info.Class >= 3 || shipClass < 3;
}

// The farthest a blocker's waypoint may lie from a candidate: the largest reach plus the step, with
// a margin for the rounding of the distance.
double Within(Single step) { return (grid.maxReach + std::max(double(step), 0.0)) * 1.01 + 0.01; }

// How many cells out a candidate must look for blockers within reach + step, or -1: every ship.
int RingsOfCells(Single step) {
  if (grid.endlessReach) return -1;
  const double rings = std::ceil(Within(step) / grid.cell);
  if (!(rings <= kMaxRingsOfCells)) return -1;
  return static_cast<int>(std::max(rings, 1.0));
}

// The first filed ship found blocking a finite candidate, or 0: those in the cells around it, or
// every filed ship when the reaches are too large for cells.
Integer BlockerInCells(Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step) {
  const int rings = RingsOfCells(step);
  if (rings < 0) {
    for (Long j = 1; j <= grid.upper; ++j)
      if (grid.ships[static_cast<size_t>(j)].in && FiledShipBlocks(static_cast<Integer>(j), ship, shipClass, candidate, step))
        return static_cast<Integer>(j);
    return 0;
  }
  // Only the cells the box of that distance around the candidate touches: a blocker's waypoint lies
  // in it, and CellOf keeps the order of values. A candidate near a face of its cell skips the row
  // of cells beyond the other face.
  const double within = Within(step);
  const long long x0 = CellOf(candidate.x - within), x1 = CellOf(candidate.x + within);
  const long long y0 = CellOf(candidate.y - within), y1 = CellOf(candidate.y + within);
  const long long z0 = CellOf(candidate.z - within), z1 = CellOf(candidate.z + within);
  for (long long z = z0; z <= z1; ++z) {
    for (long long y = y0; y <= y1; ++y) {
      for (long long x = x0; x <= x1; ++x) {
        const Long slot = FindSlot(KeyOf(x, y, z));
        if (slot < 0) continue;
        for (Integer j = grid.table[static_cast<size_t>(slot)].head; j != 0; j = grid.ships[static_cast<size_t>(j)].next)
          if (FiledShipBlocks(j, ship, shipClass, candidate, step)) return j;
      }
    }
  }
  return 0;
}

}  // namespace

void PrepareWaypointGrid(Single step, Integer ship) {
  // A walk's later searches find the reaches its first one read, and the ships behind the last
  // searcher as that search left them.
  const bool caughtUpInWalk = grid.walk && grid.walkCaughtUp;
  if (!caughtUpInWalk) ReadReaches();
  if (!grid.built) {
    BuildGrid();
  } else {
    const bool fromLast = caughtUpInWalk && ship >= grid.walkFrom;
    CatchUpGrid(fromLast ? grid.walkFrom : 1);
    // Grown reaches or a crowded table: filed afresh, with cells to suit.
    if (RingsOfCells(step) < 0 && !grid.endlessReach && grid.maxReach > grid.cell) BuildGrid();
    else if (2 * grid.usedSlots > static_cast<Long>(grid.table.size())) BuildGrid();
  }
  grid.walkCaughtUp = grid.walk;
  grid.walkFrom = std::max<Integer>(ship, 1);
}

void OpenWaypointWalk() {
  grid.walk = true;
  grid.walkCaughtUp = false;
}

void CloseWaypointWalk() {
  grid.walk = false;
  grid.walkCaughtUp = false;
}

bool BlockedInGrid(Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step, Long tried) {
  if (!Finite(candidate)) return false;  // its distance to every waypoint is NaN or infinite
  if (!FastPaths.WaypointMemo) return BlockerInCells(ship, shipClass, candidate, step) != 0;
  if (static_cast<size_t>(tried) >= grid.memo.size()) grid.memo.resize(static_cast<size_t>(tried) + 1);
  Integer& here = grid.memo[static_cast<size_t>(tried)];
  auto blocks = [&](Integer j) {
    return j > 0 && j <= grid.upper && grid.ships[static_cast<size_t>(j)].in && FiledShipBlocks(j, ship, shipClass, candidate, step);
  };
  Integer found = 0;
  if (blocks(here)) found = here;
  for (size_t k = 0; found == 0 && k < kRecentBlockers; ++k)
    if (grid.recent[k] != here && blocks(grid.recent[k])) found = grid.recent[k];
  if (found == 0) found = BlockerInCells(ship, shipClass, candidate, step);
  if (found == 0) return false;
  here = found;
  // The blockers found last, the latest first.
  size_t at = 0;
  while (at + 1 < kRecentBlockers && grid.recent[at] != found) ++at;
  for (; at > 0; --at) grid.recent[at] = grid.recent[at - 1];
  grid.recent[0] = found;
  return true;
}

void ResetWaypointGrid() { grid = WaypointGrid{}; }
