// A battle-sized 3D frame at 1024 x 768 offscreen: 200 lit, textured models of 500 triangles
// (each with its own world matrix, two materials taking turns) and 2000 billboards rebuilt and
// drawn in one list, against two bare-GL twins: one drawing the spheres unindexed, one indexed.
#include <map>
#include <tuple>

#include <cmath>
#include <filesystem>
#include <memory>

#include "core/paths.h"
#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "bench/twin_support.h"

namespace {

// Builds one scene through the engine, then draws it three ways and times them in turn. Scene()
// makes the window, texture, sphere, matrices and materials on first use. EngineBattleFrame draws
// them with the engine's calls, while Twin3D copies the same vertices and texture pixels into its
// own GL objects and sets the GL state by hand. Both take the camera from the engine's globals, so
// the scene must exist before the twin does. BattleFrame3D checks each twin against the engine
// before timing.
constexpr int kModels = 200;
constexpr int kBillboards = 2000;

// A sphere of 25 segments and 10 rings: 500 triangles.
ModelObject SpherePart(Integer texture) {
  ModelObject part;
  part.TextureIndex = texture;
  const int segments = 25, rings = 10;
  auto vertex = [&](int s, int r) {
    // The normal is a unit vector and the position is 1.5 times it. For s = 0, r = 5 both angles
    // are 0, giving normal (0, 0, -1), z = -1.5 and texture coordinates (0, 0.5). Segment 25 lands
    // where segment 0 does but has tu = 1, so the texture does not run backwards across the seam.
    double yaw = 2 * M_PI * s / segments, pitch = M_PI * r / rings - M_PI / 2;
    D3DVERTEX v;
    v.nx = static_cast<Single>(std::cos(pitch) * std::sin(yaw));
    v.ny = static_cast<Single>(std::sin(pitch));
    v.nz = static_cast<Single>(-std::cos(pitch) * std::cos(yaw));
    v.x = v.nx * 1.5f;
    v.y = v.ny * 1.5f;
    v.z = v.nz * 1.5f;
    v.tu = static_cast<Single>(double(s) / segments);
    v.tv = static_cast<Single>(double(r) / rings);
    return v;
  };
  // Each grid cell gives two triangles sharing a diagonal: 10 x 25 x 6 = 1500 vertices. In the
  // first and last ring one triangle of each cell shrinks to almost nothing at the pole.
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s)
      for (auto [ds, dr] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}})
        part.Vertices.push_back(vertex(s + ds, r + dr));
  return part;
}

struct BenchScene {
  // A pointer, so that the folder is made after StartFromScratch has run; a plain member would be
  // built before the constructor's body.
  std::unique_ptr<TempGameFolder> folder;
  Integer texture = 0;
  ModelObject sphere;
  D3DMATRIX worlds[kModels];
  D3DVECTOR sparks[kBillboards];
  D3DMATERIAL7 materials[2];

