// Content validator, battle models: the station's slots stand on its decks, every weapon model
// has the muzzles the weapons fire from, hulls carry engines and damage points of the five kinds
// and their extents enclose them, and the round models have the radii their drawing divides by.
#include "battle_tables.h"

#include "core/log.h"
#include "engine/math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectMuzzles(Long row, const std::string& what, int minimum = 1) {
  const Model& m = SlotModel(Row(row).Model2);
  EXPECT_GE(m.Points.Lights.Upper(), minimum) << what << " has no muzzle";
}

void ExpectExtentsEnclose(const Model& m, const std::string& what) {
  const D3DVECTOR half = MeshHalfSize(m);
  // The shield bubble is drawn at the shield extents: it must clear the hull's extents.
  EXPECT_GE(m.ShieldExtents.x, m.HullExtents.x) << what;
  EXPECT_GE(m.ShieldExtents.y, m.HullExtents.y) << what;
  EXPECT_GE(m.ShieldExtents.z, m.HullExtents.z) << what;
  EXPECT_GE(m.ShieldExtents.z, half.z) << what << ": the bubble must reach past the nose and tail";
  // Hits test an ellipsoid of 1.35 x the hull extents: about the mesh, never far beyond it.
  EXPECT_GE(m.HullExtents.z * 1.35, half.z * 0.9) << what;
  EXPECT_LE(m.HullExtents.z * 1.35, half.z * 1.3) << what;
}

}  // namespace

TEST(BattleModels, EverySlotOfBothLayoutsStandsOnTheStationDecks) {
  LoadBuiltTables();
  const Model& station = SlotModel(Row(GeomStationModel).Model1);
  ASSERT_GT(station.ScaleZ, 0);
  for (bool full : {false, true}) {
    const SlotPlace* layout = StationSlotLayout(full);
    for (Long i = 0; i < (full ? kFullSlotCount : kCompactSlotCount); ++i) {
      // The creation multiplies the layout by ScaleZ: the slot plate must sit on a deck there.
      const SlotPlace& s = layout[i];
      double a = s.PlaceYaw * kPi / 180;
      double x = std::sin(a) * s.Radius * station.ScaleZ, z = -std::cos(a) * s.Radius * station.ScaleZ;
      double y = 0;
      ASSERT_TRUE(TopSurface(station, x, z, y)) << "no deck under the slot at yaw " << s.PlaceYaw << ", radius " << s.Radius;
      EXPECT_NEAR(y, s.Height * station.ScaleZ, 0.02) << "slot at yaw " << s.PlaceYaw << ", radius " << s.Radius;
    }
  }
}

TEST(BattleModels, TheStationHasExtentsDamagePointsAndSections) {
  LoadBuiltTables();
  const Model& station = SlotModel(Row(GeomStationModel).Model1);
  ExpectExtentsEnclose(station, "station");
  EXPECT_GE(station.Points.Damage.Upper(), 6);
  int sectioned = 0;
  for (Long i = 1; i <= station.Points.Damage.Upper(); ++i) {
    const DamagePoint& d = station.Points.Damage[i];
    EXPECT_TRUE(d.Kind >= 1 && d.Kind <= 5) << "damage point " << i;
    sectioned += d.Section > 0;
  }
  EXPECT_EQ(sectioned, station.Points.Damage.Upper()) << "every damage point lies in a section";
}

TEST(BattleModels, EveryWeaponModuleHasItsMuzzlesAndTheMinerItsBeamPoint) {
  LoadBuiltTables();
  const TechCatalog& t = TechTables;
  for (const auto& x : t.TurretTechs.items)
    if (x.Common.ID) ExpectMuzzles(GeomHardpoints + x.Common.AuxModel, "turret " + std::to_string(x.Common.ID));
  for (const auto& x : t.BeamTechs.items)
    if (x.Common.ID) ExpectMuzzles(GeomHardpoints + x.Common.AuxModel, "beam " + std::to_string(x.Common.ID));
  for (const auto& x : t.LauncherTechs.items)
    if (x.Common.ID) ExpectMuzzles(GeomHardpoints + x.Common.AuxModel, "launcher " + std::to_string(x.Common.ID));
  // The mining beam starts at light point 1 of technology 775's barrel; the engineering works
  // vent from the light points of their base.
  ExpectMuzzles(GeomHardpoints + Common(775).AuxModel, "mining laser");
  EXPECT_GE(SlotModel(Row(GeomHardpoints + Common(770).BaseModel).Model1).Points.Lights.Upper(), 1);
}

