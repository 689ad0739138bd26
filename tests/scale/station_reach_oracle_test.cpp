// The station weapons' automatic choice among the ships and their choice among the incoming
// threats with the reach and arc pre-tests and the running choice's bound (the fast paths, alone
// and together) against the literal choice that turns every ship and threat into the slot's frame:
// the same target, aim point and random draws for every hardpoint of the late-wave battle's
// station, at many ranges and arcs, over a battle that grows to hundreds of ships, with ships
// placed right at the edge of a weapon's reach or arc and off every finite point, and with two
// ships of equal, higher or lower score a millionth nearer or farther than each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

#include "core/fast_paths.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "station/station.h"
#include "tests/scale/scale_test_support.h"
#include "tests/support/late_wave_battle.h"

namespace {

// Which pre-tests run: none (the literal choice), reach, arc, the running choice's bound, alone and
// together, and the reach and arc tests tried first on squared lengths.
struct Pretests {
  bool reach;
  bool arc;
  bool best;
  bool squares = false;
};
constexpr Pretests kLiteral{false, false, false};
constexpr Pretests kFastForms[] = {{true, false, false},      {false, true, false},      {true, true, false},
                                   {false, false, true},      {true, false, true},       {true, true, true},
                                   {true, false, false, true}, {false, true, false, true}, {true, true, false, true},
                                   {true, true, true, true}};

// A weapon choosing among ships only, or a missile launcher's point defence, which looks at the
// incoming threats first.
TargetCandidate Choose(Integer hp, const TargetingPrefs& prefs, Integer arc, Single range, Pretests forms,
                       bool defending = false) {
  FastPaths.StationReach = forms.reach;
  FastPaths.StationArc = forms.arc;
  FastPaths.StationBest = forms.best;
  FastPaths.StationSquares = forms.squares;
  if (defending) return SelectModuleTarget(hp, prefs, arc, range, WeaponMissile, true, 0);
  return SelectModuleTarget(hp, prefs, arc, range, WeaponEnergyBolt, false, 0);
}

void RestoreFastPaths() {
  FastPaths.StationReach = true;
  FastPaths.StationArc = true;
  FastPaths.StationBest = true;
  FastPaths.StationSquares = true;
}

// Every hardpoint at every range and arc: the literal and each fast choice, from the same random
// generator state, give the same target and leave the generator in the same state.
long long measured[3] = {0, 0, 0};  // ships turned into the slot's frame: literal, both pre-tests, all three
long long squared = 0;               // ships the squared pre-tests dropped, with all the others on
int threatsChosen = 0;

// Enemy missiles, torpedoes and drones all around the station, near and far, entered as incoming
// threats after the battle's own; what they replaced comes back with RestoreThreats.
List<EffectRec> savedEffects;
List<TargetCandidate> savedThreats;

void AddThreats(int frame) {
  savedEffects = ActiveEffects;
  savedThreats = Station.IncomingThreats;
  for (int k = 0; k < 60; ++k) {
    EffectRec e;
    e.Kind = EffectProjectile;
    e.Active = kTrue;
    e.OwnerKind = ObjectShip;
    e.Weapon.Type = k % 5 == 0 ? WeaponTorpedo : (k % 7 == 0 ? WeaponDrone : WeaponMissile);
    e.Weapon.Damage = static_cast<Single>(1 + (k + frame) % 4);
    const double a = 0.37 * k + frame, b = 1.3 * k;
    const double away = 1.0 + (k * 7 % 30);
    e.Position = VecAdd(Station.Position, D3DVECTOR{static_cast<Single>(away * std::sin(a) * std::cos(b)),
                                                    static_cast<Single>(away * std::sin(b)),
                                                    static_cast<Single>(away * std::cos(a) * std::cos(b))});
    const Long index = ActiveEffects.Append(e);
    TargetCandidate threat;
    threat.Index = static_cast<Integer>(index);
    threat.Kind = ObjectEffect;
    Station.IncomingThreats.Append(threat);
  }
}

void RestoreThreats() {
  ActiveEffects = savedEffects;
  Station.IncomingThreats = savedThreats;
}

int ExpectSameChoices(int frame) {
  AddThreats(frame);
  // The weighing switches change from one compared frame to the next: none, the massed and
  // heaviest ships, the shielded ones.
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;
  const int weighing = frame / 40 % 3;
  prefs.PreferMassed = ToVBool(weighing == 1);
  prefs.PreferHeaviest = ToVBool(weighing == 1);
  prefs.PreferShielded = ToVBool(weighing == 2);
  int found = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    for (Single range : {0.5f, 3.0f, 8.0f, 20.0f, 60.0f, 400.0f}) {
      for (Integer arc : {Integer{15}, Integer{45}, Integer{75}, Integer{90}, Integer{135}, Integer{180}}) {
        for (bool defending : {false, true}) {
          prefs.PointDefence = ToVBool(defending);
          const uint64_t generator = RandomGeneratorState();
          long long before = WorkCounts.TargetShipsMeasured;
          const TargetCandidate literal = Choose(static_cast<Integer>(hp), prefs, arc, range, kLiteral, defending);
          if (!defending) measured[0] += WorkCounts.TargetShipsMeasured - before;
          const uint64_t afterLiteral = RandomGeneratorState();
          for (const Pretests forms : kFastForms) {
            SeedRandom(generator);
            before = WorkCounts.TargetShipsMeasured;
            const long long squaredBefore = WorkCounts.TargetShipsSquared;
            const TargetCandidate fast = Choose(static_cast<Integer>(hp), prefs, arc, range, forms, defending);
            if (!defending && forms.reach && forms.arc && !forms.squares)
              measured[forms.best ? 2 : 1] += WorkCounts.TargetShipsMeasured - before;
            if (!defending && forms.reach && forms.arc && forms.best && forms.squares)
              squared += WorkCounts.TargetShipsSquared - squaredBefore;
            EXPECT_TRUE(SameChoice(literal, fast))
                << "frame " << frame << ", hardpoint " << hp << ", range " << range << ", arc " << arc
                << ", defending " << defending << ", pre-tests " << forms.reach << forms.arc << forms.best
                << forms.squares << ": target "
                << literal.Kind << "/" << literal.Index << " against " << fast.Kind << "/" << fast.Index;
            EXPECT_EQ(afterLiteral, RandomGeneratorState());
          }
          found += literal.Kind != 0;
          threatsChosen += literal.Kind == ObjectEffect;
        }
      }
    }
  }
  RestoreFastPaths();
  RestoreThreats();
  return found;
}

