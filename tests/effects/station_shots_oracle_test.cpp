// Enemy shots against the station: the quick miss from one length on the bounds worked out once
// per effects update (FastPaths.StationShots) against the literal HitStation, which runs
// EllipsoidHit on the shield and then the hull. Shots sit all round a station placed off the
// origin: far out, just inside and outside the point-defence range, a scan of neighbouring Singles
// across each sphere bound of the shield and the hull, between the spheres, inside them, and at
// NaN and infinite points; with the shield up or down, the shield or hull already passed, and
// threat and non-threat weapons. Three updates are compared, so that hits, deflections and the
// threat list carry over. The same shots also compare HitStation's ellipsoid tests without their
// turns by zero angles (FastPaths.StationEllipsoids) with EllipsoidHit.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "tests/effects/effects_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

const D3DVECTOR kCentre{3.7f, -1.1f, 12.3f};

// The station's extents in the fixture: shield (4, 2, 4), hull (2, 1, 2); the collision radii
// scale them by 1.23 and 1.35, and a shot adds 0.2.
std::vector<Single> BoundDistances() {
  std::vector<Single> bounds;
  for (double extent : {2.0 * 1.23, 4.0 * 1.23, 1.0 * 1.35, 2.0 * 1.35})
    bounds.push_back(static_cast<Single>(static_cast<Single>(extent) + double(0.2f)));
  return bounds;
}

// Offsets from the station's centre for one shot each.
std::vector<D3DVECTOR> ShotOffsets() {
  std::vector<D3DVECTOR> offsets = {
      {40, 0, 0},      {0, 0, -25},       {5.9f, 0, 0},     {6.1f, 0, 0},     {0, 3.5f, 0},
      {3, 3, 0},       {1, 1, 1},         {0, 0, 0},        {0, 1.3f, 0},     {2.6f, 0.2f, 0},
      {4.4f, 1.7f, 1}, {-3.3f, 0.8f, -3}, {0, -5.1f, 0},    {2.9f, -2.9f, 2.9f},
  };
  // Neighbouring Singles across every bound, along x (the shot then steps 0.01 along +z onto the
  // bound's line) and along a diagonal.
  for (Single bound : BoundDistances()) {
    Single x = bound;
    for (int k = 0; k < 12; ++k) x = std::nextafter(x, 0.0f);
    for (int k = 0; k < 24; ++k) {
      offsets.push_back(D3DVECTOR{x, 0, -0.01f});
      offsets.push_back(D3DVECTOR{0, -x, -0.01f});
      const Single d = static_cast<Single>(x / std::sqrt(2.0));
      offsets.push_back(D3DVECTOR{d, 0, static_cast<Single>(d - 0.01)});
      x = std::nextafter(x, 100.0f);
    }
  }
  const Single inf = std::numeric_limits<Single>::infinity();
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  offsets.push_back(D3DVECTOR{nan, 0, 0});
  offsets.push_back(D3DVECTOR{0, 0, nan});
  offsets.push_back(D3DVECTOR{inf, 0, 0});
  offsets.push_back(D3DVECTOR{-inf, 1, 0});
  return offsets;
}

struct StationState {
  const char* name;
  Single shield;     // ShieldTotal
  Integer contact;   // 0 none, 1 shield passed, 2 hull passed, 3 both (on every shot)
};

bool SameThreats(const List<TargetCandidate>& a, const List<TargetCandidate>& b) {
  if (a.Upper() != b.Upper()) return false;
  for (Long k = 1; k <= a.Upper(); ++k) {
    if (a[k].Kind != b[k].Kind || a[k].Index != b[k].Index ||
        std::memcmp(&a[k].Distance, &b[k].Distance, sizeof a[k].Distance) != 0)
      return false;
  }
  return true;
}

bool SameEffects(const List<EffectRec>& a, const List<EffectRec>& b) {
  if (a.Upper() != b.Upper()) return false;
  for (Long k = 1; k <= a.Upper(); ++k) {
    const EffectRec& x = a[k];
    const EffectRec& y = b[k];
    if (x.Kind != y.Kind || x.Active != y.Active || std::memcmp(&x.Position, &y.Position, sizeof x.Position) != 0 ||
        std::memcmp(&x.Direction, &y.Direction, sizeof x.Direction) != 0 || x.LastHitKind != y.LastHitKind ||
        x.ShieldPassed != y.ShieldPassed || x.HullPassed != y.HullPassed ||
        std::memcmp(&x.Strength, &y.Strength, sizeof x.Strength) != 0 || x.OwnerKind != y.OwnerKind)
      return false;
  }
  return true;
}

class StationShotsOracle : public EffectsTest {
 protected:
  void TearDown() override {
    FastPaths = FastPathFlags{};
    EffectsTest::TearDown();
  }