  BenchScene() {
    StartFromScratch();
    folder = std::make_unique<TempGameFolder>();
    folder->CopyBuiltFonts();
    CreateGameWindow("Kalvyn", "", true);
    FlipMode = 8;  // present without waiting for a vertical blank
    FilterMode = 2;
    InitGraphics(true);
    SetGammaRamp(0, 0, 0, 1);
    // A 64 x 64 hull texture with a few black (keyed) texels.
    std::string bmp = "BM";
    // Appends the low size bytes of value, lowest first, as BMP files store numbers: put(24, 2)
    // adds the bytes 24 and 0.
    auto put = [&bmp](uint32_t value, int size) {
      for (int i = 0; i < size; ++i) bmp += static_cast<char>((value >> (8 * i)) & 255);
    };
    // The BMP headers: file size 12342, reserved, pixel data at byte 54, then a 40-byte info
    // header with width and height. One plane, 24 bits a pixel and six zero fields follow. A row
    // is 64 x 3 = 192 bytes, already a multiple of four, so it needs no padding.
    for (uint32_t value : {uint32_t(54 + 64 * 64 * 3), 0u, 54u, 40u, 64u, 64u}) put(value, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    // The pattern is made of 8 x 8 blocks. Those whose column and row add up to 0, 5 or 10 are
    // black, which is 12 of the 64.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) put((x / 8 + y / 8) % 5 == 0 ? 0u : 0x808890u + uint32_t(x * 2), 3);
    WriteTextFile(GraphicsPath + "Bench3DHull.bmp", bmp);
    texture = static_cast<Integer>(Textures.Upper() + 1);
    Textures.Resize(texture);
    LoadTexture(texture, "Bench3DHull", 0);
    sphere = SpherePart(texture);
    // A grid of 20 columns and 10 rows, 4 apart and centred on the origin. Model 45 is in column
    // 5, row 2: x = -18, z = -10, with an angle of 765 % 360 = 45.
    for (int i = 0; i < kModels; ++i)
      worlds[i] = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(i * 17 % 360), 0, static_cast<Single>(-38 + 4 * (i % 20)),
                                   0, static_cast<Single>(-18 + 4 * (i / 20)), 0, 0, 0);
    // Scattered without a random generator, so each run draws the same picture. Billboard 1 lies
    // at (31.9, 2.9, 6.3), and the positions repeat after 800 billboards. The products need 64
    // bits: 1999 * 15485863 is about 31 thousand million.
    for (int i = 0; i < kBillboards; ++i)
      sparks[i] = D3DVECTOR{static_cast<Single>((int64_t(i) * 7919 % 800) / 10.0 - 40), static_cast<Single>((int64_t(i) * 104729 % 100) / 10.0),
                            static_cast<Single>((int64_t(i) * 15485863 % 400) / 10.0 - 20)};
    // The two may differ only in ambient and diffuse colour. Twin3D::Draw sets the other material
    // values once, from the first, so any further difference would have to be set per model there.
    materials[0] = MakeMaterial(1, 0.3f, 0.3f, 0.3f, 1, 0.8f, 0.8f, 0.8f, 0, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 20);
    materials[1] = MakeMaterial(1, 0.3f, 0.2f, 0.2f, 1, 0.9f, 0.5f, 0.4f, 0, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 20);
    Lights.Clear();
    SetLight(1, D3DVECTOR{-200, 200, -200}, D3DVECTOR{1, -1, 1}, 1, 1, 1, 1, 6400, 0, 0, 0, 1);
    SetLight(2, D3DVECTOR{}, D3DVECTOR{0.5f, -0.5f, 0.7f}, 3, 0.6f, 0.6f, 0.8f, 100, 0, 0, 0, 0.5f);
    // The viewport, projection and view are set only here; the frame functions reuse them through
    // LastViewMatrix and RenderState.Projection.
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 512, 45, 1, false);
    SetCameraMode(0, 0, 3);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{35, 20, 0}, D3DVECTOR{}, 60, 0, kFalse);
  }
};

BenchScene& Scene() {
  static std::unique_ptr<BenchScene> scene = std::make_unique<BenchScene>();
  return *scene;
}

