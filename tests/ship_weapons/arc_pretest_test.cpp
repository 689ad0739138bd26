// The attack turret's fast arc pre-test against its literal form (acos and asin): the same verdict,
// with the sphere's distance worked out or handed in, over random spheres and over spheres placed
// right on the arc's edge, and, through the whole selection, the same target and the same state
// of the random generator.
#include <cmath>
#include <numbers>
#include <random>

#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"

namespace {

using ArcPreTestTest = ShipWeaponsTest;

D3DVECTOR ToVector(double x, double y, double z) {
  return D3DVECTOR{static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(z)};
}

// The length the selection hands SphereMayBeInArcAt.
double CentreLength(const D3DVECTOR& c) {
  return std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
}

TEST(ArcPreTest, FastAndLiteralFormsAgreeOnRandomSpheres) {
  std::mt19937 poses(77);
  std::uniform_real_distribution<double> unit(-1, 1);
  long passed = 0, refused = 0;
  for (int k = 0; k < 400000; ++k) {
    const D3DVECTOR b = ToVector(unit(poses), unit(poses), unit(poses));
    const double size = std::pow(10.0, 3 * unit(poses));
    const D3DVECTOR c = ToVector(size * unit(poses), size * unit(poses), size * unit(poses));
    const double r = size * (1 + unit(poses));
    const Integer arc = static_cast<Integer>(k % 7 == 0 ? 200 * unit(poses) + 30 : 90 + 90 * unit(poses));
    const bool literal = SphereMayBeInArcLiteral(b, c, r, arc);
    ASSERT_EQ(SphereMayBeInArc(b, c, r, arc), literal) << "sphere " << k << " arc " << arc;
    ASSERT_EQ(SphereMayBeInArcAt(b, c, CentreLength(c), r, arc), literal) << "sphere " << k << " arc " << arc;
    (literal ? passed : refused) += 1;
  }
  EXPECT_GT(passed, 10000);
  EXPECT_GT(refused, 10000);
}

// Spheres whose edge lies on the arc's edge, give or take a hair: the cases the fast form hands on.
TEST(ArcPreTest, FastAndLiteralFormsAgreeOnTheArcsEdge) {
  std::mt19937 poses(78);
  std::uniform_real_distribution<double> unit(0, 1);
  const double offsets[] = {0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-10, -1e-10, 1e-8, -1e-8, 1e-6, -1e-6};
  long passed = 0, refused = 0;
  for (int k = 0; k < 20000; ++k) {
    const Integer arc = static_cast<Integer>(k % 180);
    const double distance = 0.5 + 40 * unit(poses);
    const double s = unit(poses) * 0.999;
    const double edge = (arc + 0.5) * std::numbers::pi / 180 + std::asin(s);
    const double yaw = 2 * std::numbers::pi * unit(poses);
    const double pitch = std::numbers::pi * (unit(poses) - 0.5);
    const D3DVECTOR b = ToVector(std::cos(pitch) * std::sin(yaw), std::sin(pitch), -std::cos(pitch) * std::cos(yaw));
    // A unit vector across b, in the plane of b and the y axis or the x axis.
    double px = -double(b.y) * b.x, py = 1 - double(b.y) * b.y, pz = -double(b.y) * b.z;
    if (std::fabs(b.y) > 0.9) {
      px = 1 - double(b.x) * b.x;
      py = -double(b.x) * b.y;
      pz = -double(b.x) * b.z;
    }
    const double pl = std::sqrt(px * px + py * py + pz * pz);
    for (double offset : offsets) {
      const double theta = edge + offset;
      const D3DVECTOR c = ToVector(distance * (std::cos(theta) * b.x + std::sin(theta) * px / pl),
                                   distance * (std::cos(theta) * b.y + std::sin(theta) * py / pl),
                                   distance * (std::cos(theta) * b.z + std::sin(theta) * pz / pl));
      const double r = s * distance;
      const bool literal = SphereMayBeInArcLiteral(b, c, r, arc);
      ASSERT_EQ(SphereMayBeInArc(b, c, r, arc), literal) << "sphere " << k << " arc " << arc << " offset " << offset;
      ASSERT_EQ(SphereMayBeInArcAt(b, c, CentreLength(c), r, arc), literal)
          << "sphere " << k << " arc " << arc << " offset " << offset;
      (literal ? passed : refused) += 1;
    }
  }
  EXPECT_GT(passed, 1000);
  EXPECT_GT(refused, 1000);
}

// The whole selection over random poses of ship, mount, barrel and station: with either form of
// the pre-test the same target and the same next random number.
TEST_F(ArcPreTestTest, TheSelectionChoosesAndDrawsTheSameWithEitherForm) {
  std::mt19937 poses(2025);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {5, 10, 20, 30, 45, 60, 90, 100, 120, 170};
  int targets = 0, empty = 0;
  for (int pose = 0; pose < 600; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, arcs[pose % 10]);
    ShipWeapon& w = Turret(ship);
    w.BarrelDirection = AnglesToDirection(0, static_cast<Single>(60 * unit(poses)), 1);

    TargetCandidate chosen[2];
    Single next[2];
    for (int form = 0; form < 2; ++form) {
      LiteralArcPreTest = form == 1;
      SeedRandom(static_cast<uint64_t>(pose) + 1);
      chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
      next[form] = Rnd();
    }
    LiteralArcPreTest = false;
    EXPECT_EQ(chosen[0].Kind, chosen[1].Kind) << "pose " << pose;
    EXPECT_EQ(chosen[0].Index, chosen[1].Index);
    EXPECT_EQ(chosen[0].Distance, chosen[1].Distance);
    EXPECT_EQ(chosen[0].Point.x, chosen[1].Point.x);
    EXPECT_EQ(chosen[0].Point.y, chosen[1].Point.y);
    EXPECT_EQ(chosen[0].Point.z, chosen[1].Point.z);
    EXPECT_EQ(next[0], next[1]) << "pose " << pose << ": the generator moved on differently";
    (chosen[0].Kind != 0 ? targets : empty) += 1;
  }
  EXPECT_GT(targets, 50);
  EXPECT_GT(empty, 50);
}

}  // namespace
