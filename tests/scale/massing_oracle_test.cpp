// The massing count's fast paths against its literal algorithm: identical NearCount arrays (read
// through ShipNearCount, then settled) and EMP counters on random fleets with clusters, coincident
// ships, distances of exactly 1 .. 10 units, dead ships in between and ships far outside the grid,
// from the whole-fleet hash and from the counts owed on demand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/reset.h"
#include "enemies/enemies.h"
#include "engine/math.h"

namespace {

struct Counts {
  std::vector<std::array<Integer, 11>> near;
  Integer shields = 0, targets = 0;
  bool operator==(const Counts& o) const { return near == o.near && shields == o.shields && targets == o.targets; }
};

enum class Form { Literal, Hash, OnDemand };

// The counts read through ShipNearCount, last ship first, then settled: both must give the same.
Counts CountWith(Form form) {
  FastPaths.Massing = form != Form::Literal;
  FastPaths.MassingOnDemand = form == Form::OnDemand;
  SettleFleetMassing();  // nothing owed from the form before
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) EnemyShips[i].NearCount = {};
  Mission.Station.ShieldsInEmpRange = 0;
  Mission.Station.TargetsInEmpRange = 0;
  CountFleetMassing();
  Counts c;
  c.near.resize(static_cast<size_t>(EnemyShips.Upper()));
  for (Long i = EnemyShips.Upper(); i >= 1; --i)
    for (Integer r = 1; r <= 10; ++r) c.near[static_cast<size_t>(i - 1)][r] = ShipNearCount(EnemyShips[i], r);
  SettleFleetMassing();
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    EXPECT_EQ(EnemyShips[i].MassOwed, 0);
    EXPECT_EQ(EnemyShips[i].NearCount, c.near[static_cast<size_t>(i - 1)]) << "ship " << i << " settled";
  }
  c.shields = Mission.Station.ShieldsInEmpRange;
  c.targets = Mission.Station.TargetsInEmpRange;
  return c;
}

void AddShip(const D3DVECTOR& at, bool alive, Single shield) {
  EnemyShip s;
  s.Info.Alive = ToVBool(alive);
  s.DeathStep = alive ? 0 : 50;
  s.Position = at;
  s.Shield = shield;
  EnemyShips.Append(s);
}

// A fleet from one seed: clusters about random centres, ships stacked on one point, pairs exactly
// 1 .. 10 units apart along each axis and on a diagonal, a tenth of them dead, a few far away.
void BuildFleet(uint64_t seed, int ships) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  auto shield = [&] { return std::floor(unit(random) * 40) + 0.4f + (unit(random) < 0.3f ? 0.1f : 0.0f); };
  auto alive = [&] { return unit(random) > 0.1f; };
  std::vector<D3DVECTOR> centres;
  for (int c = 0; c < 6; ++c)
    centres.push_back(D3DVECTOR{(unit(random) - 0.5f) * 100, (unit(random) - 0.5f) * 10, (unit(random) - 0.5f) * 100});
  while (EnemyShips.Upper() < ships) {
    const int kind = static_cast<int>(unit(random) * 5);
    const D3DVECTOR c = centres[static_cast<size_t>(unit(random) * 6) % 6];
    if (kind == 0) {
      AddShip(c, alive(), shield());  // on a cluster's centre: coincident with others
    } else if (kind == 1) {
      const Single r = std::floor(unit(random) * 10) + 1;  // exactly 1 .. 10 units apart
      AddShip(c, alive(), shield());
      const int axis = static_cast<int>(unit(random) * 4);
      D3DVECTOR d{axis == 0 ? r : 0, axis == 1 ? r : 0, axis == 2 ? r : 0};
      if (axis == 3) d = D3DVECTOR{r * 0.6f, 0, r * 0.8f};
      AddShip(VecAdd(c, d), alive(), shield());
    } else if (kind == 2) {
      AddShip(D3DVECTOR{(unit(random) - 0.5f) * 2e5f, unit(random) * 50, (unit(random) - 0.5f) * 2e5f}, alive(),
              shield());
    } else {
      const D3DVECTOR d{(unit(random) - 0.5f) * 24, (unit(random) - 0.5f) * 6, (unit(random) - 0.5f) * 24};
      AddShip(VecAdd(c, d), alive(), shield());
    }
  }
}

class MassingOracle : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};

TEST_F(MassingOracle, TheSpatialHashCountsWhatEveryPairCounts) {
  for (uint64_t seed : {1u, 2u, 3u, 17u, 99u, 2026u}) {
    for (int ships : {1, 2, 40, 300}) {
      ResetAllState();
      BuildFleet(seed, ships);
      const Counts literal = CountWith(Form::Literal);
      EXPECT_TRUE(literal == CountWith(Form::Hash)) << "seed " << seed << ", " << ships << " ships";
      EXPECT_TRUE(literal == CountWith(Form::OnDemand)) << "seed " << seed << ", " << ships << " ships";
    }
  }
}

TEST_F(MassingOracle, EdgeCasesCountAlike) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<D3DVECTOR> places = {
      {0, 0, 0},      {0, 0, 0},   {4.5f, 0, 0}, {11.99f, 0, 0}, {12, 0, 0},   {21.99f, 0, 0}, {-12, 0, -12},
      {-2, 0, -2},    {0, 9.9f, 0}, {0, 10, 0},  {40, 0, 0},     {40.01f, 0, 0}, {1e30f, 0, 1e30f},
      {1e30f, 0, 1e30f}, {inf, 0, 0}, {nan, 0, 0}, {-1e7f, 0, 5}, {-1e7f, 0, 9}};
  for (const D3DVECTOR& p : places) AddShip(p, true, 10.4f);
  AddShip(D3DVECTOR{1, 0, 0}, false, 10.4f);  // dead, between live ships: not counted
  const Counts literal = CountWith(Form::Literal);
  EXPECT_TRUE(literal == CountWith(Form::Hash));
  EXPECT_TRUE(literal == CountWith(Form::OnDemand));
  EXPECT_EQ(literal.near[0][1], 1);  // the coincident pair
  EXPECT_EQ(literal.near[0][5], 3);
}

// A crowd like the late waves' about the station, and ships on the corners of the hash's cells
// (multiples of 12 units) with neighbours just inside and just outside 10 units across every side
// and diagonal, the next row's left diagonal included.
TEST_F(MassingOracle, ACrowdOnTheCellCornersCountsAlike) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int k = 0; k < 900; ++k)
    AddShip(D3DVECTOR{(unit(random) - 0.5f) * 60, (unit(random) - 0.5f) * 8, (unit(random) - 0.5f) * 60},
            unit(random) > 0.05f, 12.5f);
  const float steps[] = {-10.01f, -10, -9.99f, -6, -0.001f, 0, 0.001f, 6, 9.99f, 10, 10.01f};
  for (int cx = -2; cx <= 2; ++cx)
    for (int cz = -2; cz <= 2; ++cz) {
      const D3DVECTOR corner{cx * 12.0f, 0, cz * 12.0f};
      AddShip(corner, true, 3);
      for (int k = 0; k < 11; ++k) {
        AddShip(D3DVECTOR{corner.x + steps[k], 0, corner.z + steps[10 - k]}, true, 3);
        AddShip(D3DVECTOR{corner.x + steps[k], 0, corner.z}, true, 3);
      }
    }
  const Counts literal = CountWith(Form::Literal);
  EXPECT_TRUE(literal == CountWith(Form::Hash));
  EXPECT_TRUE(literal == CountWith(Form::OnDemand));
}

}  // namespace
