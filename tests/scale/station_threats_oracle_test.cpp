// The station weapons' choice among the incoming threats from the copy a station update takes of
// them (FastPaths.StationThreats, with and without the other pre-tests) against the literal walk
// over the list and the effect records: the same target and random draws for every hardpoint of
// the late-wave battle's station, at many ranges and arcs and for both kinds of point-defence
// weapon, with threats of equal damage a ten-millionth apart, dead and foreign entries, and points
// off every finite point; and the copy taken again by every station update, so that a threat moved,
// ended or renamed between two updates is chosen as the literal walk chooses it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The station's four forms of the choice: the literal walk, the copy alone, the copy with the
// other pre-tests.
struct Forms {
  bool threats, reach, arc, best;
};
constexpr Forms kLiteral{false, false, false, false};
constexpr Forms kFastForms[] = {{true, false, false, false}, {true, true, true, false}, {true, true, true, true}};

void Use(Forms forms) {
  FastPaths.StationThreats = forms.threats;
  FastPaths.StationReach = forms.reach;
  FastPaths.StationArc = forms.arc;
  FastPaths.StationBest = forms.best;
}

void RestoreFastPaths() { Use(Forms{true, true, true, true}); }

// A point-defence weapon's choice, as a station update makes it: inside the bracket.
TargetCandidate Choose(Integer hp, Integer arc, Single range, Integer weaponType, Forms forms) {
  Use(forms);
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  prefs.PointDefence = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;
  OpenThreatTable();
  const TargetCandidate chosen = SelectModuleTarget(hp, prefs, arc, range, weaponType, true, 0);
  CloseThreatTable();
  return chosen;
}

Integer AddMissile(const D3DVECTOR& at) {
  return static_cast<Integer>(ActiveEffects.Append(Threat(WeaponMissile, 5, at)));
}

// Enemy missiles, torpedoes and drones all around the station, near and far, some in pairs of
// equal damage a ten-millionth apart, and entries that name nothing alive: an ended missile, a
// station shot, a particle, an index past the list, a ship.
void AddThreats(int frame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int k = 0; k < 80; ++k) {
    const Integer type = k % 5 == 0 ? WeaponTorpedo : (k % 7 == 0 ? WeaponDrone : WeaponMissile);
    const double a = 0.37 * k + frame, b = 1.3 * k;
    const double away = 1.0 + (k * 7 % 30);
    const D3DVECTOR offset{static_cast<Single>(away * std::sin(a) * std::cos(b)),
                           static_cast<Single>(away * std::sin(b)),
                           static_cast<Single>(away * std::cos(a) * std::cos(b))};
    const Single damage = static_cast<Single>(1 + (k + frame) % 3);
    ListThreat(static_cast<Integer>(ActiveEffects.Append(Threat(type, damage, VecAdd(Station.Position, offset)))));
    if (k % 4 == 0)
      ListThreat(static_cast<Integer>(ActiveEffects.Append(
          Threat(type, damage, VecAdd(Station.Position, VecScale(offset, 1 + (k % 8 == 0 ? 1e-7f : -1e-7f)))))));
  }
  EffectRec ended = Threat(WeaponMissile, 9, Station.Position);
  ended.Active = kFalse;
  ListThreat(static_cast<Integer>(ActiveEffects.Append(ended)));
  EffectRec ours = Threat(WeaponMissile, 9, Station.Position);
  ours.OwnerKind = ObjectStation;
  ListThreat(static_cast<Integer>(ActiveEffects.Append(ours)));
  EffectRec particle = Threat(WeaponMissile, 9, Station.Position);
  particle.Kind = EffectParticle;
  ListThreat(static_cast<Integer>(ActiveEffects.Append(particle)));
  ListThreat(static_cast<Integer>(ActiveEffects.Upper() + 5));
  ListThreat(1, ObjectShip);
  ListThreat(static_cast<Integer>(ActiveEffects.Append(Threat(WeaponMissile, 3, D3DVECTOR{nan, 0, 0}))));
  ListThreat(static_cast<Integer>(ActiveEffects.Append(Threat(WeaponMissile, 3, D3DVECTOR{inf, 0, -inf}))));
}

