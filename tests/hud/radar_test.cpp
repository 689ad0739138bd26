// The radar through the 3D recorder: its draw calls by what the battle holds, where ships and jump
// points land and how they turn with the camera while the fixed parts do not, and what it leaves
// in force for the centre panel.
#include <cstring>

#include "backdrop/backdrop.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "hud_draw_support.h"

namespace {

class RadarTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitQuadCorners();
    InitTrigTables();
    StartMission(2);
    SetUpPanelViews();
    SyntheticStationModels();
    Camera.Angles = D3DVECTOR{40, 0, 0};
    ScreenClock = 0.3f;
  }
  static HudDraws Draw() { return Record([] { DrawRadarPanel(35, 563, 205, 733); }); }
  static void AddShip(const D3DVECTOR& at, Integer shipClass) {
    EnemyShip& s = EnemyShips[EnemyShips.Append()];
    s.Position = at;
    s.Info.Class = shipClass;
    s.Info.Alive = kTrue;
  }
  static void AddJumpPoints(int n) {
    for (int j = 0; j < n; ++j) {
      JumpPoint& p = Scene.JumpPoints[Scene.JumpPoints.Append()];
      p.Position = AnglesToDirection(static_cast<Single>(60 * j), 0, 52.5f);
      p.Active = ToVBool(j % 2 == 0);
    }
  }
  // The centre of the quads of a lit-vertex draw (6 vertices a quad).
  static D3DVECTOR QuadCentre(const Draw3DCall& c, size_t quad) {
    D3DVECTOR sum{};
    for (size_t k = quad * 6; k < quad * 6 + 6; ++k) {
      sum.x += c.litVertices[k].x;
      sum.y += c.litVertices[k].y;
      sum.z += c.litVertices[k].z;
    }
    return D3DVECTOR{sum.x / 6, sum.y / 6, sum.z / 6};
  }
};

}  // namespace

TEST_F(RadarTest, DrawCallsByShipsAndJumpPoints) {
  AddJumpPoints(6);
  HudDraws d = Draw();
  EXPECT_EQ(d.Draws().size(), 1u + 1 + 4 + 6 + 1) << "no ships: no ship batch";
  for (int i = 0; i < 500; ++i)
    AddShip(D3DVECTOR{static_cast<Single>(i % 50 - 25), 0, static_cast<Single>(i / 10 - 25)},
            static_cast<Integer>(1 + i % 6));
  d = Draw();
  const std::vector<const Draw3DCall*> draws = d.Draws();
  ASSERT_EQ(draws.size(), 1u + 1 + 4 + 6 + 1 + 1) << "500 ships in one batch";
  EXPECT_EQ(draws[12]->count, 500 * 6);
  EXPECT_EQ(draws[12]->primitiveType, 4);
  EXPECT_EQ(draws[13]->record, Draw3DCall::ModelVertex) << "the station last";
  EXPECT_EQ(draws[13]->state.FillMode, 2) << "in wireframe";
}

TEST_F(RadarTest, TheBackgroundDarkensTheSquareBehindIt) {
  const HudDraws d = Draw();
  const Draw3DCall& bg = *d.Draws().front();
  EXPECT_EQ(bg.record, Draw3DCall::LitVertex);
  EXPECT_EQ(bg.count, 6);
  EXPECT_EQ(bg.state.SrcBlend, 1);
  EXPECT_EQ(bg.state.DestBlend, 4);
  EXPECT_TRUE(bg.state.AlphaBlend);
  EXPECT_EQ(bg.litVertices[0].color.value, ColorARGB(0.35f, 0.35f, 0.35f, 1).value);
  for (const D3DLVERTEX& v : bg.litVertices) {
    EXPECT_FLOAT_EQ(std::abs(v.x), 0.5f);
    EXPECT_FLOAT_EQ(std::abs(v.z), 0.5f);
  }
  EXPECT_EQ(bg.state.Viewport.X, 35);
  EXPECT_EQ(bg.state.Viewport.Y, 563);
  EXPECT_EQ(bg.state.Viewport.Width, 170);
  EXPECT_EQ(bg.state.Viewport.Height, 170);
}

