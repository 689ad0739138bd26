// Shared by the tutorial tests: a lesson started on a real tutorial station as the lesson start
// leaves it (the first sector's field with its one jump point at yaw 180, no waves, the 22-slot
// station turned by -30 degrees, the HUD windows and the tutorial window with its eight lesson
// buttons), the built game folder's settings, technology and enemy designs, the proceed click of
// command 800, and recorders for the failure sound and the settings writes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tech.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"

// Settings writes counted instead of made, unless a test puts the real writer back.
inline int SettingsWrites = 0;
inline bool CountSettingsWrite() {
  ++SettingsWrites;
  return true;
}

class TutorialTest : public ::testing::Test {
 protected:
  std::vector<SoundCall> sounds;

  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    InitGUI();
    SettingsWrites = 0;
    Startup.SaveSettingsDat = CountSettingsWrite;
    SetSoundRecorder([this](const SoundCall& call) { sounds.push_back(call); });
  }
  void TearDown() override {
    SetSoundRecorder(nullptr);
    for (Integer slot = 1; slot < kSurfaceSlots; ++slot) ReleaseSurface(slot);
  }

  // The lesson start: the field, the station, step 1, the HUD and the tutorial window, whose
  // lesson buttons above lessonsDone + 1 are disabled.
  void StartLesson(Integer lesson, Integer lessonsDone = 0) {
    Tutorial = lessonsDone;
    ResetScreen(true);
    Screen = 6;
    SubMode = 0;
    CursorMode = 0;
    SelectedMission = 1;
    TutorialState& t = Mission.TutorialState;
    t.TutorialMode = kTrue;
    t.TutorialLesson = lesson;
    t.TutorialStep = 1;
    t.TutorialAllowed.Clear();
    InitTerrain(1);
    AddStar(AnglesToDirection(120, 1, 5000), 12, 5, kTrue);
    AddJumpPoint(AnglesToDirection(180, 0, 52.5f), 1);
    StartMission(D3DVECTOR{}, 1, 0, -30);
    SetCameraControls(kTrue, kTrue, kFalse, kTrue, kTrue, 8, 64);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{40, -15, 0}, D3DVECTOR{}, 20, 0, kFalse);
    SaveView(1);
    SaveView(2);
    RunTutorialStep(t.TutorialLesson, t.TutorialStep);
    CreateWindow(3, kCentrePanelWindow, 240, 589, 544, 160, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    CreateWindow(3, kLeftPanelWindow, 10, 538, 220, 220, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    CreateWindow(3, kCommandBarWindow, 794, 538, 220, 220, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    BuildCommandBar();
    CreateWindow(6, kTutorialWindow, 20, 90, 440, 190, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    for (Integer i = 1; i <= kTutorialLessons; ++i) {
      const Integer id = static_cast<Integer>(kTutorialWindow + i);
      CreateButton(id, id, kTutorialWindow, 10, static_cast<Integer>(10 + 20 * i), 100, 18, GUISprite{}, GUISprite{},
                   GUISprite{}, GUISprite{}, GUISprite{}, 0, 0, 0, 0, 0, "Lesson", "", i <= lessonsDone + 1);
    }
    sounds.clear();
  }

  // "Click to proceed": command 800.
  void Proceed() {
    TutorialState& t = Mission.TutorialState;
    t.TutorialStep = static_cast<Integer>(t.TutorialStep + 1);
    RunTutorialStep(t.TutorialLesson, t.TutorialStep);
  }
  // The click that runs step `step`, as if the player stood on the step before it.
  void ProceedTo(Integer step) {
    Mission.TutorialState.TutorialStep = static_cast<Integer>(step - 1);
    Proceed();
  }
  // Runs the effects of every step after the current one up to `step`, without their checks: the
  // test then sets exactly what the step under test checks.
  void RunStepsTo(Integer step) {
    TutorialState& t = Mission.TutorialState;
    const TutorialScript* script = FindTutorialScript(t.TutorialLesson);
    for (Integer s = static_cast<Integer>(t.TutorialStep + 1); s <= step; ++s) {
      const TutorialStepRow& row = script->Steps[static_cast<size_t>(s - 1)];
      t.TutorialStep = s;
      t.TutorialMessage = row.Message;
      RunTutorialEffects(row.Effects, t.TutorialLesson);
    }
    sounds.clear();
  }

  Integer Step() const { return Mission.TutorialState.TutorialStep; }
  Integer Message() const { return Mission.TutorialState.TutorialMessage; }
  int Failures() const {
    int n = 0;
    for (const SoundCall& c : sounds)
      if (c.kind == SoundCall::Play && c.id == SoundFail) ++n;
    return n;
  }
  static Hardpoint& Slot(Integer hp) { return Mission.Station.Hardpoints[hp]; }
  static void Build(Integer hp, std::initializer_list<Integer> ids) {
    for (Integer id : ids) ApplyTech(hp, id, false, false);
  }
  static Integer LessonButtonState(Integer lesson) {
    return GUIButtons[FindButtonIndex(static_cast<Integer>(kTutorialWindow + lesson))].State;
  }
};
