// A battle-sized 3D frame at 1024 x 768 offscreen: 200 lit, textured models of 500 triangles
// (each with its own world matrix, two materials taking turns) and 2000 billboards rebuilt and
// drawn in one list, against a frame that only clears and presents. Each frame ends with a
// one-pixel read so that the GL work is done inside the measured time.
#include <benchmark/benchmark.h>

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

namespace {

constexpr int kModels = 200;
constexpr int kBillboards = 2000;

// A sphere of 25 segments and 10 rings: 500 triangles.
ModelObject SpherePart(Integer texture) {
  ModelObject part;
  part.TextureIndex = texture;
  const int segments = 25, rings = 10;
  auto vertex = [&](int s, int r) {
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
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s)
      for (auto [ds, dr] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}})
        part.Vertices.push_back(vertex(s + ds, r + dr));
  return part;
}

struct BenchScene {
  std::unique_ptr<TempGameFolder> folder;
  Integer texture = 0;
  ModelObject sphere;
  D3DMATRIX worlds[kModels];
  D3DVECTOR sparks[kBillboards];
  D3DMATERIAL7 materials[2];

  BenchScene() {
    if (!IsTrue(GraphicsReady)) {
      folder = std::make_unique<TempGameFolder>();
      for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        std::string name = std::string("LiberationMono-") + face + ".ttf";
        std::filesystem::copy_file(std::filesystem::path(KALVYN_GAME_DIR) / "Graphics" / name,
                                   folder->Path("Graphics/" + name));
      }
      CreateGameWindow("Kalvyn", "", true);
      FlipMode = 8;  // present without waiting for a vertical blank
      FilterMode = 2;
      InitGraphics(true);
      SetGammaRamp(0, 0, 0, 1);
    }
    // A 64 x 64 hull texture with a few black (keyed) texels.
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t value, int size) {
      for (int i = 0; i < size; ++i) bmp += static_cast<char>((value >> (8 * i)) & 255);
    };
    for (uint32_t value : {uint32_t(54 + 64 * 64 * 3), 0u, 54u, 40u, 64u, 64u}) put(value, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) put((x / 8 + y / 8) % 5 == 0 ? 0u : 0x808890u + uint32_t(x * 2), 3);
    WriteTextFile(GraphicsPath + "Bench3DHull.bmp", bmp);
    texture = static_cast<Integer>(Textures.Upper() + 1);
    Textures.Resize(texture);
    LoadTexture(texture, "Bench3DHull", 0);
    sphere = SpherePart(texture);
    for (int i = 0; i < kModels; ++i)
      worlds[i] = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(i * 17 % 360), 0, static_cast<Single>(-38 + 4 * (i % 20)),
                                   0, static_cast<Single>(-18 + 4 * (i / 20)), 0, 0, 0);
    for (int i = 0; i < kBillboards; ++i)
      sparks[i] = D3DVECTOR{static_cast<Single>((int64_t(i) * 7919 % 800) / 10.0 - 40), static_cast<Single>((int64_t(i) * 104729 % 100) / 10.0),
                            static_cast<Single>((int64_t(i) * 15485863 % 400) / 10.0 - 20)};
    materials[0] = MakeMaterial(1, 0.3f, 0.3f, 0.3f, 1, 0.8f, 0.8f, 0.8f, 0, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 20);
    materials[1] = MakeMaterial(1, 0.3f, 0.2f, 0.2f, 1, 0.9f, 0.5f, 0.4f, 0, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 20);
    Lights.Clear();
    SetLight(1, D3DVECTOR{-200, 200, -200}, D3DVECTOR{1, -1, 1}, 1, 1, 1, 1, 6400, 0, 0, 0, 1);
    SetLight(2, D3DVECTOR{}, D3DVECTOR{0.5f, -0.5f, 0.7f}, 3, 0.6f, 0.6f, 0.8f, 100, 0, 0, 0, 0.5f);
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

void FinishFrame() {
  FlipDisplay();
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

void Clear3DAndPresent(benchmark::State& state) {
  Scene();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    FinishFrame();
  }
}
BENCHMARK(Clear3DAndPresent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BattleFrame3D(benchmark::State& state) {
  BenchScene& scene = Scene();
  LVertexList sparks;
  for (auto _ : state) {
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
    sparks = NewVertexList<D3DLVERTEX>();
    for (int i = 0; i < kBillboards; ++i)
      AddBillboard(sparks, BillboardCorners, scene.sparks[i], D3DVECTOR{0.3f, 0.3f, 0.3f}, ColorARGBValue{0xFFFFC080u}, 0, 0,
                   1, 1);
    SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{}, false, false, false,
                    false, 1, 3, 3, false, true, false, 4, false, ColorARGBValue{}, 0);
    SetDeviceTexture(scene.texture);
    DrawLVertices(sparks, VertexUpper(sparks), 4, 0);
    FinishFrame();
  }
}
BENCHMARK(BattleFrame3D)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
