// Frame set-up and the render-state shadow: viewport, projection, clears, states and lights.
#include <cmath>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

TEST(FrameSetup, ReversedViewportChangesNothing) {
  SetViewport(10, 20, 110, 220);
  SetViewport(50, 0, 40, 10);
  SetViewport(0, 50, 10, 40);
  EXPECT_EQ(Viewport.X, 10);
  EXPECT_EQ(Viewport.Height, 200);
  EXPECT_EQ(RenderState.Viewport.Width, 100);
  SetViewport(5, 5, 5, 50);
  EXPECT_EQ(Viewport.Width, 0);
}

TEST(FrameSetup, ProjectionFollowsTheViewportsProportions) {
  Single half = static_cast<Single>(45 * double(0.017453292f) * 0.5);
  Single c = static_cast<Single>(std::cos(double(half))), s = static_cast<Single>(std::sin(double(half)));
  Single q = static_cast<Single>(1.0 - 0.01 / 512);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1, false);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], static_cast<Single>(double(c) * static_cast<Single>(896.0 / 768)));
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[2][2], s / q);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[2][3], s);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[3][2], -s * 0.01f / q);
  EXPECT_EQ(ProjectionMatrix.m[3][3], 0.0f);
  SetViewport(0, 0, 500, 800);
  SetProjection(0.01f, 512, 45, 1, false);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c * 1.3f);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], c);
  SetViewport(0, 0, 300, 300);
  SetProjection(0.01f, 512, 45, 1, false);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], c);
}

TEST(RenderStates, FiltersFollowTheSetting) {
  D3DMATRIX view;
  for (auto [mode, mag, min] : {std::tuple{1, 1, 1}, {2, 2, 2}, {3, 5, 3}}) {
    FilterMode = static_cast<Integer>(mode);
    SetRenderStates(view, 5, 6, true, true, ColorARGBValue{}, D3DVECTOR{}, false, false, false, false, 0.5f, 3, 1,
                    false, true, false, 4, false, ColorARGBValue{}, 0.004f);
    EXPECT_EQ(RenderState.MagFilter, mag);
    EXPECT_EQ(RenderState.MinFilter, min);
  }
  EXPECT_EQ(RenderState.ZEnable, 1);
  EXPECT_EQ(RenderState.ZWrite, 0);
  EXPECT_EQ(RenderState.TextureFactor, 0x80FFFFFFu);
  EXPECT_EQ(RenderState.AlphaOp, 3);
  EXPECT_EQ(RenderState.FogVertexMode, 1);
}

TEST(RenderStates, LightsWithoutSceneLightingFollowLightsOn) {
  Lights.Clear();
  D3DMATRIX view;
  auto set = [&](bool on) {
    SetRenderStates(view, 2, 1, false, false, ColorARGBValue{}, D3DVECTOR{}, false, true, on, false, 1, 3, 3, false,
                    true, true, 4, false, ColorARGBValue{}, 0);
  };
  set(true);
  EXPECT_FALSE(RenderState.LightOn[1]);  // an empty table sets nothing
  SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 10, 0, 0, 0, 1);
  SetLight(2, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 10, 0, 0, 0, 1);
  set(false);
  EXPECT_FALSE(RenderState.LightOn[1]);
  EXPECT_FALSE(RenderState.LightOn[2]);
  set(true);
  EXPECT_TRUE(RenderState.LightOn[2]);
}

TEST(RenderStates, SetLightGrowsTheTableAndScalesAttenuation) {
  Lights.Clear();
  SetLight(1, D3DVECTOR{}, D3DVECTOR{}, 1, 1, 1, 1, 10, 0, 0, 0, 1);
  SetLight(5, D3DVECTOR{1, 2, 3}, D3DVECTOR{}, 1, 0.5f, 1, 1, 100, 1, 1, 1, 0.5f);
  EXPECT_EQ(Lights.Upper(), 5);
  EXPECT_EQ(Lights[3].Type, 0);
  EXPECT_FALSE(RenderState.LightOn[3]);
  EXPECT_TRUE(RenderState.LightOn[5]);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation0, 1);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation1, 0.01f);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation2, 0.0001f);
  EXPECT_FLOAT_EQ(Lights[5].Specular.r, 0.25f);
  EXPECT_FLOAT_EQ(Lights[5].Diffuse.a, 0);
  SetLight(5, D3DVECTOR{}, D3DVECTOR{0, -1, 0}, 2, 1, 1, 1, 50, 7, 7, 7, 1);  // a spot keeps attenuation 1 and 2
  EXPECT_FLOAT_EQ(Lights[5].Attenuation0, 1);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation1, 0.01f);
  EXPECT_FLOAT_EQ(Lights[5].Phi, 1.0471976f);
}

class ClearTest : public DisplayTest {};

TEST_F(ClearTest, ZBufferClearLeavesTheColour) {
  StartDisplay();
  SetViewport(100, 100, 200, 200);  // a clear ignores the viewport
  ClearScreen(static_cast<Long>(0xFF102030u), 1, 0);
  EXPECT_EQ(FramePixel(0, 0), 0x102030u);
  EXPECT_EQ(FramePixel(1023, 767), 0x102030u);
  ClearZBuffer();
  EXPECT_EQ(FramePixel(500, 500), 0x102030u);
}

}  // namespace
