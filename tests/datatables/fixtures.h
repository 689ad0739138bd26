// Helpers of the data-table tests: the repository's content in a temporary game folder, the
// start-up log as the start-up writes it, and field-by-field comparisons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/startup.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

// Copies content/data/*.ini and content/designs/*.nme into the folder's Data/Developer/.
inline void InstallContentSources(const TempGameFolder& game) {
  namespace fs = std::filesystem;
  for (const char* folder : {"content/data", "content/designs"}) {
    fs::path from = fs::path(KALVYN_SOURCE_DIR) / folder;
    for (const auto& entry : fs::directory_iterator(from))
      fs::copy_file(entry.path(), fs::path(game.Path("Data/Developer")) / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
}

inline std::string ContentFile(const std::string& relative) {
  return ReadTextFile(std::string(KALVYN_SOURCE_DIR) + "/content/" + relative);
}

inline void OpenTestLog(const TempGameFolder& game) { ASSERT_TRUE(OpenStartupLog(InitLog, game.Path("Data/Logs/InitLog.txt"))); }

// The log's lines (CR LF line ends).
inline std::vector<std::string> LogLines(const TempGameFolder& game) {
  CloseStartupLog(InitLog);
  std::string text = ReadTextFile(game.Path("Data/Logs/InitLog.txt"));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A start-up step as the start-up runs it: its step text (when it sets one), the call, then the
// step's OK line or, on failure, InitStep followed by "FAILED".
inline bool RunStartupStep(const std::string& step, bool (*loader)()) {
  if (!step.empty()) InitStep = step;
  bool ok = loader();
  WriteLogLine(InitLog, InitStep + (ok ? "OK" : "FAILED"));
  return ok;
}

inline void ExpectSameVector(const D3DVECTOR& a, const D3DVECTOR& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

inline void ExpectSameGraphic(const Graphic& a, const Graphic& b) {
  EXPECT_EQ(a.GFX, b.GFX);
  EXPECT_EQ(a.Colour, b.Colour);
  EXPECT_EQ(a.Saturation, b.Saturation);
  EXPECT_EQ(a.Size, b.Size);
}

inline void ExpectSameWeapon(const Weapon& a, const Weapon& b) {
  EXPECT_EQ(a.HP, b.HP);
  EXPECT_EQ(a.Type, b.Type);
  EXPECT_EQ(a.Damage, b.Damage);
  EXPECT_EQ(a.Radius, b.Radius);
  EXPECT_EQ(a.DropOff, b.DropOff);
  EXPECT_EQ(a.Seek, b.Seek);
  EXPECT_EQ(a.Arc, b.Arc);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.Range, b.Range);
  EXPECT_EQ(a.Penetration, b.Penetration);
  EXPECT_EQ(a.EMP, b.EMP);
  EXPECT_EQ(a.ION, b.ION);
  EXPECT_EQ(a.ArmrDmg, b.ArmrDmg);
  EXPECT_EQ(a.UpdateTimer, b.UpdateTimer);
  EXPECT_EQ(a.UpdateTime, b.UpdateTime);
}

inline void ExpectSameDesign(const EnemyDesign& a, const EnemyDesign& b) {
  EXPECT_EQ(a.AIMode, b.AIMode);
  EXPECT_EQ(a.Race, b.Race);
  EXPECT_EQ(a.Class, b.Class);
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Model, b.Model);
  EXPECT_EQ(a.Value, b.Value);
  EXPECT_EQ(a.ValueLvl, b.ValueLvl);
  EXPECT_EQ(a.Wave, b.Wave);
  EXPECT_EQ(a.Hull, b.Hull);
  EXPECT_EQ(a.HullLvl, b.HullLvl);
  EXPECT_EQ(a.Armour, b.Armour);
  EXPECT_EQ(a.ArmrLvl, b.ArmrLvl);
  EXPECT_EQ(a.Shield, b.Shield);
  EXPECT_EQ(a.ShldLvl, b.ShldLvl);
  EXPECT_EQ(a.ShldStr, b.ShldStr);
  EXPECT_EQ(a.ShldStrLvl, b.ShldStrLvl);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.RotSpeed, b.RotSpeed);
  ASSERT_EQ(a.Turrets.Upper(), b.Turrets.Upper());
  for (Long i = 1; i <= a.Turrets.Upper(); ++i) {
    const EnemyTurret& s = a.Turrets[i];
    const EnemyTurret& t = b.Turrets[i];
    EXPECT_EQ(s.Name, t.Name);
    ExpectSameVector(s.Position, t.Position);
    EXPECT_EQ(s.Scale, t.Scale);
    EXPECT_EQ(s.Model, t.Model);
    ExpectSameVector(s.Rotation, t.Rotation);
    EXPECT_EQ(s.Arc, t.Arc);
    EXPECT_EQ(s.Defend, t.Defend);
    ExpectSameGraphic(s.Graphic, t.Graphic);
    EXPECT_EQ(s.Rate, t.Rate);
    EXPECT_EQ(s.SFX, t.SFX);
    EXPECT_EQ(s.Track, t.Track);
    EXPECT_EQ(s.LvlMin, t.LvlMin);
    EXPECT_EQ(s.LvlMax, t.LvlMax);
    ExpectSameWeapon(s.Weapon, t.Weapon);
    EXPECT_EQ(s.HPLvl, t.HPLvl);
    EXPECT_EQ(s.DMGLvl, t.DMGLvl);
  }
  ASSERT_EQ(a.Hangar.Upper(), b.Hangar.Upper());
  for (Long i = 1; i <= a.Hangar.Upper(); ++i) {
    EXPECT_EQ(a.Hangar[i].Type, b.Hangar[i].Type);
    EXPECT_EQ(a.Hangar[i].Flight, b.Hangar[i].Flight);
    EXPECT_EQ(a.Hangar[i].Squadron, b.Hangar[i].Squadron);
    EXPECT_EQ(a.Hangar[i].UpdateTime, b.Hangar[i].UpdateTime);
  }
}