// Reading a pixel back makes the driver finish the frame. Without it the timing could end while
// the drawing is still queued.
void FinishFrame() {
  FlipDisplay();
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

void EngineBattleFrame() {
  BenchScene& scene = Scene();
  static LVertexList sparks;
  ClearScreen(0, 1, 0);
  // Models: one pass state, then per model its world matrix, material and texture.
  SetRenderStates(LastViewMatrix, 2, 1, false, true, ColorARGB(0.1f, 0.1f, 0.1f, 0), D3DVECTOR{}, false, true, true,
                  true, 1, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0);
  for (int i = 0; i < kModels; ++i) {
    SetWorldTransform(scene.worlds[i]);
    SetMaterial(scene.materials[i % 2]);
    SetDeviceTexture(scene.texture);
    DrawVertices(scene.sphere, static_cast<Long>(scene.sphere.Vertices.size()), 4, 0);
  }
  // Billboards: rebuilt every frame like the effects' sprite batches, one additive draw.
  ClearVertexList(sparks);
  // The size 0.3 and the colour are written out again in Twin3D::Draw; change both together or the
  // frames will differ.
  for (int i = 0; i < kBillboards; ++i)
    AddBillboard(sparks, BillboardCorners, scene.sparks[i], D3DVECTOR{0.3f, 0.3f, 0.3f}, ColorARGBValue{0xFFFFC080u}, 0, 0,
                 1, 1);
  SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{}, false, false, false,
                  false, 1, 3, 3, false, true, false, 4, false, ColorARGBValue{}, 0);
  SetDeviceTexture(scene.texture);
  DrawLVertices(sparks, VertexUpper(sparks), 4, 0);
  FinishFrame();
}

void Colour(const D3DCOLORVALUE& c, GLfloat out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}
// Unpacks alpha from the top byte and blue from the lowest: 0xFFFFC080 gives red 1, green 0.753,
// blue 0.502, alpha 1.
void Colour(uint32_t argb, GLfloat out[4]) {
  out[0] = ((argb >> 16) & 255) / 255.0f;
  out[1] = ((argb >> 8) & 255) / 255.0f;
  out[2] = (argb & 255) / 255.0f;
  out[3] = ((argb >> 24) & 255) / 255.0f;
}

// The twin: the spheres from one buffer (indexed or not) with fixed-function lighting, each with
// its world matrix and, as the two materials take turns, their ambient and diffuse colours; the
// billboards rebuilt into a kept array and drawn in one additive draw.
struct Twin3D {
  GLuint texture = 0, vertices = 0, indexedVertices = 0, indices = 0;
  GLsizei vertexCount = 0, indexCount = 0;
  std::vector<D3DLVERTEX> sparks;

