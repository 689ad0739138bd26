// The proximity grid's registration rules, as the ship parts and the projectiles use them.
#include <cmath>
#include <limits>

#include "core/references.h"
#include "tests/backdrop/backdrop_test_support.h"

namespace {

// One owner of a shot entry: its stored cell and slot, named by its effect index.
struct Shot {
  Integer index = 0;
  D3DVECTOR cell{};
  Integer slot = 0;
};

const GridListOf<Integer> kPlayer = &GridCell::PlayerShots;

}  // namespace

using GridTest = BackdropTest;

TEST_F(GridTest, AddingAppendsWithSlotZeroAndWritesAtAStoredSlot) {
  const D3DVECTOR cell{2, 0, -3};
  Shot shots[4] = {{11}, {12}, {13}, {14}};
  for (Shot& s : shots) AddToGrid(kPlayer, cell, s.index, s.cell, s.slot);
  const List<Integer>& list = GridCellAt(cell).PlayerShots;
  ASSERT_EQ(list.Upper(), 4);
  EXPECT_EQ(shots[3].slot, 4);
  ExpectVector(shots[3].cell, cell, 0);
  // The cell really is (2, -3) of the array.
  EXPECT_EQ(&Scene.ProximityGrid[12][7].PlayerShots, &list);

  // A stored slot 3: written there, the list keeps its length.
  Shot renamed{23, D3DVECTOR{}, 3};
  AddToGrid(kPlayer, cell, renamed.index, renamed.cell, renamed.slot);
  EXPECT_EQ(list.Upper(), 4);
  EXPECT_EQ(list[3], 23);
  EXPECT_EQ(renamed.slot, 3);
  ExpectVector(renamed.cell, cell, 0);
}

TEST_F(GridTest, RemovingTheLastEntryOnlyShrinksTheList) {
  const D3DVECTOR cell{0, 0, 0};
  Shot a{1}, b{2};
  AddToGrid(kPlayer, cell, a.index, a.cell, a.slot);
  AddToGrid(kPlayer, cell, b.index, b.cell, b.slot);
  GridRename<Integer> moved = RemoveFromGrid(kPlayer, b.cell, b.slot);
  EXPECT_EQ(moved.Slot, 0);
  EXPECT_EQ(GridCellAt(cell).PlayerShots.Upper(), 1);
  EXPECT_EQ(GridCellAt(cell).PlayerShots[1], 1);
  EXPECT_EQ(b.slot, 0);
  ExpectVector(b.cell, D3DVECTOR{}, 0);
}

TEST_F(GridTest, RemovingAMiddleEntryMovesTheLastIntoTheHole) {
  // Three ship parts in one cell; the caller renames the moved part's slot in its ship.
  const D3DVECTOR cell{-4, 0, 9};
  D3DVECTOR cells[4];
  Integer slots[4] = {};
  const GridShipPart parts[4] = {{}, {1, 5}, {2, 5}, {3, 8}};
  for (int p = 1; p <= 3; ++p) AddToGrid(&GridCell::ShipParts, cell, parts[p], cells[p], slots[p]);
  GridRename<GridShipPart> moved = RemoveFromGrid(&GridCell::ShipParts, cells[1], slots[1]);
  ASSERT_EQ(moved.Slot, 1);
  EXPECT_EQ(moved.Entry.Part, 3);
  EXPECT_EQ(moved.Entry.Ship, 8);
  slots[moved.Entry.Part] = moved.Slot;
  const List<GridShipPart>& list = GridCellAt(cell).ShipParts;
  ASSERT_EQ(list.Upper(), 2);
  EXPECT_EQ(list[1].Part, 3);
  EXPECT_EQ(list[2].Part, 2);
  EXPECT_EQ(slots[3], 1);
  EXPECT_EQ(slots[2], 2);
  EXPECT_EQ(slots[1], 0);
  ExpectVector(cells[1], D3DVECTOR{}, 0);
}

