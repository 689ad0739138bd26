// The main menu: its column of six buttons, the recover icon, and its frame (the backdrop pass,
// the large logo with its shadow, the presenter, credit and version lines, the GUI).
//
// Entered fresh (after the title or a tutorial) it builds a new backdrop battle, starts the menu
// music and fades in; entered from a sub-screen it keeps the battle, the music and the brightness.
#include <array>
#include <iterator>
#include <string>

#include "core/startup.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

const char* const kCreditLines[2] = {
    "Design, code, art and music made for Kalvyn by its own small crew",
    "Thanks to everyone who held the line in the early test flights",
};

namespace {
constexpr Integer kEscKey = 1;
constexpr Integer kButtonX = 412, kButtonW = 200, kButtonH = 40, kButtonStep = 41;

struct MenuButton {
  Integer ID, Command;
  const char* Caption;
  const char* Tooltip;
  Integer Hotkey;
};

constexpr MenuButton kMenuButtons[] = {
    {101, 101, "Play Game", "Play Kalvyn", 0},
    {102, 102, "Engineering", "View available starbase components", 0},
    {103, 103, "Intelligence", "Examine enemy intelligence data", 0},
    {108, 108, "Tutorial", "Learn the basics of Kalvyn", 0},
    {104, 104, "Options", "Adjust game options", 0},
    {105, kFadeAndQuitCommand, "Exit Game", "Exit Kalvyn", kEscKey},
};
// In developer mode the Shipyard takes the tutorial's place.
constexpr MenuButton kShipyardButton = {107, kShipyardCommand, "Shipyards", "Design enemy starships", 0};
constexpr int kTutorialRow = 3;

constexpr const char* kPresenterLine = "O R V A N T A   P R E S E N T S ";
constexpr const char* kDeveloperLine = "D E V E L O P E R'S   E D I T I O N ";

// The large logo: halves of 500 x 170 centred at (280, 285) and (695, 285); built at the first
// menu frame.
LogoQuads MenuLogo;

void DrawLogo() {
  if (MenuLogo.Logo.size() <= 1)
    BuildLogoQuads(MenuLogo, D3DVECTOR{280, 285, 0}, D3DVECTOR{695, 285, 0}, D3DVECTOR{250, 85, 0});
  DrawLogoQuads(MenuLogo);
}

// The presenter, the two credit lines and the version, set when the menu is built.
struct MenuLine {
  Integer Y;
  std::string Text;
};
std::array<MenuLine, 4> MenuLines = {{{225, ""}, {665, ""}, {680, ""}, {695, ""}}};

void SetMenuLines() {
  MenuLines[0].Text = DeveloperMode ? kDeveloperLine : kPresenterLine;
  MenuLines[1].Text = kCreditLines[0];
  MenuLines[2].Text = kCreditLines[1];
  MenuLines[3].Text = "Version " + Version;
}

// Each line centred on the 8-pixel character cell of the screen's width.
void DrawMenuTexts() {
  for (const MenuLine& line : MenuLines) {
    const Integer x = static_cast<Integer>(512 - 4 * static_cast<int>(line.Text.size()));
    DrawText2D(0, x, line.Y, line.Text, 0, 10, RGB(255, 255, 255), true);
  }
}

void AddMenuButtons() {
  Integer y = static_cast<Integer>(768 / 2 - kButtonStep);
  for (int row = 0; row < static_cast<int>(std::size(kMenuButtons)); ++row) {
    const MenuButton& b = row == kTutorialRow && DeveloperMode ? kShipyardButton : kMenuButtons[row];
    y = static_cast<Integer>(y + kButtonStep);
    CreateButton(b.ID, b.Command, 0, kButtonX, y, kButtonW, kButtonH, StyleButtonDisabled, StyleButtonNormal,
                 StyleButtonHover, StyleButtonPressed, StyleNone, 0, 0, 0, 0, b.Hotkey, b.Caption, b.Tooltip, true);
  }
}
}  // namespace

void AddRecoverIcon() {
  const ButtonLook look =
      MenuButtonLook(0.5f, 0.875f, 0.625f, 1, MakeSprite(GeomGUIBasic, 2, 0.5f, 0.625f, 0.625f, 0.75f, 1, 1, 1, 1));
  CreateButton(120, 120, 0, 20, 683, 65, 65, look.Disabled, look.Normal, look.Hover, look.Pressed, look.Icon, 49, 49,
               0, 0, 0, "", "Recover previous game", true);
}

void ShowMainMenu(bool firstEntry) {
  BeginScreen(firstEntry, 0, false);
  AddMenuButtons();
  SetMenuLines();
  // Offered only while the pointer and its snapshot can be restored: a damaged pointer or a
  // missing snapshot would lead into a broken mission.
  if (RecoveryPointerAccepted()) AddRecoverIcon();
  if (firstEntry) {
    SetupMenuBackdrop();
    PlayMusic("Intro.mp3");
    Gamma.Target.Brightness = 1.0f;
  }
  RestartFrameTimer();
}

void DrawMainMenuFrame() {
  DrawMenuBackdrop(true);
  DrawLogo();
  DrawMenuTexts();
  DrawGUI();
}
