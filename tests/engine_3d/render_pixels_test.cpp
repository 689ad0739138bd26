// The 3D draw calls read back from the frame offscreen: culling on a closed mesh and on
// billboards, a directional light against the fixed-function formula, the depth clear under a
// small viewport, texture filtering and the model buffer objects.
#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"
#include "platform/platform.h"
#include "tests/engine_3d/model_quad.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// These are alpha-red-green-blue words with full alpha. FramePixel gives a pixel without alpha, so
// a check masks the constant with 0xFFFFFF or writes the bare colour.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;

struct Face {
  D3DVECTOR normal;
  uint32_t colour;
};
// A closed cube of half size h around the origin, each face wound clockwise seen from outside
// (the front faces of "cull counter-clockwise"), one colour per face.
LVertexList ColouredCube(float h) {
  const Face faces[6] = {{{0, 0, -1}, kRed},         {{0, 0, 1}, kBlue},          {{-1, 0, 0}, kGreen},
                         {{1, 0, 0}, 0xFFFFFF00u},   {{0, 1, 0}, 0xFF00FFFFu},    {{0, -1, 0}, 0xFFFF00FFu}};
  LVertexList list = NewVertexList<D3DLVERTEX>();
  for (const Face& f : faces) {
    // The up vector must not be parallel to the normal or the cross product below is zero, so the
    // top and bottom faces take z instead of y.
    D3DVECTOR up = f.normal.y == 0 ? D3DVECTOR{0, 1, 0} : D3DVECTOR{0, 0, 1};
    // For the face with normal (0, 0, -1) this gives (0, 1, 0) x (0, 0, 1) = (1, 0, 0), the
    // right-hand side for an eye in front of it. The order bl, tl, tr therefore runs clockwise
    // from outside on that face.
    D3DVECTOR right = VecCross(up, VecScale(f.normal, -1));
    auto corner = [&](float su, float sv) {
      return VecAdd(VecScale(f.normal, h), VecAdd(VecScale(right, h * su), VecScale(up, h * sv)));
    };
    ColorARGBValue c{f.colour};
    const D3DVECTOR bl = corner(-1, -1), tl = corner(-1, 1), tr = corner(1, 1), br = corner(1, -1);
    for (const D3DVECTOR& p : {bl, tl, tr, bl, tr, br}) {
      // The list keeps one spare element at its end: the vertex goes into the current last slot
      // and the resize adds a new spare. The list must hold at least one element here, as size() -
      // 1 would wrap on an empty one.
      size_t n = list.size() - 1;
      list.resize(n + 2);
      list[n] = MakeLVertex(p, c, 0, 0);
    }
  }
  return list;
}

// A full pass state: unlit unless lighting is asked for, no blending, no fog.
void PassState(Long cull, bool lighting, bool zEnable, bool zWrite, ColorARGBValue ambient = ColorARGBValue{kWhite}) {
  // The view comes from LastViewMatrix, so Look has to run before this or the pass is drawn with
  // the previous camera. The lighting argument fills two flags, the lighting itself and the
  // lights; the lights-off test calls SetRenderStates directly because it needs them to differ.
  SetRenderStates(LastViewMatrix, 2, 1, false, false, ambient, D3DVECTOR{}, false, lighting, lighting, false, 1, 3,
                  cull, false, zEnable, zWrite, 4, false, ColorARGBValue{}, 0);
}

class RenderPixelTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Texture 6: a white left column and a grey right one (no black: the key stays out of it).
    Bitmap("Checker", 2, 2, [](int x, int) { return x == 0 ? Rgb(255, 255, 255) : Rgb(100, 100, 100); });
    // The name is added before the display starts, and the tests then reach the bitmap as texture
    // 6.
    TextureFiles.Append("Checker");
    StartDisplay();
    ClearScreen(0, 1, 0);
    // With no texture selected the vertex colours reach the frame unchanged, which the exact
    // colour checks need. A test that wants the checker selects it itself.
    SetDeviceTexture(0);
  }
  void Look(float pitch, float yaw, float roll, float distance) {
    // The camera circles the origin at the given distance. With the 45 degree projection at
    // distance 10, half the frame's width spans 10 x tan 22.5 = 4.142 units, so one unit is 512 /
    // 4.142 = 123.6 pixels across.
    SetCameraView(D3DVECTOR{}, D3DVECTOR{pitch, yaw, roll}, D3DVECTOR{}, distance, 0, kFalse);
  }
  static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 255); }
};