TEST_F(GridTest, MovingChangesTheListsOnlyWhenTheCellChanges) {
  Shot a{1}, b{2};
  AddToGrid(kPlayer, D3DVECTOR{1, 0, 1}, a.index, a.cell, a.slot);
  AddToGrid(kPlayer, D3DVECTOR{1, 0, 1}, b.index, b.cell, b.slot);
  // Same x and z (y plays no part): nothing changes.
  GridRename<Integer> moved = MoveInGrid(kPlayer, D3DVECTOR{1, 7, 1}, a.index, a.cell, a.slot);
  EXPECT_EQ(moved.Slot, 0);
  EXPECT_EQ(a.slot, 1);
  ExpectVector(a.cell, D3DVECTOR{1, 0, 1}, 0);
  EXPECT_EQ(GridCellAt(a.cell).PlayerShots.Upper(), 2);
  // Another cell: removed from the old one (b takes the hole), appended to the new one.
  moved = MoveInGrid(kPlayer, D3DVECTOR{2, 0, 1}, a.index, a.cell, a.slot);
  ASSERT_EQ(moved.Slot, 1);
  EXPECT_EQ(moved.Entry, 2);
  EXPECT_EQ(GridCellAt(D3DVECTOR{1, 0, 1}).PlayerShots.Upper(), 1);
  EXPECT_EQ(GridCellAt(D3DVECTOR{2, 0, 1}).PlayerShots.Upper(), 1);
  EXPECT_EQ(a.slot, 1);
  ExpectVector(a.cell, D3DVECTOR{2, 0, 1}, 0);
}

TEST_F(GridTest, ACellOutsideTheGridIsNeverRegistered) {
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  const Single inf = std::numeric_limits<Single>::infinity();
  for (const D3DVECTOR& outside : {D3DVECTOR{11, 0, 0}, D3DVECTOR{-11, 0, 0}, D3DVECTOR{0, 0, 11},
                                   D3DVECTOR{0, 0, -11}, D3DVECTOR{nan, 0, 0}, D3DVECTOR{0, 0, nan},
                                   D3DVECTOR{inf, 0, 0}, D3DVECTOR{-inf, 0, -inf}}) {
    EXPECT_FALSE(IsGridCellInside(outside));
    Shot s{3, D3DVECTOR{5, 0, 5}, 0};
    AddToGrid(kPlayer, outside, s.index, s.cell, s.slot);
    EXPECT_EQ(s.slot, 0);
    ExpectVector(s.cell, D3DVECTOR{5, 0, 5}, 0);  // left as it was
  }
  // A position whose cell is NaN (a NaN or infinite world point) stays out of every list.
  Shot lost{4};
  AddToGrid(kPlayer, SnapToGrid(D3DVECTOR{nan, 0, 0}), lost.index, lost.cell, lost.slot);
  AddToGrid(kPlayer, SnapToGrid(D3DVECTOR{0, 0, inf}), lost.index, lost.cell, lost.slot);
  EXPECT_EQ(lost.slot, 0);
  for (const auto& row : Scene.ProximityGrid)
    for (const GridCell& c : row) EXPECT_EQ(c.PlayerShots.Upper(), 0);

  // Removing from an outside cell does nothing; a move out of the grid only removes.
  Shot stale{5, D3DVECTOR{11, 0, 0}, 1};
  RemoveFromGrid(kPlayer, stale.cell, stale.slot);
  EXPECT_EQ(stale.slot, 1);
  Shot leaving{6};
  AddToGrid(kPlayer, D3DVECTOR{10, 0, 10}, leaving.index, leaving.cell, leaving.slot);
  MoveInGrid(kPlayer, D3DVECTOR{nan, 0, 10}, leaving.index, leaving.cell, leaving.slot);
  EXPECT_EQ(leaving.slot, 0);
  ExpectVector(leaving.cell, D3DVECTOR{}, 0);
  EXPECT_EQ(GridCellAt(D3DVECTOR{10, 0, 10}).PlayerShots.Upper(), 0);
}

TEST_F(GridTest, ShotsAreListedBySideAndNoOtherOwnerKindIsListed) {
  EXPECT_EQ(ShotListOf(1), &GridCell::PlayerShots);
  EXPECT_EQ(ShotListOf(4), &GridCell::EnemyShots);
  for (Integer kind : {0, 2, 3, 5, 10}) EXPECT_EQ(ShotListOf(kind), nullptr) << kind;
  // With no list the cell is stored and the slot stays 0.
  Shot s{9};
  AddToGrid(ShotListOf(2), D3DVECTOR{3, 0, 3}, s.index, s.cell, s.slot);
  EXPECT_EQ(s.slot, 0);
  ExpectVector(s.cell, D3DVECTOR{3, 0, 3}, 0);
  const GridCell& c = GridCellAt(D3DVECTOR{3, 0, 3});
  EXPECT_EQ(c.PlayerShots.Upper() + c.EnemyShots.Upper() + c.ShipParts.Upper(), 0);
}
