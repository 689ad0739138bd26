// The game's front end and mission controller: the screen state machine with its builders, the
// per-frame input, the command dispatcher with its fade gate, the settings change handlers, the
// frame renderer and the painter of the game screens' window pages.
//
// Rules a reader must know:
// - Screen changes only through its builders, and every builder but the title's is reached
//   through a command. Each builder starts with the same prologue (ResetScreen, both screen
//   clocks 0, SimulationHalted, Screen, CursorMode 0); the builders entered in the dark fade in.
// - At most one command runs per frame. A command that builds a fresh scene waits for a fade to
//   black: it parks itself in Gamma.PendingCommand and runs in the frame after the fade ended.
// - Window pages (kinds 1000 .. 1999) are painted once into the window's surface; live values are
//   drawn every frame by the screen's own case of the renderer.
#pragma once

#include "core/types.h"

// ---- Screen globals (zero at start, alive for the whole run) ----------------------------------

// The screen shown (ScreenState): -1 title, 0 main menu, 1 options, 2 mission select,
// 3 engineering database, 4 intelligence database, 5 technology unlocked, 6 mission or tutorial.
// Written by the builders only.
extern Integer Screen;
// Sub-state of the screen: the engineering database's module category 1-8, the intelligence
// database 1, in a mission the open popup (0 none, 1 targeting, 2 ordnance, 3 production,
// 4 device settings); the Shipyard keeps its page 1-6 here.
extern Integer SubMode;
extern Integer SelectedMission;  // 1 Gemini, 2 Vela, 3 Orion, 4 Omega (the tutorial sets 1)
// True skips the simulation step of the main loop and of the Shipyard loop and all world and
// camera input: on the title, and in a mission while it is paused or a question is open.
extern bool SimulationHalted;
extern Single ScreenClock;     // animation phase of the screen, 0 at every screen start; the title timer
extern Single ScreenClock2;    // second phase (the mission popups' turning ordnance models)
extern Single EmblemClock;     // phase of the rank emblem while the results window is open
extern Integer DatabaseTechId; // engineering database: the chosen upgrade's index in its list, 0 none
// The list DatabaseTechId indexes, by its family base: 710 .. 780 a family's own list (StationTechs
// .. ScienceTechs), 790 UpgradeTechs, 0 none. A sheet shows the chosen upgrade only when this is
// the list it reads its upgrades from.
extern Integer DatabaseTechList;
extern Integer SubSelection;   // entry chosen inside the sub-mode (upgrade, ordnance or production item)
extern Integer IntelRace;      // intelligence database: race 1-3
extern Integer IntelClass;     // intelligence database: ship class 1-6
extern Integer IntelRecord;    // intelligence database: EnemyDesigns index shown, 0 none
extern Integer IntelLevel;     // intelligence database: enemy level shown, 1-50

// Command codes the front end itself names.
constexpr Integer kQuitCommand = 1;          // GameRunning False at the end of the frame
constexpr Integer kFadeAndQuitCommand = 3;   // fades to black, then quits
constexpr Integer kCloseMessageCommand = 50; // closes the message or question window
constexpr Integer kMainMenuCommand = 100;    // gated: main menu with a new backdrop battle
constexpr Integer kPlayGameCommand = 101;    // the skip-tutorial question or mission select
constexpr Integer kEngineeringCommand = 102;   // the engineering database over the running battle
constexpr Integer kIntelligenceCommand = 103;  // the intelligence database over the running battle
constexpr Integer kOptionsCommand = 104;     // the options screen
constexpr Integer kShipyardCommand = 107;    // the Shipyard's own loop, then the main menu
constexpr Integer kTutorialCommand = 108;    // gated: the first unfinished tutorial lesson
constexpr Integer kSkipTutorialCommand = 109;  // every lesson done, settings saved, mission select
constexpr Integer kBackToMenuCommand = 110;  // main menu over the running backdrop
constexpr Integer kSaveAndBackCommand = 200; // settings saved, main menu over the running backdrop
constexpr Integer kResetQuestionCommand = 201;    // asks whether to reset the high scores
constexpr Integer kResetHighScoresCommand = 205;  // high scores zeroed and saved
constexpr Integer kFirstMissionCommand = 301;  // 301 .. 304 choose sector 1 .. 4 on mission select
constexpr Integer kLastMissionCommand = 304;
constexpr Integer kAcceptMissionCommand = 305; // gated: launches the chosen sector at the chosen difficulty
constexpr Integer kInGameOptionsCommand = 210;       // opens the in-game options over the halted battle
constexpr Integer kCloseInGameOptionsCommand = 211;  // closes them, saving the settings
constexpr Integer kUnpauseCommand = 610;             // closes the pause window, the battle resumes
constexpr Integer kMissionSelectCommand = 105;  // gated: mission select after the results or the unlock screen
constexpr Integer kUnlockedCommand = 106;       // gated: the technology-unlocked screen for SelectedMission
constexpr Integer kRecoverCommand = 120;        // gated: the unfinished mission of the recovery pointer
constexpr Integer kSurrenderCommand = 600;      // the surrender question
constexpr Integer kEndMissionCommand = 601;     // the end-mission question, once the target rank is reached
constexpr Integer kResultsCommand = 605;        // OK of either question: the results
constexpr Integer kRewindCommand = 615;         // back to the start of the wave (or the one before)
constexpr Integer kResultsWindow = 605;         // the results window; the rank emblem stands over it

