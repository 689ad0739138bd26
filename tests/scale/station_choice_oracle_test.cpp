// The station weapons' choice on the fast paths (the reach, arc and best pre-tests, on squared
// lengths and without, and the threats copied once per station update) against the literal
// choice: the same target, aim point and random draws for every hardpoint of the late-wave
// battle's station, at many ranges, arcs, weighings and class switches, with all the searches of a
// comparison made inside one station update's bracket, so that they share one copy of the
// threats; over the battle's own fleet and fleets made harder (dead and unclassed ships, twins of
// equal score at the same point, points off every finite point, stunned, shielded and unshielded
// ships), and over its threats with added ones. And a ship moved, killed, reclassed, unshielded or
// stunned between two station updates chosen as the literal choice chooses it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/fast_paths.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "station/station.h"
#include "station/station_internal.h"
#include "tests/scale/scale_test_support.h"
#include "tests/support/late_wave_battle.h"

namespace {

// The switches of a weapon's slot the comparison goes through.
struct Weighing {
  const char* name;
  bool massed, heaviest, shielded;
  bool classes[7];  // by ShipClass 1 .. 6
};
constexpr Weighing kWeighings[] = {
    {"none", false, false, false, {false, true, true, true, true, true, true}},
    {"massed and heaviest", true, true, false, {false, true, true, true, true, true, true}},
    {"shielded", false, false, true, {false, true, true, true, true, true, true}},
    {"small ships only", false, false, false, {false, true, true, false, false, false, false}},
    {"large ships only, heaviest", false, true, false, {false, false, false, true, true, true, true}},
};

TargetingPrefs Prefs(const Weighing& w) {
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  prefs.PreferMassed = ToVBool(w.massed);
  prefs.PreferHeaviest = ToVBool(w.heaviest);
  prefs.PreferShielded = ToVBool(w.shielded);
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = ToVBool(w.classes[c]);
  return prefs;
}

// The literal choice, and the fast one with the squared pre-tests and without them.
enum Reading { Literal, Fast, FastUnsquared };
constexpr Reading kFastReadings[] = {Fast, FastUnsquared};
const char* Name(Reading reading) { return reading == Fast ? "fast" : "fast without squares"; }

void Use(Reading reading) {
  const bool fast = reading != Literal;
  FastPaths.StationReach = fast;
  FastPaths.StationArc = fast;
  FastPaths.StationBest = fast;
  FastPaths.StationThreats = fast;
  FastPaths.StationSquares = reading == Fast;
}

// A weapon choosing among ships, or a point-defence one choosing among the threats first, as a
// station update makes the choice: inside the bracket the caller keeps open.
TargetCandidate Choose(Integer hp, const TargetingPrefs& prefs, Integer arc, Single range, Reading reading,
                       Integer weaponType = WeaponEnergyBolt) {
  Use(reading);
  const bool defending = IsTrue(prefs.PointDefence);
  const TargetCandidate chosen = SelectModuleTarget(hp, prefs, arc, range, weaponType, defending, 0);
  Use(Fast);
  return chosen;
}

// The fleets made harder, each from the battle's own.
struct FleetCase {
  const char* name;
  std::function<void(Long, EnemyShip&)> change;  // applied to every ship, by its index
};

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const FleetCase kFleets[] = {
    {"the battle's own", [](Long, EnemyShip&) {}},
    {"dead and unclassed ships",
     [](Long i, EnemyShip& s) {
       if (i % 7 == 0) s.Info.Alive = kFalse;
       if (i % 11 == 0) s.Info.Class = 0;
       if (i % 13 == 0) s.Info.Class = 7;
       if (i % 17 == 0) s.Info.Class = -1;
     }},
    {"twins of equal score at the same point",
     [](Long i, EnemyShip& s) {
       if (i % 3 != 0 || i < 2) return;
       const EnemyShip& before = EnemyShips[i - 1];
       s.Position = before.Position;
       s.Info.Class = before.Info.Class;
       s.Info.Alive = before.Info.Alive;
       s.Info.EmpTimer = before.Info.EmpTimer;
       s.Info.IonTimer = before.Info.IonTimer;
       s.Shield = before.Shield;
     }},
    {"points off every finite point",
     [](Long i, EnemyShip& s) {
       if (i % 9 == 0) s.Position = D3DVECTOR{kNan, 0, 0};
       if (i % 9 == 1) s.Position = D3DVECTOR{kInf, 0, -kInf};
       if (i % 9 == 2) s.Position = D3DVECTOR{0, -kInf, 0};
     }},
    {"stunned, shielded and unshielded ships",
     [](Long i, EnemyShip& s) {
       s.Info.EmpTimer = static_cast<Single>(i % 4 == 0 ? 0.0 : (i % 4 == 1 ? 3.5 : (i % 4 == 2 ? 1e-3 : kNan)));
       s.Info.IonTimer = static_cast<Single>(i % 5 == 0 ? 2.0 : 0.0);
       s.Shield = static_cast<Single>(i % 3 == 0 ? 0.0 : (i % 3 == 1 ? 40.0 : -1.0));
     }},
};

long long searches = 0;  // fast searches compared
int found = 0;
int threatsChosen = 0;

// Every hardpoint at every range, arc and weighing, all inside one station update's bracket, so
// that the fast searches share one copy of the threats: the literal and the fast choice, from the
// same random generator state, give the same target and leave the generator in the same state.
// Defending, each weapon looks at the threats first, as a missile launcher and as a turret.
void ExpectSameChoices(const char* fleet, int frame, bool defending) {
  for (const Reading reading : kFastReadings) {
    OpenThreatTable();
    for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
      const Integer h = static_cast<Integer>(hp);
      for (const Weighing& w : kWeighings) {
        TargetingPrefs prefs = Prefs(w);
        prefs.PointDefence = ToVBool(defending);
        for (Single range : {0.5f, 3.0f, 8.0f, 20.0f, 60.0f, 400.0f}) {
          for (Integer arc : {Integer{15}, Integer{75}, Integer{90}, Integer{180}}) {
            for (Integer type : {Integer{WeaponEnergyBolt}, Integer{WeaponMissile}}) {
              if (!defending && type == WeaponMissile) continue;
              const uint64_t generator = RandomGeneratorState();
              const TargetCandidate literal = Choose(h, prefs, arc, range, Literal, type);
              const uint64_t afterWalk = RandomGeneratorState();
              SeedRandom(generator);
              const TargetCandidate fast = Choose(h, prefs, arc, range, reading, type);
              ++searches;
              EXPECT_TRUE(SameChoice(literal, fast))
                  << fleet << ", frame " << frame << ", " << Name(reading) << ", hardpoint " << hp << ", weighing "
                  << w.name << ", range " << range << ", arc " << arc << ", type " << type << ": target "
                  << literal.Kind << "/" << literal.Index << " against " << fast.Kind << "/" << fast.Index;
              EXPECT_EQ(afterWalk, RandomGeneratorState());
              found += literal.Kind == ObjectShip;
              threatsChosen += literal.Kind == ObjectEffect;
            }
          }
        }
      }
    }
    CloseThreatTable();
  }
}

