// Model draws whose part lies wholly beyond one plane of the view volume are left out. Oracle: a
// small viewport (a preview's) with parts inside it, across each of its sides, wholly off each
// side, beyond the far plane, across it, behind the eye, across the eye's plane off one side and
// across it in sight, read back whole with the alpha, is the same to the bit with the draws left
// out as with every draw sent; the parts across an edge still show.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "tests/engine_3d/quad_model_fixture.h"

namespace {

struct Part {
  Single x, y, z;
  Single yaw;  // degrees about the vertical axis
};

constexpr int kLeft = 400, kTop = 300, kSize = 140;  // the viewport
constexpr uint32_t kBackground = 0xFF202020u;

class OutsideModelDrawsTest : public QuadModelTest {
 protected:
  void TearDown() override {
    SetOutsideModelDrawsSkipped(true);
    QuadModelTest::TearDown();
  }

  std::vector<uint32_t> Draw(const std::vector<Part>& parts, bool skipped, bool held) {
    SetOutsideModelDrawsSkipped(skipped);
    ClearScreen(static_cast<Long>(kBackground), 1, 0);
    DeviceState state;
    ResetDeviceState(state);
    state.Projection = ProjectionMatrix;
    state.Viewport = D3DVIEWPORT7{kLeft, kTop, kSize, kSize, 0, 1};
    state.CullMode = 1;
    state.Ambient = 0;
    state.AlphaBlend = true;
    state.SrcBlend = 2;
    state.DestBlend = 2;
    if (held) BeginHeldModelDraws();
    int n = 0;
    for (const Part& p : parts) {
      const double a = p.yaw * 3.14159265358979 / 180;
      state.World = IdentityMatrix();
      state.World.m[0][0] = state.World.m[2][2] = static_cast<Single>(std::cos(a));
      state.World.m[0][2] = static_cast<Single>(-std::sin(a));
      state.World.m[2][0] = static_cast<Single>(std::sin(a));
      state.World.m[3][0] = p.x;
      state.World.m[3][1] = p.y;
      state.World.m[3][2] = p.z;
      state.Material = D3DMATERIAL7{};
      ++n;
      state.Material.emissive = D3DCOLORVALUE{0.05f * (n % 7), 0.3f, 0.04f * (n % 5), 1};
      DrawModelBuffer(state, quad, 0, 6, 4);
    }
    if (held) EndHeldModelDraws();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(OutsideModelDrawsTest, PartsOutsideTheViewVolumeLeftOutShowTheSamePixels) {
  // At depth 12 the viewport shows about 5 units either side of the centre.
  const std::vector<Part> parts = {
      {0, 0, 12, 0},        // inside
      {-5, 0, 12, 0},       // across the left side
      {5.2f, 1, 12, 0},     // across the right side
      {1, 5, 12, 0},        // across the top
      {-1, -5.3f, 12, 0},   // across the bottom
      {-7.5f, 0, 12, 0},    // wholly off the left
      {8, 1, 12, 0},        // wholly off the right
      {0, 7.5f, 12, 0},     // wholly above
      {1, -8, 12, 0},       // wholly below
      {-6.3f, 0, 12, 0},    // just off the left, its box within a pixel of the edge
      {0, 0, 70, 0},        // beyond the far plane
      {2, 2, 60, 80},       // across the far plane
      {0, 0, -5, 0},        // behind the eye
      {3, 0, 0.2f, 90},     // across the eye's plane, wholly off the right
      {0.3f, 0, 0.5f, 90},  // across the eye's plane, in sight
  };
  for (bool held : {false, true}) {
    const std::vector<uint32_t> sent = Draw(parts, false, held);
    const std::vector<uint32_t> skipped = Draw(parts, true, held);
    ASSERT_EQ(sent.size(), skipped.size());
    size_t differing = 0;
    for (size_t i = 0; i < sent.size(); ++i) differing += sent[i] != skipped[i];
    EXPECT_EQ(differing, 0u) << "held " << held;
    // The parts across the left and right sides show at the viewport's edges, and nothing
    // beyond them.
    const size_t row = kTop + kSize / 2;
    auto at = [&skipped](size_t y, size_t x) { return skipped[y * 1024 + x] & 0xFFFFFFu; };
    EXPECT_NE(at(row, kLeft), kBackground & 0xFFFFFFu);
    EXPECT_NE(at(row - 10, kLeft + kSize - 1), kBackground & 0xFFFFFFu);
    EXPECT_EQ(at(row, kLeft - 1), kBackground & 0xFFFFFFu);
    EXPECT_EQ(at(row - 10, kLeft + kSize), kBackground & 0xFFFFFFu);
  }
}

}  // namespace
