#include <cmath>

#include "tests/engine_math/math_test_support.h"

using Intersect = WithTables;

TEST_F(Intersect, SpheresOverlapWhenTouching) {
  Single distance = 0;
  EXPECT_TRUE(SpheresOverlap(MakeVector(0, 0, 0), 4, MakeVector(0, 10, 0), 6, distance));
  EXPECT_EQ(distance, 10.0f);
  distance = 0;
  EXPECT_FALSE(SpheresOverlap(MakeVector(0, 0, 0), 4, MakeVector(6, 0, 8), 5.99f, distance));
  EXPECT_EQ(distance, 10.0f);
}

TEST_F(Intersect, EllipsoidHitCases) {
  const D3DVECTOR radii{1, 2, 3}, none{0, 0, 0}, centre{0, 0, 0};
  struct Case {
    D3DVECTOR angles, point;
    Single radius;
    bool want;
    Single distance;
  } cases[] = {
      {none, {0, 0, 2.5f}, 0, true, 2.5f},    // exact test: (2.5 / 3)^2 <= 1
      {none, {2.5f, 0, 0}, 0, false, 2.5f},   // (2.5 / 1)^2 > 1
      {none, {0.5f, 0, 0}, 0, true, 0.5f},    // inside the inner sphere
      {none, {0, 0, 3.5f}, 0, false, 3.5f},   // outside the outer sphere
      {none, {0, 0, 3.5f}, 0.6f, true, 3.5f}, // the sphere reaches in
      {none, {1.5f, 0, 0}, 0.6f, true, 1.5f},
      {none, {1.7f, 0, 0}, 0.6f, false, 1.7f},
      // Turned by 90 degrees of yaw the long axis lies along x.
      {{0, 90, 0}, {2.5f, 0, 0}, 0, true, 2.5f},
      {{0, 90, 0}, {0, 0, 2.5f}, 0, false, 2.5f},
  };
  for (const Case& c : cases) {
    Single distance = -1;
    EXPECT_EQ(EllipsoidHit(centre, c.angles, radii, c.point, c.radius, distance), c.want)
        << c.point.x << "," << c.point.y << "," << c.point.z << " turned " << c.angles.y;
    EXPECT_EQ(distance, c.distance);
  }
}

TEST_F(Intersect, TurnedShapesAreTestedWhereTheyAreDrawn) {
  const D3DVECTOR radii{1.5f, 0.75f, 3}, centre{4, -2, 7};
  const D3DVECTOR turns[] = {{0, 0, 0}, {30, 0, 0}, {0, 0, 45}, {20, 70, -35}, {-80, 150, 10}};
  const D3DVECTOR directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {0, -0.6f, 0.8f}};
  for (const D3DVECTOR& angles : turns) {
    D3DMATRIX place = BuildWorldMatrix(radii.x, radii.y, radii.z, angles.x, angles.y, angles.z,
                                       centre.x, centre.y, centre.z, 0, 0, 0);
    for (const D3DVECTOR& unit : directions) {
      Single distance;
      D3DVECTOR inside = VecTransform(VecScale(unit, 0.98f), place);
      D3DVECTOR outside = VecTransform(VecScale(unit, 1.02f), place);
      EXPECT_TRUE(EllipsoidHit(centre, angles, radii, inside, 0, distance));
      EXPECT_FALSE(EllipsoidHit(centre, angles, radii, outside, 0, distance));

      // A line through the centre meets the surface where it is drawn.
      D3DVECTOR surface = VecTransform(unit, place);
      D3DVECTOR far = VecTransform(VecScale(unit, 5), place);
      D3DVECTOR nearEnd = VecTransform(VecScale(unit, -5), place);
      D3DVECTOR hit1, hit2;
      ASSERT_EQ(RayEllipsoidHit(nearEnd, far, centre, radii, angles, hit1, hit2, true), 2);
      ExpectVectorWithin(hit1, surface, 2e-5, "far hit");
      ExpectVectorWithin(hit2, VecTransform(VecScale(unit, -1), place), 2e-5, "near hit");
    }
  }
}

