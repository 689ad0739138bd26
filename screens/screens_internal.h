// What the screens' own files share: the builders' prologue, the fade gate, the renderer's
// per-screen cases and the backdrop pass, and the screens' calls into the battle modules.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/tech.h"
#include "core/types.h"
#include "engine/graphics.h"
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
void OpenEngineeringDatabase(Integer code);   // 102
void OpenIntelligenceDatabase(Integer code);  // 103
void RemoveLastUpgrade(Integer code);     // 400: the last variant off the sample, or the choice dropped
void ChooseModuleCategory(Integer code);  // 401-408: the category, its base module on the sample
void ChooseFamilyIcon(Integer code);      // 410-419: a variant tried on the sample, or a family upgrade
void ChooseUpgradeIcon(Integer code);     // 420-429: an upgrade technology shown on the sheet
void ChooseOrdnanceIcon(Integer code);    // 430-439: the ordnance the missile sheet shows
void ChooseIntelClass(Integer code);      // 501-506
void ChooseIntelRace(Integer code);       // 511-513

// Restarts the graphics after a display setting changed and repaints every window surface. A
// failed restart has reported itself: the game quits (false).
bool RestartDisplay();

// ---- Renderer cases ----------------------------------------------------------------------------

void DrawTitleFrame();     // Screen -1: the title timer and the title picture
void DrawMainMenuFrame();  // Screen 0: backdrop, logo, the four text lines, GUI
void DrawOptionsFrame();   // Screen 1: backdrop, small logo, GUI
void DrawMissionSelectFrame();  // Screen 2: backdrop, small logo, GUI, rank medals
void DrawEngineeringFrame();    // Screen 3: backdrop, small logo, GUI, the sample module's preview
void DrawIntelligenceFrame();   // Screen 4: backdrop, small logo, GUI, the design's preview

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
// Its first half: the camera turn and the camera set.
void TurnMenuCamera(bool respectUserControl);
// The databases' preview clock: one unit per 20 s, also while the simulation is halted; past 1 it
// becomes 1 minus itself.
void AdvancePreviewClock();

// ---- Window pages (the painter's table calls them after the page's black clear) ----------------

void PaintOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);        // 200
void PaintMissionSelectPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);  // 300
void PaintEngineeringPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);    // 400
void PaintIntelligencePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);   // 500

// ---- Engineering database ------------------------------------------------------------------------

// The sample module's hardpoint: the station's highest.
Integer SampleHardpoint();
// The chosen upgrade's common block when DatabaseTechId indexes the list `family` (a family base,
// or 790 for UpgradeTechs) and lies inside it; null otherwise, and the sheet then shows no upgrade.
const TechCommon* ChosenUpgrade(Integer family);
// The sheets of the module families, each after the page's frame. The tower, turret, beam and
// missile sheets; the reactor, shield, engineering and science sheets.
void PaintTowerSheet(Integer surface);
void PaintTurretSheet(Integer surface);
void PaintBeamSheet(Integer surface);
void PaintMissileSheet(Integer surface);
void PaintReactorSheet(Integer surface);
void PaintShieldSheet(Integer surface);
void PaintEngineeringSheet(Integer surface);
void PaintScienceSheet(Integer surface);

// One line of a sheet: the white label and figure at x 250, and beside it in yellow the chosen
// upgrade's addition, shown only when `Tested` (the upgrade field it depends on) is not 0.
struct SheetRow {
  Integer Y = 0;
  std::string Text;  // label and figure
  std::string Plus;  // the addition without its "+"
  double Tested = 0;
};
void SheetText(Integer surface, Integer x, Integer y, const std::string& text, bool bold, SurfaceColor colour);
// The rows in white, then the additions at plusX in yellow while an upgrade is chosen.
void PaintSheetRows(Integer surface, const SheetRow* rows, size_t count, Integer plusX, bool upgradeChosen);
// The title at (250, 80).
void PaintSheetTitle(Integer surface, const std::string& title);
// The effects list under "Weapon Effects:" at y; returns the y of its last line.
Integer PaintEffectsList(Integer surface, Integer y, const std::vector<std::string>& effects);
// The effect lines a weapon's pulse, disruption and armour piercing give, in that order.
void AddWeaponEffects(std::vector<std::string>& effects, const Weapon& weapon);
// The cost block with its rows at fixed places (y0: heading or base cost; the level 22 below it, or
// 36 below with an upgrade), or running below the last line (y0 = that line + the gap).
void PaintCostBlock(Integer surface, Integer y0, const TechCommon& module, const TechCommon* upgrade, bool running);

// ---- Intelligence database -----------------------------------------------------------------------

// A design's name as the list shows it: the second of three or more words with its blank, else
// empty ("Terran Hornet-Class Fighter" lists as "Hornet-Class ").
std::string ShortDesignName(const std::string& name);
// The growth note of a levelled figure: wording 1 "per lvl(s)", 2 "/lvl(s)", 3 "/Lv"; empty for a
// growth of 0 or less.
std::string GrowthNote(Single growth, int wording);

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
// The camera of a backdrop scene behind the menu screens: no user control, an orbit about the
// station saved as views 1 and 2 at these angles and distance, then in the viewport X1, Y1 to
// X2, Y2 the preview camera at (15, 200, 0), distance 5, saved as view 3. The caller restores
// view 1 when it has saved any further views.
void SaveBackdropViews(const D3DVECTOR& angles, Single distance, Integer X1, Integer Y1, Integer X2, Integer Y2);

