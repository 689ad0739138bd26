// The pauses of a mission: the in-game options window (open, close, its page) and the end of the
// pause window that the world input opens.
//
// Both windows are modal and halt the simulation while they are open; closing either releases the
// modal floor and lets the battle go on. The options' controls reuse the options screen's IDs and
// commands, so the same change handlers apply them at once and repaint this window's page.
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kOptionsWindow = 200;
constexpr Integer kOptionsButton = 614;  // the command bar's options button, shown pressed while open

// Closes the window holding the button that fired this frame.
void CloseFiredButtonsWindow() {
  if (!GUIButtons.Valid(ButtonEvent)) return;
  const Integer window = GUIButtons[ButtonEvent].ParentIndex;
  if (GUIWindows.Valid(window)) CloseWindow(GUIWindows[window].ID);
}

void AddExitButton() {
  const ButtonLook look =
      MenuButtonLook(0.5f, 0.875f, 0.625f, 1.0f, MakeSprite(GeomGUIBasic, 2, 0.5f, 0.625f, 0.625f, 0.75f, 1, 1, 1, 1));
  CreateButton(201, kFadeAndQuitCommand, kOptionsWindow, 195, 10, 48, 48, look.Disabled, look.Normal, look.Hover,
               look.Pressed, look.Icon, 35, 35, 0, 0, 0, "", "Save game at beginning of wave and exit", true);
}
}  // namespace

void OpenInGameOptions(Integer) {
  CreateWindow(8, kOptionsWindow, 385, 120, 255, 415, StyleFrameTall, 10, 10, 1201, false, 0, 0, 1.0f, 1.0f, 0);
  CreateBackButton(200, kCloseInGameOptionsCommand, kOptionsWindow, 150, 375);
  AddExitButton();
  // Copies: a setting outside its slider's range only starts the slider at its Min.
  Single music = MCIVolume, sound = SFXVolume, effects = EffectsDetail, terrain = TerrainDetail;
  CreateBarSlider(202, kOptionsWindow, 20, 70, 160, 50, 0, 100, music, 1, true);
  CreateBarSlider(203, kOptionsWindow, 20, 120, 160, 50, 0, 100, sound, 1, true);
  CreateBarSlider(205, kOptionsWindow, 20, 215, 160, 50, 0, 3, effects, 1, true);
  CreateBarSlider(206, kOptionsWindow, 20, 265, 160, 50, 0, 3, terrain, 1, true);
  CreateMenuCheckBox(203, kOptionsWindow, 23, 315, ShowTracks);
  // The camera mode stays as the lesson wants it.
  CreateCheckBox(204, 204, kOptionsWindow, 23, 335, 16, 16, StyleCheckBoxDisabled, StyleCheckBoxNormal,
                 StyleCheckBoxHover, StyleCheckBoxNormal, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "", TacticalMode,
                 !IsTrue(Mission.TutorialState.TutorialMode));
  CreateMenuCheckBox(205, kOptionsWindow, 23, 355, ShowDamage);
  RedrawWindow(kOptionsWindow);
  SimulationHalted = true;
  ModalFloor = static_cast<Integer>(GUIWindows.Upper());
}

void CloseInGameOptions(Integer) {
  SimulationHalted = false;
  // A failed save keeps the settings in memory; the save at exit tries again.
  if (DeveloperMode) Startup.SaveSettingsIni();
  Startup.SaveSettingsDat();
  CloseFiredButtonsWindow();
  const Integer options = FindButtonIndex(kOptionsButton);
  if (options != 0) GUIButtons[options].State = 0;
  ModalFloor = 0;
}

void Unpause(Integer) {
  CloseFiredButtonsWindow();
  ModalFloor = 0;
  SimulationHalted = false;
}

void PaintInGameOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot) {
  const SurfaceColor white = RGB(255, 255, 255);
  auto text = [&](Integer x, Integer y, Integer font, Integer size, const std::string& s) {
    DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + x), static_cast<Integer>(Y1 + y), s, font, size, white, true);
  };
  auto frame = [&](Integer y1, Integer y2) {
    DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + 15), static_cast<Integer>(Y1 + y1), static_cast<Integer>(X2 - 15),
              y2, RGB(0x22, 0x44, 0x88), RGB(0, 0, 0), 1, 1);
  };
  text(15, 10, 1, 12, "IN-GAME OPTIONS");
  text(15, 40, 1, 10, "Audio Options");
  frame(60, static_cast<Integer>(Y1 + 170));
  text(23, 67, 2, 8, "Music Volume");
  text(190, 88, 0, 8, FormatNumber(SliderValue(202), "0") + "%");
  text(23, 117, 2, 8, "Sound Effects Volume");
  text(190, 138, 0, 8, FormatNumber(SliderValue(203), "0") + "%");
  text(15, 185, 1, 10, "Graphics Options");
  frame(205, static_cast<Integer>(Y2 - 15));
  text(43, 316, 0, 8, "Enable Missile Tracks");
  text(43, 336, 0, 8, TacticalMode ? "Camera Mode: Tactical" : "Camera Mode: Free");
  text(43, 356, 0, 8, "Show Damage Effects");
  text(23, 212, 2, 8, "Effects Detail");
  text(182, 233, 0, 8, DetailLabel(EffectsDetail));
  text(23, 262, 2, 8, "Terrain Detail");
  text(182, 283, 0, 8, DetailLabel(TerrainDetail));
}
