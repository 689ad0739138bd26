// Formations: where each ship of a group stands relative to the group's point, in the group's
// own frame (-z toward the station once SpawnEnemy turns it to the group's bearing).
//
// The first pick leads: large ships in a fixed pattern (up to 5) or a cluster, small craft in a
// wedge or a cluster; later picks take escort shells around them, or a wedge behind them. A is
// the formation's depth: each pick pushes it out, so later picks stand farther out. Cluster and
// escort ships try random places on the sphere of radius A until one overlaps no ship of the
// expanded list so far (the unplaced ones still standing at the origin), and A grows by one
// spacing after every 20 refusals.
//
// The overlap test looks only at the ships near the candidate through one dense grid of cells per
// pick (cells of about twice the pick's size, around the origin), which gives the same answer
// as testing every ship: only ships in the cells that the candidate's reach touches can overlap
// it. The candidate's own cell is searched first, since most refused places overlap a ship there.
// The plain test of every ship stays beside it (FormationSearch::Scan) as its reference.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/waves_internal.h"
#include "engine/math.h"

namespace {

enum class Shape { Wedge, Fixed, Cluster, Escort };

constexpr int kRefusalsPerStep = 20;

// Wedge places by pair of ships (k = 2, 3 the first pair ...): sideways and back in spacings,
// and the spread of the random height (0: level).
struct WedgeRow {
  Single X, Z, Spread;
};
constexpr WedgeRow kSmallWedge[4] = {{0, 0, 0}, {1, 1, 0.25f}, {2, 2, 0.35f}, {3, 3, 0.5f}};
constexpr WedgeRow kLargeWedge[8] = {{0, 0, 0}, {1, 1, 0.25f}, {2, 2, 0.35f}, {5, 3, 0},
                                     {6, 4, 0.25f}, {4, 4, 0.25f}, {7, 5, 0.35f}, {3, 5, 0.35f}};
// The fixed pattern of 4 and 5 ships, in spacings.
constexpr Single kFixedFive[5][2] = {{1, -0.5f}, {-1, -0.5f}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {0, 0.5f}};

// The ships placed so far, by pick, in a dense grid of cells around the origin; a cell's ships are
// chained through their nodes. Beside the cells each table keeps the box and the range of distances from
// the origin of its ships, which rule most tables out for a candidate without looking at a cell.
// A table whose ships cannot all be gridded (a position that is not a finite number or lies far
// beyond any shell) is searched by a plain walk over its ships instead.
struct CellTable {
  double Cell = 1;
  double PerCell = 1;           // 1 / Cell: a multiplication finds a cell
  double MinCell = 1;
  Single Radius = 0;            // the pick's size: every ship of the table has it
  Long First = 0, Last = -1;    // the table's ships: this range of the expanded list
  std::vector<Long> Heads;      // by cell: the cell's latest ship, 0 none
  int64_t Half = 0;             // the grid spans cells -Half .. Half - 1 along each axis
  int64_t Side = 0;             // 2 x Half
  double Middle = 0, Top = 0;   // Half and Side - 0.5, as numbers
  int64_t MaxSide = 4;          // beyond this many cells per axis the grid takes larger cells
  double Extent = 0;            // Half x Cell: every gridded ship lies within +-Extent
  bool Walk = false;            // true: the ships are walked, not looked up in cells
  Long Count = 0;
  double Low[3] = {0, 0, 0}, High[3] = {0, 0, 0};  // the box of the ships' centres
  double Nearest = 0, Farthest = 0;                 // their distances from the origin
};

// Kept between generations: emptied, not freed.
struct Formation {
  Single A = 0;
  Long Placed = 0;                // ships entered so far, the first ones of Ships
  std::vector<CellTable> Tables;  // by pick, from 1
  // By ship: its offset once placed and the previous ship of its cell (0 none), side by side so
  // that a walk along a cell's chain reads one place per ship.
  struct Node {
    D3DVECTOR At;
    Long Next = 0;
  };
  std::vector<Node> Nodes;
  const List<DesignPick>* Ships = nullptr;
};
Formation Shells;

// Past this distance from the origin a table is walked.
constexpr double kGridLimit = 1e7;

// The cell along one axis, clamped to the grid. Entering and looking up use this one procedure, and
// it never decreases as v grows: a ship within [lo, hi] then lies in a cell from CellOf(lo) to
// CellOf(hi), whatever the rounding of the multiplication.
int64_t CellOf(const CellTable& table, double v) {
  const double q = v * table.PerCell + table.Middle;
  // Clamped to 0 .. Side - 0.5 (NaN to 0), where truncation is the floor.
  return static_cast<int64_t>(std::min(std::max(0.0, q), table.Top));
}

size_t CellSlot(const CellTable& table, int64_t x, int64_t y, int64_t z) {
  return static_cast<size_t>((x * table.Side + y) * table.Side + z);
}

double Magnitude(const D3DVECTOR& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

double Farthest(const D3DVECTOR& v) {
  return std::max({std::fabs(double(v.x)), std::fabs(double(v.y)), std::fabs(double(v.z))});
}

// Lays the grid out to hold every ship within +-reach of the origin (cells of at least MinCell, at
// most MaxSide along an axis) and grids the table's ships anew.
void LayOutGrid(Formation& f, CellTable& table, double reach) {
  table.Cell = std::max(table.MinCell, 2 * reach / double(table.MaxSide));
  table.PerCell = 1 / table.Cell;
  table.Half = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(reach / table.Cell)));
  table.Side = 2 * table.Half;
  table.Middle = double(table.Half);
  table.Top = double(table.Side) - 0.5;
  table.Extent = double(table.Half) * table.Cell;
  table.Heads.assign(static_cast<size_t>(table.Side * table.Side * table.Side), 0);
  for (Long m = table.First; m <= table.Last; ++m) {
    const D3DVECTOR& at = f.Nodes[static_cast<size_t>(m)].At;
    const size_t slot = CellSlot(table, CellOf(table, at.x), CellOf(table, at.y), CellOf(table, at.z));
    f.Nodes[static_cast<size_t>(m)].Next = table.Heads[slot];
    table.Heads[slot] = m;
  }
}