TEST_F(RenderPixelTest, CullCounterClockwiseShowsTheFrontOfAClosedMesh) {
  LVertexList cube = ColouredCube(1);
  for (float yaw : {0.0f, 30.0f, 330.0f}) {
    Look(20, yaw, 0, 10);
    ClearScreen(0, 1, 0);
    // Depth testing is off, so a far face drawn later would cover the red one. The centre is red
    // only if culling removed that face.
    PassState(3, false, false, false);
    DrawLVertices(cube, VertexUpper(cube), 4, 0);
    EXPECT_EQ(FramePixel(512, 384), kRed & 0xFFFFFF) << yaw;  // the face toward the eye
    ClearScreen(0, 1, 0);
    PassState(2, false, false, false);  // "cull clockwise" leaves only the far faces
    DrawLVertices(cube, VertexUpper(cube), 4, 0);
    EXPECT_EQ(FramePixel(512, 384), kBlue & 0xFFFFFF) << yaw;
  }
  // Seen from above, the top face is in front.
  Look(80, 0, 0, 10);
  ClearScreen(0, 1, 0);
  PassState(3, false, false, false);
  DrawLVertices(cube, VertexUpper(cube), 4, 0);
  EXPECT_EQ(FramePixel(512, 384), 0x00FFFFu);
}

TEST_F(RenderPixelTest, BillboardsSurviveCullCounterClockwiseFromAnyView) {
  // At a yaw of 140 degrees a quad fixed in the world would show its back and be culled, so these
  // views prove that the corners turn with the camera.
  for (auto [pitch, yaw, roll] : {std::tuple{0.0f, 0.0f, 0.0f}, {25.0f, 140.0f, 0.0f}, {300.0f, 75.0f, 40.0f}}) {
    Look(pitch, yaw, roll, 10);
    LVertexList quad = NewVertexList<D3DLVERTEX>();
    // The quad is rebuilt after Look in each round because BillboardCorners follow the view just
    // set.
    AddBillboard(quad, BillboardCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, ColorARGBValue{kWhite}, 0, 0, 1, 1);
    ClearScreen(0, 1, 0);
    PassState(3, false, true, true);
    DrawLVertices(quad, VertexUpper(quad), 4, 0);
    EXPECT_EQ(FramePixel(512, 384), 0xFFFFFFu) << pitch << "/" << yaw << "/" << roll;
    ClearScreen(0, 1, 0);
    PassState(2, false, true, true);
    DrawLVertices(quad, VertexUpper(quad), 4, 0);
    // The opposite cull mode must remove the quad. This shows that its winding is what kept it
    // above, and not culling being switched off.
    EXPECT_EQ(FramePixel(512, 384), 0u) << pitch << "/" << yaw << "/" << roll;
  }
}

