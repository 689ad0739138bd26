// A station update whose weapons choose among many ships and threats allocates nothing: the
// target choice keeps no list, and the station's per-frame lists keep their storage.
//
// This executable counts every allocation made through operator new.

#define KALVYN_DEFINE_ALLOCATION_COUNTER
#include "tests/support/allocation_counter.h"
#include "weapons_test_support.h"

TEST_F(WeaponsTest, AStationUpdateOfIdleWeaponsAmongShipsAndThreatsAllocatesNothing) {
  ApplyTech(kTurretSlot, 720, false, false);
  ApplyTech(kSecondSlot, 740, false, false);
  TechTables.BeamTechs[0].Graphic = Graphic{52, 200, 1, 1};
  ApplyTech(kWorksSlot, 730, false, false);
  ApplyTech(kSecondWorksSlot, 770, false, false);
  Station.Engineering.EngineeringModules[1].Mining = kTrue;
  Station.Power.StoredEnergy = 100;
  for (Integer hp : {kTurretSlot, kSecondSlot, kWorksSlot}) Station.Hardpoints[hp].Prefs.PreferMassed = kTrue;
  Station.Hardpoints[kSecondSlot].Prefs.PointDefence = kTrue;
  const Integer row = AddHullRow(D3DVECTOR{1, 1, 1});
  for (Integer k = 0; k < 200; ++k) {
    const Single angle = static_cast<Single>(k % 160 - 80);
    AddShip(SlotPoint(static_cast<Integer>(2 + k % 3), angle, static_cast<Single>(5 + k % 30)),
            static_cast<Integer>(1 + k % 6), static_cast<Single>(k % 2), row);
  }
  std::vector<Integer> threats;
  for (Integer k = 0; k < 40; ++k)
    threats.push_back(AddEnemyShot(SlotPoint(kSecondSlot, static_cast<Single>(k * 3 - 60), 8),
                                   static_cast<Integer>(k % 3 == 0 ? 1 : (k % 3 == 1 ? 2 : 5))));
  for (Integer c = 0; c < 5; ++c) {
    Comet comet;
    comet.Position = SlotPoint(kSecondWorksSlot, 80, 20);  // outside the cone: looked for every frame
    Scene.Comets.Append(comet);
  }
  auto frame = [&] {
    for (Integer t : threats) ListThreat(t);
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) DropTarget(Station.Hardpoints[h]);
    Station.Turrets[1].Charge = 0;
    Station.Launchers[1].Charge = 0;
    UpdateStation();
  };
  frame();  // the lists reach their size once
  ASSERT_NE(Station.Hardpoints[kTurretSlot].Target.Index, 0) << "the weapons did choose";
  ASSERT_NE(Station.Hardpoints[kSecondSlot].Target.Index, 0);
  const long before = gAllocations;
  ASSERT_GT(before, 0) << "the counter counts";
  for (int k = 0; k < 20; ++k) frame();
  EXPECT_EQ(gAllocations - before, 0);
}
