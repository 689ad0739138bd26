// The screen globals, the common reset and prologue of the builders, and the title screen.
//
// The title is the only screen the main loop builds itself. Its timer runs only while the screen
// is fully bright and no fade-out was asked for; two seconds of it park the main-menu command and
// start the fade to black, which stops the timer, so the command is parked once.
#include "core/mainloop.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

Integer Screen = 0;
Integer SubMode = 0;
Integer SelectedMission = 0;
bool SimulationHalted = false;
Single ScreenClock = 0;
Single ScreenClock2 = 0;
Single EmblemClock = 0;
Integer DatabaseTechId = 0;
Integer DatabaseTechList = 0;
Integer SubSelection = 0;
Integer IntelRace = 0;
Integer IntelClass = 0;
Integer IntelRecord = 0;
Integer IntelLevel = 0;

namespace {
constexpr Integer kGUICanvas = 2;  // the full-screen GUI canvas, blanked by every reset
constexpr double kTitleTimerRate = 0.0005;  // per ms: one unit in 2000 ms

// The title picture: one quad over 256..768 x 128..640; built at the first title frame.
TLVertexList TitleQuad;

const TLVertexList& TitleVertices() {
  if (TitleQuad.size() <= 1) {
    TitleQuad = NewVertexList<D3DTLVERTEX>();
    AddScreenQuad(TitleQuad, QuadCorners, D3DVECTOR{512, 384, 0}, D3DVECTOR{256, 256, 0}, ColorHSV(-1, 1, 1, 1), 0, 0,
                  1, 1);
  }
  return TitleQuad;
}
}  // namespace

void ResetScreen(bool clearGame) {
  InitGUI();
  if (clearGame) {
    ActiveEffects.Clear();
    EnemyShips.Clear();
    ResetBattleIndexes();
    ClearSpriteBatches();
  }
  DrawBox2D(kGUICanvas, 0, 0, 1024, 768, RGB(0, 0, 0), RGB(0, 0, 0), 1, 0);
  if (clearGame) {
    DisableAllLights();
    Lights.Clear();
  }
}

void BeginScreen(bool clearGame, Integer screen, bool halted) {
  ResetScreen(clearGame);
  ScreenClock = 0;
  ScreenClock2 = 0;
  SimulationHalted = halted;
  Screen = screen;
  CursorMode = 0;
}

Integer RowTexture(Integer row) { return Geometry.Valid(row) ? Geometry[row].Texture1 : Integer{0}; }

void RestartFrameTimer() {
  InitFrameTimer();
  UpdateFrameTimer();
}

void InitTitleScreen() {
  BeginScreen(true, -1, true);
  Gamma.Target.Brightness = 1.0f;
  RestartFrameTimer();
}

void DrawTitleFrame() {
  if (Gamma.Current.Brightness == 1.0f && Gamma.Target.Brightness == 1.0f) {
    ScreenClock = static_cast<Single>(ScreenClock + kTitleTimerRate * FrameMs);
    if (ScreenClock >= 1.0f) {
      Gamma.PendingCommand = kMainMenuCommand;
      Gamma.Target.Brightness = 0;
    }
  }
  ClearZBuffer();
  const TLVertexList& quad = TitleVertices();
  SetRenderStates(LastViewMatrix, 5, 6, false, true, ColorHSV(-1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(RowTexture(GeomGUIMenu + 3));
  DrawTLVertices(quad, VertexUpper(quad), 4, 0);
}

void ResetScreenState() {
  Screen = 0;
  SubMode = 0;
  SelectedMission = 0;
  SimulationHalted = false;
  ScreenClock = ScreenClock2 = EmblemClock = 0;
  DatabaseTechId = DatabaseTechList = SubSelection = 0;
  IntelRace = IntelClass = IntelRecord = IntelLevel = 0;
  ShieldArcStart = ShieldArcEnd = ShieldArcDirection = ShieldArcPhase = 0;
  ModulePreviews.clear();
  ShipWeaponPreviews.clear();
  EngineGlowPreviews.clear();
  SpriteBatchFlushes = 0;
}