void InitTable(Formation& f, CellTable& table, Single size, Long first, Long ships) {
  table.Radius = size;
  // About as many cells as ships at most: clearing the grid stays cheap for every pick.
  table.MaxSide = std::clamp<int64_t>(2 * static_cast<int64_t>(std::ceil(std::cbrt(double(ships)))) + 2, 4, 64);
  table.First = first;
  table.Last = first - 1;
  table.Walk = false;
  table.Count = 0;
  // Slightly over twice the size, the reach of a candidate of the pick's own size: it then spans
  // two or three cells along each axis, and a cell holds about one ship of a crowded shell. The
  // grid starts out holding the next shells.
  table.MinCell = double(size) * 2 * 1.001;
  LayOutGrid(f, table, double(f.A) + 8 * table.MinCell);
}

void Enter(Formation& f, Long pick, Long ship, const D3DVECTOR& at) {
  CellTable& table = f.Tables[static_cast<size_t>(pick)];
  f.Nodes[static_cast<size_t>(ship)].At = at;
  f.Placed = ship;
  table.Last = ship;
  const double far = Farthest(at);
  if (!(far <= kGridLimit)) table.Walk = true;  // NaN as well
  if (!table.Walk) {
    if (!(far < table.Extent)) {
      LayOutGrid(f, table, std::max(2 * table.Extent, far * 1.25));
    } else {
      const size_t slot = CellSlot(table, CellOf(table, at.x), CellOf(table, at.y), CellOf(table, at.z));
      f.Nodes[static_cast<size_t>(ship)].Next = table.Heads[slot];
      table.Heads[slot] = ship;
    }
  }
  const double p[3] = {at.x, at.y, at.z}, r = Magnitude(at);
  if (table.Count++ == 0) {
    for (int a = 0; a < 3; ++a) table.Low[a] = table.High[a] = p[a];
    table.Nearest = table.Farthest = r;
    return;
  }
  for (int a = 0; a < 3; ++a) {
    table.Low[a] = std::min(table.Low[a], p[a]);
    table.High[a] = std::max(table.High[a], p[a]);
  }
  table.Nearest = std::min(table.Nearest, r);
  table.Farthest = std::max(table.Farthest, r);
}

bool OverlapsPlaced(const Formation& f, const D3DVECTOR& candidate, Single size) {
  for (Long m = 1; m <= f.Placed; ++m) {
    Single distance;
    if (SpheresOverlap((*f.Ships)[m].Offset, (*f.Ships)[m].Cost, candidate, size, distance)) return true;
  }
  return false;
}