// Enemy missiles, torpedoes and drones all around the station, near and far, in pairs of equal
// damage at the same point, and entries that name nothing alive: an ended missile, a station shot,
// an index past the list, a ship, points off every finite point.
void AddThreats(int frame) {
  for (int k = 0; k < 120; ++k) {
    const Integer type = k % 5 == 0 ? WeaponTorpedo : (k % 7 == 0 ? WeaponDrone : WeaponMissile);
    const double a = 0.37 * k + frame, b = 1.3 * k;
    const double away = 1.0 + (k * 7 % 30);
    const D3DVECTOR at = VecAdd(Station.Position, D3DVECTOR{static_cast<Single>(away * std::sin(a) * std::cos(b)),
                                                            static_cast<Single>(away * std::sin(b)),
                                                            static_cast<Single>(away * std::cos(a) * std::cos(b))});
    const Single damage = static_cast<Single>(1 + (k + frame) % 3);
    ListThreat(ActiveEffects.Append(Threat(type, damage, at)));
    if (k % 4 == 0) ListThreat(ActiveEffects.Append(Threat(type, damage, at)));
  }
  EffectRec ended = Threat(WeaponMissile, 9, Station.Position);
  ended.Active = kFalse;
  ListThreat(ActiveEffects.Append(ended));
  EffectRec ours = Threat(WeaponMissile, 9, Station.Position);
  ours.OwnerKind = ObjectStation;
  ListThreat(ActiveEffects.Append(ours));
  EffectRec bolt = Threat(WeaponEnergyBolt, 9, Station.Position);
  ListThreat(ActiveEffects.Append(bolt));
  ListThreat(ActiveEffects.Upper() + 5);
  ListThreat(1, ObjectShip);
  ListThreat(ActiveEffects.Append(Threat(WeaponMissile, 3, D3DVECTOR{kNan, 0, 0})));
  ListThreat(ActiveEffects.Append(Threat(WeaponMissile, 3, D3DVECTOR{kInf, 0, -kInf})));
}

