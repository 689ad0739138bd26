// Frame set-up and the render-state shadow: viewport, projection, clears, states and lights.
#include <cmath>
#include <utility>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/gl_device.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// The arguments are left, top, right and bottom, so the first call gives 100 x 200. The second has
// its right edge before its left and the third its bottom above its top; both must leave the first
// in force.
TEST(FrameSetup, ReversedViewportChangesNothing) {
  SetViewport(10, 20, 110, 220);
  SetViewport(50, 0, 40, 10);
  SetViewport(0, 50, 10, 40);
  EXPECT_EQ(Viewport.X, 10);
  EXPECT_EQ(Viewport.Height, 200);
  EXPECT_EQ(RenderState.Viewport.Width, 100);
  // Equal edges are not reversed, so this call is accepted and gives a width of 0.
  SetViewport(5, 5, 5, 50);
  EXPECT_EQ(Viewport.Width, 0);
}

TEST(FrameSetup, ProjectionFollowsTheViewportsProportions) {
  // Half of the 45 degree field of view in radians, narrowed to Single at this point so the
  // expected values carry the same rounding.
  Single half = static_cast<Single>(45 * double(0.017453292f) * 0.5);
  Single c = static_cast<Single>(std::cos(double(half))), s = static_cast<Single>(std::sin(double(half)));
  Single q = static_cast<Single>(1.0 - 0.01 / 512);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1, false);
  // The matrix is the usual perspective one multiplied through by the sine of the half angle: the
  // cotangent becomes the cosine, and the entry that is normally 1 becomes the sine.
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c);
  // Only half of the excess over a square counts. 1024 / 768 is 1.333, so the y scale grows by
  // 1.167, which is 896 / 768.
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], static_cast<Single>(double(c) * static_cast<Single>(896.0 / 768)));
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[2][2], s / q);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[2][3], s);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[3][2], -s * 0.01f / q);
  EXPECT_EQ(ProjectionMatrix.m[3][3], 0.0f);
  SetViewport(0, 0, 500, 800);
  SetProjection(0.01f, 512, 45, 1, false);
  // A tall viewport stretches x by the same rule: 800 / 500 = 1.6, and half of the excess gives
  // 1.3.
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c * 1.3f);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], c);
  SetViewport(0, 0, 300, 300);
  SetProjection(0.01f, 512, 45, 1, false);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[0][0], c);
  EXPECT_FLOAT_EQ(ProjectionMatrix.m[1][1], c);
}

TEST(RenderStates, FiltersFollowTheSetting) {
  D3DMATRIX view;
  // Each row is a filter mode with the magnifying and minifying filters it must give. Mode 3 is
  // the one where the two differ.
  for (auto [mode, mag, min] : {std::tuple{1, 1, 1}, {2, 2, 2}, {3, 5, 3}}) {
    FilterMode = static_cast<Integer>(mode);
    SetRenderStates(view, 5, 6, true, true, ColorARGBValue{}, D3DVECTOR{}, false, false, false, false, 0.5f, 3, 1,
                    false, true, false, 4, false, ColorARGBValue{}, 0.004f);
    EXPECT_EQ(RenderState.MagFilter, mag);
    EXPECT_EQ(RenderState.MinFilter, min);
  }
  // From here the checks read the state left by the last pass.
  EXPECT_EQ(RenderState.ZEnable, 1);
  EXPECT_EQ(RenderState.ZWrite, 0);
  // The 0.5 becomes 127.5, rounded to 128 or 0x80 in the alpha byte, over full white.
  EXPECT_EQ(RenderState.TextureFactor, 0x80FFFFFFu);
  EXPECT_EQ(RenderState.AlphaOp, 3);
  EXPECT_EQ(RenderState.FogVertexMode, 1);
}

TEST(RenderStates, LightsWithoutSceneLightingFollowLightsOn) {
  Lights.Clear();
  D3DMATRIX view;
  // Only the lights argument varies between calls, so a change in LightOn comes from it alone.
  auto set = [&](bool on) {
    SetRenderStates(view, 2, 1, false, false, ColorARGBValue{}, D3DVECTOR{}, false, true, on, false, 1, 3, 3, false,
                    true, true, 4, false, ColorARGBValue{}, 0);
  };
  set(true);
  EXPECT_FALSE(RenderState.LightOn[1]);  // an empty table sets nothing
  SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 10, 0, 0, 0, 1);
  SetLight(2, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 10, 0, 0, 0, 1);
  set(false);
  // SetLight switches its light on by itself, so finding it off shows that the call with false did
  // the work.
  EXPECT_FALSE(RenderState.LightOn[1]);
  EXPECT_FALSE(RenderState.LightOn[2]);
  set(true);
  EXPECT_TRUE(RenderState.LightOn[2]);
}