TEST_F(Intersect, RaySphereHitCases) {
  const D3DVECTOR centre{0, 0, 0};
  D3DVECTOR hit1{9, 9, 9}, hit2{9, 9, 9};
  EXPECT_EQ(RaySphereHit(MakeVector(-5, 0, 0), MakeVector(5, 0, 0), centre, 1, hit1, hit2, false), 2);
  ExpectVectorWithin(hit1, MakeVector(1, 0, 0), 0, "far");
  ExpectVectorWithin(hit2, MakeVector(-1, 0, 0), 0, "near");
  // The nearest point of the line lies behind p1: not on the segment.
  hit1 = hit2 = MakeVector(9, 9, 9);
  EXPECT_EQ(RaySphereHit(MakeVector(2, 0, 0), MakeVector(5, 0, 0), centre, 1, hit1, hit2, true), 0);
  ExpectVectorWithin(hit1, centre, 0);
  ExpectVectorWithin(hit2, centre, 0);
  // ...but the whole line counts without segmentOnly, and the hits may lie beyond the ends.
  EXPECT_EQ(RaySphereHit(MakeVector(2, 0, 0), MakeVector(5, 0, 0), centre, 1, hit1, hit2, false), 2);
  EXPECT_EQ(RaySphereHit(MakeVector(-0.5f, 0, 0), MakeVector(0.5f, 0, 0), centre, 1, hit1, hit2, true), 2);
  ExpectVectorWithin(hit1, MakeVector(1, 0, 0), 0);
  // Tangent: one point, both outputs.
  EXPECT_EQ(RaySphereHit(MakeVector(-5, 1, 0), MakeVector(5, 1, 0), centre, 1, hit1, hit2, false), 1);
  ExpectVectorWithin(hit1, MakeVector(0, 1, 0), 0);
  ExpectVectorWithin(hit2, MakeVector(0, 1, 0), 0);
  // A miss and a zero-length line.
  EXPECT_EQ(RaySphereHit(MakeVector(-5, 2, 0), MakeVector(5, 2, 0), centre, 1, hit1, hit2, false), 0);
  EXPECT_EQ(RaySphereHit(MakeVector(0, 0, 0), MakeVector(0, 0, 0), centre, 1, hit1, hit2, false), 0);
  EXPECT_EQ(RaySphereHit(MakeVector(0, 0, 0), MakeVector(0, 0, 0), centre, 1, hit1, hit2, true), 0);
}

TEST_F(Intersect, RayEllipsoidHitCases) {
  const D3DVECTOR centre{10, 0, 0}, radii{1, 2, 3};
  D3DVECTOR hit1, hit2;
  EXPECT_EQ(RayEllipsoidHit(MakeVector(0, 0, 0), MakeVector(20, 0, 0), centre, radii, MakeVector(0, 0, 0),
                            hit1, hit2, false), 2);
  ExpectVectorWithin(hit1, MakeVector(11, 0, 0), 1e-6, "far");
  ExpectVectorWithin(hit2, MakeVector(9, 0, 0), 1e-6, "near");
  // Turned by 90 degrees of yaw the x extent is the z radius.
  EXPECT_EQ(RayEllipsoidHit(MakeVector(0, 0, 0), MakeVector(20, 0, 0), centre, radii, MakeVector(0, 90, 0),
                            hit1, hit2, false), 2);
  ExpectVectorWithin(hit1, MakeVector(13, 0, 0), 1e-5, "far");
  ExpectVectorWithin(hit2, MakeVector(7, 0, 0), 1e-5, "near");
  // A miss leaves both outputs at the centre.
  hit1 = hit2 = MakeVector(9, 9, 9);
  EXPECT_EQ(RayEllipsoidHit(MakeVector(0, 5, 0), MakeVector(20, 5, 0), centre, radii, MakeVector(10, 20, 30),
                            hit1, hit2, false), 0);
  ExpectVectorWithin(hit1, centre, 0);
  ExpectVectorWithin(hit2, centre, 0);
}

