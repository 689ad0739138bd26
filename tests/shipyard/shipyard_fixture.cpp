/*
 * Brings the game up for each Shipyard test and drives it from outside: helpers turn a button ID
 * or a list row into a pixel position, and that into scripted input frames through ShipyardInput.
 * Drawing calls land in the fixture's two vectors through recorders that hold a pointer to it, so
 * set-up and tear-down must stay paired. A test calls InitShipyard itself, after writing the slot
 * files it wants listed, and StartDisplay before that if it needs real graphics.
 */
#include "tests/shipyard/shipyard_fixture.h"

#include <filesystem>

#include "core/log.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/input.h"
#include "engine/vertices.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "tests/support/game_driver.h"

namespace fs = std::filesystem;

void ShipyardTest::SetUp() {
  ResetAllState();
  game.CopyBuiltContent();
  DeveloperModeAtStart = false;
  Startup.LoadModels = [] { return true; };  // tests that need a hull build their own model
  ASSERT_TRUE(InitGame()) << InitStep;
  DeveloperMode = true;
  for (const std::string& name : ListFiles(DevPath, ".nme")) fs::remove(fs::path(DevPath) / name);
  InitQuadCorners();
  // The clock's count stays at 0, so no measured time passes; a test that needs time sets FrameMs
  // itself.
  SetClockSeam([] { return uint64_t{0}; }, [] { return uint64_t{1000000}; });
  MouseSpeed = 1;
  ScriptedInput = ScriptedInputDevices{};
  ScriptedInput.active = true;
  SetDraw2DRecorder([this](const Draw2DCall& call) { calls2D.push_back(call); });
  SetDraw3DRecorder([this](const Draw3DCall& call) { calls3D.push_back(call); });
}

void ShipyardTest::TearDown() {
  // The recorders go first: they capture this, and nothing released or reset below may call into a
  // fixture that is about to end.
  SetDraw2DRecorder(nullptr);
  SetDraw3DRecorder(nullptr);
  if (displayStarted) ShutdownGraphics();
  else
    for (Integer slot = 1; slot < kSurfaceSlots; ++slot) ReleaseSurface(slot);
  ScriptedInput = ScriptedInputDevices{};
  ResetAllState();
}

void ShipyardTest::StartDisplay() {
  ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
  ASSERT_TRUE(InitGraphics(true));
  displayStarted = true;
  Platform.windowHidden = false;
}

void ShipyardTest::InputFrame(int x, int y, bool left, const std::set<int>& keys) {
  ScriptFrame frame;
  frame.x = x;
  frame.y = y;
  frame.left = left;
  frame.keys = keys;
  ScriptInputFrame(frame);
  ShipyardInput();
}

// A press frame and a release frame, so the next click starts with the button up.
void ShipyardTest::ClickAt(int x, int y) {
  InputFrame(x, y, true);
  InputFrame(x, y, false);
}

void ShipyardTest::ClickButton(Integer id) {
  Integer i = FindButtonIndex(id);
  ASSERT_NE(i, 0) << id;
  const GUIButton& b = GUIButtons[i];
  const GUIWindow& w = GUIWindows[b.ParentIndex];
  ClickAt(w.X + b.X + b.Width / 2, w.Y + b.Y + b.Height / 2);
}

void ShipyardTest::PickSlot(Integer n) {
  Integer i = FindListIndex(100);
  ASSERT_NE(i, 0);
  GUIList& l = GUILists[i];
  if (n < l.ScrollPos || n > l.ScrollPos + l.VisibleRows - 1) ScrollListToItem(100, n, false);
  const GUIWindow& w = GUIWindows[l.ParentIndex];
  // ScrollPos is the first visible row and l is a reference, so a scroll made just above counts
  // here. Slot 40 with ScrollPos 35 is row 5.
  int row = n - static_cast<int>(l.ScrollPos);
  ClickAt(w.X + l.X + 40, w.Y + l.Y + row * l.RowHeight + l.RowHeight / 2);
}

void ShipyardTest::TypeName(const std::string& text) {
  // The box's own text entry has its tests; here the text is committed as Enter commits it.
  Integer i = FindTextBoxIndex(100);
  ASSERT_NE(i, 0);
  GUITextBoxes[i].Lines.Resize(1);
  GUITextBoxes[i].Lines[1] = text;
  // The handler is told its box through TextBoxEvent; setting it back to 0 keeps the event from
  // outliving this call.
  TextBoxEvent = i;
  ShipyardTextChanged();
  TextBoxEvent = 0;
}

std::string ShipyardTest::SlotPath(Integer slot) const { return DevPath + DesignFileName(slot); }

void ShipyardTest::WriteSlot(Integer slot, const std::string& text) const { WriteTextFile(SlotPath(slot), text); }

Integer ShipyardTest::ShownMessage() const {
  Integer w = FindWindowIndex(20);
  if (w == 0) return 0;
  for (Long i = GUITextPanels.Upper(); i >= 1; --i)
    if (GUITextPanels[i].ParentIndex == w) return GUITextPanels[i].RecordNo;
  return 0;
}

Integer ShipyardTest::ButtonState(Integer id) const {
  Integer i = FindButtonIndex(id);
  // -99 tells a missing button from a disabled one, whose state is -1.
  return i == 0 ? Integer{-99} : GUIButtons[i].State;
}

std::vector<Draw2DCall> ShipyardTest::Texts(Integer surface) const {
  std::vector<Draw2DCall> texts;
  for (const Draw2DCall& call : calls2D)
    if (call.kind == Draw2DCall::Text && call.surface == surface) texts.push_back(call);
  return texts;
}

// Type must stay ahead of AIMode: a test changes the class by replacing the first "= Fighter" in
// this text.
std::string FighterFile(const std::string& name) {
  return "[STATS]\r\nRace\t\t= Terran\r\nName\t\t= " + name +
         "\r\nType\t\t= Fighter\r\nAIMode\t\t= Fighter\r\nModel\t\t= 0\r\nWave\t\t= 1\r\nValue\t\t= 100\r\n"
         "ValueLvl\t= 20\r\nHull\t\t= 5\r\nHullLvl\t\t= 1\r\nArmour\t\t= 0\r\nArmrLvl\t\t= 0.1\r\nShield\t\t= 5\r\n"
         "ShldLvl\t\t= 0.5\r\nShldSTR\t\t= 0\r\nShldStrLvl\t= 0.1\r\nSpeed\t\t= 0.005\r\nRotSpeed\t= 0.35\r\n"
         "[STATS-END]\r\n\r\n";
}
