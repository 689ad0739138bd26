// What the station view tests share: a reset game with the math and corner tables, the station
// tests' technology tree with models named for each module, a hull and module models of one
// triangle each in their asset rows (textures numbered so the recorder tells them apart, never
// loaded), a camera looking at the station from above, and a recorder of the 3D calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "station/station.h"
#include "station/station_internal.h"
#include "tests/station/station_test_support.h"
#include "tests/support/scripted_random.h"
#include "tests/support/draw_checks.h"
#include "tests/support/recorders.h"

// Texture numbers of the fixture's rows (the recorder reports them whether loaded or not).
constexpr Integer kPlateTexture = 10, kHullTexture = 11, kWindowTexture = 12, kBurntTexture = 13;
constexpr Integer kNullTexture = 14, kMarkerTexture = 15, kBadgeTexture = 16;
constexpr Integer ModuleTexture(Integer n) { return static_cast<Integer>(100 + n); }
constexpr Integer ModuleGlowTexture(Integer n) { return static_cast<Integer>(200 + n); }

// The draws of lit vertices.
inline std::vector<const Draw3DCall*> LitDraws(const Draw3DLog& log) {
  std::vector<const Draw3DCall*> found;
  for (const Draw3DCall* call : log.Draws())
    if (call->record == Draw3DCall::LitVertex) found.push_back(call);
  return found;
}

inline bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b, double tolerance = 1e-5) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance) return false;
  return true;
}

// The colour of a lit vertex as (r, g, b) in 0 .. 255.
struct Rgb8 {
  int r, g, b;
};
inline Rgb8 ColourOf(const D3DLVERTEX& v) {
  const uint32_t c = v.color.value;
  return Rgb8{int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)};
}
inline Rgb8 ColourOf(ColorARGBValue c) { return Rgb8{int((c.value >> 16) & 255), int((c.value >> 8) & 255), int(c.value & 255)}; }
inline bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline std::ostream& operator<<(std::ostream& os, Rgb8 c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A model with a one-triangle mesh and the given ScaleZ; returns its slot.
inline Integer AddModel(Single scaleZ = 1) {
  Model m;
  m.ScaleX = m.ScaleY = m.ScaleZ = scaleZ;
  m.Material.diffuse = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 0.5f};
  m.Material.ambient = D3DCOLORVALUE{0.6f, 0.6f, 0.6f, 0.25f};
  ModelObject part;
  part.Vertices.resize(3);
  part.Vertices[1].x = 1;
  part.Vertices[2].y = 1;
  m.Objects.Append(part);
  m.ObjectCount = 1;
  return static_cast<Integer>(Models.Append(m));
}

// Module rows GeomHardpoints + 1 .. 30: Model1 a mesh of its own, Model2 a barrel where the heads
// have one (10, 12 .. 25), Texture1 100 + n and Texture2 200 + n.
inline bool HasBarrel(Integer n) { return n == 10 || (n >= 12 && n <= 25); }

inline void SetModels(Integer techId, Integer base, Integer aux) {
  Integer familyIndex = 0;
  TechCommon& t = const_cast<TechCommon&>(GetTechCommon(familyIndex, techId));
  t.BaseModel = base;
  t.AuxModel = aux;
}

// The station tree's modules and their models.
constexpr Integer kTurretHead = 12, kBeamHead = 18, kLauncherHead = 5;

// What every station view test starts from, on a reset game: the rows, the models, the tree, the
// mission screen and a camera looking down at the station.
struct ViewFixture {
  Integer hullModel = 0;
  std::vector<Integer> moduleModel = std::vector<Integer>(31), barrelModel = std::vector<Integer>(31);

  void Build() {
    InitTrigTables();
    InitQuadCorners();
    Models.Append(Model{});  // slot 1 stays empty, as the engine's first slots do
    hullModel = AddModel(4);
    GeomStationModel = AddRow(hullModel, 0, kHullTexture, kWindowTexture);
    AddRow(hullModel, 0, kBurntTexture, 0);
    GeomGUINull = AddRow(0, 0, kNullTexture, 0);
    GeomGUIInterface = AddRow(0, 0, kMarkerTexture, 0);
    AddRow(0, 0, kBadgeTexture, 0);
    GeomHardpoints = AddRow(0, 0, kPlateTexture, 0);
    for (Integer n = 1; n <= 30; ++n) {
      moduleModel[n] = AddModel();
      barrelModel[n] = HasBarrel(n) ? AddModel() : Integer{0};
      AddRow(moduleModel[n], barrelModel[n], ModuleTexture(n), ModuleGlowTexture(n));
    }
    LoadTree();
    Screen = 6;
    Mission.Sector = 1;
    FrameMs = RawFrameMs = 10;
    EffectsDetail = 2;
    LookAt(D3DVECTOR{}, 60, 0, 12);
  }

  // The station tests' tree with the module models of the fixture's rows.
  static void LoadTree() {
    LoadFixtureTree();
    SetModels(710, 1, 0);
    SetModels(720, 2, kTurretHead);
    SetModels(730, 3, kBeamHead);
    SetModels(740, 4, kLauncherHead);
    SetModels(750, 6, 0);
    SetModels(760, 7, 0);
    SetModels(770, 8, 0);
    SetModels(780, 9, 0);
    SetModels(784, 9, 26);
    SetModels(785, 9, 27);
  }

  static void LookAt(const D3DVECTOR& target, Single pitch, Single yaw, Single distance) {
    SetCameraMode(0, 0, 3);
    SetCameraView(target, D3DVECTOR{pitch, yaw, 0}, D3DVECTOR{}, distance, 0, kFalse);
    LastViewMatrix = ViewMatrix;
  }

  // A station of count empty slots in a row along x (slot i at x = i - 1 - (count - 1) / 2),
  // slot 1 holding the command tower.
  static void MakeRowStation(Long count) {
    MakeBareStation(count);  // loads the bare tree
    LoadTree();
    for (Long i = 1; i <= count; ++i) {
      Hardpoint& slot = Station.Hardpoints[i];
      slot.Position = D3DVECTOR{static_cast<Single>(i - 1 - (count - 1) / 2.0), 0, 0};
      SetSlotFrame(slot);
    }
    Station.World = IdentityMatrix();
    Station.Rotation = IdentityMatrix();
    Station.InverseWorld = IdentityMatrix();
    Station.Hull = Station.MaxHull = 1000;
  }

  // A live ship of a fresh asset row whose model has the given ScaleZ.
  static Integer AddShip(const D3DVECTOR& at, Single scaleZ = 1) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Model = AddRow(AddModel(scaleZ), 0, 0, 0);
    s.Position = at;
    s.HullFraction = 1;
    s.World = TranslationMatrix(at.x, at.y, at.z);
    s.Rotation = IdentityMatrix();
    s.InverseWorld = TranslationMatrix(-at.x, -at.y, -at.z);
    return static_cast<Integer>(EnemyShips.Append(s));
  }
};

class StationViewTest : public ::testing::Test, public ViewFixture {
 protected:
  void SetUp() override {
    ResetAllState();
    Build();
  }
  void TearDown() override { ResetAllState(); }
};