// A quarter turn of the camera turns the ships' marks and the jump points' pulses by a quarter
// turn about the radar's centre; the background, sweep and rings stay as they were.
TEST_F(RadarTest, TheCameraYawTurnsTheBattleButNotTheDial) {
  AddJumpPoints(1);
  Scene.JumpPoints[1].Position = D3DVECTOR{0, 0, 52.5f};
  AddShip(D3DVECTOR{23.1f, 4, 11.55f}, 1);
  AddShip(D3DVECTOR{-11.55f, 0, 0}, 6);
  Camera.Angles.y = 0;
  const HudDraws before = Draw();
  Camera.Angles.y = 90;
  const HudDraws after = Draw();
  const auto b = before.Draws(), a = after.Draws();
  ASSERT_EQ(b.size(), a.size());
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(b[k]->litVertices.size(), a[k]->litVertices.size()) << k;
    for (size_t v = 0; v < b[k]->litVertices.size(); ++v) {
      EXPECT_FLOAT_EQ(b[k]->litVertices[v].x, a[k]->litVertices[v].x) << "draw " << k;
      EXPECT_FLOAT_EQ(b[k]->litVertices[v].z, a[k]->litVertices[v].z) << "draw " << k;
    }
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(b[k]->state.World.m[r][c], a[k]->state.World.m[r][c]) << k;
  }
  // The ships: 1/115.5 of the world, height dropped by the view; VecRotateY by 90 maps (x, z) to (-z, x).
  const D3DVECTOR first = QuadCentre(*b[7], 0);
  EXPECT_NEAR(first.x, 0.2f, 1e-6);
  EXPECT_NEAR(first.z, 0.1f, 1e-6);
  const D3DVECTOR turned = QuadCentre(*a[7], 0);
  EXPECT_NEAR(turned.x, -0.1f, 1e-6);
  EXPECT_NEAR(turned.z, 0.2f, 1e-6);
  const D3DVECTOR command = QuadCentre(*a[7], 1);
  EXPECT_NEAR(command.x, 0, 1e-6);
  EXPECT_NEAR(command.z, -0.1f, 1e-6);
  // Mark sizes by class: 0.006 for a fighter, 0.018 for a command ship.
  EXPECT_NEAR(std::abs(b[7]->litVertices[0].x - first.x), 0.006f, 1e-6);
  EXPECT_NEAR(std::abs(b[7]->litVertices[6].x - QuadCentre(*b[7], 1).x), 0.018f, 1e-6);
  // The pulse of the jump point at (0, 0, 52.5) moves from (0, 0.4545) to (-0.4545, 0).
  EXPECT_NEAR(b[6]->state.World.m[3][2], 52.5f / 115.5f, 1e-5);
  EXPECT_NEAR(a[6]->state.World.m[3][0], -52.5f / 115.5f, 1e-5);
  EXPECT_NEAR(a[6]->state.World.m[3][2], 0, 1e-5);
}

TEST_F(RadarTest, EveryJumpPointPulsesActiveOrNot) {
  AddJumpPoints(2);
  Scene.JumpPoints[1].Active = kFalse;
  Scene.JumpPoints[2].Active = kFalse;
  ScreenClock = 0.32f;  // 0.02 into the pulse's 0.05: p = 0.4
  const HudDraws d = Draw();
  const auto draws = d.Draws();
  ASSERT_EQ(draws.size(), 1u + 1 + 4 + 2 + 1);
  for (size_t k : {6, 7}) {
    EXPECT_EQ(draws[k]->primitiveType, 3);
    EXPECT_EQ(draws[k]->count, 25);
    EXPECT_NEAR(draws[k]->state.World.m[0][0], 0.03 * 0.4, 1e-5) << "growing";
    EXPECT_EQ(draws[k]->litVertices[0].color.value >> 24, 153u) << "fading: alpha 1 - 0.4";
    EXPECT_EQ(draws[k]->state.SrcBlend, 5);
  }
}

TEST_F(RadarTest, TheSweepAndPulsesFollowOnlyTheScreenClock) {
  AddJumpPoints(1);
  const HudDraws one = Draw();
  Camera.Angles.y = 33;  // nothing but the clock moves the dial
  const HudDraws two = Draw();
  for (size_t v = 0; v < 3; ++v) {
    EXPECT_EQ(one.Draws()[1]->litVertices[v].x, two.Draws()[1]->litVertices[v].x);
    EXPECT_EQ(one.Draws()[1]->litVertices[v].z, two.Draws()[1]->litVertices[v].z);
  }
  EXPECT_EQ(one.Draws()[6]->state.World.m[0][0], two.Draws()[6]->state.World.m[0][0]);
  ScreenClock = 0.3625f;  // a quarter turn of the sweep later
  const HudDraws three = Draw();
  EXPECT_NEAR(three.Draws()[1]->litVertices[1].x, -one.Draws()[1]->litVertices[1].z, 1e-5);
  EXPECT_NEAR(three.Draws()[1]->litVertices[1].z, one.Draws()[1]->litVertices[1].x, 1e-5);
}