TEST_F(RenderPixelTest, DirectionalLightMatchesTheFixedFunctionFormula) {
  VertexList quad = ModelQuad(3, 0);
  const float ambientLevel = 0.25f;
  SetMaterial(MakeMaterial(1, 0.2f, 0.4f, 0.6f, 1, 0.8f, 0.6f, 0.4f, 0, 0.05f, 0, 0, 1, 1, 1, 1, 10));
  // The direction is the way the light travels, so n.l is the dot product of the quad's normal
  // with the reversed direction, and a negative result counts as 0.
  struct Case { D3DVECTOR direction; float nDotL; } cases[] = {
      {{0, 0, 1}, 1.0f},                     // straight at the quad
      {{0.8660254f, 0, 0.5f}, 0.5f},         // 60 degrees off
      {{0, -0.7071068f, 0.7071068f}, 0.7071068f},
      {{0, 0, -1}, 0.0f},                    // from behind: ambient and emissive only
  };
  for (const Case& c : cases) {
    for (float yaw : {0.0f, 35.0f}) {  // the light stays in the world when the view turns
      Look(0, yaw, 0, 10);
      // The light list is emptied first so that slot 1 holds this case's light alone.
      Lights.Clear();
      SetLight(1, D3DVECTOR{}, c.direction, 3, 1, 1, 1, 100, 0, 0, 0, 1);
      ClearScreen(0, 1, 0);
      PassState(1, true, false, false, ColorARGB(ambientLevel, ambientLevel, ambientLevel, 1));
      SetMaterial(MakeMaterial(1, 0.2f, 0.4f, 0.6f, 1, 0.8f, 0.6f, 0.4f, 0, 0.05f, 0, 0, 1, 1, 1, 1, 10));
      DrawVertices(quad, static_cast<Long>(quad.size()), 4, 0);
      uint32_t pixel = FramePixel(512, 384);
      const float ambient[3] = {0.2f, 0.4f, 0.6f}, diffuse[3] = {0.8f, 0.6f, 0.4f}, emissive[3] = {0.05f, 0, 0};
      for (int ch = 0; ch < 3; ++ch) {
        // Worked for red at 60 degrees: 0.05 + 0.2 x 0.25 + 0.8 x 0.5 = 0.5, so 127.5 of 255. The
        // sum is capped at 1 as the frame's channels are.
        double expected = std::min(1.0, double(emissive[ch]) + ambient[ch] * ambientLevel + diffuse[ch] * c.nDotL) * 255;
        EXPECT_NEAR(Channel(pixel, 16 - 8 * ch), expected, 3.0) << "channel " << ch << " n.l " << c.nDotL << " yaw " << yaw;
      }
    }
  }
}

TEST_F(RenderPixelTest, LightsOffLeaveOnlyTheAmbientAndEmissiveColour) {
  VertexList quad = ModelQuad(3, 0);
  Look(0, 0, 0, 10);
  Lights.Clear();
  SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 100, 0, 0, 0, 1);
  // Lighting stays on while the lights are off. The light shines straight at a fully diffuse quad,
  // so if it still counted the pixel would be 255; ambient alone gives 0.5 x 255, about 128.
  SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGB(0.5f, 0.5f, 0.5f, 1), D3DVECTOR{}, false, true, false,
                  false, 1, 3, 1, false, false, false, 4, false, ColorARGBValue{}, 0);
  SetMaterial(MakeMaterial(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  DrawVertices(quad, static_cast<Long>(quad.size()), 4, 0);
  EXPECT_NEAR(Channel(FramePixel(512, 384), 8), 128, 2);
}

TEST_F(RenderPixelTest, DepthClearIgnoresTheSmallViewportAndKeepsTheColour) {
  LVertexList nearQuad = NewVertexList<D3DLVERTEX>(), farQuad = NewVertexList<D3DLVERTEX>(),
              blueQuad = NewVertexList<D3DLVERTEX>();
  // The eye is at z = -10, so red lies 5 units away, green 15 and blue 4. A half size of 50 covers
  // the whole frame at each of these depths.
  AddBillboard(nearQuad, QuadCorners, D3DVECTOR{0, 0, -5}, D3DVECTOR{50, 50, 1}, ColorARGBValue{kRed}, 0, 0, 1, 1);
  AddBillboard(farQuad, QuadCorners, D3DVECTOR{0, 0, 5}, D3DVECTOR{50, 50, 1}, ColorARGBValue{kGreen}, 0, 0, 1, 1);
  AddBillboard(blueQuad, QuadCorners, D3DVECTOR{0, 0, -6}, D3DVECTOR{50, 50, 1}, ColorARGBValue{kBlue}, 0, 0, 1, 1);
  Look(0, 0, 0, 10);
  PassState(3, false, true, true);
  DrawLVertices(nearQuad, VertexUpper(nearQuad), 4, 0);
  ASSERT_EQ(FramePixel(10, 10), 0xFF0000u);

  // The last two arguments are the right and bottom edges, not a size: the viewport covers 100 to
  // 300 each way. That is why row 310 below must stay red.
  SetViewport(100, 100, 300, 300);
  PassState(3, false, true, false);  // depth writes off: a clear must not care
  // An OpenGL clear obeys the depth write mask and the scissor box, so either one left over from
  // the pass state or the viewport could make this clear partial or empty.
  ClearZBuffer();
  for (auto [x, y] : {std::pair{10, 10}, {200, 200}, {1000, 700}}) EXPECT_EQ(FramePixel(x, y), 0xFF0000u);

  // Drawn under the small viewport, geometry stays inside it (its y counted from the top).
  PassState(3, false, true, true);
  DrawLVertices(blueQuad, VertexUpper(blueQuad), 4, 0);
  EXPECT_EQ(FramePixel(200, 120), 0x0000FFu);
  EXPECT_EQ(FramePixel(200, 310), 0xFF0000u);
  EXPECT_EQ(FramePixel(50, 200), 0xFF0000u);

  // The depth clear reached the whole frame: a far quad now passes everywhere outside the blue.
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1, false);
  PassState(3, false, true, true);
  // Without the clear, red's depth at 5 units would reject this quad at 15 units. The points at
  // (600, 600) and (1000, 700) lie outside the small viewport, so they catch a clear confined to
  // it.
  DrawLVertices(farQuad, VertexUpper(farQuad), 4, 0);
  for (auto [x, y] : {std::pair{10, 10}, {600, 600}, {1000, 700}}) EXPECT_EQ(FramePixel(x, y), 0x00FF00u) << x << "," << y;
  EXPECT_EQ(FramePixel(200, 120), 0x0000FFu);  // the blue quad was nearer and wrote its depth
}

