// Held model draws that differ only in their world go as one draw, their vertices carried through
// their worlds on our side. Oracle: domes of varying normals under a turned view, lit by a point
// light with specular (local viewer) and a directional light, fogged, with and without culling and
// normalising, under worlds turned, scaled evenly and unevenly, and mirrored (which reverses the
// winding on the screen), read back whole with the alpha, against the same draws made one by one.
// Positions and lighting round differently, so a few pixels may change by a few levels; a wrong
// normal, fog or culling would change hundreds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "tests/engine_3d/quad_model_fixture.h"

namespace {

constexpr uint32_t kBackground = 0xFF202020u;

// A dome of side 2 about its origin, bulging toward the eye (-z), 8 x 8 cells of two triangles,
// each vertex with the surface's normal there.
std::vector<D3DVERTEX> Dome() {
  constexpr int kCells = 8;
  auto vertex = [](int i, int j) {
    const Single x = -1 + 2.0f * i / kCells, y = -1 + 2.0f * j / kCells;
    const Single z = -0.6f * (1 - 0.5f * (x * x + y * y));
    // The surface z = f(x, y) faces (df/dx, df/dy, -1).
    const double nx = 0.6 * x, ny = 0.6 * y, length = std::sqrt(nx * nx + ny * ny + 1);
    return D3DVERTEX{x, y, z, static_cast<Single>(nx / length), static_cast<Single>(ny / length),
                     static_cast<Single>(-1 / length), Single(i) / kCells, Single(j) / kCells};
  };
  std::vector<D3DVERTEX> v;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j)
      for (const int* c : {(const int[]){0, 0}, (const int[]){0, 1}, (const int[]){1, 1}, (const int[]){0, 0},
                           (const int[]){1, 1}, (const int[]){1, 0}})
        v.push_back(vertex(i + c[0], j + c[1]));
  return v;
}

struct Scene {
  Long cull;
  bool normalize;
};

class MergedModelRunsTest : public QuadModelTest {
 protected:
  VertexBuffer dome;
  int corners = 0;
  void SetUp() override {
    QuadModelTest::SetUp();
    const std::vector<D3DVERTEX> v = Dome();
    corners = static_cast<int>(v.size());
    dome = CreateModelBuffer(v.data(), v.size());
    ASSERT_NE(dome.id, 0u);
  }
  void TearDown() override {
    SetModelRunsMerged(true);
    DeleteVertexBuffer(dome);
    QuadModelTest::TearDown();
  }

  std::vector<uint32_t> Draw(const Scene& scene, bool merged) {
    SetModelRunsMerged(merged);
    ClearScreen(static_cast<Long>(kBackground), 1, 0);
    DeviceState state;
    ResetDeviceState(state);
    state.Projection = ProjectionMatrix;
    state.View = RotateMatrixX(RotateMatrixY(IdentityMatrix(), 9), -6);
    state.CullMode = scene.cull;
    state.NormalizeNormals = scene.normalize;
    state.Ambient = 0xFF181818u;
    state.Specular = true;
    state.Fog = true;
    state.FogVertexMode = 1;
    state.FogDensity = 0.03f;
    state.FogColour = 0xFF403020u;
    state.LightOn[1] = state.LightOn[2] = true;
    state.Light[1].Type = 1;
    state.Light[1].Diffuse = D3DCOLORVALUE{0.9f, 0.8f, 0.6f, 1};
    state.Light[1].Specular = D3DCOLORVALUE{1, 1, 1, 1};
    state.Light[1].Position = D3DVECTOR{-2, 3, 6};
    state.Light[1].Attenuation0 = 1;
    state.Light[1].Attenuation1 = 0.02f;
    state.Light[2].Type = 3;
    state.Light[2].Diffuse = D3DCOLORVALUE{0.2f, 0.3f, 0.5f, 1};
    state.Light[2].Direction = D3DVECTOR{0.4f, -0.3f, 0.8f};
    state.Material.diffuse = D3DCOLORVALUE{0.8f, 0.7f, 0.6f, 1};
    state.Material.ambient = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1};
    state.Material.specular = D3DCOLORVALUE{0.9f, 0.9f, 0.9f, 1};
    state.Material.power = 24;
    const D3DMATRIX worlds[] = {
        MatrixMultiply(RotateMatrixZ(RotateMatrixY(IdentityMatrix(), 25), 10), TranslationMatrix(-3.2f, 1.6f, 12)),
        MatrixMultiply(RotateMatrixX(ScaleMatrix(0.6f, 0.6f, 0.6f), -20), TranslationMatrix(-0.6f, 1.8f, 10)),
        MatrixMultiply(RotateMatrixY(ScaleMatrix(1.5f, 0.7f, 1.2f), -30), TranslationMatrix(2.4f, 1.4f, 13)),
        MatrixMultiply(RotateMatrixY(ScaleMatrix(-1, 1, 1), 15), TranslationMatrix(-2.4f, -1.8f, 11)),
        MatrixMultiply(RotateMatrixX(ScaleMatrix(1.3f, -1.3f, 1.3f), 12), TranslationMatrix(1.2f, -1.6f, 12)),
        MatrixMultiply(RotateMatrixZ(ScaleMatrix(2.5f, 2.5f, 2.5f), 40), TranslationMatrix(4.5f, -1.2f, 18)),
    };
    BeginHeldModelDraws();
    for (const D3DMATRIX& world : worlds) {
      state.World = world;
      DrawModelBuffer(state, dome, 0, corners, 4);
    }
    EndHeldModelDraws();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }

  // Parts apart on the screen, each in a lit pass and then an additive glow pass that tests depth
  // for equal or less against it without writing it, each glow of its own colour: the lit passes
  // go as one run, the glows one by one.
  std::vector<uint32_t> DrawWithGlows(bool merged) {
    SetModelRunsMerged(merged);
    ClearScreen(static_cast<Long>(kBackground), 1, 0);
    DeviceState state;
    ResetDeviceState(state);
    state.Projection = ProjectionMatrix;
    state.View = RotateMatrixY(IdentityMatrix(), -7);
    state.CullMode = 1;
    state.Ambient = 0xFF101010u;
    state.LightOn[1] = true;
    state.Light[1].Type = 3;
    state.Light[1].Diffuse = D3DCOLORVALUE{0.7f, 0.6f, 0.5f, 1};
    state.Light[1].Direction = D3DVECTOR{0.3f, -0.4f, 0.8f};
    state.Material.diffuse = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1};
    state.Material.ambient = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 1};
    const D3DMATRIX worlds[] = {
        MatrixMultiply(RotateMatrixY(ScaleMatrix(0.8f, 0.8f, 0.8f), 35), TranslationMatrix(-5, 0.8f, 14)),
        MatrixMultiply(RotateMatrixX(ScaleMatrix(1.7f, 1.1f, 0.9f), -25), TranslationMatrix(0.3f, -0.4f, 14)),
        MatrixMultiply(RotateMatrixZ(ScaleMatrix(-1.2f, 1.2f, 1.2f), 50), TranslationMatrix(5.5f, 1, 14)),
    };
    BeginHeldModelDraws();
    int k = 0;
    for (const D3DMATRIX& world : worlds) {
      state.World = world;
      state.Lighting = true;
      state.AlphaBlend = false;
      state.ZWrite = 1;
      state.Material.emissive = D3DCOLORVALUE{};
      DrawModelBuffer(state, dome, 0, corners, 4);
      state.AlphaBlend = true;
      state.SrcBlend = state.DestBlend = 2;
      state.ZWrite = 0;
      ++k;
      state.Material.emissive = D3DCOLORVALUE{0.1f * k, 0.3f, 0.5f - 0.1f * k, 1};
      DrawModelBuffer(state, dome, 0, corners, 4);
    }
    EndHeldModelDraws();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

