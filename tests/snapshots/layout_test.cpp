// The snapshot's layout, record by record: the record numbers are counted here from the file's
// documented shape (so many records per value group), independently of the writer, and the
// values found there must be the battle's, in their encodings.
#include "tests/snapshots/snapshots_test_support.h"

namespace {

// Where the groups of a snapshot start, counted from the layout's record counts.
struct Layout {
  Long jumpCount = 0, cometCount = 0, debrisCount = 0, frame = 0, slotCount = 0, power = 0, turrets = 0,
       ordnanceStates = 0, ships = 0, effects = 0, grid = 0, total = 0;
  std::vector<Long> slotStart;  // by slot, from 1
};

Layout CountLayout() {
  Layout at;
  Long n = 19;  // the mission values
  at.jumpCount = ++n;
  n += 10 * Scene.JumpPoints.Upper();
  at.cometCount = ++n;
  n += 19 * Scene.Comets.Upper();
  at.debrisCount = ++n;
  n += 14 * Scene.Debris.Upper();
  at.frame = n + 1;
  n += 16;
  at.slotCount = ++n;
  at.slotStart.push_back(0);
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    const Hardpoint& h = Station.Hardpoints[hp];
    at.slotStart.push_back(n + 1);
    n += 26 + 5 + 11 + 1 + h.Options.Upper() + 1 + 2 * h.UpgradeLevels.Upper();
  }
  at.power = n + 1;
  n += 6 + 1 + 5 * Station.Power.Reactors.Upper();
  n += 1 + 4 + 1 + 8 * Station.Shielding.Shields.Upper();
  n += 4 + 1 + 8 * Station.Engineering.EngineeringModules.Upper();
  n += 16;
  at.turrets = n + 1;
  n += 1 + 30 * Station.Turrets.Upper();
  n += 1 + 30 * Station.Beams.Upper();
  ++n;
  for (Long l = 1; l <= Station.Launchers.Upper(); ++l) n += 10 + 1 + Station.Launchers[l].Ordnance.Upper();
  at.ordnanceStates = ++n;
  n += 5 * Station.OrdnanceStates.Upper();
  at.ships = ++n;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s)
    n += 47 + 6 * EnemyShips[s].HangarBays.Upper() + 44 * EnemyShips[s].Weapons.Upper();
  at.effects = ++n;
  n += 51 * ActiveEffects.Upper();
  at.grid = n + 1;
  n += 441 * 3;
  for (const auto& column : Scene.ProximityGrid)
    for (const GridCell& cell : column) n += 2 * cell.ShipParts.Upper() + cell.EnemyShots.Upper() + cell.PlayerShots.Upper();
  at.total = n;
  return at;
}

// The record number of cell (x, z)'s first count in a grid that holds entries only in the cells
// listed before it.
Long CellRecord(const Layout& at, Long x, Long z, Long entriesBefore) {
  return at.grid + 3 * ((x + 10) * 21 + (z + 10)) + entriesBefore;
}

using SnapshotLayoutTest = SnapshotsTest;

}  // namespace

