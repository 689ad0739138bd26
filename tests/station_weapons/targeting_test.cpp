// Target selection and ordnance choice, on ships and threats around the yawed slot 2.
#include "weapons_test_support.h"

namespace {

// The tests change prefs and then call Select, which asks for a target for the turret slot.
// Nothing is stored between calls, so each result depends only on the ships, threats, orders and
// preferences set up at that moment.
class TargetingTest : public WeaponsTest {
 protected:
  TargetingPrefs prefs = DefaultPrefs();
  // A bolt weapon of range 35 without point defence.
  TargetCandidate Select(Integer type = WeaponEnergyBolt, bool canDefend = false, Single radius = 0) {
    return SelectModuleTarget(kTurretSlot, prefs, kWeaponArc, 35, type, canDefend, radius);
  }
};

}  // namespace

// The cases sit just either side of each limit: 34.9 and 35.1 around the range of 35, and 74 and
// 76 degrees on both sides of the axis around the arc. The last one fails both. The reported
// distance is in the slot's own units, so a ship 10 units away gives 50.
TEST_F(TargetingTest, OnlyShipsInsideRangeAndArcAreValidAndDistanceIsInTheSlotsFrame) {
  struct Case {
    Single angle, distance;
    bool valid;
  };
  const Case cases[] = {{0, 10, true},  {0, 34.9f, true}, {0, 35.1f, false}, {74, 20, true},
                        {-74, 20, true}, {76, 20, false}, {-76, 20, false},  {80, 40, false}};
  for (const Case& c : cases) {
    // Emptying the list makes the new ship number 1 again, which the expected index relies on.
    EnemyShips.Clear();
    AddShip(SlotPoint(kTurretSlot, c.angle, c.distance));
    const TargetCandidate t = Select();
    EXPECT_EQ(t.Index, c.valid ? 1 : 0) << c.angle << " degrees, " << c.distance << " units";
    if (!c.valid) {
      EXPECT_EQ(t.Kind, 0);
      continue;
    }
    EXPECT_EQ(t.Kind, ObjectShip);
    EXPECT_NEAR(t.Distance, 5 * c.distance, 1e-3) << "five times the world distance";
    ExpectVector(t.Point, D3DVECTOR{});
  }
}

// A ship and a threat are both in reach, but each way to them is closed: no automatic choice, no
// orders and a weapon that cannot defend. The result is then the empty candidate, with every field
// 0.
TEST_F(TargetingTest, WithoutAutomaticChoiceOrdersOrPointDefenceNothingIsChosen) {
  AddShip(SlotPoint(kTurretSlot, 0, 10));
  ListThreat(AddEnemyShot(SlotPoint(kTurretSlot, 5, 10)));
  prefs.AutoTarget = kFalse;
  const TargetCandidate t = Select(WeaponEnergyBolt, false);
  EXPECT_EQ(t.Index, 0);
  EXPECT_EQ(t.Kind, 0);
  EXPECT_FLOAT_EQ(t.Distance, 0);
  EXPECT_FLOAT_EQ(t.Score, 0);
}

