// A campaign on the built content for the station defence runs: sector 1 on Normal with Gemini's
// Normal jump points, a fixed frame time, a seeded generator and no rendering.
#pragma once

#include <gtest/gtest.h>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/startup.h"
#include "core/waves.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station/station.h"
#include "tests/station_defence/defence_test_support.h"
#include "tests/support/test_support.h"

class CampaignDefenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    game.CopyBuiltContent();
    BuildGamePaths(game.root);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    InitTerrain(1);
    for (Single yaw : {90.0f, 210.0f, 330.0f}) AddJumpPoint(AnglesToDirection(yaw, 0, 52.5f), 1);
    Screen = 6;
    FrameMs = 20;
    SeedRandom(31);
    StartMission(D3DVECTOR{}, 1, 2, 180);
  }
  void TearDown() override { ResetAllState(); }
  static void Frame() {
    UpdateTerrain();
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
    UpdateWaves();
  }
  static Long ModulesBuilt() {
    Long n = 0;
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) n += Station.Hardpoints[h].TechId > 710;
    return n;
  }
  TempGameFolder game;
};