TEST_F(SnapshotLayoutTest, TheSmallBattleLiesWhereTheLayoutPutsIt) {
  BuildSmallBattle();
  Weapon& w = Station.Turrets[1].Weapon;
  w = Weapon{6.5f, 13, 3.5f, 9.5f, 4, true, 1.5f, 12.5f, 10.5f, 8.5f, 5, 7, 2, 14.5f, 15.5f};
  Hardpoint& turretSlot = Station.Hardpoints[kTurretSlot];
  turretSlot.Prefs = TargetingPrefs{};
  turretSlot.Prefs.PreferHeaviest = kTrue;
  turretSlot.Prefs.TargetClass[6] = kTrue;
  ASSERT_GE(Station.OrdnanceStates.Upper(), 1);
  Station.OrdnanceStates[1].Prefs = TargetingPrefs{};
  Station.OrdnanceStates[1].Prefs.PreferShielded = kTrue;
  Station.OrdnanceStates[1].Prefs.TargetClass[2] = kTrue;
  const Layout at = CountLayout();
  const std::string bytes = BattleBytes();

  EXPECT_EQ(static_cast<Long>(bytes.size()), at.total * kSnapshotRecordLength) << "exactly the layout, whole records";
  EXPECT_EQ(RecordValue<Double>(bytes, 1), 12345.5);
  EXPECT_EQ(RecordValue<Single>(bytes, 3), 1000.0f);
  for (Long pair = 0; pair < 6; ++pair) {
    for (Long c = 1; c <= 6; ++c) {
      Single points = 0, kills = 0;
      std::memcpy(&points, RecordBytes(bytes, 7 + 2 * pair, 24).data() + 4 * (c - 1), 4);
      std::memcpy(&kills, RecordBytes(bytes, 8 + 2 * pair, 24).data() + 4 * (c - 1), 4);
      EXPECT_EQ(points, Single(10 * c)) << "pair " << pair;
      EXPECT_EQ(kills, Single(c)) << "pair " << pair;
    }
  }
  EXPECT_EQ(RecordValue<Single>(bytes, 19), 30600.0f);

  struct Count {
    const char* list;
    Long record, upper;
  } counts[] = {{"jump points", at.jumpCount, 1},        {"comets", at.cometCount, 1},
                {"debris", at.debrisCount, 1},           {"slots", at.slotCount, kFullSlotCount},
                {"turrets", at.turrets, 1},              {"ordnance states", at.ordnanceStates, TechTables.OrdnanceTechs.Upper()},
                {"ships", at.ships, 1},                  {"effects", at.effects, 2}};
  for (const Count& c : counts) EXPECT_EQ(RecordBytes(bytes, c.record, 4), LittleEndian(c.upper, 4)) << c.list << ": a Long";
  EXPECT_EQ(RecordValue<Integer>(bytes, at.frame), kTrue) << "the station exists";

  // The turret's Weapon block in the technology file's order.
  const Long block = at.turrets + 1 + 11 + 4;
  EXPECT_EQ(RecordValue<Single>(bytes, block + 0), 1.5f);    // Arc
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 1), 2);      // ArmrDmg
  EXPECT_EQ(RecordValue<Single>(bytes, block + 2), 3.5f);    // Damage
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 3), 4);      // DropOff
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 4), 5);      // EMP
  EXPECT_EQ(RecordValue<Single>(bytes, block + 5), 6.5f);    // HP
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 6), 7);      // ION
  EXPECT_EQ(RecordValue<Single>(bytes, block + 7), 8.5f);    // Penetration
  EXPECT_EQ(RecordValue<Single>(bytes, block + 8), 9.5f);    // Radius
  EXPECT_EQ(RecordValue<Single>(bytes, block + 9), 10.5f);   // Range
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 10), -1);    // Seek, a Boolean
  EXPECT_EQ(RecordValue<Single>(bytes, block + 11), 12.5f);  // Speed
  EXPECT_EQ(RecordValue<Integer>(bytes, block + 12), 13);    // Type
  EXPECT_EQ(RecordValue<Single>(bytes, block + 13), 14.5f);  // UpdateTimer
  EXPECT_EQ(RecordValue<Single>(bytes, block + 14), 15.5f);  // UpdateTime

  // A slot's switches: eleven Boolean records, AutoTarget, PointDefence, PreferHeaviest, ...
  const Long prefs = at.slotStart[kTurretSlot] + 26 + 5;
  for (Long k = 0; k < 11; ++k)
    EXPECT_EQ(RecordValue<Integer>(bytes, prefs + k), (k == 2 || k == 10) ? -1 : 0) << "switch record " << k;
  EXPECT_EQ(RecordValue<Integer>(bytes, at.slotStart[kTurretSlot] + 7), 720) << "TechId";

  // An ordnance state's switches: one 22-byte record, AutoTarget, PreferShielded, ...
  const std::string ordnancePrefs = RecordBytes(bytes, at.ordnanceStates + 1 + 3, 22);
  for (size_t k = 0; k < 11; ++k) {
    Integer v = 0;
    std::memcpy(&v, ordnancePrefs.data() + 2 * k, 2);
    EXPECT_EQ(v, (k == 1 || k == 6) ? -1 : 0) << "switch " << k;
  }

  // The grid: the shot cell (-3, 4) holds ShipParts, then EnemyShots, then PlayerShots; the ship
  // cell (1, 2) after it holds its part as Ship, then Part.
  const Long shotCell = CellRecord(at, -3, 4, 0);
  const Integer expectedShotCell[] = {0, 1, 2, 1, 1};
  for (Long k = 0; k < 5; ++k) EXPECT_EQ(RecordValue<Integer>(bytes, shotCell + k), expectedShotCell[k]) << k;
  const Long shipCell = CellRecord(at, 1, 2, 2);
  EXPECT_EQ(RecordValue<Long>(bytes, shipCell), 1);
  EXPECT_EQ(RecordValue<Integer>(bytes, shipCell + 1), 1) << "Ship";
  EXPECT_EQ(RecordValue<Integer>(bytes, shipCell + 2), 2) << "Part";
  EXPECT_EQ(RecordValue<Long>(bytes, shipCell + 3), 0);
}

TEST_F(SnapshotLayoutTest, ABattleWithoutShipsOrEffectsStillHoldsEveryGridCell) {
  BuildSmallBattle();
  EnemyShips.Clear();
  ActiveEffects.Clear();
  Scene.ProximityGrid = ProximityGridCells{};
  Station.Hardpoints[kTurretSlot].Target = TargetCandidate{};
  Station.Hardpoints[kLabSlot].EffectLink = 0;
  const Layout at = CountLayout();
  const std::string bytes = BattleBytes();
  ASSERT_EQ(static_cast<Long>(bytes.size()), at.total * kSnapshotRecordLength);
  EXPECT_EQ(at.total - at.grid + 1, 441 * 3);
  for (Long r = at.grid; r <= at.total; ++r) ASSERT_EQ(RecordBytes(bytes, r, 4), LittleEndian(0, 4)) << r;
}