// Orders are looked at before scores, but they must still pass the range check. An order that
// cannot be carried out does not leave the weapon idle: the choice falls back to the scores.
TEST_F(TargetingTest, AnOrderedShipInReachBeatsABetterAutomaticChoiceAndOneOutOfReachDoesNot) {
  const Integer ordered = AddShip(SlotPoint(kTurretSlot, 20, 30), 6, 50);  // far, shielded, heavy: scores low
  const Integer best = AddShip(SlotPoint(kTurretSlot, 0, 8));             // near fighter, unshielded
  // An ion timer of 0 adds 5, so this ship scores 5 unshielded + 5 for class 1 + 5 = 15.
  EnemyShips[best].Info.IonTimer = 0;
  ASSERT_EQ(Select().Index, best) << "the automatic choice alone";
  for (bool stationWide : {true, false}) {
    Station.Targets.Clear();
    // Both lists are emptied so that each pass tests one source of orders alone.
    Station.Hardpoints[kTurretSlot].Targets.Clear();
    TargetCandidate order;
    order.Index = ordered;
    order.Kind = ObjectShip;
    (stationWide ? Station.Targets : Station.Hardpoints[kTurretSlot].Targets).Append(order);
    // As class 1 the ordered ship gains the light-class bonus of 5, but its shield still keeps it
    // below the 15 of the other ship. Only the order can explain its being chosen.
    EnemyShips[ordered].Info.Class = 1;  // a class-1 order keeps the aim point out of it
    EXPECT_EQ(Select().Index, ordered) << (stationWide ? "station-wide" : "the slot's own");
    // Forty units is beyond the range of 35. The order stays in the list, so moving the ship back
    // makes it count again.
    MoveShip(ordered, SlotPoint(kTurretSlot, 20, 40));
    EXPECT_EQ(Select().Index, best) << "out of reach: the automatic choice runs";
    MoveShip(ordered, SlotPoint(kTurretSlot, 20, 30));
  }
}

// A ship whose shield matches the preference earns 5, and one that does not earns 0. While the EMP
// timer runs, a shielded ship earns 2.5 under either preference. With the class bonus of 5, the
// third case gives 2.5 + 5 = 7.5.
TEST_F(TargetingTest, TheShieldTermFollowsPreferShieldedAndTheEmpTimer) {
  struct Case {
    bool preferShielded;
    Single shield, empTimer, term;
  };
  const Case cases[] = {{false, 0, 0, 5}, {false, 10, 0, 0}, {false, 10, 10, 2.5f},
                        {true, 0, 0, 0},  {true, 10, 0, 5},  {true, 10, 10, 2.5f}};
  for (const Case& c : cases) {
    EnemyShips.Clear();
    const Integer s = AddShip(SlotPoint(kTurretSlot, 0, 10), 1, c.shield);
    EnemyShips[s].Info.EmpTimer = c.empTimer;
    prefs.PreferShielded = ToVBool(c.preferShielded);
    // Class 1 with PreferHeaviest off adds 5; the ion term is off.
    EXPECT_FLOAT_EQ(Select().Score, c.term + 5) << c.preferShielded << " " << c.shield << " " << c.empTimer;
  }
}

// The terms are checked one after another against known sums. Class 4, for example, adds 3 when
// heavy ships are preferred and 2 when light ones are, on top of 5 for having no shield.
TEST_F(TargetingTest, ClassWeightMassingAndIonAddUp) {
  // Classes above 2 are aimed at random hull points. A box of size zero keeps those draws from
  // changing whether the ship is in reach.
  const Integer row = AddHullRow(D3DVECTOR{});  // a point hull: every aim point is the centre
  for (Integer shipClass = 1; shipClass <= 6; ++shipClass) {
    for (bool heaviest : {true, false}) {
      EnemyShips.Clear();
      AddShip(SlotPoint(kTurretSlot, 0, 10), shipClass, 0, row);
      prefs.PreferHeaviest = ToVBool(heaviest);
      const Single weight = heaviest ? shipClass - 1 : 6 - shipClass;
      EXPECT_FLOAT_EQ(Select().Score, 5 + weight) << "class " << shipClass << " heaviest " << heaviest;
    }
  }
  prefs.PreferHeaviest = kFalse;
  prefs.PreferMassed = kTrue;
  EnemyShips.Clear();
  const Integer s = AddShip(SlotPoint(kTurretSlot, 0, 10));
  // Each entry holds 100 times its own index, so the score reveals which one was read.
  for (Integer r = 1; r <= 10; ++r) EnemyShips[s].NearCount[r] = static_cast<Integer>(100 * r);
  struct Massing {
    Single radius;
    Integer n;
  };
  // The radius is rounded to a whole index and kept within 1 to 10. Halves go to the even
  // neighbour: 2.5 reads entry 2 and 3.5 reads entry 4, which neither truncation nor rounding up
  // would give. For 2.5 the score is 10 + 200 = 210.
  for (const Massing m : {Massing{2.5f, 2}, Massing{0, 1}, Massing{40, 10}, Massing{3.5f, 4}})
    EXPECT_FLOAT_EQ(Select(WeaponEnergyBolt, false, m.radius).Score, 10 + 100 * m.n) << "radius " << m.radius;
  prefs.PreferMassed = kFalse;
  EnemyShips[s].Info.IonTimer = 0;
  EXPECT_FLOAT_EQ(Select().Score, 15) << "an ion-free ship adds 5";
  EnemyShips[s].Info.IonTimer = 3;
  EXPECT_FLOAT_EQ(Select().Score, 10);
}

