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

// The logo's two halves (left part in the texture's upper half, right part in its lower half),
// once as the shadow and once as the logo; built at the first menu frame.
TLVertexList LogoShadow, Logo;

void AddLogoQuads(TLVertexList& list, Single dx, Single dy, ColorARGBValue colour) {
  list = NewVertexList<D3DTLVERTEX>();
  const D3DVECTOR half{250, 85, 0};
  AddScreenQuad(list, QuadCorners, D3DVECTOR{280 + dx, 285 + dy, 0}, half, colour, 0, 0, 1, 0.5f);
  AddScreenQuad(list, QuadCorners, D3DVECTOR{695 + dx, 285 + dy, 0}, half, colour, 0, 0.5f, 1, 1);
}

void DrawLogo() {
  if (Logo.size() <= 1) {
    AddLogoQuads(LogoShadow, 2, 2, ColorHSV(-1, 1, 0, 0.8f));
    AddLogoQuads(Logo, 0, 0, ColorHSV(-1, 1, 1, 1));
  }
  const Integer texture = RowTexture(GeomGUIMenu + 2);
  const ColorARGBValue white = ColorHSV(-1, 1, 1, 1);
  SetRenderStates(LastViewMatrix, 5, 6, true, true, white, D3DVECTOR{}, false, false, false, false, 0.1f, 3, 1, false,
                  false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(texture);
  DrawTLVertices(LogoShadow, VertexUpper(LogoShadow), 4, 0);
  SetRenderStates(LastViewMatrix, 2, 1, false, true, white, D3DVECTOR{}, false, false, false, false, 1.0f, 3, 1, false,
                  false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(texture);
  DrawTLVertices(Logo, VertexUpper(Logo), 4, 0);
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
  const GUISprite disabled = MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.5f, 0.5f, 0.5f, 0.5f);
  const GUISprite normal = MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 0.3f, 0.5f, 0.8f);
  const GUISprite hover = MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 0.7f, 0.85f, 1);
  const GUISprite pressed = MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 1, 0.7f, 0.7f);
  const GUISprite icon = MakeSprite(GeomGUIBasic, 2, 0.5f, 0.625f, 0.625f, 0.75f, 1, 1, 1, 1);
  CreateButton(120, 120, 0, 20, 683, 65, 65, disabled, normal, hover, pressed, icon, 49, 49, 0, 0, 0, "",
               "Recover previous game", true);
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
