// The mission screen's two builders: a campaign mission in one of the four sectors, and a tutorial
// lesson (always Gemini at Practise); the three HUD windows and the tutorial window with its
// lesson buttons.
//
// Both builders are entered with the screen black (the dispatcher's fade gate) and fade in. A lesson
// chosen inside the tutorial rebuilds screen and scene but keeps the grid models and the music of
// the first entry. The HUD windows are created 600, 601, 602 (then 800), so the tutorial window lies
// above the panels for drawing and input.
#include <array>

#include "core/highscores.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "engine/models.h"
#include "engine/music.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kMissionScreen = 6;
constexpr Integer kTutorialWindow = 800, kProceedButton = 800, kMessagePanel = 800;
constexpr Integer kLessonGroup = 5;

// The generated grids in model slots 1 and 2, in front of the loaded models.
void BuildGridModels() {
  BuildGridModel(1, 21, 5.0f, 0.0f);
  BuildPolarGridModel(2, 24, 15, 5.0f, 1.5f, 0.5f, 0.1f, 0.0f);
}

// The half-transparent blue frame of the side panels, made afresh for each of them.
GUISprite SidePanelSprite() { return MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, 0.5f, 0.3f, 0.5f, 0.8f); }

struct SectorStart {
  void (*Setup)(Integer mission, Integer difficulty);
  const char* Music;
};
constexpr std::array<SectorStart, 4> kSectorStarts = {{
    {SetupMissionGemini, "Terran.mp3"},
    {SetupMissionVela, "Velari.mp3"},
    {SetupMissionOrion, "Arcalian.mp3"},
    {SetupMissionOmega, "Omega.mp3"},
}};

void EnterMissionScreen() {
  BeginScreen(true, kMissionScreen, false);
  SubMode = 0;
}

void FadeIn() {
  Gamma.Target.Brightness = 1.0f;
  RestartFrameTimer();
}

// ---- The tutorial window ----

struct LessonButton {
  const char* Tooltip;
  Integer IconRow;  // GeomGUIBasic + IconRow
  Single U0, V0, U1, V1;
};
constexpr std::array<LessonButton, 8> kLessonButtons = {{
    {"Lesson 01: Interface Basics", 1, 0.125f, 0, 0.25f, 0.125f},
    {"Lesson 02: Upgrading Towers", 1, 0, 0.125f, 0.125f, 0.25f},
    {"Lesson 03: Power Management", 1, 0.5f, 0.125f, 0.625f, 0.25f},
    {"Lesson 04: Targeting & Weapons", 1, 0.125f, 0.125f, 0.25f, 0.25f},
    {"Lesson 05: Missile-Based Weapons", 1, 0.5f, 0, 0.625f, 0.125f},
    {"Lesson 06: Shields & Defenses", 1, 0.625f, 0.125f, 0.75f, 0.25f},
    {"Lesson 07: Salvage & Engineering", 1, 0.625f, 0, 0.75f, 0.125f},
    {"Lesson 08: A Sample Game", 0, 0.25f, 0.625f, 0.375f, 0.75f},
}};