TEST(RenderStates, SetLightGrowsTheTableAndScalesAttenuation) {
  Lights.Clear();
  SetLight(1, D3DVECTOR{}, D3DVECTOR{}, 1, 1, 1, 1, 10, 0, 0, 0, 1);
  // The table jumps from 1 entry to 5. Slots 2 to 4 are filled with type 0 and stay off.
  SetLight(5, D3DVECTOR{1, 2, 3}, D3DVECTOR{}, 1, 0.5f, 1, 1, 100, 1, 1, 1, 0.5f);
  EXPECT_EQ(Lights.Upper(), 5);
  EXPECT_EQ(Lights[3].Type, 0);
  EXPECT_FALSE(RenderState.LightOn[3]);
  EXPECT_TRUE(RenderState.LightOn[5]);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation0, 1);
  // The factor 1 is divided by the range, 1 / 100, and the next one by its square, 1 / 10000.
  EXPECT_FLOAT_EQ(Lights[5].Attenuation1, 0.01f);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation2, 0.0001f);
  // Red 0.5 times the last argument 0.5.
  EXPECT_FLOAT_EQ(Lights[5].Specular.r, 0.25f);
  EXPECT_FLOAT_EQ(Lights[5].Diffuse.a, 0);
  // Reuses slot 5, so 0.01 below is what the range of 100 left there; neither the 7s nor the new
  // range of 50 may change it.
  SetLight(5, D3DVECTOR{}, D3DVECTOR{0, -1, 0}, 2, 1, 1, 1, 50, 7, 7, 7, 1);  // a spot keeps attenuation 1 and 2
  EXPECT_FLOAT_EQ(Lights[5].Attenuation0, 1);
  EXPECT_FLOAT_EQ(Lights[5].Attenuation1, 0.01f);
  EXPECT_FLOAT_EQ(Lights[5].Phi, 1.0471976f);
}

class ClearTest : public DisplayTest {};

// A quad of screen vertices over the whole frame at depth z, depth-tested (less or equal) when
// zEnable and writing its depth when zWrite.
void DrawFrameQuadAt(Single z, uint32_t argb, bool zEnable, bool zWrite) {
  DeviceState state;
  // The reset gives each field a known value first, so a draw depends only on the fields set below
  // and not on earlier calls.
  ResetDeviceState(state);
  state.ZEnable = zEnable ? 1 : 0;
  state.ZWrite = zWrite ? 1 : 0;
  state.ZFunc = 4;
  state.CullMode = 1;
  struct Vertex {
    Single x, y, z, rhw;
    uint32_t colour, specular;
    Single u, v;
  };
  // The vertices are handed over as raw memory, so a field added or resized here would shift the
  // ones after it. The size is 8 fields of 4 bytes, 32 in all.
  static_assert(sizeof(Vertex) == kScreenVertexBytes);
  Vertex quad[4] = {{0, 0, z, 1, argb, 0, 0, 0},
                    {1024, 0, z, 1, argb, 0, 0, 0},
                    {0, 768, z, 1, argb, 0, 0, 0},
                    {1024, 768, z, 1, argb, 0, 0, 0}};
  DrawScreenVertices(state, quad, 4, 5);
}

TEST_F(ClearTest, ZBufferRectClearsOnlyItsRectangle) {
  StartDisplay();
  // Clearing the depth to 0 makes a quad at 0.5 fail the less-or-equal test across the frame.
  ClearScreen(static_cast<Long>(0xFF000000u), 0, 0);  // nothing at depth 0.5 passes
  // The arguments are left, top, width and height, so the cleared area is columns 40 to 99 and
  // rows 50 to 119. The checks take its four corners and the pixels just outside.
  ClearZBufferRect(40, 50, 60, 70);
  DrawFrameQuadAt(0.5f, 0xFF00FF00u, true, true);
  for (auto [x, y] : {std::pair{40, 50}, {99, 50}, {40, 119}, {99, 119}}) EXPECT_EQ(FramePixel(x, y), 0x00FF00u);
  for (auto [x, y] : {std::pair{39, 50}, {100, 50}, {40, 49}, {40, 120}, {0, 0}, {1023, 767}})
    EXPECT_EQ(FramePixel(x, y), 0u) << x << ", " << y;
  // The rectangle limits neither the next whole clear nor the draws after it.
  ClearScreen(static_cast<Long>(0xFF102030u), 1, 0);
  EXPECT_EQ(FramePixel(0, 0), 0x102030u);
  EXPECT_EQ(FramePixel(1023, 767), 0x102030u);
  DrawFrameQuadAt(0.5f, 0xFFFF0000u, true, true);
  EXPECT_EQ(FramePixel(0, 0), 0xFF0000u);
  EXPECT_EQ(FramePixel(1023, 767), 0xFF0000u);
}

TEST_F(ClearTest, ScreenDrawsKeepTheirDepthWriteAcrossClearsAndPresents) {
  StartDisplay();
  // The second pass shows whether presenting the first frame has upset the depth-write state.
  for (int frame = 0; frame < 2; ++frame) {
    ClearScreen(static_cast<Long>(0xFF000000u), 1, 0);
    DrawFrameQuadAt(0.2f, 0xFF0000FFu, false, true);   // no depth test: writes no depth
    DrawFrameQuadAt(0.5f, 0xFFFF0000u, true, false);   // tested, not written
    DrawFrameQuadAt(0.7f, 0xFF00FF00u, true, true);    // passes against the cleared 1, written
    DrawFrameQuadAt(0.8f, 0xFFFFFFFFu, true, true);    // behind 0.7: hidden
    // Green can win only if neither earlier quad left its depth: a stored 0.2 or 0.5 would have
    // hidden it. White loses only if the 0.7 was stored.
    EXPECT_EQ(FramePixel(512, 384), 0x00FF00u) << "frame " << frame;
    FlipDisplay();
  }
}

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