TEST_F(RadarTest, AfterThePassTheWorldViewAndFullScreenAreBackAndTheProjectionStays) {
  SetViewport(35, 563, 205, 733);  // the projection's aspect follows the viewport
  SetProjection(0.01f, 51.2f, 45, 1.0f, false);
  const D3DMATRIX radar = ProjectionMatrix;
  SetViewport(0, 0, 1024, 768);
  SetProjection(1, 5000, 60, 0.5f, false);
  LastViewMatrix = BuildViewMatrix(D3DVECTOR{0, 10, -30}, D3DVECTOR{20, 0, 0}, D3DVECTOR{});
  Draw();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(ViewMatrix.m[r][c], LastViewMatrix.m[r][c]);
      EXPECT_EQ(ProjectionMatrix.m[r][c], radar.m[r][c]);
      EXPECT_EQ(RenderState.Projection.m[r][c], radar.m[r][c]);
    }
  EXPECT_EQ(Viewport.X, 0);
  EXPECT_EQ(Viewport.Y, 0);
  EXPECT_EQ(Viewport.Width, 1024);
  EXPECT_EQ(Viewport.Height, 768);
}

// The station's wireframe tests depth: the radar clears the depth of its own square just before
// it (the world's depth there lies nearer than the radar's flat depth for anything within about
// 1.2 units of the camera), and nothing else.
TEST_F(RadarTest, TheDepthOfTheRadarSquareIsClearedBeforeTheStation) {
  AddShip(D3DVECTOR{1, 0, 1}, 1);
  const HudDraws d = Draw();
  ASSERT_EQ(d.Count(Draw3DCall::Clear), 1);
  size_t clear = 0, station = 0;
  for (size_t k = 0; k < d.calls.size(); ++k) {
    if (d.calls[k].kind == Draw3DCall::Clear) clear = k;
    if (d.calls[k].kind == Draw3DCall::Draw) station = k;
  }
  const Draw3DCall& c = d.calls[clear];
  EXPECT_TRUE(c.clearZ);
  EXPECT_FALSE(c.clearColour);
  EXPECT_EQ(c.z, 1.0f);
  EXPECT_EQ(c.x, 35);
  EXPECT_EQ(c.y, 563);
  EXPECT_EQ(c.width, 170);
  EXPECT_EQ(c.height, 170);
  EXPECT_LT(clear, station);
  EXPECT_EQ(d.calls[station].record, Draw3DCall::ModelVertex);
  for (size_t k = clear + 1; k < station; ++k) EXPECT_NE(d.calls[k].kind, Draw3DCall::Draw) << "nothing between";
}

// The marks' corners to the bit as AddBillboard gives them around VecRotateY(VecScale(position,
// 1/115.5), yaw), for yaws whose sine and cosine round awkwardly.
TEST_F(RadarTest, ShipMarksStandWhereTheTurnedScaledPositionsPutThem) {
  const D3DVECTOR at[4] = {{23.1f, 4, 11.55f}, {-49.99f, 0.5f, 0.013f}, {1e-3f, -7, -33.3f}, {56.9f, 0, -56.9f}};
  for (int i = 0; i < 4; ++i) AddShip(at[i], static_cast<Integer>(1 + 2 * i % 6));
  for (Single yaw : {0.0f, 33.3f, 181.7f, -47.25f, 359.9f, 1e-4f}) {
    Camera.Angles.y = yaw;
    const HudDraws d = Draw();
    const Draw3DCall* marks = d.Draws()[6];
    ASSERT_EQ(marks->count, 4 * 6);
    LVertexList expected = NewVertexList<D3DLVERTEX>();
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const Single s = EnemyShips[i].Info.Class >= 5 ? 0.018f : EnemyShips[i].Info.Class >= 3 ? 0.012f : 0.006f;
      AddBillboard(expected, QuadCornersXZ,
                   VecRotateY(VecScale(EnemyShips[i].Position, static_cast<Single>(1.0 / 115.5)), yaw),
                   D3DVECTOR{s, s, s}, ColorHSV(0, 1, 1, 1), 0, 0, 0, 0);
    }
    ASSERT_EQ(marks->litVertices.size(), 4u * 6);
    for (size_t v = 0; v < marks->litVertices.size(); ++v)
      EXPECT_EQ(std::memcmp(&marks->litVertices[v], &expected[v], sizeof(D3DLVERTEX)), 0) << "yaw " << yaw << " vertex " << v;
  }
}
