// The 3D draw recorder: one small pass (two models, a billboard batch, a blended sprite, a clear
// and a flip) reported in call order with its states, the same with and without a display, and
// drawn the same whether or not a recorder listens; vertical sync applied at the flip.
#include <SDL.h>

#include <cstring>
#include <sstream>

#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/gl_display.h"
#include "tests/engine_3d/model_quad.h"
#include "tests/engine_graphics/display_fixture.h"
#include "tests/support/recorders.h"

namespace {

bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameMaterial(const D3DMATERIAL7& a, const D3DMATERIAL7& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Scene {
  ModelObject hull = Square(2, 0), turret = Square(1, -1);
  LVertexList billboards = NewVertexList<D3DLVERTEX>();
  D3DMATRIX view = TranslationMatrix(0, 0, 10);
  D3DMATRIX hullWorld = TranslationMatrix(-3, 0, 0), turretWorld = TranslationMatrix(3, 1, 0);
  D3DMATERIAL7 hullMaterial = MakeMaterial(1, 0.2f, 0.2f, 0.2f, 1, 0.9f, 0.8f, 0.7f, 0, 0, 0, 0, 1, 1, 1, 1, 10);
  D3DMATERIAL7 turretMaterial = MakeMaterial(1, 0.1f, 0.1f, 0.1f, 1, 0.5f, 0.6f, 0.7f, 0, 0, 0, 0, 1, 1, 1, 1, 10);

  Scene() {
    AddBillboard(billboards, QuadCorners, D3DVECTOR{0, -2, 0}, D3DVECTOR{1, 1, 1}, ColorARGBValue{0xFFFF8000u}, 0, 0,
                 1, 1);
    AddBillboard(billboards, QuadCorners, D3DVECTOR{1, -2, -1}, D3DVECTOR{1, 1, 1}, ColorARGBValue{0xFF0080FFu}, 0,
                 0, 1, 1);
  }

  // The pass: a clear, a lit hull and a turret drawn with culling switched off between them, an
  // additive billboard batch, a translucent sprite and the flip.
  void Draw() {
    SetViewport(10, 20, 1010, 720);
    SetProjection(0.01f, 512, 45, 1, false);
    ClearScreen(static_cast<Long>(0xFF102030u), 1, 0);
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 100, 0, 0, 0, 1);
    SetRenderStates(view, 2, 1, false, true, ColorARGB(0.25f, 0.25f, 0.25f, 1), D3DVECTOR{}, false, true, true, false,
                    1, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
    SetWorldTransform(hullWorld);
    SetMaterial(hullMaterial);
    SetDeviceTexture(6);
    DrawVertices(hull, static_cast<Long>(hull.Vertices.size()), 4, 0);
    SetRenderState(RenderStateId::CullMode, 1);
    SetWorldTransform(turretWorld);
    SetMaterial(turretMaterial);
    SetDeviceTexture(7);
    DrawVertices(turret, static_cast<Long>(turret.Vertices.size()), 4, 0);
    SetRenderStates(view, 2, 2, true, false, ColorARGBValue{}, D3DVECTOR{}, false, false, false, false, 1, 3, 1, false,
                    true, false, 4, false, ColorARGBValue{}, 0.004f);
    SetDeviceTexture(6);
    DrawLVertices(billboards, VertexUpper(billboards), 4, 0);
    DrawSprite(100, 100, 64, 32, 7, 0, 0, 1, 1, 1, 0.5f, 1, 1, 1, 0);
    FlipDisplay();
  }
};

// What a record says, without the platform's image ids (which only a display has), and with the
// shadow of the draws only (the states before the pass differ after the display's start-up).
std::string Describe(const Draw3DCall& call) {
  std::ostringstream text;
  text << call.kind << " " << static_cast<int>(call.which) << " " << call.value << " " << call.index << " "
       << call.x << " " << call.width;
  if (call.kind == Draw3DCall::Draw)
    text << " " << call.record << " " << call.primitiveType << " " << call.count << " " << call.first << " "
         << call.texture << " " << call.state.CullMode << " " << call.state.AlphaBlend << " " << call.state.SrcBlend
         << " " << call.state.DestBlend << " " << call.state.ZWrite << " " << call.state.LightOn[1] << " "
         << call.alphaTest;
  return text.str();
}

// The records of the pass, whether or not a display is open.
void ExpectTheScene(const Draw3DLog& recording, const Scene& scene) {
  std::vector<const Draw3DCall*> draws = recording.Of(Draw3DCall::Draw);
  ASSERT_EQ(draws.size(), 4u);
  const Draw3DCall &hull = *draws[0], &turret = *draws[1], &batch = *draws[2], &sprite = *draws[3];

  // Both models with their vertices, texture, world, material and the pass's shared states.
  EXPECT_EQ(hull.record, Draw3DCall::ModelVertex);
  EXPECT_EQ(hull.primitiveType, 4);
  EXPECT_EQ(hull.count, 6);
  EXPECT_EQ(hull.first, 0);
  ASSERT_EQ(hull.modelVertices.size(), 6u);
  EXPECT_EQ(hull.modelVertices[2].x, 2.0f);
  EXPECT_EQ(hull.texture, 6);
  EXPECT_EQ(hull.texture1, 0);
  EXPECT_TRUE(SameMatrix(hull.state.World, scene.hullWorld));
  EXPECT_TRUE(SameMatrix(hull.state.View, scene.view));
  EXPECT_TRUE(SameMatrix(hull.state.Projection, ProjectionMatrix));
  EXPECT_EQ(hull.state.Viewport.X, 10);
  EXPECT_EQ(hull.state.Viewport.Y, 20);
  EXPECT_EQ(hull.state.Viewport.Width, 1000);
  EXPECT_EQ(hull.state.Viewport.Height, 700);
  EXPECT_TRUE(SameMaterial(hull.state.Material, scene.hullMaterial));
  EXPECT_EQ(hull.state.Ambient, ColorARGB(0.25f, 0.25f, 0.25f, 1).value);
  EXPECT_TRUE(hull.state.Lighting);
  EXPECT_TRUE(hull.state.LightOn[1]);
  EXPECT_EQ(hull.state.Light[1].Type, 3);
  EXPECT_TRUE(hull.state.ColorKey);
  EXPECT_EQ(hull.alphaTest, 0.0f);  // point filtering keeps the key's edge hard
  EXPECT_EQ(hull.state.ZEnable, 1);
  EXPECT_EQ(hull.state.ZWrite, 1);
  EXPECT_EQ(hull.state.AlphaOp, 3);
  EXPECT_EQ(hull.state.TextureFactor, 0xFFFFFFFFu);

  EXPECT_EQ(turret.texture, 7);
  EXPECT_EQ(turret.modelVertices[2].x, 1.0f);
  EXPECT_TRUE(SameMatrix(turret.state.World, scene.turretWorld));
  EXPECT_TRUE(SameMaterial(turret.state.Material, scene.turretMaterial));

  // The cull change is a record of its own between the two models and reaches only the second.
  EXPECT_EQ(hull.state.CullMode, 3);
  EXPECT_EQ(turret.state.CullMode, 1);
  std::vector<long> cullChanges;
  for (const Draw3DCall* state : recording.Of(Draw3DCall::State))
    if (state->which == RenderStateId::CullMode) cullChanges.push_back(recording.IndexOf(state));
  long between = 0;
  for (long at : cullChanges)
    if (at > recording.IndexOf(&hull) && at < recording.IndexOf(&turret)) {
      ++between;
      EXPECT_EQ(recording.calls[static_cast<size_t>(at)].value, 1);
    }
  EXPECT_EQ(between, 1);

  // The billboard batch: lit vertices, additive, no Z writes, the scene's light switched off.
  EXPECT_EQ(batch.record, Draw3DCall::LitVertex);
  EXPECT_EQ(batch.count, 12);
  ASSERT_EQ(batch.litVertices.size(), 12u);
  EXPECT_EQ(batch.litVertices[0].color.value, 0xFFFF8000u);
  EXPECT_EQ(batch.litVertices[6].color.value, 0xFF0080FFu);
  EXPECT_EQ(batch.texture, 6);
  EXPECT_TRUE(batch.state.AlphaBlend);
  EXPECT_EQ(batch.state.SrcBlend, 2);
  EXPECT_EQ(batch.state.DestBlend, 2);
  EXPECT_EQ(batch.state.ZWrite, 0);
  EXPECT_FALSE(batch.state.LightOn[1]);
  EXPECT_EQ(batch.alphaTest, -1.0f);
  EXPECT_TRUE(SameMatrix(batch.state.World, IdentityMatrix()));

  // The sprite: a screen-vertex strip with its blend preset and half alpha.
  EXPECT_EQ(sprite.record, Draw3DCall::ScreenVertex);
  EXPECT_EQ(sprite.primitiveType, 5);
  ASSERT_EQ(sprite.screenVertices.size(), 4u);
  EXPECT_EQ(sprite.screenVertices[1].sx, 100.0f);
  EXPECT_EQ(sprite.screenVertices[1].sy, 100.0f);
  EXPECT_EQ(sprite.screenVertices[2].sx, 164.0f);
  EXPECT_EQ(sprite.screenVertices[2].sy, 132.0f);
  EXPECT_EQ(sprite.screenVertices[0].color.value >> 24, 128u);
  EXPECT_EQ(sprite.texture, 7);
  EXPECT_TRUE(sprite.state.AlphaBlend);
  EXPECT_TRUE(sprite.state.ColorKey);
  EXPECT_EQ(sprite.state.SrcBlend, 5);
  EXPECT_EQ(sprite.state.DestBlend, 6);
  EXPECT_EQ(sprite.state.ZEnable, 0);

  // The clear comes first, the flip last.
  std::vector<const Draw3DCall*> clears = recording.Of(Draw3DCall::Clear), flips = recording.Of(Draw3DCall::Flip);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_TRUE(clears[0]->clearColour);
  EXPECT_TRUE(clears[0]->clearZ);
  EXPECT_EQ(clears[0]->colour, 0xFF102030u);
  EXPECT_EQ(clears[0]->z, 1.0f);
  EXPECT_EQ(clears[0]->width, 1024);
  EXPECT_EQ(clears[0]->height, 768);
  EXPECT_LT(recording.IndexOf(clears[0]), recording.IndexOf(&hull));
  ASSERT_EQ(flips.size(), 1u);
  EXPECT_EQ(recording.IndexOf(flips[0]), static_cast<long>(recording.calls.size()) - 1);
}

std::vector<std::string> Descriptions(const Draw3DLog& recording) {
  std::vector<std::string> lines;
  for (const Draw3DCall& call : recording.calls) lines.push_back(Describe(call));
  return lines;
}

class RecorderTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ResetRenderState();
    // Textures 6 and 7: a white square with a black (keyed) corner, and a grey one.
    Bitmap("Hull", 4, 4, [](int x, int y) { return x == 0 && y == 0 ? 0u : Rgb(255, 255, 255); });
    Bitmap("Grey", 4, 4, [](int, int) { return Rgb(128, 128, 128); });
    TextureFiles.Append("Hull");
    TextureFiles.Append("Grey");
    FlipMode = 1;
    FilterMode = 1;  // as the display's start-up sets it, for the pass drawn before it
  }
};

}  // namespace