void BuildTutorialWindow() {
  CreateWindow(6, kTutorialWindow, 20, 90, 440, 190, StyleFrameWide, 10, 10, 1800, false, 0, 0, 1.0f, 1.0f, 0);
  const ButtonLook proceed =
      MenuButtonLook(0.5f, 0, 1.0f, 0.125f, MakeSprite(GeomGUIBasic, 0, 0.5f, 0.125f, 0.625f, 0.25f, 1, 1, 1, 1));
  CreateButton(kProceedButton, 800, kTutorialWindow, 350, 150, 75, 32, proceed.Disabled, proceed.Normal, proceed.Hover,
               proceed.Pressed, proceed.Icon, 26, 26, 0, 0, 0, "", "Click to proceed", true);
  CreateTextPanel(kMessagePanel, kTutorialWindow, 15, 30, "Kalvyn.msg",
                  MakeSprite(GeomGUINull, 5, 0, 0, 1, 1, 1, 0.25f, 0.25f, 0.25f), 8, 50,
                  Mission.TutorialState.TutorialMessage, std::string());
  for (Integer i = 1; i <= 8; ++i) {
    const LessonButton& b = kLessonButtons[static_cast<size_t>(i - 1)];
    const ButtonLook look = MenuButtonLook(
        0.5f, 0.875f, 0.625f, 1.0f,
        MakeSprite(static_cast<Integer>(GeomGUIBasic + b.IconRow), 0, b.U0, b.V0, b.U1, b.V1, 1, 1, 1, 1));
    const Integer id = static_cast<Integer>(800 + i);
    CreateButton(id, id, kTutorialWindow, static_cast<Integer>(33 * i - 19), 150, 32, 32, look.Disabled, look.Normal,
                 look.Hover, look.Pressed, look.Icon, 24, 24, 1, kLessonGroup, 0, "", b.Tooltip, true);
  }
}

// The lessons up to one past the last completed stay open; the running one is shown on.
void LockLessons() {
  for (Integer i = 1; i <= 8; ++i) {
    const Integer index = FindButtonIndex(static_cast<Integer>(800 + i));
    if (index != 0 && i > Tutorial + 1) GUIButtons[index].State = -1;
  }
  const Integer running = FindButtonIndex(static_cast<Integer>(800 + Mission.TutorialState.TutorialLesson));
  if (running != 0) GUIButtons[running].State = 2;
}
}  // namespace

void BuildMissionHud() {
  CreateWindow(3, kCentrePanelWindow, 240, 589, 544, 160, StyleFrameWide, 10, 10, 1600, false, 0, 0, 1.0f, 1.0f, 0);
  CreateWindow(4, kLeftPanelWindow, 10, 538, 220, 220, SidePanelSprite(), 10, 10, 1601, false, 0, 0, 1.0f, 1.0f, 0);
  CreateWindow(5, kCommandBarWindow, 794, 538, 220, 220, SidePanelSprite(), 10, 10, 1601, false, 0, 0, 1.0f, 1.0f,
               0);
  BuildCommandBar();
}

void LaunchMission(Integer mission, Integer difficulty) {
  EnterMissionScreen();
  BuildGridModels();
  // A damaged recovery file may name another sector: no scene and no music then, as the design
  // says, and no high-score entry is touched.
  const bool known = mission >= 1 && mission <= 4;
  if (known) {
    const SectorStart& start = kSectorStarts[static_cast<size_t>(mission - 1)];
    start.Setup(mission, difficulty);
    PlayMusic(start.Music);
    if (difficulty > 0) {
      HighScore& entry = HighScores[static_cast<size_t>(mission)];
      entry.GamesPlayed = ClampToInteger(Long{entry.GamesPlayed} + 1);
    }
  }
  BuildMissionHud();
  FadeIn();
}

void StartTutorial(Integer lesson) {
  EnterMissionScreen();
  if (lesson == 0) BuildGridModels();
  TutorialState& t = Mission.TutorialState;
  t.TutorialMode = kTrue;
  t.TutorialLesson = lesson == 0 ? Integer{1} : lesson;
  t.TutorialStep = 1;
  t.TutorialAllowed.Clear();
  SelectedMission = 1;
  SetupMissionGemini(SelectedMission, 0);
  RunTutorialStep(t.TutorialLesson, t.TutorialStep);
  if (lesson == 0) PlayMusic("Terran.mp3");
  BuildMissionHud();
  BuildTutorialWindow();
  LockLessons();
  FadeIn();
}

void StartFirstLesson(Integer) { StartTutorial(0); }

const char* LessonTitle(Integer lesson) {
  return lesson >= 1 && lesson <= 8 ? kLessonButtons[static_cast<size_t>(lesson - 1)].Tooltip : "";
}