// Score decides first, then distance, then the order in the list. Each step below removes one
// difference so that the next rule has to decide.
TEST_F(TargetingTest, EqualScoresGoToTheNearerAndEqualDistancesToTheFirstMet) {
  const Integer far = AddShip(SlotPoint(kTurretSlot, 10, 20));
  const Integer near = AddShip(SlotPoint(kTurretSlot, -10, 12));
  EXPECT_EQ(Select().Index, near);
  // The second ship now stands exactly where the first does, so score and distance are both equal.
  MoveShip(near, EnemyShips[far].Position);
  EXPECT_EQ(Select().Index, far) << "same place: the first met";
  EnemyShips[near].Info.IonTimer = 0;
  EXPECT_EQ(Select().Index, near) << "a higher score wins whatever the order";
}

// The PointDefence preference only sets the order of the search. When it is on, threats come
// before even an ordered ship; when it is off, they are a last resort. The canDefend argument is
// stricter and excludes threats altogether.
TEST_F(TargetingTest, PointDefenceTakesThreatsBeforeShipsAndOtherwiseOnlyWhenNoShipQualifies) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 10));
  TargetCandidate order;
  order.Index = ship;
  order.Kind = ObjectShip;
  Station.Targets.Append(order);
  const Integer missile = AddEnemyShot(SlotPoint(kTurretSlot, 10, 15), WeaponMissile, 7);
  ListThreat(missile);
  prefs.PointDefence = kTrue;
  TargetCandidate t = Select(WeaponEnergyBolt, true);
  EXPECT_EQ(t.Index, missile);
  EXPECT_EQ(t.Kind, ObjectEffect);
  EXPECT_FLOAT_EQ(t.Score, 7) << "a threat scores its damage";
  // The distance uses the same slot units as for ships: 15 x 5 = 75.
  EXPECT_NEAR(t.Distance, 75, 1e-3);
  prefs.PointDefence = kFalse;
  t = Select(WeaponEnergyBolt, true);
  EXPECT_EQ(t.Kind, ObjectShip) << "switch cleared: the ships first";
  Station.Targets.Clear();
  // Fifty units is out of range and the order was removed above, so no ship is left to prefer.
  MoveShip(ship, SlotPoint(kTurretSlot, 0, 50));
  t = Select(WeaponEnergyBolt, true);
  EXPECT_EQ(t.Index, missile) << "no ship qualifies: the threat";
  EXPECT_EQ(Select(WeaponEnergyBolt, false).Index, 0) << "a weapon that cannot defend never takes it";
}