TEST_F(RenderPixelTest, FilterModesSampleTheTexture) {
  Look(0, 0, 0, 10);
  LVertexList quad = NewVertexList<D3DLVERTEX>();
  AddBillboard(quad, QuadCorners, D3DVECTOR{}, D3DVECTOR{2, 2, 1}, ColorARGBValue{kWhite}, 0, 0, 1, 1);
  // Screen column 462 samples u = 0.4: the white texel with point filtering, a blend with the
  // grey one otherwise; column 635 samples u = 0.75, the grey texel's centre.
  struct Case { Integer mode; double expected; double tolerance; } cases[] = {{1, 255, 0}, {2, 208.5, 5}, {3, 208.5, 8}};
  for (const Case& c : cases) {
    // FilterMode must be set before PassState, because SetRenderStates issues the filter states
    // from it. Set afterwards, it would leave this draw with the previous case's filter.
    FilterMode = c.mode;
    ClearScreen(0, 1, 0);
    PassState(3, false, false, false);
    SetDeviceTexture(6);
    DrawLVertices(quad, VertexUpper(quad), 4, 0);
    EXPECT_NEAR(Channel(FramePixel(462, 384), 0), c.expected, c.tolerance) << "FilterMode " << c.mode;
    EXPECT_NEAR(Channel(FramePixel(635, 384), 0), 100, 2) << "FilterMode " << c.mode;
  }
}