TEST(DrawRecorder, WithoutADisplayThePassIsReportedAndNothingFails) {
  ResetRenderState();
  InitQuadCorners();
  FilterMode = 1;
  Scene scene;
  Draw3DLog recording;
  scene.Draw();
  ExpectTheScene(recording, scene);
}

TEST(DrawRecorder, WithoutVerticesTheSameCallsComeWithEmptyVertexLists) {
  ResetRenderState();
  InitQuadCorners();
  FilterMode = 1;
  Scene scene;
  Draw3DLog full;
  scene.Draw();
  std::vector<Draw3DCall> light;
  SetDraw3DRecorder([&light](const Draw3DCall& call) { light.push_back(call); }, false);
  scene.Draw();
  SetDraw3DRecorder(nullptr);
  ASSERT_EQ(light.size(), full.calls.size());
  size_t draws = 0;
  for (size_t k = 0; k < light.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(light[k].kind, full.calls[k].kind);
    EXPECT_EQ(light[k].record, full.calls[k].record);
    EXPECT_EQ(light[k].count, full.calls[k].count);
    EXPECT_EQ(light[k].first, full.calls[k].first);
    EXPECT_TRUE(light[k].modelVertices.empty() && light[k].litVertices.empty() && light[k].screenVertices.empty());
    draws += light[k].kind == Draw3DCall::Draw;
  }
  EXPECT_GE(draws, 3u);
  // The next recorder records the vertices again.
  Draw3DLog again;
  scene.Draw();
  ExpectTheScene(again, scene);
}

