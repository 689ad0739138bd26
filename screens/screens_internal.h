// What the screens' own files share: the builders' prologue, the fade gate, the renderer's
// per-screen cases and the backdrop pass, and the screens' calls into the battle modules.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "engine/vertices.h"
#include "gui/gui.h"

// ---- Builders --------------------------------------------------------------------------------

// The prologue every builder performs first: ResetScreen(clearGame), both screen clocks 0,
// SimulationHalted, Screen = screen and CursorMode 0. The builder then sets its own globals.
void BeginScreen(bool clearGame, Integer screen, bool halted);
// Restarts the frame clock, so that the time a builder spent is not counted as a frame.
void RestartFrameTimer();
// The first texture of asset row row, 0 (untextured) when the table has no such row.
Integer RowTexture(Integer row);

// ---- Commands --------------------------------------------------------------------------------

// The fade gate of the codes that change the screen only in the dark. While the screen is not
// black it parks code (replacing any parked command), starts the fade to black and returns false;
// at brightness 0 it clears the parked command and returns true: the action runs now.
bool PassFadeGate(Integer code);

// The screens' own command actions, rows of the dispatcher's code table.
void SaveSettingsAndLeave(Integer code);  // 200: settings saved, main menu over the battle
void AskResetHighScores(Integer code);    // 201: the reset question
void ResetHighScores(Integer code);       // 205: high scores zeroed and saved, the notice
void ChooseMission(Integer code);         // 301-304: the sector, its briefing and page
void AcceptMission(Integer code);         // 305, past the fade gate: the launch

// Restarts the graphics after a display setting changed and repaints every window surface. A
// failed restart has reported itself: the game quits (false).
bool RestartDisplay();

// ---- Renderer cases ----------------------------------------------------------------------------

void DrawTitleFrame();     // Screen -1: the title timer and the title picture
void DrawMainMenuFrame();  // Screen 0: backdrop, logo, the four text lines, GUI
void DrawOptionsFrame();   // Screen 1: backdrop, small logo, GUI
void DrawMissionSelectFrame();  // Screen 2: backdrop, small logo, GUI, rank medals

// The logo's two halves (left in the texture's upper half, right in its lower half) around the
// two centres, once black at alpha 0.8 two pixels lower and further right as the shadow, once
// white; built once, drawn in two passes.
struct LogoQuads {
  TLVertexList Shadow, Logo;
};
void BuildLogoQuads(LogoQuads& quads, const D3DVECTOR& leftCentre, const D3DVECTOR& rightCentre,
                    const D3DVECTOR& halfSize);
void DrawLogoQuads(const LogoQuads& quads);

// The menus' backdrop pass: the slow camera turn (skipped while the simulation is halted, and
// with respectUserControl also while the mouse controls the camera), the camera set, then the
// backdrop layers.
void DrawMenuBackdrop(bool respectUserControl);

// ---- Window pages (the painter's table calls them after the page's black clear) ----------------

void PaintOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);        // 200
void PaintMissionSelectPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);  // 300

// ---- Looks shared by the menu screens ----------------------------------------------------------

// A picture button's five sprites: the four states in mode 1 on GeomGUIMenu's cell (u0, v0)-(u1,
// v1), tinted disabled grey, normal blue, hover light blue and pressed pink, and its icon.
struct ButtonLook {
  GUISprite Disabled, Normal, Hover, Pressed, Icon;
};
ButtonLook MenuButtonLook(Single u0, Single v0, Single u1, Single v1, const GUISprite& icon);
// The back arrow on the wide cell: the back buttons of the menu screens and the in-game options.
ButtonLook BackButtonLook();
// A back button: 80 x 35 with the back look, icon 32 x 32, push, Esc, no caption, no tooltip.
void CreateBackButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y);
// Horizontal sliders, command = ID. The knob slider has no bar and an option-button knob of
// 24 x 24; the bar slider fills its track and draws no knob (5 x 5). Value is the caller's
// variable: a value outside Min..Max becomes Min there.
void CreateKnobSlider(Integer ID, Integer ParentID, Integer X, Integer Y, Integer W, Integer H, Single Min,
                      Single Max, Single& Value, Single Step, bool Enabled);