TEST_F(RenderPixelTest, ModelPartsAreUploadedOnceAndAgainAfterARestart) {
  ModelObject part;
  part.Vertices = ModelQuad(3, 0);
  Look(0, 0, 0, 10);
  PassState(3, false, true, true);
  // Passing the whole ModelObject lets the draw create the buffer on first use and keep its handle
  // in the part. The second draw must find that handle alive and reuse it.
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), 4, 0);
  ASSERT_TRUE(IsVertexBufferAlive(part.Buffer));
  const VertexBuffer first = part.Buffer;
  EXPECT_EQ(FramePixel(512, 384), 0xFFFFFFu);
  ClearScreen(0, 1, 0);
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), 4, 0);
  EXPECT_EQ(part.Buffer.id, first.id);
  EXPECT_EQ(FramePixel(512, 384), 0xFFFFFFu);

  ASSERT_TRUE(RestartGraphics());  // a new context: the old buffer died with the old one
  // Liveness is asked for rather than the id compared, since a new context may hand out the same
  // number again. The part still carries the old handle, and the next draw has to replace it.
  EXPECT_FALSE(IsVertexBufferAlive(part.Buffer));
  ClearScreen(0, 1, 0);
  Look(0, 0, 0, 10);
  PassState(3, false, true, true);
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), 4, 0);
  EXPECT_TRUE(IsVertexBufferAlive(part.Buffer));
  EXPECT_EQ(FramePixel(512, 384), 0xFFFFFFu);
  DeleteVertexBuffer(part.Buffer);
  EXPECT_FALSE(IsVertexBufferAlive(part.Buffer));
}

// A sphere whose rings share their vertices, as model parts do: 25 segments, 8 rings.
ModelObject Sphere(float radius) {
  ModelObject part;
  const int segments = 25, rings = 8;
  auto vertex = [&](int s, int r) {
    // Rings run from the bottom pole at r = 0 to the top at r = 8. Segment 25 returns to the place
    // of segment 0 but with tu = 1 instead of 0, so vertices on the seam cannot be shared.
    double yaw = 2 * M_PI * s / segments, pitch = M_PI * r / rings - M_PI / 2;
    D3DVERTEX v;
    v.nx = static_cast<float>(std::cos(pitch) * std::sin(yaw));
    v.ny = static_cast<float>(std::sin(pitch));
    v.nz = static_cast<float>(-std::cos(pitch) * std::cos(yaw));
    v.x = v.nx * radius;
    v.y = v.ny * radius;
    v.z = v.nz * radius;
    v.tu = static_cast<float>(double(s) / segments);
    v.tv = static_cast<float>(double(r) / rings);
    return v;
  };
  // This makes 8 x 25 x 6 = 1200 vertices. In the first and last ring one triangle of each pair
  // collapses at the pole and covers no pixels.
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s)
      for (auto [ds, dr] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}})
        part.Vertices.push_back(vertex(s + ds, r + dr));
  return part;
}

TEST_F(RenderPixelTest, AnIndexedModelDrawsTheSamePixelsAsItsVerticesInOrder) {
  ModelObject sphere = Sphere(3);
  Look(15, 20, 0, 10);
  Lights.Clear();
  SetLight(1, D3DVECTOR{}, D3DVECTOR{0.3f, -0.5f, 0.8f}, 3, 1, 0.9f, 0.8f, 100, 0, 0, 0, 1);
  SetLight(2, D3DVECTOR{-4, 4, -4}, D3DVECTOR{}, 1, 0.4f, 0.5f, 0.9f, 50, 0, 0, 0, 1);
  struct Case { Long first, count; Long shade; Integer filter; } cases[] = {
      {0, static_cast<Long>(sphere.Vertices.size()), 2, 2},  // the whole part, smooth, linear
      {0, static_cast<Long>(sphere.Vertices.size()), 1, 1},  // flat: each triangle's first vertex colours it
      {150, 303, 2, 2},                                       // a range from the middle
  };
  for (const Case& c : cases) {
    FilterMode = c.filter;
    std::vector<uint32_t> frames[2];
    for (int indexed = 0; indexed < 2; ++indexed) {
      ClearScreen(0, 1, 0);
      SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGB(0.2f, 0.2f, 0.2f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0);
      // SetRenderStates does not set the shade mode, so it is set separately here and put back to
      // 2 after the two draws; otherwise flat shading would carry over.
      SetRenderState(RenderStateId::ShadeMode, c.shade);
      SetMaterial(MakeMaterial(1, 0.3f, 0.3f, 0.3f, 1, 0.8f, 0.7f, 0.6f, 0, 0, 0, 0, 1, 0.6f, 0.6f, 0.6f, 12));
      SetDeviceTexture(6);
      // The ModelObject draws through its indexed buffer, while its bare vertex list draws the
      // vertices in order and serves as the reference.
      if (indexed) DrawVertices(sphere, c.count, 4, static_cast<Integer>(c.first));
      else DrawVertices(sphere.Vertices, c.count, 4, static_cast<Integer>(c.first));
      ReadFramePixels(0, 0, 1024, 768, frames[indexed]);
    }
    SetRenderState(RenderStateId::ShadeMode, 2);
    ASSERT_TRUE(IsVertexBufferAlive(sphere.Buffer));
    // Without an index list the two frames would match trivially, and the comparison would say
    // nothing about indexing.
    EXPECT_GT(sphere.Buffer.indices, 0u);
    long differing = 0, drawn = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
      differing += frames[0][i] != frames[1][i];
      // Counting lit pixels keeps two equally blank frames from passing as equal.
      drawn += (frames[0][i] & 0xFFFFFF) != 0;
    }
    EXPECT_GT(drawn, 10000) << c.first;
    EXPECT_EQ(differing, 0) << c.first << " " << c.shade;
  }
}