// Every hardpoint at every range and arc, for a missile launcher and a turret: the literal and
// each fast choice, from the same random generator state, give the same target.
int ExpectSameChoices(const char* when) {
  int threatsChosen = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    for (Single range : {0.5f, 3.0f, 8.0f, 20.0f, 60.0f}) {
      for (Integer arc : {Integer{15}, Integer{75}, Integer{135}, Integer{180}}) {
        for (Integer type : {Integer{WeaponMissile}, Integer{WeaponEnergyBolt}}) {
          const uint64_t generator = RandomGeneratorState();
          const TargetCandidate literal = Choose(static_cast<Integer>(hp), arc, range, type, kLiteral);
          const uint64_t afterLiteral = RandomGeneratorState();
          for (const Forms forms : kFastForms) {
            SeedRandom(generator);
            const TargetCandidate fast = Choose(static_cast<Integer>(hp), arc, range, type, forms);
            EXPECT_TRUE(SameChoice(literal, fast))
                << when << ", hardpoint " << hp << ", range " << range << ", arc " << arc << ", type " << type
                << ", forms " << forms.threats << forms.reach << forms.arc << forms.best << ": target " << literal.Kind
                << "/" << literal.Index << " against " << fast.Kind << "/" << fast.Index;
            EXPECT_EQ(afterLiteral, RandomGeneratorState());
          }
          threatsChosen += literal.Kind == ObjectEffect;
        }
      }
    }
  }
  RestoreFastPaths();
  return threatsChosen;
}

TEST(StationThreatsOracle, TheCopiedThreatsAreChosenAsTheListIsInTheLateWaveBattle) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(91);
  ASSERT_TRUE(battle) << "the built content loads";
  int chosen = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 50 != 0) continue;
    // The battle's own list as the effects update left it, then with the added threats; what they
    // replaced comes back before the next frame.
    const List<EffectRec> savedEffects = ActiveEffects;
    const List<TargetCandidate> savedThreats = Station.IncomingThreats;
    chosen += ExpectSameChoices("the battle's own threats");
    AddThreats(frame);
    chosen += ExpectSameChoices("with the added threats");
    ActiveEffects = savedEffects;
    Station.IncomingThreats = savedThreats;
    if (HasFailure()) break;
  }
  EXPECT_GT(chosen, 200) << "the comparison met threats within reach";
  EndLateWaveBattle(battle);
}

TEST(StationThreatsOracle, EveryStationUpdateCopiesTheThreatsAgain) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(92, 60);
  ASSERT_TRUE(battle) << "the built content loads";
  for (int frame = 1; frame <= 60; ++frame) StepLateWaveBattle(*battle);
  const Integer hp = 1;
  const D3DVECTOR slot = ObjectPosition(D3DVECTOR{}, ObjectModule, hp, 0);
  const Integer arc = 180;
  const Single range = 20;

  // Between two choices the chosen threat moves out of reach, ends, or its entry comes to name
  // another effect; each change is made where the game makes it, outside a station update, and
  // each choice after it is the literal one.
  enum Change { Move, End, Rename, Clear };
  for (Change change : {Move, End, Rename, Clear}) {
    Station.IncomingThreats.Clear();
    const Integer near = AddMissile(VecAdd(slot, D3DVECTOR{0, 1, 0}));
    const Integer far = AddMissile(VecAdd(slot, D3DVECTOR{0, 3, 0}));
    ListThreat(near);
    ListThreat(far);
    const TargetCandidate first = Choose(hp, arc, range, WeaponMissile, Forms{true, true, true, true});
    EXPECT_EQ(first.Index, near) << "change " << change;
    switch (change) {
      case Move: ActiveEffects[near].Position = VecAdd(slot, D3DVECTOR{0, 500, 0}); break;
      case End: ActiveEffects[near].Active = kFalse; break;
      case Rename: Station.IncomingThreats[1].Index = far; break;
      case Clear: Station.IncomingThreats.Clear(); break;
    }
    const TargetCandidate literal = Choose(hp, arc, range, WeaponMissile, kLiteral);
    const TargetCandidate fast = Choose(hp, arc, range, WeaponMissile, Forms{true, true, true, true});
    EXPECT_TRUE(SameChoice(literal, fast)) << "change " << change << ": " << literal.Index << " against " << fast.Index;
    EXPECT_EQ(fast.Index, change == Clear ? 0 : far) << "change " << change;
    RestoreFastPaths();
    ActiveEffects[near].Active = kFalse;
    ActiveEffects[far].Active = kFalse;
  }

  // A whole station update leaves no copy behind: a choice made after it, once the threats have
  // changed, is the literal one; so is a choice made outside any station update.
  Station.IncomingThreats.Clear();
  const Integer moved = AddMissile(VecAdd(slot, D3DVECTOR{0, 1, 0}));
  ListThreat(moved);
  UpdateStation();
  ListThreat(moved);
  ActiveEffects[moved].Position = VecAdd(slot, D3DVECTOR{0, 500, 0});
  TargetingPrefs prefs;
  prefs.PointDefence = kTrue;
  const TargetCandidate after = SelectModuleTarget(hp, prefs, arc, range, WeaponMissile, true, 0);
  EXPECT_EQ(after.Index, 0) << "the moved threat is out of reach";
  EndLateWaveBattle(battle);
}

}  // namespace