// A point of the slot's frame at distance from its origin, angle degrees from its ArcAxis, turned
// about the axis by spin degrees, in the world.
D3DVECTOR AtAngleFromAxis(Integer hp, Single distance, double angle, Single spin) {
  const D3DVECTOR axis = Station.Hardpoints[hp].ArcAxis;
  Single length;
  D3DVECTOR side = VecNormalize(VecCross(axis, D3DVECTOR{0, 1, 0}), length);
  if (length < 0.1f) side = VecNormalize(VecCross(axis, D3DVECTOR{1, 0, 0}), length);
  side = VecRotateAxis(side, axis, spin);
  const double a = angle * 3.14159265358979323846 / 180;
  const D3DVECTOR local{static_cast<Single>((axis.x * std::cos(a) + side.x * std::sin(a)) * distance),
                        static_cast<Single>((axis.y * std::cos(a) + side.y * std::sin(a)) * distance),
                        static_cast<Single>((axis.z * std::cos(a) + side.z * std::sin(a)) * distance)};
  return ObjectPosition(local, ObjectModule, hp, 0);
}

TEST(StationReachOracle, TheFastChoiceMatchesTheLiteralOneInTheLateWaveBattle) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(77);
  ASSERT_TRUE(battle) << "the built content loads";
  int found = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 40 == 0) found += ExpectSameChoices(frame);
    if (HasFailure()) break;
  }
  EXPECT_GT(found, 100) << "the comparison met ships within reach";
  EXPECT_GT(threatsChosen, 0) << "the comparison met threats within reach";
  std::cout << "ships turned into a slot's frame: literal " << measured[0] << ", pre-tests " << measured[1]
            << ", with the running choice's bound " << measured[2] << "\n";
  EXPECT_LT(measured[1] * 2, measured[0]) << "the pre-tests drop most ships";
  EXPECT_LT(measured[2] * 2, measured[1]) << "the bound drops most of the rest";
  std::cout << "ships dropped on their squared distance: " << squared << "\n";
  EXPECT_GT(squared * 10, (measured[0] - measured[2]) * 9) << "the squares drop nearly every ship the others drop";
  EXPECT_GT(Station.Hardpoints.Upper(), 5);

  // One live ship at a time, right at the edge of a weapon's reach (a few parts in a million in
  // or out), or off every finite point.
  Long lone = 0;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    if (IsTrue(EnemyShips[s].Info.Alive) && EnemyShips[s].Info.Class < 3 && lone == 0) lone = s;
    else EnemyShips[s].Info.Alive = kFalse;
  }
  ASSERT_GT(lone, 0);
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  int inside = 0, outside = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    const D3DVECTOR origin = ObjectPosition(D3DVECTOR{}, ObjectModule, static_cast<Integer>(hp), 0);
    for (int k = 0; k < 24; ++k) {
      Single length;
      const D3DVECTOR dir = VecNormalize(D3DVECTOR{std::sin(k * 0.7f), std::cos(k * 1.3f), std::sin(k * 2.1f + 1)}, length);
      const Single edge = 8.0f * (1.0f + 1e-6f * static_cast<Single>(k % 9 - 4));
      EnemyShip& ship = EnemyShips[lone];
      if (k == 22) ship.Position = D3DVECTOR{nan, 0, 0};
      else if (k == 23) ship.Position = D3DVECTOR{inf, 0, -inf};
      else ship.Position = VecAdd(origin, VecScale(dir, edge));
      const TargetCandidate literal = Choose(static_cast<Integer>(hp), prefs, 180, 8.0f, kLiteral);
      for (const Pretests forms : kFastForms) {
        const TargetCandidate fast = Choose(static_cast<Integer>(hp), prefs, 180, 8.0f, forms);
        EXPECT_TRUE(SameChoice(literal, fast)) << "hardpoint " << hp << ", case " << k;
      }
      (literal.Kind != 0 ? inside : outside) += 1;
    }
  }
  RestoreFastPaths();
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 10);

  // The same ship within reach, right at the edge of a weapon's arc (down to a millionth of a
  // degree in or out, where the literal test's own rounding decides), behind the slot, at its
  // origin, and off every finite point.
  int inArc = 0, outOfArc = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    const Integer h = static_cast<Integer>(hp);
    for (Integer arc : {Integer{0}, Integer{1}, Integer{30}, Integer{75}, Integer{89}, Integer{90}, Integer{91},
                        Integer{150}, Integer{179}}) {
      for (double offset : {-1.0, -1e-3, -1e-5, -1e-6, 0.0, 1e-6, 1e-5, 1e-3, 1.0, 90.0, 180.0 - arc}) {
        for (Single spin : {0.0f, 100.0f, 230.0f}) {
          EnemyShip& ship = EnemyShips[lone];
          ship.Position = AtAngleFromAxis(h, 20.0f, arc + offset, spin);
          const TargetCandidate literal = Choose(h, prefs, arc, 8.0f, kLiteral);
          for (const Pretests forms : kFastForms) {
            const TargetCandidate fast = Choose(h, prefs, arc, 8.0f, forms);
            EXPECT_TRUE(SameChoice(literal, fast)) << "hardpoint " << hp << ", arc " << arc << " + " << offset;
          }
          (literal.Kind != 0 ? inArc : outOfArc) += 1;
        }
      }
    }
    for (const D3DVECTOR at : {ObjectPosition(D3DVECTOR{}, ObjectModule, h, 0), D3DVECTOR{nan, nan, nan},
                               D3DVECTOR{0, -inf, 0}}) {
      EnemyShips[lone].Position = at;
      for (Integer arc : {Integer{0}, Integer{75}, Integer{180}}) {
        const TargetCandidate literal = Choose(h, prefs, arc, 8.0f, kLiteral);
        for (const Pretests forms : kFastForms)
          EXPECT_TRUE(SameChoice(literal, Choose(h, prefs, arc, 8.0f, forms))) << "hardpoint " << hp << ", arc " << arc;
      }
    }
  }
  RestoreFastPaths();
  EXPECT_GT(inArc, 100);
  EXPECT_GT(outOfArc, 100);

  // Two ships within reach and arc: the second a little nearer or farther than the first, of the
  // same score, one more or one less (its ion timer or its shield), or a NaN score (a NaN EMP timer
  // under a shield), in either order of the fleet's list.
  Long other = 0;
  for (Long s = 1; s <= EnemyShips.Upper() && other == 0; ++s)
    if (s != lone && EnemyShips[s].Info.Class < 3) other = s;
  ASSERT_GT(other, 0);
  struct Pair {
    Single ion, shield, emp;  // the second ship's; the first has none of them
  };
  const Pair pairs[] = {{0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {0, 5, 3}, {0, 5, nan}};
  int loneWins = 0, otherWins = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    const Integer h = static_cast<Integer>(hp);
    for (const Pair& pair : pairs) {
      for (double apart : {-1e-2, -1e-5, -1e-6, -1e-7, 0.0, 1e-7, 1e-6, 1e-5, 1e-2}) {
        for (bool swap : {false, true}) {
          EnemyShip& first = EnemyShips[swap ? other : lone];
          EnemyShip& second = EnemyShips[swap ? lone : other];
          for (EnemyShip* ship : {&first, &second}) {
            ship->Info.Alive = kTrue;
            ship->Info.Class = 1;
            ship->Info.IonTimer = 0;
            ship->Info.EmpTimer = 0;
            ship->Shield = 0;
          }
          second.Info.IonTimer = pair.ion;
          second.Shield = pair.shield;
          second.Info.EmpTimer = pair.emp;
          first.Position = AtAngleFromAxis(h, 30.0f, 20, 45);
          second.Position = AtAngleFromAxis(h, static_cast<Single>(30.0 * (1 + apart)), 21, 45);
          const TargetCandidate literal = Choose(h, prefs, 75, 8.0f, kLiteral);
          for (const Pretests forms : kFastForms)
            EXPECT_TRUE(SameChoice(literal, Choose(h, prefs, 75, 8.0f, forms)))
                << "hardpoint " << hp << ", ion " << pair.ion << ", shield " << pair.shield << ", emp " << pair.emp
                << ", apart " << apart << ", swapped " << swap;
          if (literal.Kind != 0) (literal.Index == lone ? loneWins : otherWins) += 1;
        }
      }
    }
  }
  RestoreFastPaths();
  EXPECT_GT(loneWins, 100);
  EXPECT_GT(otherWins, 100);
  EndLateWaveBattle(battle);
}

}  // namespace