TEST(BattleModels, HullsHaveEnginesDamagePointsAndTheirHalfLengthAsSize) {
  LoadBuiltTables();
  for (Integer first : {GeomTerranFighter, GeomVelariFighter, GeomArcalianFighter})
    for (int c = 0; c < 6; ++c) {
      const std::string what = Row(first + c).Group + " " + Row(first + c).Name;
      const Model& m = SlotModel(Row(first + c).Model1);
      const D3DVECTOR half = MeshHalfSize(m);
      EXPECT_NEAR(m.ScaleZ, half.z, half.z * 0.05) << what << ": ScaleZ is the half length";
      EXPECT_GE(m.Points.Engines.Upper(), 1) << what;
      EXPECT_GE(m.Points.Damage.Upper(), 3) << what;
      bool kinds[6] = {};
      for (Long i = 1; i <= m.Points.Damage.Upper(); ++i) {
        const DamagePoint& d = m.Points.Damage[i];
        ASSERT_TRUE(d.Kind >= 1 && d.Kind <= 5) << what;
        kinds[d.Kind] = true;
        EXPECT_TRUE(d.Direction.x >= -90 && d.Direction.x <= 90 && d.Direction.y >= 0 && d.Direction.y < 360)
            << what << ": damage directions are angles";
      }
      if (c >= 2) { EXPECT_TRUE(kinds[1] && kinds[2] && kinds[3] && kinds[4] && kinds[5]) << what; }
      ExpectExtentsEnclose(m, what);
      // Larger classes are larger ships.
      if (c > 0) { EXPECT_GT(m.ScaleZ, SlotModel(Row(first + c - 1).Model1).ScaleZ) << what; }
    }
}

TEST(BattleModels, EveryShipTurretBarrelHasMuzzles) {
  LoadBuiltTables();
  for (Integer first : {GeomTerranGunx1, GeomVelariGunx1, GeomArcalianGunx1})
    for (int k = 0; k < 16; ++k) ExpectMuzzles(first + k, Row(first + k).Group + " Gunx" + std::to_string(k + 1));
}

TEST(BattleModels, RoundModelsHaveTheRadiiTheirDrawingAssumes) {
  LoadBuiltTables();
  // Every vertex of a sphere lies at its radius.
  auto expectSphere = [](Integer slot, double radius, const std::string& what) {
    const Model& m = SlotModel(slot);
    ASSERT_GE(m.Objects.Upper(), 1) << what;
    for (const D3DVERTEX& v : m.Objects[1].Vertices)
      ASSERT_NEAR(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z), radius, radius * 0.01) << what;
  };
  for (int look = 0; look <= 3; ++look)
    for (Integer slot : {Row(GeomEffectsShield + look).Model1, Row(GeomEffectsShield + look).Model2})
      expectSphere(slot, 36, "shield sphere of look " + std::to_string(look));
  for (int type = 1; type <= 9; ++type)
    for (Integer slot : {Row(GeomPlanets + type).Model1, Row(GeomPlanets + type).Model2})
      expectSphere(slot, 50, "planet " + std::to_string(type));
  const Model& rock = SlotModel(Row(GeomAsteroid).Model1);
  EXPECT_GT(rock.ScaleX, 0.5);  // the cull radius of an asteroid is ScaleX x its scale
  for (int type = 0; type <= 3; ++type) EXPECT_GT(SlotModel(Row(GeomDebris + type).Model1).ScaleX, 0.3) << type;
}

TEST(BattleModels, AShotMeetsTheStationsShieldBeforeItsHullAndTheHullHoldsEverySlot) {
  LoadBuiltTables();
  const Model& station = SlotModel(Row(GeomStationModel).Model1);
  const D3DVECTOR shield = VecScale(station.ShieldExtents, 1.23f);
  const D3DVECTOR hull = VecScale(station.HullExtents, 1.35f);
  EXPECT_GT(shield.x, hull.x);
  EXPECT_GT(shield.y, hull.y);
  EXPECT_GT(shield.z, hull.z);
  for (bool full : {false, true}) {
    const SlotPlace* layout = StationSlotLayout(full);
    for (Long i = 0; i < (full ? kFullSlotCount : kCompactSlotCount); ++i) {
      const SlotPlace& s = layout[i];
      const double a = s.PlaceYaw * kPi / 180;
      const double x = std::sin(a) * s.Radius * station.ScaleZ, z = -std::cos(a) * s.Radius * station.ScaleZ;
      const double y = s.Height * station.ScaleZ;
      const double q = x * x / (double(hull.x) * hull.x) + y * y / (double(hull.y) * hull.y) +
                       z * z / (double(hull.z) * hull.z);
      EXPECT_LE(q, 1.0) << "slot at yaw " << s.PlaceYaw << ", radius " << s.Radius << " lies outside the hull";
    }
  }
}
