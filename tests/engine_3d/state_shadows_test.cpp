// The world draws set only the GL state that differs from what GL holds, and leave alone what
// cannot show in a draw (lights and material while lighting is off, the highlight while no light
// is on, fog parameters while fog is off). Oracle: runs of draws that switch between passes as the
// ship drawing does, read back whole, are the same to the bit as when the device sets every piece
// of the state at every draw.
#include <vector>

#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"
#include "platform/gl_display.h"
#include "tests/engine_3d/model_quad.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

constexpr Integer kChecker = 6, kGlow = 7;

// The presets the draws switch between.
enum class Pass { Lit, Glow, UnlitFogged, Wireframe, LitVertices };

void SetPass(Pass pass, int k) {
  const ColorARGBValue none{};
  switch (pass) {
    case Pass::Lit:  // keyed, blended, lit by the scene lights, with specular
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorARGB(0.05f, 0.05f, 0.05f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 3, true, true, true, 4, false, none, 0.004f);
      if (k % 3 == 0) EnableDeviceLight(2, false);  // another set of lights
      break;
    case Pass::Glow:  // additive, unkeyed, every light off, an ambient of its own
      SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorARGB(0.8f + 0.02f * (k % 5), 1, 1, 1), D3DVECTOR{},
                      false, true, false, false, 1, 3, 3, true, true, true, 4, false, none, 0.004f);
      break;
    case Pass::UnlitFogged:
      SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{}, false, false,
                      false, false, 1, 3, k % 2 ? 1 : 2, false, true, true, 4, true, ColorARGB(1, 0.2f, 0.3f, 0.4f),
                      0.02f + 0.01f * (k % 3));
      break;
    case Pass::Wireframe:
      SetRenderStates(LastViewMatrix, 5, 6, true, false, ColorARGB(0.5f, 0.5f, 0.5f, 1), D3DVECTOR{}, false, true,
                      true, false, 1, 2, 1, false, true, false, 4, false, none, 0);
      break;
    case Pass::LitVertices:  // the vertex colour stands in for the material's diffuse colour
      SetRenderStates(LastViewMatrix, 5, 6, true, false, ColorARGB(0.2f, 0.2f, 0.2f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 1, false, false, false, 4, false, none, 0);
      break;
  }
}

// Each pass's materials differ in every colour, the specular power included.
D3DMATERIAL7 Material(int k) {
  const Single a = 0.1f * (k % 7), b = 0.05f * (k % 5);
  return MakeMaterial(1, 0.3f + a, 0.4f, 0.5f - b, 1, 0.9f - a, 0.6f + b, 0.4f, 0, b, 0, a, 1, 1, 0.5f + b, 0.2f,
                      10 + k % 4 * 15);
}

class StateShadowsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Checker", 2, 2, [](int x, int y) { return x == y ? Rgb(255, 255, 255) : Rgb(100, 160, 40); });
    TextureFiles.Append("Checker");
    // Black texels, cut out by the key in the keyed passes.
    Bitmap("Glow", 4, 4, [](int x, int y) { return (x + y) % 3 == 0 ? Rgb(0, 0, 0) : Rgb(40 * x, 200, 60 * y); });
    TextureFiles.Append("Glow");
    StartDisplay();
    SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 0}, D3DVECTOR{}, 12, 0, kFalse);
    Lights.Clear();
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0.3f, -0.5f, 0.8f}, 3, 1, 0.9f, 0.8f, 100, 0, 0, 0, 1);
    SetLight(2, D3DVECTOR{2, 3, -4}, D3DVECTOR{}, 1, 0.4f, 0.5f, 1, 50, 1, 0.01f, 0, 0.7f);
  }

  // Forty draws of squares turned every way, switching passes, materials and textures as a
  // ship's parts do, with a depth clear and a screen draw between; the whole frame read back.
  std::vector<uint32_t> DrawRun() {
    static const Pass kOrder[] = {Pass::Lit,  Pass::Glow,        Pass::Lit,       Pass::Glow,
                                  Pass::Lit,  Pass::UnlitFogged, Pass::Glow,      Pass::Wireframe,
                                  Pass::Lit,  Pass::LitVertices, Pass::Glow,      Pass::Lit};
    ModelObject square = Square(1.5f, 0);
    LVertexList billboard = NewVertexList<D3DLVERTEX>();
    AddBillboard(billboard, QuadCorners, D3DVECTOR{}, D3DVECTOR{1.2f, 1.2f, 1}, ColorARGB(0.7f, 0.9f, 0.4f, 0.2f), 0,
                 0, 1, 1);
    ClearScreen(0, 1, 0);
    for (int k = 0; k < 40; ++k) {
      const Pass pass = kOrder[k % 12];
      SetPass(pass, k);
      const Single at = static_cast<Single>(k % 8 - 3.5), up = static_cast<Single>(k / 8 - 2);
      SetWorldTransform(BuildWorldMatrix(1, 1, 1, 15.0f * k, 40.0f * k, 7.0f * k, at, up, 0.3f * (k % 3), 0, 0, 0));
      SetMaterial(Material(k));
      SetDeviceTexture(pass == Pass::Glow ? kGlow : k % 4 == 3 ? 0 : kChecker);
      if (pass == Pass::LitVertices) DrawLVertices(billboard, VertexUpper(billboard), 4, 0);
      else DrawVertices(square, static_cast<Long>(square.Vertices.size()), 4, 0);
      if (k == 17) ClearZBufferRect(300, 200, 300, 300);
      if (k == 29) {
        TLVertexList screen;
        ClearVertexList(screen);
        AddScreenQuad(screen, QuadCorners, D3DVECTOR{500, 400, 0}, D3DVECTOR{60, 40, 0}, ColorARGB(1, 0.5f, 0.5f, 1),
                      0, 0, 1, 1);
        SetDeviceTexture(0);
        DrawTLVertices(screen, VertexUpper(screen), 4, 0);
      }
    }
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(StateShadowsTest, ARunOfPassesDrawsTheSamePixelsAsSettingEveryStateAtEveryDraw) {
  for (Integer filter : {1, 2}) {
    FilterMode = filter;
    SetWorldStateShadows(false);
    const std::vector<uint32_t> literal = DrawRun();
    SetWorldStateShadows(true);
    const std::vector<uint32_t> shadowed = DrawRun();
    ASSERT_EQ(literal.size(), shadowed.size());
    const FrameDifference d = CompareFrames(literal, shadowed, 0);
    EXPECT_EQ(d.differing, 0u) << "filter " << filter;
    EXPECT_GT(d.drawn, 20000u) << "the squares show";
  }
}

// The shadows hold across what takes GL over between draws: the same run twice in one setting
// (the second starting from what the first left in GL) reads back the same.
TEST_F(StateShadowsTest, ARunAfterAnotherDrawsTheSamePixels) {
  const std::vector<uint32_t> first = DrawRun();
  const std::vector<uint32_t> second = DrawRun();
  size_t differing = 0;
  for (size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
