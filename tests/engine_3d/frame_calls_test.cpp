// A representative frame (a clear, lit models from buffers and from memory, a billboard batch,
// sprites in every blend preset, screen lines, frame texts with shadows, boxes, lines and window
// blits, and the flip) reports, through the 3D and the 2D draw recorders, exactly the calls and
// states it reported before the renderer batched its draws and indexed its models: the digest of
// every record, one line per call, is compared with the one taken then.
#include <cstring>
#include <sstream>

#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "tests/engine_3d/model_quad.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// FNV-1a over bytes.
struct Digest {
  // The digests in kExpected hang on this start value and on the multiplier in Add, so a change to
  // either one changes them all.
  uint64_t value = 1469598103934665603ull;
  // Can be called repeatedly, since value carries over from call to call: adding A and then B
  // gives the digest of the bytes of A followed by those of B. A size of zero leaves value as it
  // was.
  void Add(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The xor comes before the multiplication, which wraps modulo 2^64 as unsigned arithmetic
    // does. Each step feeds the next, so the order of the bytes counts as well as their values.
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the bytes the field occupies in memory, so a field that becomes wider or narrower
  // changes the digest even when its value is the same, and 0.0 differs from -0.0. The type must
  // have no padding, whose bytes are not fixed.
  template <typename T>
  void Field(const T& field) { Add(&field, sizeof field); }
};

// The shadow field by field (the record has padding between its flags).
uint64_t StateDigest(const DeviceState& s) {
  // The order of the fields below is part of the result: adding, dropping or moving one changes
  // the digest at the end of the 3D lines in kExpected, though the renderer did nothing new.
  Digest d;
  // The list holds pointers so that the matrices are not copied; the dereference hashes the matrix
  // itself and not its address.
  for (const D3DMATRIX* m : {&s.World, &s.View, &s.Projection}) d.Field(*m);
  d.Field(s.Viewport.X), d.Field(s.Viewport.Y), d.Field(s.Viewport.Width), d.Field(s.Viewport.Height);
  d.Field(s.Viewport.MinZ), d.Field(s.Viewport.MaxZ);
  d.Field(s.SrcBlend), d.Field(s.DestBlend), d.Field(s.AlphaBlend), d.Field(s.ColorKey);
  d.Field(s.ZEnable), d.Field(s.ZWrite), d.Field(s.ZFunc), d.Field(s.CullMode), d.Field(s.FillMode);
  d.Field(s.ShadeMode), d.Field(s.Dither), d.Field(s.Lighting), d.Field(s.Specular), d.Field(s.NormalizeNormals);
  d.Field(s.ZVisible), d.Field(s.Ambient), d.Field(s.Fog), d.Field(s.FogColour), d.Field(s.FogDensity);
  d.Field(s.FogVertexMode), d.Field(s.TextureFactor), d.Field(s.AlphaOp), d.Field(s.MagFilter), d.Field(s.MinFilter);
  // The comparison adds one byte, 0 or 1. Going from texture 6 to 7 therefore leaves the digest
  // alone, and the number is seen in the line's own columns: "3d 1 30 7 0" ends in the same
  // f7b7e2d251fbc194 as the line before it.
  d.Field(s.Texture != 0);  // image ids are the platform's; whether one is bound is the state
  // Lights count from 1, so slot 0 stays out. A light that is off is hashed in full too, so a
  // change to its values still shows.
  for (int i = 1; i <= kDeviceLights; ++i) {
    d.Field(s.LightOn[i]);
    const D3DLIGHT7& l = s.Light[i];
    d.Field(l.Type), d.Field(l.Diffuse), d.Field(l.Specular), d.Field(l.Ambient), d.Field(l.Position);
    d.Field(l.Direction), d.Field(l.Range), d.Field(l.Falloff), d.Field(l.Attenuation0), d.Field(l.Attenuation1);
    d.Field(l.Attenuation2), d.Field(l.Theta), d.Field(l.Phi);
  }
  // Taken in one piece, unlike the lights, which relies on the material having no padding between
  // its members.
  d.Field(s.Material);
  return d.value;
}

// Turns one recorded 3D call into a line: the kind as a number (0 draw, 1 state, 2 clear in
// kExpected), the columns of that kind, then the digest of the state held in the record. A kind
// without a branch here has no columns of its own, which leaves two spaces before the digest, as
// in the last line, "3d 3  e4c87b2bc89f5f85".
std::string Line3D(const Draw3DCall& c) {
  std::ostringstream line;
  line << "3d " << c.kind << " ";
  if (c.kind == Draw3DCall::Draw) {
    // One digest runs over the three arrays in turn. An empty array adds no bytes, so there is no
    // need to ask which of them the draw filled.
    Digest vertices;
    vertices.Add(c.modelVertices.data(), c.modelVertices.size() * sizeof(D3DVERTEX));
    vertices.Add(c.litVertices.data(), c.litVertices.size() * sizeof(D3DLVERTEX));
    vertices.Add(c.screenVertices.data(), c.screenVertices.size() * sizeof(D3DTLVERTEX));
    // std::hex stays in force on a stream until it is changed, so std::dec follows the digest to
    // put the stream back.
    line << c.record << " " << c.primitiveType << " " << c.count << " " << c.first << " " << c.texture << " "
         << c.texture1 << " " << c.alphaTest << " " << std::hex << vertices.value << std::dec;
  } else if (c.kind == Draw3DCall::State) {
    // The state goes by its number, so renumbering the states changes the expected text. The value
    // prints with the stream's default six significant digits: an ambient of 0xFFFFFFFF reads
    // 4.29497e+09, and close large values can read alike. The digest that follows takes the exact
    // bits of the fields it covers.
    line << static_cast<int>(c.which) << " " << c.value << " " << c.index;
  } else if (c.kind == Draw3DCall::Clear) {
    // The colour alone is in hex, and the depth after it must be decimal again. The frame's clear
    // reads "0 0 1024 768 1 1 ff102030 1": the rectangle, the two flags, the colour, the depth.
    line << c.x << " " << c.y << " " << c.width << " " << c.height << " " << c.clearColour << " " << c.clearZ << " "
         << std::hex << c.colour << std::dec << " " << c.z;
  }
  // Hex without padding drops leading zeros, so a digest may be shorter than 16 digits, as
  // 73dababb07df407 is with 15.
  line << " " << std::hex << StateDigest(c.state);
  return line.str();
}

// The 2D calls share one set of columns whatever their kind, and those a kind has no use for read
// 0 in kExpected. The quotes mark where the text starts and ends, since it may be empty or hold
// spaces.
std::string Line2D(const Draw2DCall& c) {
  std::ostringstream line;
  // The colour prints with red in its lowest byte: RGB(255, 200, 0) reads c8ff. For a blit the
  // second corner is the first plus the size: 120 x 80 at 700, 100 ends at 820, 180.
  line << "2d " << c.kind << " " << c.surface << " " << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2 << " '"
       << c.text << "' " << std::hex << c.colour.value << std::dec << " " << c.font << " " << c.size << " "
       << c.shadow << " " << c.source << " " << c.sourceX << " " << c.sourceY << " " << c.width << " " << c.height
       << " " << c.transparent;
  return line.str();
}

class FrameCallsTest : public DisplayTest {
 protected:
  // Both recorders append here, so the order between 3D and 2D calls is compared along with the
  // calls themselves.
  std::vector<std::string> lines;
  // The recorders go in last, so that starting the display and preparing surface 3 leave no lines.
  // The texture files are listed before the display starts.
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Hull", 4, 4, [](int x, int y) { return (x + y) % 3 ? Rgb(200, 150, 100) : 0u; });
    Bitmap("Glow", 4, 4, [](int x, int) { return x ? Rgb(255, 255, 255) : Rgb(40, 80, 120); });
    Bitmap("Window", 8, 8, [](int x, int y) { return x == 0 || y == 0 ? Rgb(136, 68, 34) : 0u; });
    // The frame binds its textures by number, 6 and 7, so the order of these entries, and what
    // precedes them in the list, must stay.
    TextureFiles.Append("Hull");
    TextureFiles.Append("Glow");
    StartDisplay();
    // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
    // runs; clearing recorders that were not set yet does no harm there.
    ASSERT_TRUE(LoadSurface(3, "Window", 120, 80));
    // Puts text on the window surface ahead of the frame, which later blits from it.
    DrawText2D(3, 4, 4, "Window", 0, 10, RGB(255, 255, 255), true);
    SetDraw3DRecorder([this](const Draw3DCall& call) { lines.push_back(Line3D(call)); });
    SetDraw2DRecorder([this](const Draw2DCall& call) { lines.push_back(Line2D(call)); });
  }
  void TearDown() override {
    // The recorders hold a pointer to this fixture, so they go before the base class tears down; a
    // call recorded later would append to lines that no longer exist.
    SetDraw3DRecorder(nullptr);
    SetDraw2DRecorder(nullptr);
    DisplayTest::TearDown();
  }
};