TEST(StationChoiceOracle, TheFastChoiceMatchesTheLiteralOneOverHarderFleets) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(93);
  ASSERT_TRUE(battle) << "the built content loads";
  for (int frame = 1; frame <= 400; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 80 != 0) continue;
    // The ships alone first (no threat listed), then with the battle's threats and added ones.
    const List<EnemyShip> saved = EnemyShips;
    const List<TargetCandidate> savedThreats = Station.IncomingThreats;
    const List<EffectRec> savedEffects = ActiveEffects;
    Station.IncomingThreats.Clear();
    for (const FleetCase& fleet : kFleets) {
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) fleet.change(i, EnemyShips[i]);
      ExpectSameChoices(fleet.name, frame, false);
      EnemyShips = saved;
      if (HasFailure()) break;
    }
    Station.IncomingThreats = savedThreats;
    ExpectSameChoices("the battle's own threats", frame, true);
    AddThreats(frame);
    ExpectSameChoices("with the added threats", frame, true);
    Station.IncomingThreats = savedThreats;
    ActiveEffects = savedEffects;
    if (HasFailure()) break;
  }
  EXPECT_GT(EnemyShips.Upper(), 100) << "the battle grew";
  EXPECT_GT(found, 1000) << "the comparison met ships within reach";
  EXPECT_GT(threatsChosen, 200) << "the comparison met threats within reach";
  EXPECT_GT(searches, 10000);
  EndLateWaveBattle(battle);
}

TEST(StationChoiceOracle, AShipChangedBetweenTwoUpdatesIsChosenAsTheLiteralChoiceChoosesIt) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(94, 60);
  ASSERT_TRUE(battle) << "the built content loads";
  for (int frame = 1; frame <= 60; ++frame) StepLateWaveBattle(*battle);
  Station.IncomingThreats.Clear();
  const Integer hp = 1;
  const D3DVECTOR slot = ObjectPosition(D3DVECTOR{}, ObjectModule, hp, 0);
  // Along the slot's arc axis, distance world units from its origin (the slot's frame measures
  // five times finer).
  const auto alongAxis = [&](Single distance) {
    return ObjectPosition(VecScale(Station.Hardpoints[hp].ArcAxis, 5 * distance), ObjectModule, hp, 0);
  };
  const Integer arc = 180;
  const Single range = 20;
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;

  // Two small ships in reach, the rest of the fleet far away; between two choices the nearer one
  // moves out of reach, dies, becomes a heavier class, loses its shield or is stunned, each change
  // made where the game makes it, outside a station update, and each choice after it is the
  // literal one.
  Long near = 0, far = 0;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    EnemyShip& ship = EnemyShips[s];
    ship.Position = VecAdd(slot, D3DVECTOR{0, 5000, 0});
    if (ship.Info.Alive != kTrue || ship.Info.Class < 1 || ship.Info.Class > 2) continue;
    if (near == 0) near = s;
    else if (far == 0) far = s;
  }
  ASSERT_GT(far, 0);
  enum Change { Move, Kill, Reclass, Unshield, Stun };
  for (Change change : {Move, Kill, Reclass, Unshield, Stun}) {
    for (Long s : {near, far}) {
      EnemyShip& ship = EnemyShips[s];
      ship.Info.Alive = kTrue;
      ship.Info.Class = 1;
      ship.Info.IonTimer = 0;
      ship.Info.EmpTimer = 0;
      ship.Shield = 10;
      ship.Position = alongAxis(s == near ? 1.0f : 2.0f);
    }
    OpenThreatTable();
    EXPECT_EQ(Choose(hp, prefs, arc, range, Fast).Index, near) << "change " << change;
    CloseThreatTable();
    EnemyShip& moved = EnemyShips[near];
    switch (change) {
      case Move: moved.Position = VecAdd(slot, D3DVECTOR{0, 500, 0}); break;
      case Kill: moved.Info.Alive = kFalse; break;
      case Reclass: moved.Info.Class = 3; break;
      case Unshield: moved.Shield = 0; break;
      case Stun: moved.Info.IonTimer = 4; break;
    }
    OpenThreatTable();
    const TargetCandidate literal = Choose(hp, prefs, arc, range, Literal);
    const TargetCandidate fast = Choose(hp, prefs, arc, range, Fast);
    CloseThreatTable();
    EXPECT_TRUE(SameChoice(literal, fast)) << "change " << change << ": " << literal.Index << " against "
                                            << fast.Index;
    // Unshielded, the nearer ship only scores higher; any other change leaves the farther one.
    EXPECT_EQ(fast.Index, change == Unshield ? near : far) << "change " << change;
  }

  // A choice made after a whole station update, once the ship has moved, outside any update.
  EnemyShips[near].Info.Alive = kTrue;
  EnemyShips[near].Info.Class = 1;
  EnemyShips[near].Position = alongAxis(1.0f);
  EnemyShips[far].Info.Alive = kFalse;
  UpdateStation();
  EnemyShips[near].Position = VecAdd(slot, D3DVECTOR{0, 500, 0});
  EXPECT_EQ(Choose(hp, prefs, arc, range, Fast).Index, 0) << "the moved ship is out of reach";
  EndLateWaveBattle(battle);
}

}  // namespace
