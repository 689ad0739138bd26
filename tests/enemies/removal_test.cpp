// Destroying and removing ships: death starts by class, score and silence, the station's
// references to a dying ship, and the renaming when the last ship moves into a hole.
#include "tests/enemies/fleet_test_support.h"

#include <algorithm>

#include "core/references.h"
#include "station/station.h"

namespace {

// The kind matters as much as the index: an effect can carry the same number as a ship, and only a
// candidate of kind ObjectShip refers to the fleet. The other fields keep their defaults.
TargetCandidate ShipTarget(Integer ship) {
  TargetCandidate t;
  t.Index = ship;
  t.Kind = ObjectShip;
  return t;
}

// Lists count from 1 to Upper(), so an empty list skips the loop and gives an empty vector. List
// order is kept, which lets the tests check that removal does not shuffle the rest.
std::vector<Integer> Indexes(const List<TargetCandidate>& list) {
  std::vector<Integer> ids;
  for (Long i = 1; i <= list.Upper(); ++i) ids.push_back(list[i].Index);
  return ids;
}

// Every (part, ship) entered in the grid, sorted by ship then part.
std::vector<std::pair<Integer, Integer>> GridEntries() {
  // The ship comes first in the pair, and pairs compare by their first member before their second,
  // so a plain sort gives the wanted order.
  std::vector<std::pair<Integer, Integer>> entries;
  // The whole grid is walked rather than the cells a ship names in GridCells, so a stray entry
  // left in some other cell is found too.
  for (auto& row : Scene.ProximityGrid)
    for (GridCell& cell : row)
      for (Long k = 1; k <= cell.ShipParts.Upper(); ++k)
        entries.push_back({cell.ShipParts[k].Ship, cell.ShipParts[k].Part});
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

class RemovalTest : public FleetTest {
 protected:
  void SetUp() override {
    FleetTest::SetUp();
    // With a scale of 1 and 10 points per class step, a scoring kill of class c adds exactly 10 x
    // c: class 3 gives 30.
    Mission.PointScale = 1;
    for (int c = 1; c <= 6; ++c) Mission.KillPoints[c] = Single(10 * c);
    Mission.Station.Hardpoints.Resize(3);
  }
  // Each call adds a design of its own, so no two ships made here share one. The result is the
  // ship's index in EnemyShips, which stays valid only until a removal moves the last ship.
  Integer ShipOfClass(Integer shipClass, const D3DVECTOR& at = D3DVECTOR{0, 0, -20}) {
    return Spawn(AddDesign(MakeDesign(shipClass)), at, ArrivalFormation);
  }
  SelectionState& Selected() { return Mission.PointerState.SelectionState; }
};

TEST_F(RemovalTest, DeathStartsByClassWithItsSoundOnlyInACampaignSector) {
  struct Case { Integer shipClass; Integer sector; Integer step; std::vector<Integer> sounds; };
  // Columns are class, sector, expected first death step and expected sounds. Classes 1 to 3 start
  // at step 50, with sound 4 for class 1 and sound 5 for classes 2 and 3; classes 4 to 6 start at
  // step 1 and are silent here even in a campaign sector.
  const Case cases[] = {
      {1, 0, 50, {}}, {1, 1, 50, {4}}, {2, 1, 50, {5}}, {3, 2, 50, {5}}, {3, 0, 50, {}},
      {4, 1, 1, {}},  {5, 1, 1, {}},   {6, 3, 1, {}},
  };
  for (const Case& c : cases) {
    Mission.Sector = c.sector;
    const Integer ship = ShipOfClass(c.shipClass);
    // Points pile up over the cases, so each kill is measured against the total just before it.
    const Single points = Mission.Points;
    PlayedSounds sounds;
    DestroyEnemy(ship, kFalse);
    const EnemyShip& s = EnemyShips[ship];
    SCOPED_TRACE("class " + std::to_string(c.shipClass) + " sector " + std::to_string(c.sector));
    EXPECT_FALSE(IsTrue(s.Info.Alive));
    EXPECT_EQ(s.DeathStep, c.step);
    EXPECT_EQ(sounds.ids, c.sounds);
    // The menu backdrop scores into its own mission's counters too.
    EXPECT_EQ(Mission.Points, points + 10 * c.shipClass);
    EXPECT_EQ(s.Info.Value, 100);
  }
  // Classes 1 and 3 each appear in two cases and class 6 in one. The kills in sector 0 are counted
  // like the others.
  EXPECT_EQ(Mission.Kills[1], 2);
  EXPECT_EQ(Mission.Kills[3], 2);
  EXPECT_EQ(Mission.Kills[6], 1);
  EXPECT_EQ(Mission.PlayerRank, CalcRank(Mission.Points, Mission.Difficulty));
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(RemovalTest, ASilentKillScoresNothingAndASecondKillDoesNothing) {
  const Integer quiet = ShipOfClass(4);
  const Integer loud = ShipOfClass(2, D3DVECTOR{10, 0, -20});
  PlayedSounds sounds;
  DestroyEnemy(quiet, kTrue);
  // A class 4 ship killed aloud starts at step 1; the silent kill puts it at 50 and turns its
  // value from 100 to -1.
  EXPECT_EQ(EnemyShips[quiet].DeathStep, 50);
  EXPECT_EQ(EnemyShips[quiet].Info.Value, -1);
  EXPECT_EQ(Mission.Points, 0);
  EXPECT_EQ(Mission.Kills[4], 0);
  DestroyEnemy(loud, kFalse);
  // The ship is already dying, so neither repeat may score, play a sound or, in the silent case,
  // change the value to -1.
  DestroyEnemy(loud, kFalse);
  DestroyEnemy(loud, kTrue);
  EXPECT_EQ(Mission.Points, 20);
  EXPECT_EQ(Mission.Kills[2], 1);
  EXPECT_EQ(EnemyShips[loud].Info.Value, 100);
  EXPECT_EQ(sounds.ids, std::vector<Integer>{5});
  DestroyEnemy(0, kFalse);  // no such ships
  DestroyEnemy(9, kFalse);
  EXPECT_EQ(Mission.Points, 20);
}

TEST_F(RemovalTest, ADyingShipLeavesTheGridTheTargetsAndTheSelection) {
  const Integer a = ShipOfClass(3, D3DVECTOR{-20, 0, 10});
  const Integer b = ShipOfClass(3, D3DVECTOR{20, 0, 10});
  StationRec& station = Mission.Station;
  station.Hardpoints[1].Target = ShipTarget(a);
  station.Hardpoints[2].Target = ShipTarget(b);
  station.Hardpoints[3].Target.Kind = ObjectEffect;  // not a ship: kept
  station.Hardpoints[3].Target.Index = a;
  station.Hardpoints[1].Targets.Append(ShipTarget(b));
  // Ship a stands behind b in this list and alone in the next one, which covers both a list that
  // shrinks and one that ends up empty.
  station.Hardpoints[1].Targets.Append(ShipTarget(a));
  station.Hardpoints[2].Targets.Append(ShipTarget(a));
  station.Targets.Append(ShipTarget(a));
  station.Targets.Append(ShipTarget(b));
  Selected().Selection.Append(a);
  Selected().SelectionKind = ObjectShip;
  // The dying ship's own candidate list has to be emptied too, whatever it points at; no ship 7
  // exists here.
  EnemyShips[a].Candidates.Append(ShipTarget(7));

  DestroyEnemy(a, kFalse);
  const EnemyShip& s = EnemyShips[a];
  EXPECT_EQ(s.Hull, 0);
  EXPECT_EQ(s.HullFraction, 0);
  EXPECT_EQ(s.Shield, 0);
  EXPECT_EQ(s.ShieldFraction, 0);
  EXPECT_TRUE(s.Candidates.Empty());
  EXPECT_EQ(s.GridSlots, (std::array<Integer, 5>{}));
  for (Integer p = 1; p <= 4; ++p) ExpectNear(s.GridCells[p], D3DVECTOR{}, 0);
  for (const auto& entry : GridEntries()) EXPECT_EQ(entry.first, b);
  EXPECT_EQ(station.Hardpoints[1].Target.Kind, 0);
  EXPECT_EQ(station.Hardpoints[1].Target.Index, 0);
  EXPECT_EQ(station.Hardpoints[2].Target.Index, b);
  EXPECT_EQ(station.Hardpoints[3].Target.Index, a);
  EXPECT_EQ(Indexes(station.Hardpoints[1].Targets), std::vector<Integer>{b});
  EXPECT_TRUE(station.Hardpoints[2].Targets.Empty());
  EXPECT_EQ(Indexes(station.Targets), std::vector<Integer>{b});
  EXPECT_TRUE(Selected().Selection.Empty());
  EXPECT_EQ(Selected().SelectionKind, 0);
  // This test creates no effect, so the effect target is cleared before the check over all the
  // battle's references.
  station.Hardpoints[3].Target = TargetCandidate{};
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(RemovalTest, RemovingTheLastShipOnlyShrinksTheList) {
  const Integer a = ShipOfClass(2, D3DVECTOR{-20, 0, 10});
  const Integer b = ShipOfClass(2, D3DVECTOR{20, 0, 10});
  Mission.Station.Hardpoints[1].Target = ShipTarget(a);
  const auto before = GridEntries();
  DestroyEnemy(b, kTrue);
  RemoveEnemy(b);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  EXPECT_EQ(Mission.Station.Hardpoints[1].Target.Index, a);
  // The four entries are the four parts of ship a, which the removal of b must leave alone.
  EXPECT_EQ(GridEntries().size(), 4u);
  EXPECT_TRUE(BattleReferencesHold());
  RemoveEnemy(0);  // outside the list: nothing
  // Index 2 was b's own a moment ago; now it lies past the end of a one-ship list.
  RemoveEnemy(2);
  EXPECT_EQ(EnemyShips.Upper(), 1);
}

TEST_F(RemovalTest, TheLastShipMovesIntoTheHoleWithEveryReferenceRenamed) {
  // Five ships in a slanting row, from (-20, -30) to (20, -10) in x and z. Ships 2 and 5 are 30
  // apart in x and share no grid cell, so taking out the entries of 2 cannot shift the slots of 5.
  for (int i = 0; i < 5; ++i) ShipOfClass(2, D3DVECTOR{Single(-20 + 10 * i), 0, Single(5 * i - 30)});
  StationRec& station = Mission.Station;
  station.Hardpoints[1].Target = ShipTarget(5);
  station.Hardpoints[2].Targets.Append(ShipTarget(5));
  station.Hardpoints[2].Targets.Append(ShipTarget(3));
  station.Targets.Append(ShipTarget(5));
  Selected().Selection.Append(5);
  Selected().SelectionKind = ObjectShip;
  // Position, cells and slots are copied now, because index 5 no longer exists once the ship has
  // moved.
  const D3DVECTOR fifth = EnemyShips[5].Position;
  const auto cells = EnemyShips[5].GridCells;
  const auto slots = EnemyShips[5].GridSlots;

  DestroyEnemy(2, kFalse);
  RemoveEnemy(2);
  ASSERT_EQ(EnemyShips.Upper(), 4);
  ExpectNear(EnemyShips[2].Position, fifth, 0);
  EXPECT_EQ(Selected().Selection[1], 2);
  EXPECT_EQ(station.Hardpoints[1].Target.Index, 2);
  // Ship 3 keeps its number: only the last ship moves, and the ships between the hole and the end
  // stay where they are.
  EXPECT_EQ(Indexes(station.Hardpoints[2].Targets), (std::vector<Integer>{2, 3}));
  EXPECT_EQ(Indexes(station.Targets), std::vector<Integer>{2});
  // Entries renamed in place: same cells and slots.
  EXPECT_EQ(EnemyShips[2].GridSlots, slots);
  for (Integer p = 1; p <= 4; ++p) {
    ExpectNear(EnemyShips[2].GridCells[p], cells[p], 0);
    // GridCells names the cell a part stands in and GridSlots its place in that cell's list;
    // together they lead straight back to the entry.
    const GridShipPart& e = GridCellAt(cells[p]).ShipParts[slots[p]];
    EXPECT_EQ(e.Ship, 2);
    EXPECT_EQ(e.Part, p);
  }
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(RemovalTest, AMovedDyingShipIsNotEnteredAgain) {
  const Integer a = ShipOfClass(4, D3DVECTOR{-20, 0, 10});
  const Integer b = ShipOfClass(4, D3DVECTOR{20, 0, 10});
  DestroyEnemy(a, kTrue);
  DestroyEnemy(b, kFalse);  // burning: stays in the list, out of the grid
  RemoveEnemy(a);
  ASSERT_EQ(EnemyShips.Upper(), 1);
  // Step 1 shows that it was b, the loud class 4 kill, that moved into index 1.
  EXPECT_EQ(EnemyShips[1].DeathStep, 1);
  EXPECT_TRUE(GridEntries().empty());
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(RemovalTest, AMovedShipOutsideTheGridAddsNoEntryToTheCentreCell) {
  const Integer a = ShipOfClass(2, D3DVECTOR{-20, 0, 10});
  const Integer b = ShipOfClass(2, D3DVECTOR{0, 0, -80});  // beyond the grid: no parts entered
  // Entries count from 1, so slot 0 marks a part that has none. Renaming by cell alone would take
  // a zeroed cell for the real centre cell and put an entry there.
  ASSERT_EQ(EnemyShips[b].GridSlots, (std::array<Integer, 5>{}));
  DestroyEnemy(a, kTrue);
  RemoveEnemy(a);
  ASSERT_EQ(EnemyShips.Upper(), 1);
  EXPECT_TRUE(GridEntries().empty());
  EXPECT_TRUE(GridCellAt(D3DVECTOR{}).ShipParts.Empty());
  EXPECT_EQ(EnemyShips[1].GridSlots, (std::array<Integer, 5>{}));
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(RemovalTest, AShipThatLeavesInsideTheGridIsNotEnteredAgainByItsLastMove) {
  // A ship whose exit run ends on a waypoint inside the grid (one that stood at the origin when
  // the station fell) is destroyed by its own arrival, after its move marked it for registration.
  const Integer ship = ShipOfClass(3, D3DVECTOR{0, 0, -20});
  EnemyShip& s = EnemyShips[ship];
  s.AIState = AIStateExitRun;
  // The waypoint lies half a unit straight ahead, close enough for the next update to reach it.
  s.Waypoint = VecAdd(s.Position, D3DVECTOR{0, 0, 0.5f});
  s.Facing = D3DVECTOR{0, 0, 1};
  UpdateEnemies();
  EXPECT_FALSE(IsTrue(EnemyShips[ship].Info.Alive));
  EXPECT_TRUE(GridEntries().empty());
  EXPECT_TRUE(BattleReferencesHold());
  // The first update only kills the ship and leaves its record in the list; the second takes it
  // out. A ship that leaves earns the player no points.
  UpdateEnemies();
  EXPECT_EQ(EnemyShips.Upper(), 0);
  EXPECT_EQ(Mission.Points, 0);
}