// ---- Calls into the battle modules ------------------------------------------------------------
//
// Every call of the screens into a battle module that the menus need goes through these, in
// screens/battle_calls.cpp, so the pieces still to come join in one file.

// The backdrop battle: the mission state reset for sector 0 with the station at stationPos.
void StartBackdropBattle(const D3DVECTOR& stationPos, Integer difficulty, Single rotation);
// A group of a backdrop station's hardpoints with the technologies applied to each of them in
// order (modules, then their upgrades).
struct StationBuild {
  std::array<Integer, 6> Hardpoints;  // 0 ends the list
  std::array<Integer, 12> Techs;      // 0 ends the list
};
// Applies the group's technologies to its hardpoints, one hardpoint after the other.
void ApplyStationBuild(const StationBuild& build);
// The display station: its modules and upgrades, and its shield sectors by hand.
void BuildDisplayStation();
// True when the recovery pointer and the snapshot it names can be restored.
bool RecoveryPointerAccepted();

// The previews of the two databases. Until the station view, the ship weapons and the effect
// sprites land, each call of the last preview frame is also recorded here for the tests.
struct ModulePreviewCall {
  Integer TechId = 0;
  D3DMATRIX World;
  Single Scale = 0, Glow = 0;
};
struct ShipWeaponPreviewCall {
  Integer Model = 0;
  D3DMATRIX Matrix;
  D3DVECTOR Angles;
  Single Scale = 0, Glow = 0;
  Integer Race = 0;
};
struct EngineGlowPreviewCall {
  Integer ModelSlot = 0;
  D3DMATRIX World;
  D3DVECTOR Stretch;
  Single Scale = 0;
};
extern std::vector<ModulePreviewCall> ModulePreviews;
extern std::vector<ShipWeaponPreviewCall> ShipWeaponPreviews;
extern std::vector<EngineGlowPreviewCall> EngineGlowPreviews;
extern Long SpriteBatchFlushes;
// The station view's module drawing in the preview: mode 0, hardpoint 0, rest and aim (0, 0, 0).
void DrawPreviewModule(Integer techId, const D3DMATRIX& world, Single scale, Single glow);
// A design's mount at rest (aim = rest), ship 0, weapon 0, alpha 1.
void DrawPreviewShipWeapon(Integer model, const D3DMATRIX& matrix, const D3DVECTOR& angles, Single scale, Single glow,
                           Integer race);
// The design's engine flares: owner 0, hue 210, throttle 1, no particles, not a single flare.
void DrawPreviewEngineGlow(Integer modelSlot, const D3DMATRIX& world, const D3DVECTOR& stretch, Single scale);
// Draws the effect sprites batched since the last ClearSpriteBatches.
void FlushPreviewSprites();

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

// ---- Mission orders ------------------------------------------------------------------------------

// The popups' buttons: the four state sprites on the menu sheet's cell (4, 7), and the targeting
// switches' icons.
ButtonLook PopupButtonLook();
// Where a popup shows a targeting switch (641 .. 651): its ID and command, and its corner.
struct SwitchPlace {
  Integer Id, X, Y;
};
// The targeting switches of a popup in the given order: toggles of side `size` in the centre
// panel, each with its switch's own icon (of side `iconSize`) and tooltip.
void CreateTargetingSwitches(std::span<const SwitchPlace> places, Integer size, Integer iconSize);
// The hardpoint at position `position` of the selection when the orders touch it (every position
// while no focus is set, else only the focused one); 0 for any other position.
Integer TouchedHardpoint(Long position);
// The station's orders, rows of the dispatcher's code table.
void RunOrdnancePopupCommand(Integer code);    // 620-629: the ordnance popup and the item choice
void RunProductionCommand(Integer code);       // 630-635: the production popup and its orders
void RunTargetingCommand(Integer code);        // 640-651: the targeting popup and its switches
void RunStationOrder(Integer code);            // 660-694: power, salvage, targets, arc, devices
void OrderTechnology(Integer code);            // 700-799: a build or upgrade paid and ordered
void NextTutorialStep(Integer code);           // 800
void StartLesson(Integer code);                // 801-809, past the fade gate

// ---- The end of a mission, rewind, recovery and the unlock screen --------------------------------

// The result, by the first rule that holds: complete at the target rank or in Practise, promotion
// above the starting rank, surrender with the station standing, defeat without it.
enum class MissionResult { Complete, Promotion, Surrender, Defeat };
MissionResult ResultOfMission();
const char* ResultTitle(MissionResult result);  // "Result: Mission Complete!" ..
// The target rank or a promotion reached: the emblem glows (not a Practise game at rank 0).
bool MissionEndedInSuccess();
// The six classes' kills summed in 32 bits.
Long TotalKills();

void AskSurrender(Integer code);        // 600
void AskEndMission(Integer code);       // 601
void ShowResults(Integer code);         // 605
void Rewind(Integer code);              // 615: refused with the refusal sound when the snapshot is
void RecoverMission(Integer code);      // 120: refused (sound) before any fade; passes the gate itself
void ShowUnlockedReward(Integer code);  // 106, past the fade gate
void ReturnToMissionSelect(Integer code);  // 105, past the fade gate

// The rank emblem over the results window (the mission frame's last step while it exists).
void DrawRankEmblem();
void DrawUnlockFrame();  // Screen 5
void PaintResultsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);  // 605
void PaintUnlockPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);   // 700

// The mission screen's window pages.
void PaintInGameOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);  // 201
void PaintHudCentrePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);      // 600
void PaintPausePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);          // 610
void PaintTutorialPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);       // 800

