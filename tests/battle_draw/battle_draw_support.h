// What the battle drawing tests share: a reset game with the math tables and corner tables built,
// a camera at (0, 0, -20) looking along +z at the origin, the three effect sheets as Geometry rows
// (textures 6, 7, 8, never loaded: the recorder reports the indexes), a recorder of the 3D calls
// and small helpers to read the batches.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/scripted_random.h"
#include "tests/support/draw_checks.h"
#include "tests/support/recorders.h"

constexpr Integer kSheet0 = 6, kSheet1 = 7, kSheet2 = 8;


inline bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline Long Quads(const LVertexList& batch) { return VertexUpper(batch) / 6; }

inline D3DVECTOR VertexAt(const D3DLVERTEX& v) { return D3DVECTOR{v.x, v.y, v.z}; }

// A model with a one-triangle mesh, its material and the given measures; returns its slot.
inline Integer AddModel(Single scaleZ = 1, const D3DMATERIAL7& material = D3DMATERIAL7{}) {
  Model m;
  m.ScaleX = m.ScaleY = m.ScaleZ = scaleZ;
  m.Material = material;
  ModelObject part;
  part.Vertices.resize(3);
  part.Vertices[1].x = 1;
  part.Vertices[2].y = 1;
  m.Objects.Append(part);
  m.ObjectCount = 1;
  return static_cast<Integer>(Models.Append(m));
}

inline void LookAt(const D3DVECTOR& target, Single pitch, Single yaw, Single distance) {
  SetCameraMode(0, 0, 3);
  SetCameraView(target, D3DVECTOR{pitch, yaw, 0}, D3DVECTOR{}, distance, 0, kFalse);
  CullMatrix = ViewMatrix;
}

class BattleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    InitQuadCorners();
    Models.Append(Model{});  // slot 1 stays empty, as the engine's first slots do
    GeomEffectsSpecial = AddRow(0, 0, kSheet0, 0);
    AddRow(0, 0, kSheet1, 0);
    AddRow(0, 0, kSheet2, 0);
    LookAt(D3DVECTOR{}, 0, 0, 20);
    EffectsDetail = 3;
    ShowTracks = true;
    ShowDamage = true;
    Screen = 6;
    Mission.Sector = 1;
    FrameMs = RawFrameMs = 10;
  }
  void TearDown() override { ResetAllState(); }

  // One sprite with the usual arguments: hue 0, saturation 1, value 1, no owner.
  static void Add(Integer gfx, const D3DVECTOR& pos, Single size, Single phase, D3DVECTOR stretch = D3DVECTOR{1, 0, 0},
                  Single sizeZ = -1) {
    D3DVECTOR axis{};
    AddEffectSprite(pos, gfx, 0, size, size, sizeZ < 0 ? size : sizeZ, phase, axis, stretch, 1, 1, 0, 0);
  }
};