TEST_F(Intersect, PlanesAndTriangles) {
  const D3DVECTOR o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
  Single a, b, c, d;
  PlaneFromTriangle(o, x, y, a, b, c, d);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(d, 0.0f);
  PlaneFromTriangle(MakeVector(0, 2, 0), MakeVector(0, 2, 1), MakeVector(1, 2, 0), a, b, c, d);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(d, -2.0f);
  PlaneFromTriangle(o, x, MakeVector(2, 0, 0), a, b, c, d);  // corners on one line
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(d, 0.0f);

  struct Case {
    D3DVECTOR origin, dir;
    bool frontOnly, want;
    double t;
  } cases[] = {
      {{0.25f, 0.25f, -1}, {0, 0, 1}, false, true, 1},
      {{0.25f, 0.25f, -1}, {0, 0, 1}, true, false, 0},   // from behind the normal (0, 0, 1)
      {{0.25f, 0.25f, -1}, {0, 0, -1}, false, false, -1},
      {{0.25f, 0.25f, 2}, {0, 0, -4}, true, true, 0.5},  // t in units of dir's length
      {{0.75f, 0.75f, -1}, {0, 0, 1}, false, false, 0},  // u + v > 1
      {{-0.1f, 0.5f, -1}, {0, 0, 1}, false, false, 0},   // u < 0
      {{0.25f, 0.25f, -1}, {1, 0, 0}, false, false, 0},  // parallel
  };
  for (const Case& k : cases) {
    D3DVECTOR hit{7, 7, 7};
    Double t = 99;
    EXPECT_EQ(RayTriangleHit(k.origin, k.dir, o, x, y, true, hit, k.frontOnly, t), k.want) << k.origin.x;
    EXPECT_EQ(t, k.t) << k.origin.x;
    if (k.want) ExpectVectorWithin(hit, MakeVector(k.origin.x, k.origin.y, 0), 0);
  }
  D3DVECTOR untouched{7, 7, 7};
  Double t;
  EXPECT_TRUE(RayTriangleHit(MakeVector(0.25f, 0.25f, -1), MakeVector(0, 0, 1), o, x, y, false, untouched, false, t));
  ExpectVectorWithin(untouched, MakeVector(7, 7, 7), 0);

  D3DVECTOR hit;
  EXPECT_TRUE(RayPlaneHit(MakeVector(0, 5, 0), MakeVector(0, -1, 0), y, 0, true, hit, t));
  EXPECT_EQ(t, 5.0);
  ExpectVectorWithin(hit, o, 0);
  EXPECT_FALSE(RayPlaneHit(MakeVector(0, 5, 0), MakeVector(0, 1, 0), y, 0, true, hit, t));  // behind
  EXPECT_EQ(t, -5.0);
  EXPECT_FALSE(RayPlaneHit(MakeVector(0, 5, 0), MakeVector(1, 0, 0), y, 0, true, hit, t));  // parallel
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(RayPlaneHit(MakeVector(3, 5, 1), MakeVector(0, -2, 0), y, 1, true, hit, t));  // y = -1
  EXPECT_EQ(t, 3.0);
  ExpectVectorWithin(hit, MakeVector(3, -1, 1), 0);
}

TEST_F(Intersect, AngleToSectorCentresTheLastSectorOnYawZero) {
  auto atYaw = [](double yawDegrees) {
    double y = yawDegrees * M_PI / 180;
    return MakeVector(static_cast<Single>(6.25 * std::sin(y)), 0.5f, static_cast<Single>(-6.25 * std::cos(y)));
  };
  const D3DVECTOR one{1, 1, 1};
  struct Case {
    double yaw;
    Integer want;
  } cases[] = {{0, 36}, {4.9, 36}, {5.05, 1}, {10, 1}, {90, 9}, {180, 18}, {270, 27},
               {354.9, 35}, {355.05, 36}, {359.99, 36}};
  for (const Case& c : cases) EXPECT_EQ(AngleToSector(atYaw(c.yaw), one, 36), c.want) << c.yaw;
  EXPECT_EQ(AngleToSector(MakeVector(0, 3, 0), one, 36), 36);  // the origin
  // Scale divides x and z before the angle is taken: (3, 0, -1) over (3, 1, 1) lies at yaw 45.
  EXPECT_EQ(AngleToSector(MakeVector(1.5f, 0, -1), MakeVector(3, 1, 1), 4), 4);  // yaw 26.6
  EXPECT_EQ(AngleToSector(MakeVector(3, 0, -1), MakeVector(3, 1, 1), 8), 1);
  EXPECT_EQ(AngleToSector(MakeVector(1, 0, 0), one, 4), 1);
}

TEST(SmallUtilities, MinMax3OfEveryOrder) {
  const Single orders[][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {2, 2, 1}, {1, 2, 2}};
  for (const auto& o : orders) {
    Single largest = 0, smallest = 0;
    MinMax3(o[0], o[1], o[2], largest, smallest);
    EXPECT_EQ(largest, std::max({o[0], o[1], o[2]}));
    EXPECT_EQ(smallest, std::min({o[0], o[1], o[2]}));
  }
}

TEST(SmallUtilities, RomanNumerals) {
  struct Case {
    Integer n;
    VBool upper;
    const char* want;
  } cases[] = {
      {1987, kTrue, "MCMLXXXVII"}, {4, kFalse, "iv"}, {0, kTrue, "0"}, {-7, kFalse, "0"},
      {5000, kTrue, "MMMCMXCIX"}, {3999, kFalse, "mmmcmxcix"}, {3998, kTrue, "MMMCMXCVIII"},
      {98, VBool(1), "xcviii"},  // only -1 means upper case
      {1, kTrue, "I"}, {2024, kTrue, "MMXXIV"}, {444, kTrue, "CDXLIV"}, {900, kFalse, "cm"},
      {32767, kTrue, "MMMCMXCIX"},
  };
  for (const Case& c : cases) EXPECT_EQ(RomanNumeral(c.n, c.upper), c.want) << c.n;
}