// Counts the pixels that differ and the largest difference in a channel.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& drawn, int& most) {
  size_t differing = 0;
  drawn = 0;
  most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    drawn += a[i] != kBackground;
    if (a[i] == b[i]) continue;
    ++differing;
    for (int shift : {0, 8, 16, 24})
      most = std::max(most, std::abs(static_cast<int>(a[i] >> shift & 255) - static_cast<int>(b[i] >> shift & 255)));
  }
  return differing;
}

// A glow drawn alone carries its part's vertices as the run of lit passes did, so it meets their
// depth exactly: merged or not, every glow adds over its part (drawn through GL instead, its
// depth rounds otherwise and the test for equal cuts holes in it: 19396 of 65845 pixels, by up
// to 166 levels). Two passes round apart here: at most 1 pixel in 200, none by more than 8
// levels (seen: 116, by 1 level).
TEST_F(MergedModelRunsTest, AGlowAloneMeetsTheDepthOfItsPartsMergedLitPass) {
  const std::vector<uint32_t> apart = DrawWithGlows(false);
  const std::vector<uint32_t> merged = DrawWithGlows(true);
  ASSERT_EQ(apart.size(), merged.size());
  size_t drawn = 0;
  int most = 0;
  const size_t differing = Differing(apart, merged, drawn, most);
  std::printf("glows: %zu of %zu pixels differ, by at most %d levels\n", differing, drawn, most);
  EXPECT_GT(drawn, 20000u);
  EXPECT_LE(differing * 200, drawn);
  EXPECT_LE(most, 8);
}

TEST_F(MergedModelRunsTest, ARunOfLitFoggedPartsMergedDrawsNearlyTheSamePixels) {
  const Scene scenes[] = {{1, false}, {1, true}, {2, false}, {3, true}};
  for (const Scene& scene : scenes) {
    const std::vector<uint32_t> apart = Draw(scene, false);
    const std::vector<uint32_t> merged = Draw(scene, true);
    ASSERT_EQ(apart.size(), merged.size());
    size_t drawn = 0;
    int most = 0;
    const size_t differing = Differing(apart, merged, drawn, most);
    std::printf("cull %d, normalise %d: %zu of %zu pixels differ, by at most %d levels\n", static_cast<int>(scene.cull),
                scene.normalize ? 1 : 0, differing, drawn, most);
    EXPECT_GT(drawn, 20000u) << "cull " << scene.cull;
    // Tolerance: at most 1 pixel in 2000 of those drawn, none by more than 8 levels (seen: at most
    // 22 of 229299, by 1 level).
    EXPECT_LE(differing * 2000, drawn) << "cull " << scene.cull << ", normalise " << scene.normalize;
    EXPECT_LE(most, 8) << "cull " << scene.cull << ", normalise " << scene.normalize;
  }
}

}  // namespace
