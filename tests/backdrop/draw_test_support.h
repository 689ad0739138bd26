// What the backdrop drawing tests share: the built game's asset table and the backdrop's models
// (read from the built game folder), a camera, and the 3D draw recorder with helpers that pick the
// draws of a pass apart.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "screens/screens.h"
#include "tests/support/recorders.h"

// Copies of the draws among the calls.
inline std::vector<Draw3DCall> DrawCopies(const Draw3DLog& log) {
  std::vector<Draw3DCall> found;
  for (const Draw3DCall* call : log.Draws()) found.push_back(*call);
  return found;
}

inline bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The device's codes the tests compare with.
constexpr Long kZero = 1, kOne = 2, kSrcColour = 3, kInvSrcColour = 4, kSrcAlpha = 5, kInvSrcAlpha = 6;
constexpr Long kCullNone = 1, kCullCCW = 3;

// Every model the backdrop draws, read from folder (with its trailing separator) into its slot of
// Models.
inline void LoadBackdropModelsFrom(const std::string& folder) {
  Models.Clear();
  Models.Resize(ModelFiles.Upper() + 5);
  auto read = [&folder](Integer slot) {
    if (slot <= 5 || Models[slot].Objects.Upper() >= 1) return;
    ASSERT_TRUE(ReadModelFile(Models[slot], folder + ModelFiles[slot - 5] + ".m3d")) << slot;
  };
  std::vector<Long> rows = {GeomAsteroid};
  for (Long k = 1; k <= 9; ++k) rows.push_back(GeomPlanets + k);
  for (Long k = 0; k <= 3; ++k) rows.push_back(GeomDebris + k);
  for (Long row : rows) {
    read(Geometry[row].Model1);
    read(Geometry[row].Model2);
  }
}

// The built asset table and the backdrop's models, read from the built game folder.
inline void LoadBackdropContent() {
  BuildGamePaths(KALVYN_GAME_DIR);
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
  LoadBackdropModelsFrom(ModelsPath);
}

// The camera at distance from target, turned by pitch and yaw (the sky view too).
inline void LookFrom(Single pitch, Single yaw, Single distance, const D3DVECTOR& target = D3DVECTOR{}) {
  SetCameraMode(0, 0, 3);
  SetCameraView(target, D3DVECTOR{pitch, yaw, 0}, D3DVECTOR{}, distance, 0, kTrue);
}

class BackdropDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    InitQuadCorners();
    LoadBackdropContent();
    TerrainDetail = 3;
    FrameMs = 16;
    SimulationHalted = false;
    InitTerrain(1);
    LookFrom(0, 0, 30);
  }
  void TearDown() override {
    ResetAllState();
    ClearModels();
  }

 public:
  // The three passes in the frame renderers' order.
  static void DrawBackdrop() {
    DrawSkybox(0, 0, 1024, 768);
    DrawFarTerrain(0, 0, 1024, 768);
    ClearZBuffer();
    DrawNearTerrain(0, 0, 1024, 768);
  }
};

// One quad of a vertex list as the appenders wrote it: its centre, the offset of its last corner
// from the centre, its colour and its texture rectangle.
struct Quad {
  D3DVECTOR centre, half;
  uint32_t colour = 0;
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  double HalfDiagonal() const { return VecLength(half); }
};
// Quad q of a billboard list (corner rows 1, 2, 3, 2, 4, 3).
inline Quad BillboardAt(const LVertexList& v, size_t q) {
  const D3DLVERTEX& first = v.at(6 * q);
  const D3DLVERTEX& last = v.at(6 * q + 4);
  Quad quad;
  quad.centre = D3DVECTOR{(first.x + last.x) / 2, (first.y + last.y) / 2, (first.z + last.z) / 2};
  quad.half = D3DVECTOR{(last.x - first.x) / 2, (last.y - first.y) / 2, (last.z - first.z) / 2};
  quad.colour = first.color.value;
  quad.u0 = v.at(6 * q + 1).tu;
  quad.v0 = v.at(6 * q + 1).tv;
  quad.u1 = last.tu;
  quad.v1 = first.tv;
  return quad;
}
// Quad q of a screen-quad list (corner rows 2, 1, 4, 1, 3, 4).
inline Quad ScreenQuadAt(const TLVertexList& v, size_t q) {
  const D3DTLVERTEX& first = v.at(6 * q + 1);
  const D3DTLVERTEX& last = v.at(6 * q + 2);
  Quad quad;
  quad.centre = D3DVECTOR{(first.sx + last.sx) / 2, (first.sy + last.sy) / 2, 0};
  quad.half = D3DVECTOR{(last.sx - first.sx) / 2, (last.sy - first.sy) / 2, 0};
  quad.colour = first.color.value;
  quad.u0 = first.tu;
  quad.v0 = first.tv;
  quad.u1 = last.tu;
  quad.v1 = last.tv;
  return quad;
}