// ---- Screen builders -------------------------------------------------------------------------

// The common reset of every builder: a fresh GUI, the full-screen canvas (surface 2) blanked, and
// with clearGame also the battle lists, the effect sprite batches and every light emptied.
void ResetScreen(bool clearGame);
// The first screen, built once by the main loop: fades in, then parks the main-menu command two
// seconds after the fade-in ended.
void InitTitleScreen();
// The main menu: fresh (firstEntry) with a new backdrop battle, the menu music and a fade-in, or
// over the running backdrop battle at the brightness the screen has.
void ShowMainMenu(bool firstEntry);
// The backdrop battle behind the menu screens and the four camera views they use.
void SetupMenuBackdrop();
// The options screen over the running backdrop battle: one control per setting, no fade.
void ShowOptionsMenu();
// Mission select: four sectors, the briefing and statistics, the difficulty. From the menu
// (firstEntry false) Gemini at Normal over the running battle; after a mission or the unlock
// screen (firstEntry true) the last sector and difficulty, a new backdrop battle, the menu music
// and a fade-in.
void ShowMissionSelect(bool firstEntry);
// The engineering database: eight module categories, a sample module of the chosen one on an
// extra hardpoint of the backdrop station (one more per visit), its next technologies as icons,
// the description panel and the data sheet.
void ShowEngineeringDatabase();
// Rebuilds the engineering database's icon column and ordnance row for the current category and
// repaints its sheet.
void BuildUpgradeIcons();
// The intelligence database: race and class buttons, the wave filter, the design list and the
// level slider; Terran fighters at level 1 with the wave filter at 50 on every entry.
void ShowIntelligenceDatabase();
// Refills the design list for IntelRace, IntelClass and the wave filter, selects its first design
// (IntelRecord, 0 for an empty list) and repaints the page. The level stays.
void BuildEnemyRecordList();
// Starts the chosen sector (1 Gemini .. 4 Omega) at the difficulty (0 Practise .. 4 Very Hard)
// and builds the mission screen: the scene, the station and its waves, the sector's music, the
// HUD windows and the command bar, then the fade-in. A game above Practise counts in the sector's
// GamesPlayed. Another sector builds no scene and plays nothing.
void LaunchMission(Integer mission, Integer difficulty);
// Starts a tutorial lesson in the Gemini field at Practise: 0 the first entry from the main menu
// (lesson 1, with the grid models and "Terran.mp3"), 1 .. 8 a lesson chosen inside the tutorial,
// which keeps the grids and the music playing. The lesson's first step runs before the windows.
void StartTutorial(Integer lesson);
// The technology-unlocked screen for the reward of sector `item` (1 .. 4): its own scene with the
// showcase station, the page with the name and description, the emblem and the music; fades in.
// Another item builds the scene's common part and shows no title.
void ShowTechnologyUnlocked(Integer item);
// The unlock screen's scene, showcase station and camera views (1 and 2 the scene, 3 the preview).
void SetupUnlockBackdrop(Integer item);

// ---- The mission screen's world pointer --------------------------------------------------------

// The shield arc being placed with the cursor (CursorMode 2): the phase (0 waiting for the first
// click, 1 dragging), the walk's direction (0 undecided, +1, -1) and the first and last of the
// station's 36 sectors. Set by the shield-arc order, advanced by the world input, cleared by the
// station's loss; they keep their values after a placement until the next one starts.
extern Integer ShieldArcPhase;
extern Integer ShieldArcDirection;
extern Integer ShieldArcStart;
extern Integer ShieldArcEnd;

// ---- Input and commands ----------------------------------------------------------------------

// The per-frame input: mouse and keyboard, the camera, the GUI's input step and the hand-over of
// its event slots. Closing the game window issues the quit command, so the settings are saved as
// on a normal quit.
void HandleInput();
// The frame's one command: a window event, else the parked command of a fade that has just
// ended (even 0), else the fired button's command.
void ExecuteCommand();
// Runs one command code through the code table; the gated codes pass the fade gate first. An
// unknown code and 0 do nothing.
void RunCommand(Integer code);

// The settings change handlers, one per GUI event slot; each acts on its element's Command.
void OnCheckboxChanged();
void OnColourDepthChanged();
void OnSliderDragged();
void OnSliderReleased();
void OnDropdownChanged();
void OnListClicked();
void OnTextBoxChanged();

// ---- Drawing ---------------------------------------------------------------------------------

// Draws and flips one frame of the current screen; first waits while the display is lost and
// restarts it afterwards.
void RenderFrame();
// The game screens' window painter (the GUI's PaintMenuWindow hook): paints page Page (the
// window kind - 1000) on surface SurfaceSlot within (X1, Y1)-(X2, Y2). A known page starts with a
// black clear; an unknown page paints nothing.
void PaintMenuPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer SurfaceSlot);
// The backdrop layers in the full-screen viewport: sprite batches emptied, skybox and far
// terrain, the Z-buffer cleared, near terrain, station, enemy ships and effects. The menus and
// the Shipyard draw the battle behind them with it.
void DrawBackdropLayers();
// The small logo in the upper left corner, with its shadow, that screens 1 to 5 draw over the
// world and under their windows. Anything else that shows the same banner calls this.
void DrawMenuTitleOverlay();

// Tests: every screen global back to its start value.
void ResetScreenState();