// canDefend is true throughout, so the table shows the limit set by the weapon type alone. Beams
// and bolts stop missiles only, missiles stop all three kinds, and the other types take none.
TEST_F(TargetingTest, TheWeaponTypeDecidesWhichThreatsItTakes) {
  prefs.PointDefence = kTrue;
  const Integer kinds[] = {WeaponMissile, WeaponTorpedo, WeaponDrone};
  struct Case {
    Integer weaponType;
    bool missile, torpedo, drone;
  };
  const Case cases[] = {{WeaponBeam, true, false, false},     {WeaponEnergyBolt, true, false, false},
                        {WeaponMissile, true, true, true},    {WeaponTorpedo, false, false, false},
                        {WeaponSingularity, false, false, false}, {WeaponDrone, false, false, false}};
  for (const Case& c : cases) {
    const bool expected[] = {c.missile, c.torpedo, c.drone};
    for (int k = 0; k < 3; ++k) {
      ActiveEffects.Clear();
      // The threat list names effects by index. An entry kept from the last round would point at
      // the new shot, which reuses the number.
      Station.IncomingThreats.Clear();
      const Integer shot = AddEnemyShot(SlotPoint(kTurretSlot, 0, 10), kinds[k], 4);
      ListThreat(shot);
      const TargetCandidate t = Select(c.weaponType, true);
      EXPECT_EQ(t.Index, expected[k] ? shot : 0) << "weapon " << c.weaponType << " against " << kinds[k];
      if (expected[k]) {
        EXPECT_FLOAT_EQ(t.Score, 4);
      }
    }
  }
}

// The threat list can outlive what it refers to, because an effect may end or its number may pass
// to another one. Each entry is therefore checked against the live effect. A missile weapon is
// used since it accepts every kind of threat, which leaves staleness as the only reason to refuse.
TEST_F(TargetingTest, StaleThreatEntriesAreSkipped) {
  prefs.PointDefence = kTrue;
  const D3DVECTOR at = SlotPoint(kTurretSlot, 0, 10);
  const Integer live = AddEnemyShot(at);
  ListThreat(live);
  ASSERT_EQ(Select(WeaponMissile, true).Index, live);
  struct Case {
    const char* what;
    void (*spoil)(EffectRec&);
  };
  const Case cases[] = {
      {"inactive", [](EffectRec& e) { e.Active = kFalse; }},
      {"renumbered to a player shot", [](EffectRec& e) { e.OwnerKind = ObjectStation; }},
      {"an energy bolt", [](EffectRec& e) { e.Weapon.Type = WeaponEnergyBolt; }},
      {"a beam", [](EffectRec& e) { e.Kind = EffectBeam; }},
  };
  for (const Case& c : cases) {
    // The whole record is copied and put back afterwards, so each case has one fault and not those
    // of earlier cases as well.
    EffectRec saved = ActiveEffects[live];
    c.spoil(ActiveEffects[live]);
    EXPECT_EQ(Select(WeaponMissile, true).Index, 0) << c.what;
    ActiveEffects[live] = saved;
  }
  // Only one effect exists, so index 9 names no record at all, and the entry must be refused on
  // its index alone.
  Station.IncomingThreats[1].Index = 9;  // freed: past the end of the list
  EXPECT_EQ(Select(WeaponMissile, true).Index, 0) << "freed index";
}

