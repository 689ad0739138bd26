// The content validator's view of the battle data: the built game folder's compiled tables and
// models, read with the game's own loaders, and the few formulas the checks share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content_files.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "engine/models.h"
#include "station/station.h"

// Points the game's paths at the built folder and loads the settings and asset tables (with the
// enemy designs) and the technology tables from their compiled files.
inline void LoadBuiltTables() {
  BuildGamePaths(KALVYN_GAME_DIR);
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
  ASSERT_TRUE(LoadTechDat()) << InitStep;
}

// A model of the model list by its buffer slot (list position + 5), read from its compiled file;
// each one is read once per test process.
inline const Model& SlotModel(Integer slot) {
  static std::map<Integer, Model> cache;
  auto found = cache.find(slot);
  if (found != cache.end()) return found->second;
  Model& m = cache[slot];
  if (slot > 5 && slot - 5 <= GameData.ModelFiles.Upper()) {
    EXPECT_TRUE(ReadModelFile(m, GameFile("Models/" + GameData.ModelFiles[slot - 5] + ".m3d"))) << slot;
  }
  return m;
}

inline const GeometryRec& Row(Long row) {
  static const GeometryRec none;
  return row >= 1 && row <= GameData.Geometry.Upper() ? GameData.Geometry[row] : none;
}

// The price the command bar shows and the dispatcher charges: the station's own formula, level
// being one more than the times the slot already recorded the technology.
inline double Price(const TechCommon& t, int upgradeCount, int level) {
  return TechPrice(t, static_cast<Integer>(upgradeCount), static_cast<Integer>(level));
}

// The technology common block of an id (the empty block for an id the tables do not define).
inline const TechCommon& Common(Integer id) {
  static const TechCommon none;
  const TechCatalog& t = TechTables;
  auto in = [&](const auto& list, Integer base) -> const TechCommon& {
    Long i = id - base;
    return i >= 0 && i <= list.Upper() && list[i].Common.ID == id ? list[i].Common : none;
  };
  if (id == 700) return t.EmptyTech;
  if (id >= 710 && id < 720) return in(t.StationTechs, 710);
  if (id >= 720 && id < 730) return in(t.TurretTechs, 720);
  if (id >= 730 && id < 740) return in(t.BeamTechs, 730);
  if (id >= 740 && id < 750) return in(t.LauncherTechs, 740);
  if (id >= 750 && id < 760) return in(t.ReactorTechs, 750);
  if (id >= 760 && id < 770) return in(t.ShieldTechs, 760);
  if (id >= 770 && id < 780) return in(t.EngineeringTechs, 770);
  if (id >= 780 && id < 790) return in(t.ScienceTechs, 780);
  if (id >= 790) return in(t.UpgradeTechs, 790);
  return none;
}

// Whether a projectile look and a shot sound belong to a weapon type: the pairs the Shipyard's
// editor offers, plus the plain and shearing beams the station's beam turrets use.
inline bool GraphicFitsType(Integer type, Integer gfx) {
  switch (type) {
    case 0: return gfx == 52 || gfx == 53 || gfx == 54;
    case 1: return gfx >= 47 && gfx <= 50;
    case 2: return gfx == 36 || gfx == 11;
    case 3: return gfx >= 31 && gfx <= 35;
    case 4: return gfx == 37;
    case 5: return gfx == 51;
    default: return false;
  }
}
inline bool SoundFitsType(Integer type, Integer sfx) {
  switch (type) {
    case 0: return sfx == 14 || sfx == 15 || sfx == 24;
    case 1: return sfx == 16;
    case 2: return sfx == 17;
    case 3: return sfx >= 9 && sfx <= 12;
    case 4: return sfx == 13;
    case 5: return sfx == 18;
    default: return false;
  }
}

// The highest surface of a model's mesh on the vertical line through (x, z), in model units;
// false when the line misses it.
inline bool TopSurface(const Model& m, double x, double z, double& y) {
  bool found = false;
  if (m.Objects.Upper() < 1) return false;
  const VertexList& v = m.Objects[1].Vertices;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const D3DVERTEX &a = v[i], &b = v[i + 1], &c = v[i + 2];
    double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-12) continue;
    double l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    double l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    double l3 = 1 - l1 - l2;
    if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6) continue;
    double h = l1 * a.y + l2 * b.y + l3 * c.y;
    if (!found || h > y) y = h;
    found = true;
  }
  return found;
}

// Half sizes of a model's mesh about its origin.
inline D3DVECTOR MeshHalfSize(const Model& m) {
  D3DVECTOR h;
  for (Long o = 1; o <= m.Objects.Upper(); ++o)
    for (const D3DVERTEX& v : m.Objects[o].Vertices) {
      h.x = std::max(h.x, std::fabs(v.x));
      h.y = std::max(h.y, std::fabs(v.y));
      h.z = std::max(h.z, std::fabs(v.z));
    }
  return h;
}

// A texture of the graphics folder in straight RGB, top row first; empty when unreadable.
struct BattlePicture {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
BattlePicture LoadBattlePicture(const std::string& name);
// Share of the pixels of the texture rectangle (u0, v0)-(u1, v1) that are not pure black.
double CoveredShare(const BattlePicture& p, double u0, double v0, double u1, double v1);