TEST_F(RecorderTest, ThePassIsReportedInOrderAndTheSameWithoutADisplay) {
  InitQuadCorners();
  Scene scene;
  std::vector<std::string> withoutDisplay;
  {
    Draw3DLog recording;
    scene.Draw();
    withoutDisplay = Descriptions(recording);
  }
  StartDisplay();
  Draw3DLog recording;
  scene.Draw();
  ExpectTheScene(recording, scene);
  EXPECT_EQ(Descriptions(recording), withoutDisplay);
}

TEST_F(RecorderTest, ARecorderChangesNothingThatIsDrawn) {
  StartDisplay();
  Scene scene;
  std::vector<uint32_t> plain, recorded;
  scene.Draw();
  ReadFramePixels(0, 0, 1024, 768, plain);
  {
    Draw3DLog recording;
    scene.Draw();
    ReadFramePixels(0, 0, 1024, 768, recorded);
    EXPECT_FALSE(recording.calls.empty());
  }
  ASSERT_EQ(plain.size(), recorded.size());
  EXPECT_TRUE(plain == recorded);
  // The pass drew something besides the clear colour.
  EXPECT_NE(FramePixel(132, 116), 0x102030u);
}

TEST_F(RecorderTest, EachStateCallIsItsOwnRecordInTheOrderOfTheCalls) {
  InitQuadCorners();
  Draw3DLog recording;
  SetRenderStates(IdentityMatrix(), 5, 6, true, false, ColorARGBValue{0x11223344u}, D3DVECTOR{}, false, false, false,
                  false, 0.5f, 2, 2, false, false, true, 7, true, ColorARGBValue{0xFF808080u}, 0.25f);
  ClearZBufferRect(40, 50, 60, 70);
  std::vector<RenderStateId> order;
  for (const Draw3DCall& call : recording.calls)
    if (call.kind == Draw3DCall::State) order.push_back(call.which);
  using S = RenderStateId;
  EXPECT_EQ(order, (std::vector<S>{S::World, S::AlphaBlend, S::SrcBlend, S::DestBlend, S::ColorKey, S::MagFilter,
                                   S::MinFilter, S::TextureFactor, S::AlphaOp, S::Ambient, S::Lighting, S::Specular,
                                   S::NormalizeNormals, S::ZEnable, S::ZWrite, S::ZFunc, S::ZVisible, S::View,
                                   S::CullMode, S::FillMode, S::Fog, S::FogColour, S::FogDensity, S::FogVertexMode}));
  auto valueOf = [&](S which) {
    for (const Draw3DCall& call : recording.calls)
      if (call.kind == Draw3DCall::State && call.which == which) return call.value;
    return -99.0;
  };
  EXPECT_EQ(valueOf(S::SrcBlend), 5);
  EXPECT_EQ(valueOf(S::ZFunc), 7);
  EXPECT_EQ(valueOf(S::FillMode), 2);
  EXPECT_EQ(valueOf(S::FogDensity), 0.25);
  EXPECT_EQ(valueOf(S::FogColour), double(0xFF808080u));
  EXPECT_EQ(valueOf(S::TextureFactor), double(ColorARGB(1, 1, 1, 0.5f).value));
  // The depth-rectangle clear clears Z only, in its own rectangle.
  const Draw3DCall& clear = recording.calls.back();
  ASSERT_EQ(clear.kind, Draw3DCall::Clear);
  EXPECT_FALSE(clear.clearColour);
  EXPECT_TRUE(clear.clearZ);
  EXPECT_EQ(clear.x, 40);
  EXPECT_EQ(clear.y, 50);
  EXPECT_EQ(clear.width, 60);
  EXPECT_EQ(clear.height, 70);
  // Nothing more is reported once the recorder is gone.
  SetDraw3DRecorder(nullptr);
  size_t count = recording.calls.size();
  ClearZBuffer();
  EXPECT_EQ(recording.calls.size(), count);
}

TEST_F(RecorderTest, VerticalSyncFollowsFlipModeAtEveryPresent) {
  StartDisplay();
  Draw3DLog recording;
  FlipMode = 8;
  FlipDisplay();
  FlipDisplay();
  std::vector<std::string> kinds;
  for (const Draw3DCall& call : recording.calls)
    kinds.push_back(call.kind == Draw3DCall::Flip ? "flip"
                                                  : (call.which == RenderStateId::PresentInterval
                                                         ? "interval " + std::to_string(static_cast<int>(call.value))
                                                         : "other"));
  EXPECT_EQ(kinds, (std::vector<std::string>{"interval 0", "flip", "flip"}));
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);  // what the context holds
  recording.calls.clear();
  FlipMode = 1;
  FlipDisplay();
  ASSERT_EQ(recording.calls.size(), 2u);
  EXPECT_EQ(recording.calls[0].which, RenderStateId::PresentInterval);
  EXPECT_EQ(recording.calls[0].value, 1);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
}