// Ships above class 2 get up to 50 random aim points, and the first in range and arc is used. Each
// point takes three draws, mapped from 0..1 onto the box from -8 to 8, so 0.6 gives (0.6 - 0.5) x
// 16 = 1.6 and 0.5 gives the centre.
TEST_F(TargetingTest, ALargeShipIsAimedAtTheFirstRandomHullPointInReach) {
  // A cruiser 30 units out on the axis with a hull box of 8: the box corner facing away from the
  // slot lies out of range, a point 1.6 off the centre in reach.
  const Integer row = AddHullRow(D3DVECTOR{8, 8, 8});
  const D3DVECTOR at = SlotPoint(kTurretSlot, 0, 30);
  const Integer ship = AddShip(at, 3, 0, row);
  const D3DVECTOR slotWorld = ObjectPosition(D3DVECTOR{}, ObjectModule, kTurretSlot, 0);
  const D3DVECTOR away = VecSubtract(at, slotWorld);
  // Choosing 1 or 0 by the sign of each component picks the corner on the far side, wherever the
  // yawed slot faces.
  auto farCorner = [&](ScriptedDraws& draws) {
    for (Single component : {away.x, away.y, away.z}) draws.Add(component > 0 ? 1.0f : 0.0f);
  };
  // Forty-nine failures put the good point on the 50th and last permitted try. The draw count
  // shows that the search stops as soon as a point fits.
  for (int k : {0, 1, 7, 49}) {
    ScriptedDraws draws;
    for (int i = 0; i < k; ++i) farCorner(draws);
    for (Single r : {0.6f, 0.5f, 0.5f}) draws.Add(r);
    const TargetCandidate t = Select();
    EXPECT_EQ(t.Index, ship) << "good point at try " << k + 1;
    ExpectVector(t.Point, D3DVECTOR{1.6f, 0, 0});
    EXPECT_EQ(draws.drawn, 3 * (k + 1));
    const Single expected = static_cast<Single>(Length(WorldToObject(ObjectPosition(t.Point, ObjectShip, ship, 0),
                                                                     ObjectModule, kTurretSlot, 0)));
    EXPECT_NEAR(t.Distance, expected, 1e-3) << "the aim point's distance";
  }
  {
    ScriptedDraws draws;
    // Sixty points are supplied, more than may be used, so a search that ran past its limit would
    // show in the count of 150 = 50 x 3.
    for (int i = 0; i < 60; ++i) farCorner(draws);
    const TargetCandidate t = Select();
    EXPECT_EQ(t.Index, 0) << "no good point in 50 tries";
    EXPECT_EQ(t.Kind, 0);
    EXPECT_EQ(draws.drawn, 150) << "never more than 50 points";
  }
  for (Integer shipClass : {1, 2}) {
    EnemyShips[ship].Info.Class = shipClass;
    // Draws of 0.9 would give a point well off the centre, so using them by mistake would show in
    // the aim point as well as in the count.
    ScriptedDraws draws{0.9f, 0.9f, 0.9f};
    const TargetCandidate t = Select();
    EXPECT_EQ(t.Index, ship);
    ExpectVector(t.Point, D3DVECTOR{});
    EXPECT_EQ(draws.drawn, 0) << "class " << shipClass << " is aimed at its centre";
  }
}

// The dead ship is the nearest, and the frigate is much nearer than the fighter. The fighter still
// wins, 5 + 5 = 10 against 5 + 4 = 9, because distance only settles equal scores.
TEST_F(TargetingTest, DeadShipsAndSwitchedOffClassesAreNotChosenAutomatically) {
  const Integer dead = AddShip(SlotPoint(kTurretSlot, 0, 5));
  EnemyShips[dead].Info.Alive = kFalse;
  const Integer frigate = AddShip(SlotPoint(kTurretSlot, 0, 6), 2);
  const Integer fighter = AddShip(SlotPoint(kTurretSlot, 0, 20));
  EXPECT_EQ(Select().Index, fighter) << "the fighter outscores the frigate";
  prefs.TargetClass[1] = kFalse;
  EXPECT_EQ(Select().Index, frigate);
  prefs.TargetClass[2] = kFalse;
  EXPECT_EQ(Select().Index, 0);
}

// ---- SelectOrdnance -------------------------------------------------------------------------------

namespace {

// The turret slot carries a launcher whose three kinds of ordnance are all in stock and allowed by
// the technology level. Each test then takes one of these conditions away or changes the list
// order.
class OrdnanceChoiceTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    ApplyTech(kTurretSlot, 740, false, false);  // ordnance 1, 2, 3
    Station.TechLevel = 1;                      // 3 needs level 1 + 1
    for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Stock = 5;
  }
  static TargetCandidate At(Integer kind, Integer index) {
    TargetCandidate t;
    t.Kind = kind;
    t.Index = index;
    return t;
  }
  // This replaces the list of the launcher that SetUp installed. The order given matters, since
  // equal scores keep the earlier entry.
  static void SetList(std::initializer_list<Integer> ordnance) {
    List<Integer>& list = Station.Launchers[1].Ordnance;
    list.Clear();
    for (Integer o : ordnance) list.Append(o);
  }
};

}  // namespace