  // The station off the origin with the given shield, and a shot at every offset, alternately a
  // missile, an energy bolt, a drone and a torpedo, some homing on the station's centre.
  void Build(const StationState& state) {
    Station.Position = kCentre;
    Station.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, kCentre.x, kCentre.y, kCentre.z, 0, 0, 0);
    Station.Shielding.ShieldTotal = state.shield;
    Station.PointDefenceRange = 6;
    const Integer types[] = {WeaponMissile, WeaponEnergyBolt, WeaponDrone, WeaponTorpedo};
    int n = 0;
    for (const D3DVECTOR& offset : ShotOffsets()) {
      const Integer type = types[n % 4];
      Weapon w = PlainWeapon(type, 3, 1000, 0);
      w.Seek = n % 3 == 0 ? 1 : 0;
      w.Arc = 2;
      const D3DVECTOR at = VecAdd(kCentre, offset);
      const Integer i = Fire(4, at, D3DVECTOR{0, 0, 1}, w, n % 3 == 0 ? ObjectStation : 0, n % 3 == 0 ? 1 : 0);
      ++n;
      if (i == 0) continue;
      EffectRec& e = ActiveEffects[i];
      e.Position = at;  // where the table puts it, whatever the spawn did with the muzzle
      if (state.contact != 0) e.LastHitKind = ObjectStation;
      if (state.contact & 1) e.ShieldPassed = kTrue;
      if (state.contact & 2) e.HullPassed = kTrue;
    }
  }

  // Three frames, each run from the same start under the literal flags and then the fast ones:
  // the threats, the shots and the whole battle come out the same.
  void ExpectFramesAlike(const FastPathFlags& literal, const FastPathFlags& fast) {
    for (int frame = 1; frame <= 3; ++frame) {
      const BattleCopy start = CopyBattle();
      FastPaths = literal;
      UpdateEffects();
      const BattleCopy literalBattle = CopyBattle();
      const BattleDigest literalDigest = DigestBattle();
      RestoreBattle(start);
      FastPaths = fast;
      UpdateEffects();
      EXPECT_TRUE(SameThreats(Station.IncomingThreats, literalBattle.mission.Station.IncomingThreats))
          << "frame " << frame << ": the incoming threats";
      EXPECT_TRUE(SameEffects(ActiveEffects, literalBattle.effects)) << "frame " << frame << ": the shots";
      ASSERT_EQ(DigestBattle(), literalDigest) << "frame " << frame << ": the battle";
    }
    FastPaths = FastPathFlags{};
  }
};

TEST_F(StationShotsOracle, TheQuickMissesLeaveTheBattleOfTheLiteralHits) {
  const StationState states[] = {
      {"shield up", 50, 0},         {"shield down", 0, 0},           {"shield up, shield passed", 50, 1},
      {"shield up, hull passed", 50, 2}, {"shield up, both passed", 50, 3}, {"shield down, hull passed", 0, 2},
      {"shield nearly gone", 1, 0},
  };
  for (const StationState& state : states) {
    SCOPED_TRACE(state.name);
    Build(state);
    ASSERT_GT(ActiveEffects.Upper(), 200) << "the shots were spawned";
    FastPathFlags quickMissesOff;
    quickMissesOff.StationShots = false;
    ExpectFramesAlike(quickMissesOff, FastPathFlags{});
    ResetAllState();
    SetUp();
  }
}

// Every shot taken by HitStation (no quick misses), its ellipsoid tests without the turns by the
// station's zero angles (FastPaths.StationEllipsoids) against EllipsoidHit: the offsets on the
// axes and at the centre meet the turns' signed zeros.
TEST_F(StationShotsOracle, TheUnturnedEllipsoidsLeaveTheBattleOfEllipsoidHit) {
  const StationState states[] = {
      {"shield up", 50, 0}, {"shield down", 0, 0}, {"shield up, shield passed", 50, 1}, {"shield nearly gone", 1, 0},
  };
  for (const StationState& state : states) {
    SCOPED_TRACE(state.name);
    Build(state);
    ASSERT_GT(ActiveEffects.Upper(), 200) << "the shots were spawned";
    FastPathFlags everyShotHit;  // the quick misses off, so that HitStation takes every shot
    everyShotHit.StationShots = false;
    ExpectFramesAlike(LiteralPaths(), everyShotHit);
    ResetAllState();
    SetUp();
  }
}

// The scan across the bounds must reach both sides of each: shots that the quick test lets go to
// the literal form and shots it settles, with the shield up and down.
TEST_F(StationShotsOracle, TheScanMeetsBothSidesOfTheBounds) {
  for (Single shield : {50.0f, 0.0f}) {
    Build(StationState{"", shield, 0});
    const Single outer = BoundDistances()[shield > 0 ? 1 : 3];
    int inside = 0, outside = 0;
    for (Long k = 1; k <= ActiveEffects.Upper(); ++k) {
      const EffectRec& e = ActiveEffects[k];
      if (e.Kind != EffectProjectile) continue;
      D3DVECTOR moved = VecAdd(e.Position, VecScale(e.Direction, 0.01f));
      const Single distance = VecLength(VecSubtract(kCentre, moved));
      if (std::fabs(distance - outer) > 1e-5f) continue;
      (double(distance) > double(outer) ? outside : inside) += 1;
    }
    EXPECT_GT(inside, 3) << "shield " << shield;
    EXPECT_GT(outside, 3) << "shield " << shield;
    ResetAllState();
    SetUp();
  }
}

}  // namespace
