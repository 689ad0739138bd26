// Projection helpers and the pick ray.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/projection.h"
#include "engine/vertices.h"

namespace {
D3DMATRIX Identity() {
  D3DMATRIX m;
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
  return m;
}
D3DMATRIX Translation(float x, float y, float z) {
  D3DMATRIX m = Identity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}
// The frame set-up's projection (near 0.01, far 512, 45 degrees) for a w x h viewport.
D3DMATRIX Projection(int w, int h) {
  SetViewport(0, 0, static_cast<Integer>(w), static_cast<Integer>(h));
  SetProjection(0.01f, 512, 45, 1, false);
  return ProjectionMatrix;
}
D3DVIEWPORT7 MakeViewport(int x, int y, int w, int h) {
  D3DVIEWPORT7 v;
  v.X = x;
  v.Y = y;
  v.Width = w;
  v.Height = h;
  return v;
}
}  // namespace

TEST(Projection, APointOnTheViewAxisLandsOnTheViewportCentre) {
  D3DVIEWPORT7 viewport = MakeViewport(100, 50, 400, 300);
  Single viewZ = 0;
  D3DVECTOR p = WorldToScreen(D3DVECTOR{0, 0, 30}, viewport, Projection(400, 300), Identity(), Identity(), viewZ);
  EXPECT_NEAR(p.x, 300, 1e-3);
  EXPECT_NEAR(p.y, 200, 1e-3);
  EXPECT_EQ(viewZ, 30.0f);
  EXPECT_GT(p.z, 0);
  EXPECT_LT(p.z, 1);
}

TEST(Projection, HalfSizesRoundToEven) {
  Single viewZ;
  for (int width : {1023, 1025}) {
    D3DVECTOR p = WorldToScreen(D3DVECTOR{0, 0, 5}, MakeViewport(0, 0, width, 768), Projection(width, 768), Identity(),
                                Identity(), viewZ);
    EXPECT_NEAR(p.x, 512, 1e-3) << width;
  }
}

TEST(Projection, ProjectPointTurnsY) {
  Single viewZ;
  D3DMATRIX proj = Projection(1024, 768);
  D3DVECTOR p = ProjectPoint(D3DVECTOR{1, 1, 10}, proj, Identity(), Identity(), viewZ);
  D3DVECTOR s = WorldToScreen(D3DVECTOR{1, 1, 10}, MakeViewport(0, 0, 1024, 768), proj, Identity(), Identity(), viewZ);
  EXPECT_GT(p.x, 0);
  EXPECT_LT(p.y, 0);  // up in the world is down the screen rows... negated here
  EXPECT_NEAR(s.y, 384 + p.y * 384, 1e-3);
  EXPECT_NEAR(s.x, 512 + p.x * 512, 1e-3);
}

TEST(Projection, SphereInViewCases) {
  D3DMATRIX view = Identity();
  EXPECT_TRUE(SphereInView(D3DVECTOR{0, 0, 10}, 1, view, 512));
  EXPECT_FALSE(SphereInView(D3DVECTOR{0, 0, 514}, 1, view, 512));
  EXPECT_TRUE(SphereInView(D3DVECTOR{0, 0, -1}, 2, view, 512));   // contains the eye
  EXPECT_FALSE(SphereInView(D3DVECTOR{0, 0, -5}, 1, view, 512));  // behind the eye
  EXPECT_FALSE(SphereInView(D3DVECTOR{20, 0, 10}, 1, view, 512)); // far to the side
  // tan 22.5 x 10 = 4.142; a sphere of radius 1 at x = 5.1 reaches in by the margin rule
  EXPECT_TRUE(SphereInView(D3DVECTOR{5.1f, 0, 10}, 1, view, 512));
  EXPECT_FALSE(SphereInView(D3DVECTOR{5.2f, 0, 10}, 1, view, 512));
  // seen through a view matrix: the camera 50 back
  EXPECT_TRUE(SphereInView(D3DVECTOR{}, 1, Translation(0, 0, 50), 512));
}

