// The Shipyard's state, its set-up (window 100 with the page buttons, Save and Retire), its frame
// loop, and the removal of a page's controls when another page is built.
//
// The loop runs on the call stack of the main loop (main loop, input, ExecuteCommand,
// RunShipyard): nothing of the main loop runs meanwhile but what a Shipyard frame calls itself.
// The five simulation updates go through MainLoopSteps, so the battle behind the Shipyard is the
// main loop's own.
#include <array>

#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/music.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"

EnemyDesign CurrentDesign;
bool DesignModified = false;
bool ShipyardRunning = false;
Integer SelectedSlot = 1;
Integer ViewLevel = 1;
Integer WeaponTab = 1;
Single ShipyardTimer = 0;
bool PlacementHit = false;
D3DVECTOR PlacementPoint;
Single PlacementRoll = 0;
bool ShipyardQuitPending = false;

ShipyardFrameSteps RealShipyardSteps() { return ShipyardFrameSteps{ShipyardInput, RenderShipyardFrame}; }
ShipyardFrameSteps ShipyardSteps = RealShipyardSteps();

namespace {
// A picture button's sprites: the four states on GeomGUIMenu's cell, tinted as every Shipyard
// picture button, and its icon.
struct PictureLook {
  GUISprite Disabled, Normal, Hover, Pressed, Icon;
};

PictureLook MakePictureLook(Single u0, Single v0, Single u1, Single v1, const GUISprite& icon) {
  return PictureLook{MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 0.5f, 0.5f, 0.5f, 0.5f),
                     MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.3f, 0.5f, 0.8f),
                     MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.7f, 0.85f, 1.0f),
                     MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 1.0f, 0.7f, 0.7f), icon};
}

struct PageButton {
  Integer ID;
  const char* Caption;
};
// The page column steps 41 pixels down from y 70; Save continues it.
constexpr PageButton kPageButtons[] = {{101, "Design"},  {102, "Deployment"}, {103, "Defenses"},   {104, "Weapons"},
                                       {105, "Hangar"},  {106, "Performance"}, {107, "Save"}};

void CreatePageButtons() {
  Integer y = 70;
  for (const PageButton& b : kPageButtons) {
    bool group = b.ID != 107;
    CreateButton(b.ID, b.ID, kShipyardWindow, 30, y, 200, 40, StyleButtonDisabled, StyleButtonNormal,
                 StyleButtonHover, StyleButtonPressed, StyleNone, 0, 0, group ? 1 : 0, group ? 1 : 0, 0, b.Caption, "",
                 true);
    y = static_cast<Integer>(y + 41);
  }
}

void CreateLeaveButton() {
  PictureLook leave =
      MakePictureLook(0.5f, 0, 1.0f, 0.125f, MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1));
  CreateButton(100, 2, kShipyardWindow, 673, 440, 80, 35, leave.Disabled, leave.Normal, leave.Hover, leave.Pressed,
               leave.Icon, 32, 32, 0, 0, 1, "", "", true);
}

void CreateRetireButton() {
  PictureLook retire =
      MakePictureLook(0.5f, 0.875f, 0.625f, 1.0f, MakeSprite(GeomGUIBasic, 2, 0.5f, 0.625f, 0.625f, 0.75f, 1, 1, 1, 1));
  CreateButton(110, 110, kShipyardWindow, 110, 385, 65, 65, retire.Disabled, retire.Normal, retire.Hover,
               retire.Pressed, retire.Icon, 49, 49, 0, 0, 0, "", "Retire design", true);
}

// The controls each page builds, by kind; 0 ends a row (an ID of 0 would remove the last element).
struct PageControls {
  std::array<Integer, 2> Lists;
  std::array<Integer, 11> Buttons;
  std::array<Integer, 2> ComboBoxes;
  std::array<Integer, 10> Sliders;
  std::array<Integer, 2> TextBoxes;
};

constexpr PageControls kPageControls[6] = {
    {{0}, {108, 111, 112, 113, 121, 122, 123, 124, 125, 126}, {0}, {0}, {100}},  // the slot list is asked for
    {{0}, {0}, {200}, {100, 200, 210, 220}, {0}},
    {{0}, {0}, {0}, {100, 310, 315, 320, 325, 330, 335, 340, 345}, {0}},
    {{400}, {401, 402, 411, 412, 413}, {0}, {100}, {0}},
    {{500}, {501, 502, 511, 512}, {0}, {500, 510, 520}, {0}},
    {{0}, {601, 602, 603}, {0}, {0}, {0}},
};

template <size_t N>
void RemoveEach(const std::array<Integer, N>& ids, void (*remove)(Integer)) {
  for (Integer id : ids) {
    if (id == 0) break;
    remove(id);
  }
}
}  // namespace

void ClearPageControls(bool RemoveSlotList) {
  if (SubMode < 1 || SubMode > 6) return;
  const PageControls& page = kPageControls[SubMode - 1];
  if (SubMode == 1 && RemoveSlotList) RemoveList(100);
  RemoveEach(page.Lists, RemoveList);
  RemoveEach(page.Buttons, RemoveButton);
  RemoveEach(page.ComboBoxes, RemoveComboBox);
  RemoveEach(page.Sliders, RemoveSlider);
  RemoveEach(page.TextBoxes, RemoveTextBox);
  if (SubMode == 4) ClearWeaponTabControls();
}

void InitShipyard() {
  ResetScreen(false);
  ShipyardTimer = 0;
  SimulationHalted = false;
  SelectedSlot = 1;
  ViewLevel = 1;
  DesignModified = false;
  ShipyardQuitPending = false;
  SaveView(1);
  CreateWindow(3, kShipyardWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, 2100, false, 0, 0, 1.0f, 1.0f, 0);
  CreateLeaveButton();
  CreatePageButtons();
  CreateRetireButton();
  if (Integer design = FindButtonIndex(101)) GUIButtons[design].State = 2;
  ShowDesignPage(true, true);
  InitFrameTimer();
  UpdateFrameTimer();
}

void ShipyardFrame() {
  MainLoopSteps.UpdateMusic(0, 1.0f);
  if (CursorMode == 0) CursorImage = 1;
  ShipyardSteps.Input();
  if (!SimulationHalted) {
    MainLoopSteps.UpdateTerrain();
    MainLoopSteps.UpdateStation();
    MainLoopSteps.UpdateEnemies();
    MainLoopSteps.UpdateEffects();
    MainLoopSteps.UpdateWaves();
  }
  ShipyardSteps.Render();
  UpdateFrameTimer();
}

void RunShipyard() {
  InitShipyard();
  ShipyardRunning = true;
  do {
    ShipyardFrame();
  } while (ShipyardRunning);
}

void ResetShipyardState() {
  CurrentDesign = EnemyDesign{};
  DesignModified = false;
  ShipyardRunning = false;
  SelectedSlot = 1;
  ViewLevel = 1;
  WeaponTab = 1;
  ShipyardTimer = 0;
  PlacementHit = false;
  PlacementPoint = D3DVECTOR{};
  PlacementRoll = 0;
  ShipyardQuitPending = false;
  ShipyardSteps = RealShipyardSteps();
}