// True when the candidate (radius size, at distance fromOrigin) overlaps a placed ship of the
// table; touching counts. Only SpheresOverlap decides: the box, the distance range, the cells and
// the squared distances merely pass over ships that lie surely beyond the reach.
bool OverlapsTable(const Formation& f, const CellTable& table, const D3DVECTOR& candidate, double fromOrigin,
                   Single size) {
  if (table.Count == 0) return false;
  Single distance;
  const bool finite = std::isfinite(fromOrigin);
  if (table.Walk || !finite) {
    for (Long m = table.First; m <= table.Last; ++m)
      if (SpheresOverlap(f.Nodes[static_cast<size_t>(m)].At, table.Radius, candidate, size, distance)) return true;
    return false;
  }
  // A margin over the reach keeps rounding (at a cell border, in the float distance) from hiding a
  // touching ship.
  const double reach = (double(size) + table.Radius) * (1 + 1e-5) + 1e-6;
  if (fromOrigin - table.Farthest > reach || table.Nearest - fromOrigin > reach) return false;
  const double c[3] = {candidate.x, candidate.y, candidate.z};
  for (int a = 0; a < 3; ++a)
    if (c[a] + reach < table.Low[a] || c[a] - reach > table.High[a]) return false;
  const double reach2 = reach * reach;
  // One cell's chain: true at the first ship that overlaps.
  auto overlapsIn = [&](size_t slot) {
    for (Long m = table.Heads[slot]; m != 0; m = f.Nodes[static_cast<size_t>(m)].Next) {
      const D3DVECTOR& s = f.Nodes[static_cast<size_t>(m)].At;
      const double dx = double(s.x) - c[0], dy = double(s.y) - c[1], dz = double(s.z) - c[2];
      if (dx * dx + dy * dy + dz * dz > reach2) continue;
      if (SpheresOverlap(s, table.Radius, candidate, size, distance)) return true;
    }
    return false;
  };
  const size_t own = CellSlot(table, CellOf(table, c[0]), CellOf(table, c[1]), CellOf(table, c[2]));
  if (overlapsIn(own)) return true;
  // Every gridded ship lies in the grid, so a range clamped to it misses none; the own cell lies
  // within the range and has been searched.
  const int64_t x0 = CellOf(table, c[0] - reach), x1 = CellOf(table, c[0] + reach);
  const int64_t y0 = CellOf(table, c[1] - reach), y1 = CellOf(table, c[1] + reach);
  const int64_t z0 = CellOf(table, c[2] - reach), z1 = CellOf(table, c[2] + reach);
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) {
      const size_t row = CellSlot(table, x, y, 0);
      for (size_t slot = row + static_cast<size_t>(z0), end = row + static_cast<size_t>(z1); slot <= end; ++slot)
        if (slot != own && table.Heads[slot] != 0 && overlapsIn(slot)) return true;
    }
  return false;
}

// The overlap test against every ship of the expanded list so far: the placed ones, and the ship
// itself with the rest of its pick still at the origin.
bool IsFree(const Formation& f, Long pick, const D3DVECTOR& candidate, Single size) {
  if (FormationSearchMode == FormationSearch::Scan) {
    Single distance;
    if (SpheresOverlap(D3DVECTOR{}, size, candidate, size, distance)) return false;
    return !OverlapsPlaced(f, candidate, size);
  }
  // SpheresOverlap against the origin, with the one square root kept for the tables below: the
  // distance of the origin from the candidate is the candidate's own length.
  const double fromOrigin = Magnitude(candidate);
  if (static_cast<Single>(double(size) + size) >= static_cast<Single>(fromOrigin)) return false;
  // Most refusals come from the ships just placed around the same shell: test them first.
  for (Long p = pick; p >= 1; --p)
    if (OverlapsTable(f, f.Tables[static_cast<size_t>(p)], candidate, fromOrigin, size)) return false;
  return true;
}

// Random places on the sphere of radius A (pitch 0 .. pitchMax) until one is free.
D3DVECTOR FindFreePlace(Formation& f, Long pick, Single size, Single spacing, Single pitchMax) {
  for (Long refused = 0;;) {
    const Single yaw = RandomSingle(0, 360);
    const Single pitch = RandomSingle(0, pitchMax);
    const D3DVECTOR candidate = AnglesToDirection(yaw, pitch, f.A);
    if (IsFree(f, pick, candidate, size)) return candidate;
    if (++refused % kRefusalsPerStep == 0) f.A = static_cast<Single>(double(f.A) + spacing);
  }
}

void Deepen(Formation& f, double by) { f.A = static_cast<Single>(double(f.A) + by); }

