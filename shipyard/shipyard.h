// The Shipyard: the developer's designer of the enemy starships, reached from the main menu in
// developer mode. It runs its own frame loop inside one frame of the main loop (the frame that
// dispatched command 107) while the menu's backdrop battle goes on behind it.
//
// Rules a reader must know:
// - One design is edited at a time, CurrentDesign; it reaches the game only through its slot
//   file (Data/Developer/NNN.nme, slots 1 .. 60), written by SaveDesign and read by LoadDesign.
// - Window 100 carries the pages; SubMode holds the page shown (1 Design .. 6 Performance). Each
//   page builder removes the previous page's controls (ClearPageControls), sets SubMode and the
//   window's kind (2000 + page code) and repaints it; the painter (PaintShipyardPage) paints the
//   figures once per change, never per frame.
// - Every control's command equals its ID. The change handlers find their action in tables by
//   the element's command; a command not in a table does nothing.
// - Saved views: 1 the backdrop's full-screen view, 5 the page preview, 6 the weapon preview box,
//   7 full screen.
#pragma once

#include <string>

#include "core/designs.h"
#include "core/types.h"

// ---- State (zero at start, alive for the whole run) ----------------------------------------------

extern EnemyDesign CurrentDesign;  // the design being edited; kept after the Shipyard is left
extern bool DesignModified;        // the design has changes not saved to its slot
extern bool ShipyardRunning;       // the Shipyard's loop repeats while true
extern Integer SelectedSlot;       // the design slot shown, 1 .. 60
extern Integer ViewLevel;          // ship level shown by the level viewers, the painter and the preview
extern Integer WeaponTab;          // open tab of the weapon editor: 1 turret, 2 projectile, 3 weapon
extern Single ShipyardTimer;       // clock of the weapon preview boxes
// Weapon placement on the Weapons page: the mouse is over the hull (this frame only), the hull
// point under it in the design's own frame, and the roll a weapon placed there gets.
extern bool PlacementHit;
extern D3DVECTOR PlacementPoint;
extern Single PlacementRoll;
// The window was closed while the Shipyard ran: the Shipyard is left as by its leave button and
// the game then quits (after the main menu is back, so the settings are saved at exit).
extern bool ShipyardQuitPending;

constexpr Integer kDesignSlots = 60;
constexpr Integer kShipyardWindow = 100;
constexpr Integer kShipyardBoxX = 358, kShipyardBoxY = 330;  // every message and question box

// Message records of the Shipyard ("Kalvyn.Msg").
constexpr Integer kMsgAskRetire = 220, kMsgRetired = 221, kMsgSaved = 222, kMsgAskLeave = 223,
                  kMsgAskLoad = 224, kMsgSaveFailed = 225, kMsgRetireFailed = 226;

// ---- Loop and set-up -----------------------------------------------------------------------------

// Resets the screen without clearing the running battle, builds window 100 with its page
// buttons and shows the Design page with slot 1 loaded.
void InitShipyard();
// Sets the Shipyard up again and runs its frames until ShipyardRunning is false.
void RunShipyard();
// One frame: music upkeep, cursor, input, the five simulation updates unless halted, the
// renderer, the frame timer.
void ShipyardFrame();
// Removes the controls of the page SubMode names; on page 1 the slot list only when asked.
void ClearPageControls(bool RemoveSlotList);

// The two steps of a Shipyard frame that tests replace to steer it (the five updates go through
// MainLoopSteps); ResetShipyardState restores the real ones.
struct ShipyardFrameSteps {
  void (*Input)();
  void (*Render)();
};
ShipyardFrameSteps RealShipyardSteps();
extern ShipyardFrameSteps ShipyardSteps;

// ---- Design model ----------------------------------------------------------------------------------

// Turns CurrentDesign into a fresh design of that name, race and class with the defaults of the
// class and of the race and class; no weapons, no squadrons. A race outside 1 .. 3 keeps Model
// and the race-and-class fields.
void NewDesign(const std::string& Name, Integer Race, Integer Class);
// The first ship row and the first mount row of a race's groups; 0 for a race outside 1 .. 3.
Integer ShipGroupStart(Integer race);
Integer MountGroupStart(Integer race);
// The model slot of the design's hull, 0 when Model names no row of the asset table or the row's
// model slot lies outside Models (no hull: no preview).
Integer DesignModelSlot();
// The ScaleZ of the hull's model (of model slot 0 when there is no hull).
Single DesignModelScale();

// Rise positions: the slider form of a per-level rise. Positions 1 .. 15 are whole rises, 0 is
// 1/2, -1 is 1/3 down to -13 for 1/15, -14 no rise. A rise written by RisePositionToRise shows
// again at the position it came from.
Single RiseToRisePosition(Single rise);
Single RisePositionToRise(Single position);

// ---- The class table: what the Deployment and Defenses pages allow by ship class --------------------