void CreateBarSlider(Integer ID, Integer ParentID, Integer X, Integer Y, Integer W, Integer H, Single Min,
                     Single Max, Single& Value, Single Step, bool Enabled);
// The value slider id shows, 0 when the slider is missing.
Single SliderValue(Integer id);
// " Low", " Medium", " High" for the detail levels 1 .. 3; nothing for another value.
std::string DetailLabel(Integer level);
// A 16 x 16 check box without caption, command = ID, enabled.
void CreateMenuCheckBox(Integer ID, Integer ParentID, Integer X, Integer Y, bool Checked);

// ---- Main menu -------------------------------------------------------------------------------

// The recover icon: button 120 at (20, 683), offered only while the recovery pointer is sound.
void AddRecoverIcon();
// The credit lines under the menu (texts of this game's own).
extern const char* const kCreditLines[2];

// ---- Calls into the battle modules ------------------------------------------------------------
//
// Every call of the screens into a battle module that the menus need goes through these, in
// screens/battle_calls.cpp, so the pieces still to come join in one file.

// The backdrop layers in the full-screen viewport: sprite batches emptied, skybox and far
// terrain, the Z-buffer cleared, near terrain, station, enemy ships and effects.
void DrawBackdropLayers();
// The backdrop battle: the mission state reset for sector 0 with the station at stationPos.
void StartBackdropBattle(const D3DVECTOR& stationPos, Integer difficulty, Single rotation);
// The display station: its modules and upgrades, and its shield sectors by hand.
void BuildDisplayStation();
// True when the recovery pointer and the snapshot it names can be restored.
bool RecoveryPointerAccepted();

// ---- Mission screen ----------------------------------------------------------------------------

// The sector scenes (Gemini also the tutorial's field, read from TutorialMode): the sky, stars,
// bodies, jump points by difficulty and comets, then StartMission with the sector's station
// rotation, and the camera with views 1 (backdrop), 2 (world) and 3 (the centre panel's preview,
// whose viewport the set-up leaves current).
void SetupMissionGemini(Integer mission, Integer difficulty);
void SetupMissionVela(Integer mission, Integer difficulty);
void SetupMissionOrion(Integer mission, Integer difficulty);
void SetupMissionOmega(Integer mission, Integer difficulty);
// The HUD windows 600 (centre), 601 (radar) and 602 (command bar), then the command bar.
void BuildMissionHud();
void StartFirstLesson(Integer code);  // 108, past the fade gate: StartTutorial(0)
// "Lesson 01: Interface Basics" .. "Lesson 08: A Sample Game"; "" outside 1 .. 8.
const char* LessonTitle(Integer lesson);

// The mission screen's per-frame input around the GUI's step: before it, the affordability, the
// selection strip and the camera (true when the camera moved: the frame's input is used up);
// after it, when the GUI did not use the input, the world clicks, the shield arc, the pause key,
// Tab and the control groups.
bool HandleMissionStripAndCamera();
void HandleWorldInput();

void OpenInGameOptions(Integer code);   // 210
void CloseInGameOptions(Integer code);  // 211
void Unpause(Integer code);             // 610

void DrawMissionFrame();  // Screen 6

// The mission screen's window pages.
void PaintInGameOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);  // 201
void PaintHudCentrePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);      // 600
void PaintPausePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);          // 610
void PaintTutorialPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);       // 800

// ---- Stand-ins for screens still to come ------------------------------------------------------
//
// AWAITING the intelligence database: its record list builder, called by the wave filter
// slider's handlers, only counts its calls.
void BuildEnemyRecordList();
extern Long EnemyRecordListBuilds;