// The order of the calls here is the order of the lines in kExpected. State carries over from one
// step to the next, so moving, adding or dropping a call can also change the digests of the lines
// after it.
void DrawRepresentativeFrame() {
  ModelObject hull = Square(2, 0), turret = Square(1, -1);
  // Keeps the bare vertex list without its model object, so that DrawVertices is also called with
  // vertices from memory.
  VertexList loose = Square(0.5f, -2).Vertices;
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1, false);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{10, 20, 0}, D3DVECTOR{}, 12, 0, kFalse);
  ClearScreen(static_cast<Long>(0xFF102030u), 1, 0);
  // Clearing the list leaves no line in kExpected. Each SetLight below gives two: state 31, then
  // state 13, both with the light's number as the index.
  Lights.Clear();
  SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 100, 0, 0, 0, 1);
  SetLight(2, D3DVECTOR{-5, 5, -5}, D3DVECTOR{}, 1, 0.5f, 0.6f, 0.7f, 50, 1, 0.5f, 0, 0.5f);
  // One call reports states 0 to 24 in turn, with state 13 once for each of the two lights: 26
  // lines, including those whose value did not change.
  SetRenderStates(LastViewMatrix, 2, 1, false, true, ColorARGB(0.25f, 0.25f, 0.25f, 1), D3DVECTOR{}, false, true, true,
                  true, 1, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
  // Hull, turret, hull at x = -2, 0 and 2, with red falling from 0.9 to 0.7 and 0.5. The place and
  // the material show in the state digest and not in the vertices: both hull draws carry the
  // vertex digest 5cf2b92fe5350f53.
  for (int i = 0; i < 3; ++i) {
    SetWorldTransform(TranslationMatrix(static_cast<Single>(i * 2 - 2), 0, 0));
    SetMaterial(MakeMaterial(1, 0.2f, 0.2f, 0.2f, 1, 0.9f - 0.2f * i, 0.8f, 0.7f, 0, 0, 0, 0, 1, 1, 1, 1, 10));
    SetDeviceTexture(6);
    DrawVertices(i == 1 ? turret : hull, 6, 4, 0);
  }
  // Three vertices from the fourth on, the second triangle of the hull, so that a first vertex
  // other than 0 is covered. The line reads count 3, first 3.
  DrawVertices(hull, 3, 4, 3);
  // Nothing is set between the third hull and this draw, so it keeps that hull's world, material
  // and texture; the lines of these last three draws end in the same state digest.
  DrawVertices(loose, 6, 4, 0);
  LVertexList sparks = NewVertexList<D3DLVERTEX>();
  // Five billboards of six vertices make the count of 30 in the expected line, which is what
  // VertexUpper passes below.
  for (int i = 0; i < 5; ++i)
    AddBillboard(sparks, BillboardCorners, D3DVECTOR{static_cast<Single>(i), 1, 0}, D3DVECTOR{0.5f, 0.5f, 0.5f},
                 ColorARGBValue{0xFFFFC080u}, 0, 0, 1, 1);
  // Source and destination factors are both 2, which is one in Direct3D, so the sparks add to what
  // is already drawn. Lights, fog density and depth writing change here too, and the digests
  // follow them step by step.
  SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{}, false, false, false,
                  false, 1, 3, 3, false, true, false, 4, false, ColorARGBValue{}, 0);
  SetDeviceTexture(7);
  DrawLVertices(sparks, VertexUpper(sparks), 4, 0);
  // The sprites stand 50 apart, from x = 40 to 340, with texture 7 for even presets and 6 for odd
  // ones. Presets 0 to 5 report a full set of states. Preset 6 reports its texture alone and draws
  // with what preset 5 left, so it has to come right after it.
  for (Integer preset = 0; preset <= 6; ++preset)
    DrawSprite(static_cast<Integer>(40 + 50 * preset), 500, 40, 30, preset % 2 ? 6 : 7, 0, 0, 1, 1, preset, 0.7f, 1,
               0.5f, 1, static_cast<Single>(preset * 20));
  TLVertexList outline = NewVertexList<D3DTLVERTEX>();
  AddScreenQuadOutline(outline, QuadCorners, D3DVECTOR{600, 600, 0}, D3DVECTOR{40, 20, 0}, ColorARGBValue{0xFF00FF00u});
  // Puts the states of preset 3 back after the last sprites; the digest returns to
  // e4c87b2bc89f5f85, the one sprite 3 was drawn with. No texture is set, so the outline's line
  // still names 7, from the last sprite.
  SetSpriteRenderStates(3);
  // Four edges of two vertices each give the count of 8; primitive type 2 is a list of separate
  // lines.
  DrawTLVertices(outline, VertexUpper(outline), 2, 0);
  // The whole window with the transparent flag set, then a part of it from 10, 10 with the flag
  // clear, so both values of the last column appear.
  BlitSurface(0, 700, 100, 3, 0, 0, 120, 80, true);
  BlitSurface(0, 760, 140, 3, 10, 10, 100, 60, false);
  DrawText2D(0, 20, 20, "Hull 1234 / 5678", 0, 10, RGB(255, 255, 255), true);
  DrawText2D(0, 20, 40, "Shields", 1, 12, RGB(255, 200, 0), false);
  // The line carries the first colour, ff00, and has no column for the second.
  DrawBox2D(0, 300, 300, 360, 340, RGB(0, 255, 0), RGB(0, 0, 128), 1, 0);
  DrawLine2D(0, 300, 350, 400, 380, RGB(255, 0, 0), 2);
  // Surface 0 is both source and destination: this copies the 60 x 40 box drawn above at 300, 300
  // to 400, 300, so it must come after the box. The two areas do not overlap.
  BlitSurface(0, 400, 300, 0, 300, 300, 60, 40, true);
  // Gives the last line. Its state digest equals that of the outline draw, so the 2D calls in
  // between left the recorded 3D state as it was.
  FlipDisplay();
}

