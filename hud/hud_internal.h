// What the HUD's own files (and its tests) share: the command grid's cells and the cell search, and
// the records of the tutorial's lesson scripts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/types.h"

// The cells of one build of the command bar that already hold a command button; rows and columns
// 1 .. 4 (index 0 unused).
struct CommandGrid {
  std::array<std::array<bool, 5>, 5> Used = {};
};

// The button ID of cell (row, column).
constexpr Integer CommandCellId(Integer row, Integer column) {
  return static_cast<Integer>(600 + 4 * (row - 1) + column);
}

// The cell a button asking for row request goes to: (request, 1) when free, else the first free
// cell of that row, else of the following rows (each scanned from column 4 down, row 4 only after
// row 3, rows 1 to 3 wrapping), else (request, 1) itself, whose button is then replaced. A request
// outside 1 .. 4 counts as row 1. False (no button) for a request of row 4 whose only free cell
// (4, 3) is taken: the fixed row is never overwritten.
bool FindFreeCell(const CommandGrid& grid, Integer request, Integer& row, Integer& column);

// ---- Tutorial scripts ---------------------------------------------------------------------------
//
// A lesson is a list of steps numbered from 1; each step is one row of the lesson's table: the
// conditions its check makes (none: the step always runs), the message it shows, its effects in
// order, and what a failed check does besides setting the step back. The interpreter
// (hud/tutorial.cpp) has one procedure per word below; the scripts (hud/tutorial_lessons.cpp) are
// data only.

// The effect words. Operands: A, B integers, Value a number, Items a list of hardpoints (or of
// generators, or allowed commands), Techs technologies in order, Ships the ships of a spawn.
enum class TutorialDo : uint8_t {
  Money,               // Resources = Value
  MoneyAtLeast,        // Resources = Value when below it
  NewAllowedList,      // TutorialAllowed re-created with A entries, Items in entries 1, 2, ... (rest 0)
  Allow,               // TutorialAllowed(A) = B
  RebuildBar,          // BuildCommandBar now
  Show,                // Exists of each of Items True
  Hide,                // Exists of each of Items False
  HideAll,             // Exists of every hardpoint False
  Build,               // ApplyTech(h, t) for each h of Items, each t of Techs in order
  TowerReset,          // hardpoint 1 bare, Station.TechLevel = B, then 711 applied A times
  SwitchOff,           // PowerPriority of each of Items = -|PowerPriority|
  Spawn,               // jump point 1 opened, then each of Ships through it
  SpawnUnlessClass,    // Spawn, unless a live ship of class A is left
  CameraControls,      // mouse camera on; yaw, pitch and zoom switches from A bits 1, 2, 4
  Views,               // saved views 1 (backdrop) and 2 (scene) at distance Value
  ClearSelection,      // ClearSelection(True)
  Select,              // each of Items joins the selection
  ClosePopups,         // ClosePopups(A != 0)
  EndPlacing,          // CursorMode = 0
  SectorsTo,           // shield sectors A .. B to generator Items[0]
  SectorsToSlot,       // shield sectors A .. B to the generator of hardpoint Items[0]
  ShieldCharge,        // Charge of each generator of Items = Value
  ShieldChargeAtMost,  // Charge of each generator of Items, where above Value, = Value
  StockToLimit,        // stock of ordnance A = its Max
  StockAtLeast,        // stock of ordnance A = Value when below it
  StockNegativeTenth,  // stock of ordnance A = -(Max / 10), rounded half to even
  Comet,               // the lesson's comet on its orbit past the first star
  LessonEnd,           // progress recorded (Tutorial, next lesson's button, settings file)
};

// One ship of a spawn: offset in the formation's frame, EnemyDesigns index, wave (its level), salvage value.
struct TutorialShip {
  D3DVECTOR Offset;
  Integer Design = 0;
  Integer Wave = 1;
  Single Value = 0;
};

struct TutorialEffect {
  TutorialDo Word = TutorialDo::Money;
  Integer A = 0, B = 0;
  Double Value = 0;
  std::vector<Integer> Items;
  std::vector<Integer> Techs;
  std::vector<TutorialShip> Ships;
};

// The check words; a step passes when every one of its conditions holds.
enum class TutorialIf : uint8_t {
  Selected,            // exactly A selected
  SelectedAtLeast,     // at least A selected
  ShipSelected,        // one of the ships Items is the selected ship
  HardpointSelected,   // hardpoint A is the (first) selected
  AllAre,              // every hardpoint of Items carries technology A
  NoneIs,              // no hardpoint of Items carries technology A
  LastUpgrade,         // the last upgrade recorded on hardpoint A is one of Items
  LastUpgradeAtLevel,  // ... is Items[0] at level B
  LevelIs,             // UpgradeCount of every hardpoint of Items = A
  LevelAtLeast,        // UpgradeCount of every hardpoint of Items >= A
  GroupIs,             // ControlGroup of every hardpoint of Items = A
  ShipsAtMost,         // at most A enemy ships in the list (dying ones count)
  ZoomedOut,           // Camera.Distance >= Camera.MaxDistance
  SoleTargetIsSelected,  // the station holds exactly one priority target: the selected ship
  TargetsAtLeast,      // the station holds at least A priority targets
  TargetClass,         // the first own target of hardpoint A is a ship of class B
  PopupOpen,           // SubMode = A
  PlacingArc,          // CursorMode = 2
  RingClosed,          // every shield sector 1 .. 36 has a generator
  EvenGenerators,      // at least A generators, each covering exactly B sectors
  TechLevelIs,         // Station.TechLevel = A
  TechLevelAtLeast,    // Station.TechLevel >= A
  SalvageAbove,        // Station.Engineering.SalvageFactor > Value
  PointDefenceOff,     // hardpoint A's own targeting has point defence off
};

struct TutorialCondition {
  TutorialIf Test = TutorialIf::Selected;
  Integer A = 0, B = 0;
  Double Value = 0;
  std::vector<Integer> Items;
};

struct TutorialStepRow {
  Integer Step = 0;
  std::vector<TutorialCondition> Check;
  Integer Message = 0;
  std::vector<TutorialEffect> Effects;
  std::vector<TutorialEffect> SetBack;  // after a failed check's set-back and failure sound
};

struct TutorialScript {
  std::vector<TutorialStepRow> Steps;   // Steps[k] is step k + 1; the last is the end step
  std::vector<TutorialEffect> Beyond;   // a click past the end step, besides the set-back
};

// Runs the effects in order for lesson `lesson`, as a passing step does after its check.
void RunTutorialEffects(const std::vector<TutorialEffect>& effects, Integer lesson);

// The script of lesson 1 .. 8; nullptr for any other lesson.
const TutorialScript* FindTutorialScript(Integer lesson);
constexpr Integer kTutorialLessons = 8;
