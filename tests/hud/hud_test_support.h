// Shared by the HUD tests: a mission screen on the built game folder's settings and technology
// (or the station tests' small fixture tree where a case needs exact prices or limits), the HUD
// windows the mission start creates, and a snapshot of the command grid to compare with tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/tech.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/station/station_test_support.h"

// What a cell of the grid shows. Icon row is relative to GeomGUIBasic (0 row-4 icons, 1 command
// and technology icons); the icon cell is (u, v) in eighths, -1 for a placeholder.
struct Cell {
  Integer Command = 0;
  std::string Tooltip;
  Integer Hotkey = 0;
  Integer Behaviour = 0;
  Integer IconRow = -1, IconU = -1, IconV = -1;
  Integer State = -1;
  bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "{" << c.Command << ", \"" << c.Tooltip << "\", key " << c.Hotkey << ", beh " << c.Behaviour
            << ", icon " << c.IconRow << " (" << c.IconU << ", " << c.IconV << "), state " << c.State << "}";
}

// A placeholder cell.
inline Cell Empty() { return Cell{}; }
// A command cell with its icon on the command sheet (row 1) unless given.
inline Cell Cmd(Integer command, std::string tooltip, Integer hotkey, Integer behaviour, Integer u, Integer v,
                Integer state = 0, Integer iconRow = 1) {
  return Cell{command, std::move(tooltip), hotkey, behaviour, iconRow, u, v, state};
}

// The 16 cells, row by row, read from the GUI's buttons 601 .. 616 of window 602. A placeholder
// is recognised by its size; its look is checked once, elsewhere.
inline std::vector<Cell> Grid() {
  std::vector<Cell> cells;
  for (Integer id = 601; id <= 616; ++id) {
    const Integer i = FindButtonIndex(id);
    Cell c;
    if (i == 0) {
      c.Command = -999;  // no button at all
    } else if (GUIButtons[i].Width == 38) {
      c.State = GUIButtons[i].State;
    } else {
      const GUIButton& b = GUIButtons[i];
      c.Command = b.Command;
      c.Tooltip = b.Tooltip;
      c.Hotkey = b.Hotkey;
      c.Behaviour = b.Behaviour;
      c.IconRow = static_cast<Integer>(b.Icon.GeometryIndex - GeomGUIBasic);
      c.IconU = static_cast<Integer>(b.Icon.U0 * 8 + 0.5f);
      c.IconV = static_cast<Integer>(b.Icon.V0 * 8 + 0.5f);
      c.State = b.State;
    }
    cells.push_back(c);
  }
  return cells;
}

// The commands of rows 1 to 3 in cell order (placeholders left out).
inline std::vector<Integer> UpperCommands() {
  std::vector<Integer> commands;
  const std::vector<Cell> g = Grid();
  for (size_t k = 0; k < 12; ++k)
    if (g[k].IconRow != -1) commands.push_back(g[k].Command);
  return commands;
}

// The button of the grid that carries command, or nullptr.
inline GUIButton* BarButton(Integer command) {
  for (Integer id = 601; id <= 616; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].Width == 42 && GUIButtons[i].Command == command) return &GUIButtons[i];
  }
  return nullptr;
}

// Row 4 as a fresh mission shows it: rewind (state given), options, placeholder, leave.
inline std::vector<Cell> RowFour(Integer rewindState, const Cell& leave) {
  return {Cmd(615, "Rewind to last save point [BKSP]", 14, 0, 3, 2, rewindState, 0),
          Cmd(210, "Display options menu [F10]", 68, 3, 0, 1, 0, 0), Empty(), leave};
}
inline Cell Surrender() { return Cmd(600, "Surrender [ESC]", 1, 0, 1, 0, 0, 0); }

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    InitGUI();
  }
  void TearDown() override {
    // Without a display the HUD windows' surfaces are CPU images: give them back.
    for (Integer slot = 1; slot < kSurfaceSlots; ++slot) ReleaseSurface(slot);
  }

  // What the mission start leaves before it builds the bar: the screen, the mission's numbers, the
  // station of the difficulty and the three HUD windows.
  void StartMission(Integer difficulty = 2, bool tutorial = false) {
    Screen = 6;
    SubMode = 0;
    CursorMode = 0;
    Mission.Difficulty = difficulty;
    Mission.TargetRank = static_cast<Integer>(difficulty * 4 - 1);
    Mission.PlayerRank = 0;
    Mission.Resources = 1000;
    Mission.TutorialState.TutorialMode = ToVBool(tutorial);
    CreateStation(D3DVECTOR{}, tutorial ? 0 : 1, difficulty, 0);
    CreateHudWindows();
    BuildCommandBar();
  }
  // The same with the station tests' fixture tree and a bare station of count slots (slot 1 the
  // tower, technology level 0).
  void StartFixtureMission(Long count) {
    Screen = 6;
    Mission.Difficulty = 2;
    Mission.TargetRank = 7;
    Mission.Resources = 100000;
    MakeBareStation(count);
    CreateHudWindows();
    BuildCommandBar();
  }
  static void CreateHudWindows() {
    CreateWindow(3, kCentrePanelWindow, 240, 589, 544, 160, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    CreateWindow(3, kLeftPanelWindow, 10, 538, 220, 220, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    CreateWindow(3, kCommandBarWindow, 794, 538, 220, 220, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
  }
  // Selects hardpoints as the station view's clicks do (a plain click, then shift-clicks).
  static void SelectSlots(std::initializer_list<Integer> slots, Integer focus = 0) {
    ClearSelection(false);
    for (Integer hp : slots) ToggleSelection(hp, 1, false);
    Mission.PointerState.SelectionState.SelectionFocus = focus;
    BuildCommandBar();
  }
  static void Build(Integer hp, std::initializer_list<Integer> ids) {
    for (Integer id : ids) ApplyTech(hp, id, false, false);
  }
};