// Taken from the renderer that drew every call as it came.
const char* const kExpected = R"(
3d 1 28 0 0 f147a4608d7e5b02
3d 1 27 0 0 f147a4608d7e5b02
3d 1 18 0 0 5b75f9c743dc3261
3d 2 0 0 1024 768 1 1 ff102030 1 5b75f9c743dc3261
3d 1 31 0 1 363859455e671cb7
3d 1 13 1 1 363859455e671cb7
3d 1 31 0 2 c2b39905009faaeb
3d 1 13 1 2 27aeb064727fcc20
3d 1 0 0 0 27aeb064727fcc20
3d 1 1 0 0 27aeb064727fcc20
3d 1 2 2 0 27aeb064727fcc20
3d 1 3 1 0 27aeb064727fcc20
3d 1 4 1 0 61b3c35d0b62b951
3d 1 5 1 0 61b3c35d0b62b951
3d 1 6 1 0 61b3c35d0b62b951
3d 1 7 4.29497e+09 0 61b3c35d0b62b951
3d 1 8 3 0 3a7016453fcf757e
3d 1 9 4.2824e+09 0 aaf1d5f09f3a0205
3d 1 10 1 0 aaf1d5f09f3a0205
3d 1 11 1 0 6873359d405592c2
3d 1 12 1 0 ae3b400cb2ee89af
3d 1 13 1 1 ae3b400cb2ee89af
3d 1 13 1 2 ae3b400cb2ee89af
3d 1 14 1 0 ae3b400cb2ee89af
3d 1 15 1 0 ae3b400cb2ee89af
3d 1 16 4 0 ae3b400cb2ee89af
3d 1 17 1 0 89478e9034ff467c
3d 1 18 0 0 89478e9034ff467c
3d 1 19 3 0 89478e9034ff467c
3d 1 20 3 0 89478e9034ff467c
3d 1 21 0 0 89478e9034ff467c
3d 1 22 0 0 89478e9034ff467c
3d 1 23 0.004 0 6776f9f7480f6b6e
3d 1 24 1 0 57596598de07c261
3d 1 0 0 0 3b1aa14a48644e21
3d 1 29 0 0 29c1c0a1b9d47f8a
3d 1 30 6 0 42c752d7069ba23d
3d 0 0 4 6 0 6 0 0 5cf2b92fe5350f53 42c752d7069ba23d
3d 1 0 0 0 991b4fe79b4df57d
3d 1 29 0 0 595f6a7ba69e1bda
3d 1 30 6 0 595f6a7ba69e1bda
3d 0 0 4 6 0 6 0 0 f67fdc5508c5a7d3 595f6a7ba69e1bda
3d 1 0 0 0 f43125f2c1b6459a
3d 1 29 0 0 48f0d8af612fd031
3d 1 30 6 0 48f0d8af612fd031
3d 0 0 4 6 0 6 0 0 5cf2b92fe5350f53 48f0d8af612fd031
3d 0 0 4 3 3 6 0 0 fa195b42a448a14a 48f0d8af612fd031
3d 0 0 4 6 0 6 0 0 46dace44262d5f73 48f0d8af612fd031
3d 1 0 0 0 ebb6a1711af441f1
3d 1 1 1 0 a13dc527f20d962e
3d 1 2 2 0 a13dc527f20d962e
3d 1 3 2 0 d84d1878f65c2aaf
3d 1 4 0 0 883db267a08f671a
3d 1 5 1 0 883db267a08f671a
3d 1 6 1 0 883db267a08f671a
3d 1 7 4.29497e+09 0 883db267a08f671a
3d 1 8 3 0 883db267a08f671a
3d 1 9 4.29497e+09 0 dc26b0e8652efb63
3d 1 10 0 0 e7e36ccb4f50b1ea
3d 1 11 0 0 82ce022ae9978be5
3d 1 12 0 0 3a049e5f401b1118
3d 1 13 0 1 27b5bc7b728e4fd9
3d 1 13 0 2 9db23fd115762106
3d 1 14 1 0 9db23fd115762106
3d 1 15 0 0 f8d35e263397cf51
3d 1 16 4 0 f8d35e263397cf51
3d 1 17 1 0 f8d35e263397cf51
3d 1 18 0 0 f8d35e263397cf51
3d 1 19 3 0 f8d35e263397cf51
3d 1 20 3 0 f8d35e263397cf51
3d 1 21 0 0 f8d35e263397cf51
3d 1 22 0 0 f8d35e263397cf51
3d 1 23 0 0 f7b7e2d251fbc194
3d 1 24 1 0 f7b7e2d251fbc194
3d 1 30 7 0 f7b7e2d251fbc194
3d 0 1 4 30 0 7 0 -1 50331a347dd448ff f7b7e2d251fbc194
3d 1 0 0 0 f7b7e2d251fbc194
3d 1 1 0 0 5d5d6824e917ed63
3d 1 2 5 0 c47a8c74c2986fbe
3d 1 3 6 0 14602d811f5e7bba
3d 1 4 1 0 52b3e411c10958cb
3d 1 5 1 0 52b3e411c10958cb
3d 1 6 1 0 52b3e411c10958cb
3d 1 7 4.29497e+09 0 52b3e411c10958cb
3d 1 8 3 0 52b3e411c10958cb
3d 1 9 0 0 d569521ff01de157
3d 1 10 0 0 d569521ff01de157
3d 1 11 0 0 d569521ff01de157
3d 1 12 0 0 d569521ff01de157
3d 1 13 0 1 d569521ff01de157
3d 1 13 0 2 d569521ff01de157
3d 1 14 0 0 cd08bafb183e3670
3d 1 15 0 0 cd08bafb183e3670
3d 1 16 4 0 cd08bafb183e3670
3d 1 17 1 0 cd08bafb183e3670
3d 1 18 0 0 43ed4e816bd3e685
3d 1 19 1 0 73dababb07df407
3d 1 20 3 0 73dababb07df407
3d 1 21 0 0 73dababb07df407
3d 1 22 0 0 73dababb07df407
3d 1 23 0.004 0 6e51014b06490aaa
3d 1 24 1 0 6e51014b06490aaa
3d 1 30 7 0 6e51014b06490aaa
3d 0 2 5 4 0 7 0 0 2170b35615eac767 6e51014b06490aaa
3d 1 0 0 0 6e51014b06490aaa
3d 1 1 1 0 9bfab2423b99aed9
3d 1 2 5 0 9bfab2423b99aed9
3d 1 3 6 0 9bfab2423b99aed9
3d 1 4 1 0 9bfab2423b99aed9
3d 1 5 1 0 9bfab2423b99aed9
3d 1 6 1 0 9bfab2423b99aed9
3d 1 7 4.29497e+09 0 9bfab2423b99aed9
3d 1 8 3 0 9bfab2423b99aed9
3d 1 9 0 0 9bfab2423b99aed9
3d 1 10 0 0 9bfab2423b99aed9
3d 1 11 0 0 9bfab2423b99aed9
3d 1 12 0 0 9bfab2423b99aed9
3d 1 13 0 1 9bfab2423b99aed9
3d 1 13 0 2 9bfab2423b99aed9
3d 1 14 0 0 9bfab2423b99aed9
3d 1 15 0 0 9bfab2423b99aed9
3d 1 16 4 0 9bfab2423b99aed9
3d 1 17 1 0 9bfab2423b99aed9
3d 1 18 0 0 9bfab2423b99aed9
3d 1 19 1 0 9bfab2423b99aed9
3d 1 20 3 0 9bfab2423b99aed9
3d 1 21 0 0 9bfab2423b99aed9
3d 1 22 0 0 9bfab2423b99aed9
3d 1 23 0.004 0 9bfab2423b99aed9
3d 1 24 1 0 9bfab2423b99aed9
3d 1 30 6 0 9bfab2423b99aed9
3d 0 2 5 4 0 6 0 0 9b38156058e1b0bd 9bfab2423b99aed9
3d 1 0 0 0 9bfab2423b99aed9
3d 1 1 1 0 9bfab2423b99aed9
3d 1 2 3 0 336cc837e1b374ff
3d 1 3 2 0 966f24616d9b81c3
3d 1 4 0 0 759dba09d9faecb2
3d 1 5 1 0 759dba09d9faecb2
3d 1 6 1 0 759dba09d9faecb2
3d 1 7 4.29497e+09 0 759dba09d9faecb2
3d 1 8 3 0 759dba09d9faecb2
3d 1 9 0 0 759dba09d9faecb2
3d 1 10 0 0 759dba09d9faecb2
3d 1 11 0 0 759dba09d9faecb2
3d 1 12 0 0 759dba09d9faecb2
3d 1 13 0 1 759dba09d9faecb2
3d 1 13 0 2 759dba09d9faecb2
3d 1 14 0 0 759dba09d9faecb2
3d 1 15 0 0 759dba09d9faecb2
3d 1 16 4 0 759dba09d9faecb2
3d 1 17 1 0 759dba09d9faecb2
3d 1 18 0 0 759dba09d9faecb2
3d 1 19 1 0 759dba09d9faecb2
3d 1 20 3 0 759dba09d9faecb2
3d 1 21 0 0 759dba09d9faecb2
3d 1 22 0 0 759dba09d9faecb2
3d 1 23 0.004 0 759dba09d9faecb2
3d 1 24 1 0 759dba09d9faecb2
3d 1 30 7 0 759dba09d9faecb2
3d 0 2 5 4 0 7 0 -1 bdc669aa999c487b 759dba09d9faecb2
3d 1 0 0 0 759dba09d9faecb2
3d 1 1 1 0 759dba09d9faecb2
3d 1 2 2 0 e4c87b2bc89f5f85
3d 1 3 2 0 e4c87b2bc89f5f85
3d 1 4 0 0 e4c87b2bc89f5f85
3d 1 5 1 0 e4c87b2bc89f5f85
3d 1 6 1 0 e4c87b2bc89f5f85
3d 1 7 4.29497e+09 0 e4c87b2bc89f5f85
3d 1 8 3 0 e4c87b2bc89f5f85
3d 1 9 0 0 e4c87b2bc89f5f85
3d 1 10 0 0 e4c87b2bc89f5f85
3d 1 11 0 0 e4c87b2bc89f5f85
3d 1 12 0 0 e4c87b2bc89f5f85
3d 1 13 0 1 e4c87b2bc89f5f85
3d 1 13 0 2 e4c87b2bc89f5f85
3d 1 14 0 0 e4c87b2bc89f5f85
3d 1 15 0 0 e4c87b2bc89f5f85
3d 1 16 4 0 e4c87b2bc89f5f85
3d 1 17 1 0 e4c87b2bc89f5f85
3d 1 18 0 0 e4c87b2bc89f5f85
3d 1 19 1 0 e4c87b2bc89f5f85
3d 1 20 3 0 e4c87b2bc89f5f85
3d 1 21 0 0 e4c87b2bc89f5f85
3d 1 22 0 0 e4c87b2bc89f5f85
3d 1 23 0.004 0 e4c87b2bc89f5f85
3d 1 24 1 0 e4c87b2bc89f5f85
3d 1 30 6 0 e4c87b2bc89f5f85
3d 0 2 5 4 0 6 0 -1 4734d838e9775d83 e4c87b2bc89f5f85
3d 1 0 0 0 e4c87b2bc89f5f85
3d 1 1 1 0 e4c87b2bc89f5f85
3d 1 2 2 0 e4c87b2bc89f5f85
3d 1 3 4 0 1337a585d2438ff7
3d 1 4 0 0 1337a585d2438ff7
3d 1 5 1 0 1337a585d2438ff7
3d 1 6 1 0 1337a585d2438ff7
3d 1 7 4.29497e+09 0 1337a585d2438ff7
3d 1 8 3 0 1337a585d2438ff7
3d 1 9 0 0 1337a585d2438ff7
3d 1 10 0 0 1337a585d2438ff7
3d 1 11 0 0 1337a585d2438ff7
3d 1 12 0 0 1337a585d2438ff7
3d 1 13 0 1 1337a585d2438ff7
3d 1 13 0 2 1337a585d2438ff7
3d 1 14 0 0 1337a585d2438ff7
3d 1 15 0 0 1337a585d2438ff7
3d 1 16 4 0 1337a585d2438ff7
3d 1 17 1 0 1337a585d2438ff7
3d 1 18 0 0 1337a585d2438ff7
3d 1 19 1 0 1337a585d2438ff7
3d 1 20 3 0 1337a585d2438ff7
3d 1 21 0 0 1337a585d2438ff7
3d 1 22 0 0 1337a585d2438ff7
3d 1 23 0.004 0 1337a585d2438ff7
3d 1 24 1 0 1337a585d2438ff7
3d 1 30 7 0 1337a585d2438ff7
3d 0 2 5 4 0 7 0 -1 6cacee2c4ff89fd7 1337a585d2438ff7
3d 1 0 0 0 1337a585d2438ff7
3d 1 1 1 0 1337a585d2438ff7
3d 1 2 1 0 128a66e1e531ef3e
3d 1 3 4 0 128a66e1e531ef3e
3d 1 4 0 0 128a66e1e531ef3e
3d 1 5 1 0 128a66e1e531ef3e
3d 1 6 1 0 128a66e1e531ef3e
3d 1 7 4.29497e+09 0 128a66e1e531ef3e
3d 1 8 3 0 128a66e1e531ef3e
3d 1 9 0 0 128a66e1e531ef3e
3d 1 10 0 0 128a66e1e531ef3e
3d 1 11 0 0 128a66e1e531ef3e
3d 1 12 0 0 128a66e1e531ef3e
3d 1 13 0 1 128a66e1e531ef3e
3d 1 13 0 2 128a66e1e531ef3e
3d 1 14 0 0 128a66e1e531ef3e
3d 1 15 0 0 128a66e1e531ef3e
3d 1 16 4 0 128a66e1e531ef3e
3d 1 17 1 0 128a66e1e531ef3e
3d 1 18 0 0 128a66e1e531ef3e
3d 1 19 1 0 128a66e1e531ef3e
3d 1 20 3 0 128a66e1e531ef3e
3d 1 21 0 0 128a66e1e531ef3e
3d 1 22 0 0 128a66e1e531ef3e
3d 1 23 0.004 0 128a66e1e531ef3e
3d 1 24 1 0 128a66e1e531ef3e
3d 1 30 6 0 128a66e1e531ef3e
3d 0 2 5 4 0 6 0 -1 5d9c0efb88f1e20a 128a66e1e531ef3e
3d 1 30 7 0 128a66e1e531ef3e
3d 0 2 5 4 0 7 0 -1 c3ec57722eac59ab 128a66e1e531ef3e
3d 1 0 0 0 128a66e1e531ef3e
3d 1 1 1 0 128a66e1e531ef3e
3d 1 2 2 0 1337a585d2438ff7
3d 1 3 2 0 e4c87b2bc89f5f85
3d 1 4 0 0 e4c87b2bc89f5f85
3d 1 5 1 0 e4c87b2bc89f5f85
3d 1 6 1 0 e4c87b2bc89f5f85
3d 1 7 4.29497e+09 0 e4c87b2bc89f5f85
3d 1 8 3 0 e4c87b2bc89f5f85
3d 1 9 0 0 e4c87b2bc89f5f85
3d 1 10 0 0 e4c87b2bc89f5f85
3d 1 11 0 0 e4c87b2bc89f5f85
3d 1 12 0 0 e4c87b2bc89f5f85
3d 1 13 0 1 e4c87b2bc89f5f85
3d 1 13 0 2 e4c87b2bc89f5f85
3d 1 14 0 0 e4c87b2bc89f5f85
3d 1 15 0 0 e4c87b2bc89f5f85
3d 1 16 4 0 e4c87b2bc89f5f85
3d 1 17 1 0 e4c87b2bc89f5f85
3d 1 18 0 0 e4c87b2bc89f5f85
3d 1 19 1 0 e4c87b2bc89f5f85
3d 1 20 3 0 e4c87b2bc89f5f85
3d 1 21 0 0 e4c87b2bc89f5f85
3d 1 22 0 0 e4c87b2bc89f5f85
3d 1 23 0.004 0 e4c87b2bc89f5f85
3d 1 24 1 0 e4c87b2bc89f5f85
3d 0 2 2 8 0 7 0 -1 f730db0a22a62bc3 e4c87b2bc89f5f85
2d 4 0 700 100 820 180 '' 0 0 0 0 3 0 0 120 80 1
2d 4 0 760 140 860 200 '' 0 0 0 0 3 10 10 100 60 0
2d 0 0 20 20 20 20 'Hull 1234 / 5678' ffffff 0 10 1 0 0 0 0 0 0
2d 0 0 20 40 20 40 'Shields' c8ff 1 12 0 0 0 0 0 0 0
2d 2 0 300 300 360 340 '' ff00 0 0 0 0 0 0 0 0 0
2d 1 0 300 350 400 380 '' ff 0 0 0 0 0 0 0 0 0
2d 4 0 400 300 460 340 '' 0 0 0 0 0 300 300 60 40 1
3d 3  e4c87b2bc89f5f85
)";

// Compares the frame as one text, so a missing, extra or reordered call fails as surely as a
// changed value.
TEST_F(FrameCallsTest, TheRecordersReportTheFrameAsBefore) {
  DrawRepresentativeFrame();
  // The raw string begins with the line break after its opening bracket, so the text built here
  // needs one too.
  std::string text = "\n";
  // The break after the last line matches the one before the raw string's closing bracket.
  for (const std::string& line : lines) text += line + "\n";
  // One side is a std::string, so the contents are compared and not the pointers.
  EXPECT_EQ(text, kExpected);
}

}  // namespace