TEST(PickRay, CentreOfTheScreenLooksAlongTheAxis) {
  D3DVECTOR origin{9, 9, 9}, dir{9, 9, 9};
  ASSERT_TRUE(GetPickRay(512, 384, 0, 0, 1024, 768, Translation(0, 0, 50), origin, dir, 1));
  EXPECT_NEAR(origin.x, 0, 1e-5);
  EXPECT_NEAR(origin.y, 0, 1e-5);
  EXPECT_NEAR(origin.z, -49.99f, 1e-4);
  EXPECT_NEAR(dir.x, 0, 1e-6);
  EXPECT_NEAR(dir.z, 1, 1e-6);
}

TEST(PickRay, OutsideTheViewOrAnEmptyViewGivesNoRay) {
  D3DVECTOR origin{9, 8, 7}, dir{6, 5, 4};
  EXPECT_FALSE(GetPickRay(99, 384, 100, 0, 1124, 768, Identity(), origin, dir, 1));
  EXPECT_FALSE(GetPickRay(512, 1000, 0, 0, 1024, 768, Identity(), origin, dir, 1));
  EXPECT_FALSE(GetPickRay(10, 10, 10, 10, 10, 300, Identity(), origin, dir, 1));  // zero width
  EXPECT_FALSE(GetPickRay(10, 10, 10, 10, 300, 10, Identity(), origin, dir, 1));  // zero height
  EXPECT_EQ(origin.x, 9.0f);
  EXPECT_EQ(dir.z, 4.0f);
}

TEST(PickRay, ATallViewAcceptsPositionsSlightlyOutsideItsSides) {
  D3DVECTOR origin, dir;
  // 768 wide, 1024 high: A = 896 / 768, so x = (2 * -20 / 768 - 1) / A is still within 1
  EXPECT_TRUE(GetPickRay(-20, 512, 0, 0, 768, 1024, Identity(), origin, dir, 1));
  EXPECT_FALSE(GetPickRay(-200, 512, 0, 0, 768, 1024, Identity(), origin, dir, 1));
  // no correction for a blend of 0: the edge is the edge
  EXPECT_FALSE(GetPickRay(-20, 512, 0, 0, 768, 1024, Identity(), origin, dir, 0));
}

TEST(PickRay, TheRayThroughAProjectedPointPassesThroughThePoint) {
  InitQuadCorners();
  SetCameraMode(0, 0, 3);
  for (const D3DVIEWPORT7& viewport : {MakeViewport(0, 0, 1024, 768), MakeViewport(100, 200, 300, 500)}) {
    D3DMATRIX proj = Projection(viewport.Width, viewport.Height);
    SetCameraView(D3DVECTOR{2, 0, 3}, D3DVECTOR{30, 45, 0}, D3DVECTOR{}, 60, 0, kFalse);
    for (int gx = -20; gx <= 20; gx += 5)
      for (int gz = -20; gz <= 20; gz += 5) {
        D3DVECTOR p{float(gx), 0.5f * gx, float(gz)};
        Single viewZ;
        D3DVECTOR s = WorldToScreen(p, viewport, proj, LastViewMatrix, Identity(), viewZ);
        ASSERT_GT(viewZ, 0);
        D3DVECTOR origin, dir;
        Integer mx = RoundInt(s.x), my = RoundInt(s.y);
        if (!GetPickRay(mx, my, viewport.X, viewport.Y, viewport.X + viewport.Width, viewport.Y + viewport.Height,
                        LastViewMatrix, origin, dir, 1))
          continue;  // off this view
        // distance from p to the ray, against the size of a pixel at that depth
        double v[3] = {p.x - origin.x, p.y - origin.y, p.z - origin.z};
        double along = v[0] * dir.x + v[1] * dir.y + v[2] * dir.z;
        double d2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - along * along;
        double pixel = viewZ * 2 * std::tan(22.5 * M_PI / 180) / std::min(viewport.Width, viewport.Height);
        EXPECT_LE(std::sqrt(std::max(d2, 0.0)), pixel * 1.5) << gx << "," << gz;
      }
  }
}
