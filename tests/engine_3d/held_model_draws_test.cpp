// Model draws held between BeginHeldModelDraws and EndHeldModelDraws go pass by pass only where
// their boxes on the screen cannot meet. Oracle: scenes of opaque parts and additive glows, some
// apart and some overlapping where the order decides the pixels (a glow in front of an opaque part
// drawn after it is overwritten, one drawn after it adds), read back whole with the alpha, are the
// same to the bit as the draws made at once in call order.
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
  bool glow;  // additive, no depth write; else opaque, writing depth
  Single x, y, z;
};

class HeldModelDrawsTest : public QuadModelTest {
 protected:
  void TearDown() override {
    SetModelDrawsHeld(true);
    QuadModelTest::TearDown();
  }

  std::vector<uint32_t> Draw(const std::vector<Part>& parts, bool held) {
    SetModelDrawsHeld(held);
    ClearScreen(static_cast<Long>(0xFF202020u), 1, 0);
    DeviceState state;
    ResetDeviceState(state);
    state.Projection = ProjectionMatrix;
    state.CullMode = 1;
    state.Ambient = 0;
    BeginHeldModelDraws();
    for (const Part& p : parts) {
      state.World = IdentityMatrix();
      state.World.m[3][0] = p.x;
      state.World.m[3][1] = p.y;
      state.World.m[3][2] = p.z;
      state.AlphaBlend = p.glow;
      state.SrcBlend = 2;
      state.DestBlend = p.glow ? 2 : 1;
      state.ZWrite = p.glow ? 0 : 1;
      state.Material = D3DMATERIAL7{};
      state.Material.emissive = p.glow ? D3DCOLORVALUE{0, 0.4f, 0.2f, 1} : D3DCOLORVALUE{0.6f, 0, 0.3f, 1};
      DrawModelBuffer(state, quad, 0, 6, 4);
    }
    EndHeldModelDraws();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(HeldModelDrawsTest, HeldDrawsShowTheSamePixelsAsDrawsInCallOrder) {
  const std::vector<Part> scenes[] = {
      // A glow apart, then an opaque part and a glow in front of it: the first glow's pass may
      // not take the second before the opaque part it covers.
      {{true, -4, 0, 12}, {false, 0, 0, 12}, {true, 0.5f, 0, 8}},
      // The same with the glow behind the opaque part, which hides it either way.
      {{true, -4, 0, 12}, {false, 0, 0, 8}, {true, 0.5f, 0, 12}},
      // Turrets apart, each an opaque part and its glow, then one pair whose glow overlaps the
      // next turret's opaque part drawn after it.
      {{false, -6, -3, 20}, {true, -6, -3, 19.5f}, {false, -2, -3, 20}, {true, -2, -3, 19.5f}, {false, 2, -3, 20},
       {true, 2, -3, 19.5f}, {false, 6, -3, 20}, {true, 6, -3, 19.5f}, {false, 0, 3, 20}, {true, 1.5f, 3, 15},
       {false, 2.5f, 3, 21}, {true, 2.5f, 3, 21.5f}},
  };
  int scene = 0;
  for (const std::vector<Part>& parts : scenes) {
    const std::vector<uint32_t> inOrder = Draw(parts, false);
    const std::vector<uint32_t> held = Draw(parts, true);
    ASSERT_EQ(inOrder.size(), held.size());
    size_t differing = 0;
    for (size_t i = 0; i < inOrder.size(); ++i) differing += inOrder[i] != held[i];
    EXPECT_EQ(differing, 0u) << "scene " << scene;
    ++scene;
  }
  // In the first scene the glow adds to the opaque part it lies in front of.
  const std::vector<uint32_t> first = Draw(scenes[0], true);
  const uint32_t centre = first[384u * 1024u + 540u] & 0xFFFFFF;
  EXPECT_GT(centre >> 16 & 0xFF, 100u) << std::hex << centre;
  EXPECT_GT(centre >> 8 & 0xFF, 60u) << std::hex << centre;
}

}  // namespace