// A slider's range and step.
struct SliderRange {
  Single Min = 0, Max = 0, Step = 0;
};
// One ship class's row: the base value b, the rise of the value per level as a ratio of b, the
// hull and shield bases.
struct ShipyardClass {
  Integer ValueBase;
  Single ValueRiseMin, ValueRiseMax;
  Integer HullBase, ShieldBase;
};
// The row of class 1 .. 6; nullptr for any other class.
const ShipyardClass* FindShipyardClass(Integer Class);
// The value slider: the whole parts of 0.5 b and 1.5 b, step the whole part of b x 0.006666 but at
// least 1. The value rise slider: the class's ratio range in steps of 0.0025. The hull and shield
// sliders: the whole parts of 0.25 and 2.25 x the base, step as the value's. All zero outside 1 .. 6.
SliderRange ValueSliderRange(Integer Class);
SliderRange ValueRiseSliderRange(Integer Class);
SliderRange HullSliderRange(Integer Class);
SliderRange ShieldSliderRange(Integer Class);
// The AI modes (1 Bomber .. 5 Broadside) a class may fly: Fighters 1 .. 3, Gunships 3 and 4, the
// larger classes 4 and 5; none below class 1.
bool AIModeAllowed(Integer Class, Integer Mode);
// The AI mode combo box's text of mode 1 .. 5 for the class (" AI: Bomber" ...; without the
// leading blank from class 3 on).
std::string AIModeText(Integer Class, Integer Mode);

// ---- Design files -----------------------------------------------------------------------------------

// "001.nme" .. "060.nme".
std::string DesignFileName(Integer slot);
// Writes CurrentDesign to DevPath + fileName (temporary file, atomic rename). False when the
// file could not be written.
bool SaveDesign(const std::string& fileName);
// Reads DevPath + fileName into CurrentDesign (a "[STATS]" block resets it first; squadrons and
// weapons are appended). False, with the design untouched, when the file cannot be read.
bool LoadDesign(const std::string& fileName);
// The design name of a slot file as the slot list shows it: the value of its third line; empty
// when the file has fewer lines. False when the file cannot be read.
bool ReadDesignName(const std::string& fileName, std::string& name);

// ---- Input, commands and change handlers ---------------------------------------------------------

void ShipyardInput();
void ShipyardCommand();
void ShipyardCheckBoxChanged();
void ShipyardListSelected();
void ShipyardTextChanged();
void ShipyardSliderDragged();
void ShipyardSliderStepped();
void ShipyardComboChanged();
// Copies the manipulator's edit into the selected weapon.
void ApplyManipulator();

// ---- Pages -------------------------------------------------------------------------------------------

// The Design page: the slot list (rebuilt from the folder when asked), the selected slot loaded
// when asked (a new design and the Create New Design form for an empty slot), the page buttons'
// states and the preview's camera views.
void ShowDesignPage(bool RebuildList, bool LoadSelected);
// The later pages: each removes the previous page's controls, builds its own, sets SubMode and
// window 100's kind, and repaints it. Deployment, Defenses and Hangar reset ViewLevel to 1 and the
// preview's camera; Performance keeps both and turns its three chart toggles on.
void ShowDeploymentPage();
void ShowDefensesPage();
// The Weapons page: the weapon list and the open tab of the weapon editor, with the placement.
void ShowWeaponsPage();
// RebuildList true builds the squadron list anew from the design (keeping its selection within
// the squadrons); false keeps the list, its items and its selection.
void ShowHangarPage(bool RebuildList);
void ShowPerformancePage();
// The weapon editor: the weapon list refilled when asked and the open tab built for the selected
// weapon (the turret tab's template when there is none, when asked); the tab's controls removed.
void RefreshWeaponEditor(bool BuildTemplate, bool RefillList);
void ClearWeaponTabControls();
// The name check of the Create New Design form: "" (unique), "Unique Name Required!",
// "Name may not contain RACE" (the design file's Race key would take the name line), or
// "Select Class Name" for an empty text.
std::string DesignNameCheck(const std::string& name);

// ---- Drawing ------------------------------------------------------------------------------------------

// The Shipyard's window painter (the GUI's PaintShipyardWindow hook): page Page (kind - 2000) on
// surface SurfaceSlot within (X1, Y1)-(X2, Y2). Pages 100, 101, 200, 300, 401 to 403 (the Weapons
// page's tabs), 500 and 600 (the performance chart) paint; others paint nothing.
void PaintShipyardPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer SurfaceSlot);
// One Shipyard frame on the screen: the backdrop battle, the banner, the GUI, the design preview,
// the message box again, the cursor; then the flip. Waits out a lost display first.
void RenderShipyardFrame();
// The hull (lit, then its lights), the mounts of the viewed level and the engine flares, in the
// current view. Called only for a design with a hull.
void DrawDesignPreview();
// The Weapons page's placement display: the turret about to be placed where the mouse meets the
// hull, or the white square around the selected mount; the manipulator with its read-out; the
// weapon preview box of the turret or the projectile tab.
void DrawPlacementGhost();
void DrawMountMarker();
void DrawManipulatorReadout();
void DrawTurretPreviewBox();
void DrawProjectilePreviewBox();

// Tests: every Shipyard global back to its start value.
void ResetShipyardState();