// A point of the current view: distance along the line of sight, shifted across and up by the
// given shares of that distance.
inline D3DVECTOR InView(Single across, Single up, Single distance) {
  D3DVECTOR p = VecAdd(Camera.Eye, VecScale(Camera.Forward, distance));
  p = VecAdd(p, VecScale(Camera.Right, across * distance));
  return VecAdd(p, VecScale(Camera.Up, up * distance));
}

// A scene that holds every kind of backdrop object in the view of the menu's camera: far stars
// and two suns, two planets (one ringed, with an asteroid belt), a black hole, a bright and a dark
// nebula, jump points of both styles (one open), a comet of each type and debris of every type.
inline void BuildSampleScene() {
  SeedRandom(11);
  InitTerrain(1);
  SunLightIntensity = 1.0f;
  LookFrom(10, 45, 12);
  for (int i = 0; i < 160; ++i)
    AddStar(AnglesToDirection(RandomSingle(0, 360), RandomSingle(-60, 60), 512), RandomInteger(4, 14),
            RandomInteger(1, 7), kFalse);
  for (int i = 0; i < 40; ++i)
    AddStar(InView(RandomSingle(-0.45f, 0.45f), RandomSingle(-0.35f, 0.35f), 512), RandomInteger(4, 14),
            RandomInteger(1, 7), kFalse);
  // A sun over the camera's shoulder lights the scene; two more shine in the view.
  AddStar(InView(1.2f, 0.6f, -5000), 12, 4, kTrue);
  const D3DVECTOR sun = Scene.Stars[Scene.Stars.Upper()].Position;
  AddStar(InView(-0.32f, 0.22f, 5000), 12, 5, kTrue);
  AddStar(InView(0.38f, 0.3f, 6000), 6, 1, kTrue);
  AddPlanet(InView(0.18f, -0.1f, 320), 5, 6, sun, -10, 1, kTrue, kTrue);
  AddPlanet(InView(-0.3f, -0.2f, 180), 2, 1, sun, 20, 1, kTrue, kFalse);
  AddAsteroidBelt(Scene.Planets[1].Position, 200, 360, 5, 125, 17.5f, 1.0f, 8);
  AddBlackHole(InView(0.28f, 0.24f, 20000), 2, 25, 1);
  AddNebula(InView(-0.1f, 0.24f, 25000), 4000, 1, 0.4f);
  AddNebula(InView(0.12f, 0.08f, 24000), 3000, 0, 0.3f);
  AddJumpPoint(InView(-0.24f, 0.02f, 120), 1);
  AddJumpPoint(InView(0.3f, 0.06f, 200), 2);
  JumpPoint& open = Scene.JumpPoints[2];
  open.Active = kTrue;
  open.Opening = 1.2f;
  const D3DVECTOR cometAt[2] = {InView(0.12f, 0.16f, 40), InView(-0.14f, 0.14f, 34)};
  for (Integer type = 0; type <= 1; ++type) {
    AddComet(D3DVECTOR{}, sun, type, 1, 100, 80, 0.5f, 0, 0);
    Scene.Comets[type + 1].Position = cometAt[type];  // the orbit's first step would put it there
  }
  for (int i = 0; i < 16; ++i)
    AddDebris(VecAdd(InView(0.04f, -0.14f, 22), D3DVECTOR{RandomSingle(-3, 3), RandomSingle(-1, 1), RandomSingle(-3, 3)}),
              D3DVECTOR{}, i % 4, 100, 2);
}

// A world point straight ahead of the camera at distance (the camera looks along +z at yaw 0).
inline D3DVECTOR Ahead(Single distance) { return VecAdd(Camera.Eye, VecScale(Camera.Forward, distance)); }