  Twin3D() {
    // Must come before any GL call here, since making the scene opens the display.
    BenchScene& scene = Scene();
    std::vector<uint32_t> pixels;
    // Read back from the engine's surface rather than made again, so both sides sample the same
    // image.
    ReadImagePixels(Textures[scene.texture].Surface, 0, 0, 64, 64, pixels);
    texture = TwinKeyedTexture(pixels, 64, 64, GL_LINEAR);
    const std::vector<D3DVERTEX>& v = scene.sphere.Vertices;
    vertexCount = static_cast<GLsizei>(v.size());
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(D3DVERTEX)), v.data(), GL_STATIC_DRAW);
    // The indexed sphere: every distinct vertex once.
    std::map<std::tuple<float, float, float, float, float, float, float, float>, uint16_t> seen;
    std::vector<D3DVERTEX> unique;
    std::vector<uint16_t> index;
    // Vertices are merged only when all eight floats are equal, which holds for shared corners
    // because they are computed from the same s and r. The 26 x 11 grid points leave 286 vertices
    // for 1500 indices, well within 16 bits.
    for (const D3DVERTEX& p : v) {
      auto key = std::make_tuple(p.x, p.y, p.z, p.nx, p.ny, p.nz, p.tu, p.tv);
      auto found = seen.find(key);
      if (found == seen.end()) {
        // The new index is the size before push_back, so the entry has to be made first.
        found = seen.emplace(key, static_cast<uint16_t>(unique.size())).first;
        unique.push_back(p);
      }
      index.push_back(found->second);
    }
    indexCount = static_cast<GLsizei>(index.size());
    glGenBuffers(1, &indexedVertices);
    glBindBuffer(GL_ARRAY_BUFFER, indexedVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(D3DVERTEX)), unique.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(uint16_t)), index.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }

  // GL transforms a light's position by the modelview matrix current at this call, so the view
  // matrix alone must be loaded beforehand.
  void SpecifyLight(GLenum id, const D3DLIGHT7& l) {
    GLfloat colour[4];
    Colour(l.Ambient, colour);
    glLightfv(id, GL_AMBIENT, colour);
    Colour(l.Diffuse, colour);
    glLightfv(id, GL_DIFFUSE, colour);
    Colour(l.Specular, colour);
    glLightfv(id, GL_SPECULAR, colour);
    GLfloat position[4] = {l.Position.x, l.Position.y, l.Position.z, 1};
    // Type 3 is Direct3D's directional light. GL wants the vector towards the light with w = 0, so
    // a direction of (0.5, -0.5, 0.7) becomes (-0.5, 0.5, -0.7, 0).
    if (l.Type == 3) {
      position[0] = -l.Direction.x;
      position[1] = -l.Direction.y;
      position[2] = -l.Direction.z;
      position[3] = 0;
    }
    glLightfv(id, GL_POSITION, position);
    // A cutoff of 180 means no cone, so a spotlight would shine in every direction here.
    glLightf(id, GL_SPOT_CUTOFF, 180);
    glLightf(id, GL_CONSTANT_ATTENUATION, 1);  // the bench's lights have no attenuation
    glLightf(id, GL_LINEAR_ATTENUATION, 0);
    glLightf(id, GL_QUADRATIC_ATTENUATION, 0);
    glEnable(id);
  }

  // Sets the state it depends on afresh each time, because engine frames run in between on the
  // same display.
  void Draw(bool indexed) {
    BenchScene& scene = Scene();
    glBindFramebuffer(GL_FRAMEBUFFER, TwinFrameObject());
    // Program 0 selects the fixed-function pipeline, which the lighting, alpha test and texture
    // environment below need.
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the depth mask, and the billboard pass leaves it off; without this line the
    // depth of the previous frame would remain.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The pass state of the models.
    glViewport(0, 0, 1024, 768);
    glDepthRange(0, 1);
    D3DMATRIX p = RenderState.Projection;
    // Direct3D's clip depth runs from 0 to w and GL's from -w to w, hence 2z - w: 0 becomes -w and
    // w stays w. The matrices need no transposing, as row vectors stored by row have the same
    // layout as GL's column vectors stored by column.
    for (int row = 0; row < 4; ++row)
      p.m[row][2] = static_cast<Single>(2.0 * RenderState.Projection.m[row][2] - RenderState.Projection.m[row][3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&p.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&LastViewMatrix.m[0][0]);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Direct3D's front faces are clockwise, the reverse of GL's default.
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A bound sampler object would override the texture's own filtering.
    glBindSampler(0, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);  // the key under linear filtering without a blend
    glEnable(GL_LIGHTING);
    GLfloat ambient[4];
    Colour(ColorARGB(0.1f, 0.1f, 0.1f, 0).value, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    // Adds the highlights after texturing, as Direct3D does, instead of multiplying them by the
    // texture.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glEnable(GL_NORMALIZE);
    // Turns off lights left on earlier, then maps the engine's light 1 to GL_LIGHT0. Eight is the
    // number GL guarantees.
    for (int i = 1; i <= 8; ++i) glDisable(GL_LIGHT0 + i - 1);
    for (Long i = 1; i <= Lights.Upper() && i <= 8; ++i) SpecifyLight(GL_LIGHT0 + i - 1, Lights[i]);
    GLfloat colour[4];
    const D3DMATERIAL7& m = scene.materials[0];
    Colour(m.emissive, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
    Colour(m.specular, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.power);
    glColor4f(1, 1, 1, 1);
    glBindBuffer(GL_ARRAY_BUFFER, indexed ? indexedVertices : vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexed ? indices : 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // With a buffer bound the pointers are byte offsets: position at 0, normal at 12, texture
    // coordinates at 24. They must follow the layout of D3DVERTEX.
    glVertexPointer(3, GL_FLOAT, sizeof(D3DVERTEX), reinterpret_cast<const void*>(0));
    glNormalPointer(GL_FLOAT, sizeof(D3DVERTEX), reinterpret_cast<const void*>(12));
    glTexCoordPointer(2, GL_FLOAT, sizeof(D3DVERTEX), reinterpret_cast<const void*>(24));
    for (int i = 0; i < kModels; ++i) {
      // Starts again from the view, or the world matrices would pile up from model to model.
      glLoadMatrixf(&LastViewMatrix.m[0][0]);
      glMultMatrixf(&scene.worlds[i].m[0][0]);
      // The two materials take turns: only their ambient and diffuse colours differ.
      Colour(scene.materials[i % 2].ambient, colour);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
      Colour(scene.materials[i % 2].diffuse, colour);
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
      if (indexed) glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
      else glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    }
    // The billboards come from ordinary memory; with a buffer still bound, their addresses would
    // be taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // The billboards, rebuilt into the kept array: the corners of each turned to the camera.
    sparks.clear();
    const D3DMATRIX& c = BillboardCorners;
    struct Entry { int row; Single tu, tv; };
    // Two triangles, 0-1-2 and 1-3-2, wound the same way because culling stays on from the models'
    // pass.
    const Entry order[6] = {{0, 0, 1}, {1, 0, 0}, {2, 1, 1}, {1, 0, 0}, {3, 1, 0}, {2, 1, 1}};
    for (int i = 0; i < kBillboards; ++i) {
      const D3DVECTOR& pos = scene.sparks[i];
      for (const Entry& e : order) {
        D3DLVERTEX v;
        v.x = static_cast<Single>(pos.x + double(0.3f) * c.m[e.row][0]);
        v.y = static_cast<Single>(pos.y + double(0.3f) * c.m[e.row][1]);
        v.z = static_cast<Single>(pos.z + double(0.3f) * c.m[e.row][2]);
        v.color.value = 0xFFFFC080u;
        v.specular.value = 0xFFFFFFFFu;
        v.tu = e.tu;
        v.tv = e.tv;
        sparks.push_back(v);
      }
    }
    // The billboard corners are already in world space, so the last model's matrix has to go.
    glLoadMatrixf(&LastViewMatrix.m[0][0]);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Depth is still tested but not written: models hide billboards, while billboards do not hide
    // each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_ALPHA_TEST);
    // Colour is texture times vertex colour, but alpha is taken from the vertex alone.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Taken after the array is filled, since push_back may move it; sparks[0] needs at least one
    // billboard.
    glVertexPointer(3, GL_FLOAT, sizeof(D3DLVERTEX), &sparks[0].x);
    // The packed ARGB value lies in memory as blue, green, red, alpha on a little-endian machine,
    // which is the order GL_BGRA reads.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(D3DLVERTEX), &sparks[0].color);
    glTexCoordPointer(2, GL_FLOAT, sizeof(D3DLVERTEX), &sparks[0].tu);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sparks.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    TwinPresent();
  }
};

void BattleFrame3D(benchmark::State& state) {
  Scene();
  // Static, so its GL objects are made once for all repetitions and the lambdas can use it without
  // a capture.
  static Twin3D twin;
  FrameVariant engine{"engine", EngineBattleFrame, {}};
  FrameVariant unindexed{"twin", [] { twin.Draw(false); }, {}};
  FrameVariant indexed{"indexed", [] { twin.Draw(true); }, {}};
  // A failed check ends the benchmark before any timing, so no figures appear for frames that do
  // not match.
  if (!CheckTwinFrame(state, engine, unindexed, 0, 0, "px_off") ||
      !CheckTwinFrame(state, engine, indexed, 0, 0, "px_off"))
    return;
  RunAlternately(state, {engine, unindexed, indexed});
}
BENCHMARK(BattleFrame3D)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