D3DVECTOR WedgeOffset(Formation& f, Long k, Long count, Single size) {
  const Single s = static_cast<Single>(1.5 * size);
  if (k == 1) Deepen(f, 2.0 * s);
  D3DVECTOR o;
  if (count == 2) {
    o.x = k == 1 ? s : -s;
  } else if (count >= 3) {
    const bool large = count >= 8;
    const WedgeRow& row = large ? kLargeWedge[k / 2] : kSmallWedge[k / 2];
    const double side = k % 2 == 0 ? 1 : -1;
    o.x = static_cast<Single>(side * row.X * s);
    o.z = static_cast<Single>(double(row.Z) * s);
    if (row.Spread > 0) {
      const Single r = RandomSingle(-row.Spread, row.Spread);
      o.y = large ? r : static_cast<Single>(double(r) * s);
    }
  }
  o.z = static_cast<Single>(double(o.z) - f.A);
  return o;
}

D3DVECTOR FixedOffset(Formation& f, Long k, Long count, Single size) {
  const Single s = static_cast<Single>(1.5 * size);
  switch (count) {
    case 1:
      f.A = s;
      return D3DVECTOR{};
    case 2:
      f.A = static_cast<Single>(2.0 * s);
      return D3DVECTOR{k == 1 ? s : -s, 0, 0};
    case 3:
      f.A = static_cast<Single>(2.0 * s);
      return AnglesToDirection(static_cast<Single>((k - 1) * 120), 0, f.A);
    default: {
      f.A = static_cast<Single>(3.0 * s);
      const Single* place = kFixedFive[k - 1];
      return D3DVECTOR{static_cast<Single>(double(place[0]) * s), 0, static_cast<Single>(double(place[1]) * s)};
    }
  }
}

Shape ChooseShape(Long pick, Long picks, Integer shipClass, Long count) {
  const bool small = shipClass <= 2;
  if (pick == 1) {
    if (!small) return count <= 5 ? Shape::Fixed : Shape::Cluster;
    if (picks == 1) {
      if (count <= 7) return Shape::Wedge;
      const Single r = Rnd();
      return r < 0.5f && shipClass == 1 && count <= 15 ? Shape::Wedge : Shape::Cluster;
    }
    return count <= 5 ? Shape::Fixed : Shape::Cluster;
  }
  if (!small) return Shape::Escort;
  const bool last = pick == picks;
  if (last && count <= 7) return Shape::Wedge;
  const Single r = Rnd();
  return count <= 15 && last && shipClass == 1 && r < 0.5f ? Shape::Wedge : Shape::Escort;
}

}  // namespace

FormationSearch FormationSearchMode = FormationSearch::Cells;

void PlaceFormations(const List<DesignPick>& picks, List<DesignPick>& ships) {
  ships.Clear();
  Long total = 0;
  for (Long i = 1; i <= picks.Upper(); ++i) total += TruncLong(picks[i].Count);
  ships.items.reserve(static_cast<size_t>(total) + 1);

  Formation& f = Shells;
  f.A = 0;
  f.Placed = 0;
  f.Ships = &ships;
  if (f.Tables.size() < static_cast<size_t>(picks.Upper()) + 1) f.Tables.resize(static_cast<size_t>(picks.Upper()) + 1);
  f.Nodes.assign(static_cast<size_t>(total) + 1, Formation::Node{});
  const Long last = picks.Upper();
  for (Long i = 1; i <= last; ++i) {
    const DesignPick& pick = picks[i];
    const Long count = TruncLong(pick.Count);
    const Single size = pick.Cost;
    const Long first = ships.Upper() + 1;
    InitTable(f, f.Tables[static_cast<size_t>(i)], size, first, count);
    for (Long k = 1; k <= count; ++k) {
      ships.Append(pick);
      ships[ships.Upper()].Offset = D3DVECTOR{};
    }
    for (Long k = 1; k <= count; ++k) {
      const Long j = first + k - 1;
      D3DVECTOR offset;
      switch (ChooseShape(i, last, pick.Class, count)) {
        case Shape::Wedge:
          offset = WedgeOffset(f, k, count, size);
          break;
        case Shape::Fixed:
          offset = FixedOffset(f, k, count, size);
          break;
        case Shape::Cluster: {
          const Single s = static_cast<Single>(1.15 * size);
          if (j == 1 || count == 1) {
            f.A = s;
            break;
          }
          if (k == 1) Deepen(f, s);
          offset = FindFreePlace(f, i, size, s, 90);
          break;
        }
        case Shape::Escort: {
          const Single s = static_cast<Single>(1.15 * size);
          if (k == 1) Deepen(f, s);
          offset = FindFreePlace(f, i, size, s, static_cast<Single>(2 * count));
          break;
        }
      }
      ships[j].Offset = offset;
      Enter(f, i, j, offset);
    }
  }
}