TEST_F(RenderPixelTest, ScreenDrawsAfterWorldDrawsStillWork) {
  Look(0, 0, 0, 10);
  LVertexList quad = NewVertexList<D3DLVERTEX>();
  AddBillboard(quad, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, ColorARGBValue{kRed}, 0, 0, 1, 1);
  PassState(3, false, true, true);
  DrawLVertices(quad, VertexUpper(quad), 4, 0);
  TLVertexList screen = NewVertexList<D3DTLVERTEX>();
  AddScreenQuad(screen, QuadCorners, D3DVECTOR{100, 100, 0}, D3DVECTOR{20, 20, 0}, ColorARGBValue{kGreen}, 0, 0, 1, 1);
  // Culling and depth are off, so neither can reject the screen quad. The centre must stay red
  // afterwards, since the green quad covers only the area around (100, 100).
  PassState(1, false, false, false);
  DrawTLVertices(screen, VertexUpper(screen), 4, 0);
  EXPECT_EQ(FramePixel(100, 100), 0x00FF00u);
  EXPECT_EQ(FramePixel(512, 384), 0xFF0000u);
}

TEST_F(RenderPixelTest, OutOfRangeDrawsDrawNothing) {
  Look(0, 0, 0, 10);
  LVertexList quad = NewVertexList<D3DLVERTEX>();
  AddBillboard(quad, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, ColorARGBValue{kRed}, 0, 0, 1, 1);
  PassState(1, false, false, false);
  // The quad has six vertices, and each of these two calls must be refused whole. Clamping the
  // range to the list would still paint the centre red; the valid draw below proves the quad is
  // visible there.
  DrawLVertices(quad, 8, 4, 0);   // beyond the list
  DrawLVertices(quad, 6, 4, -1);  // before it
  EXPECT_EQ(FramePixel(512, 384), 0u);
  DrawLVertices(quad, VertexUpper(quad), 4, 0);
  EXPECT_EQ(FramePixel(512, 384), 0xFF0000u);
}

}  // namespace

namespace {
TEST_F(DisplayTest, TextureNamesThatCouldLeaveTheGraphicsFolderAreRefused) {
  // The bitmap really exists where the name leads, so the failure comes from the name and not from
  // a missing file.
  WriteBitmap(folder.Path("Data/Escape.bmp"), 2, 2, [](int, int) { return 0xFFFFFFu; });
  TextureFiles.Append("../Data/Escape");
  FilterMode = 1;
  // One refused texture makes the whole start-up fail, with a line in the log and a single message
  // box.
  EXPECT_FALSE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "loading image ../Data/Escape...FAILED"), lines.end());
  EXPECT_EQ(boxes.boxes.size(), 1u);
}
}  // namespace