// SelectOrdnance returns 0 when nothing suits. Each condition is broken and then restored, so that
// a 0 can be traced to one cause.
TEST_F(OrdnanceChoiceTest, StockTechnologyReachAndClassRuleOrdnanceOut) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 60, 25), 1, 10);  // in reach of 3 only (30)
  const TargetCandidate target = At(ObjectShip, ship);
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 0), 3);
  Station.TechLevel = 0;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 0), 0) << "Tech above TechLevel + 1";
  Station.TechLevel = 1;
  Station.OrdnanceStates[3].Stock = 0;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 0), 0) << "none in stock";
  // The bonus is added to the ordnance's own range: 20 + 6 = 26 covers the 25 units, although
  // ordnance 3 is out of stock.
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 6), 1) << "range 20 + bonus 6 reaches 25";
  Station.OrdnanceStates[3].Stock = 5;
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Prefs.TargetClass[1] = kFalse;
  // A bonus of 10 brings every range to at least 30, so distance cannot be what rules them out.
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 10), 0) << "every ordnance switched off for the class";
  // Reach is measured to the centre, with no arc: a ship behind the slot is fine.
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Prefs.TargetClass[1] = kTrue;
  MoveShip(ship, SlotPoint(kTurretSlot, 180, 10));
  EXPECT_EQ(SelectOrdnance(kTurretSlot, target, 0), 1);
  EXPECT_EQ(SelectOrdnance(kSecondSlot, target, 0), 0) << "no launcher on the slot";
}

// The list order works against the expected winner in both comparisons: the interceptor comes
// second against the missile and first against the ship. Its win and its loss must therefore come
// from the scores.
TEST_F(OrdnanceChoiceTest, TheInterceptorLeadsAgainstMissilesAndTrailsAgainstShips) {
  const Integer missile = AddEnemyShot(SlotPoint(kTurretSlot, 0, 5));
  const TargetCandidate threat = At(ObjectEffect, missile);
  SetList({1, 2});
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Prefs.PointDefence = kTrue;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, threat, 0), 2) << "11 against 6";
  Station.OrdnanceStates[2].Prefs.PointDefence = kFalse;
  // A score of 0 means not usable, so ordnance whose point defence is switched off is not taken
  // even when it is the only one left.
  EXPECT_EQ(SelectOrdnance(kTurretSlot, threat, 0), 1) << "6 against 0";
  Station.OrdnanceStates[1].Prefs.PointDefence = kFalse;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, threat, 0), 0) << "nobody defends";
  ActiveEffects[missile].OwnerKind = ObjectStation;
  Station.OrdnanceStates[1].Prefs.PointDefence = kTrue;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, threat, 0), 0) << "an effect no longer an enemy shot";

  // Against a ship the interceptor loses 5: 11 - 5 against 11.
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 5));
  SetList({2, 1});
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 1);
  SetList({2});
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 2) << "still above 0";
}

// Swapping the list changes the answer while the scores are equal. After that, each preference is
// tested with the expected winner in second place, where a tie would go to the other one.
TEST_F(OrdnanceChoiceTest, EqualScoresKeepTheEarlierOrdnance) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 5), 4, 10);
  SetList({1, 3});
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 1);
  SetList({3, 1});
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 3);
  // Preferences break the tie: the ordnance preferring shielded ships scores 5 more.
  Station.OrdnanceStates[1].Prefs.PreferShielded = kTrue;
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 1);
  // Massing by the ordnance's own radius: 3 counts 4 neighbours within 4 units, 1 none within 1.
  Station.OrdnanceStates[1].Prefs.PreferShielded = kFalse;
  // Radius 4 selects NearCount[4], so ordnance 3 gains 4 points from its neighbours.
  TechTables.OrdnanceTechs[3].Weapon.Radius = 4;
  EnemyShips[ship].NearCount[4] = 4;
  for (Integer o : {1, 3}) Station.OrdnanceStates[o].Prefs.PreferMassed = kTrue;
  SetList({1, 3});
  EXPECT_EQ(SelectOrdnance(kTurretSlot, At(ObjectShip, ship), 0), 3);
}
