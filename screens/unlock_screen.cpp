// The technology-unlocked screen (screen 5): the reward of a sector completed at the top rank
// shown on a showcase station in a scene of its own (unlock_scenes.cpp), with its name, its
// description, its large emblem and its turning preview, to "Unlock.mp3". Its one button (Esc)
// fades back to mission select with the sector still chosen.
//
// The item is the sector, 1 .. 4; the page and the description follow SelectedMission, which the
// results left on that sector. The emblem's quads are built once with the screen.
#include <array>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kUnlockScreen = 5;
constexpr Integer kUnlockWindow = 700, kContinueButton = 700, kDescriptionPanel = 700;
constexpr Integer kWindowSlot = 3, kWindowKind = 1700;
constexpr Integer kDescriptionBase = 100;  // the description of item i is message record 100 + i

struct Reward {
  const char* Title;
  Single U0, V0, U1, V1;  // the emblem's cell on GeomGUIBasic + 4
  Integer PreviewHardpoint;
  double PreviewScale;     // times the model's extent
};
constexpr std::array<Reward, 4> kRewards = {{
    {"ELECTROMAGNETIC PULSE", 0, 0, 0.5f, 0.5f, 7, 1.5},
    {"GRAVITY WELL GENERATOR", 0.5f, 0, 1, 0.5f, 7, 1.5},
    {"TESSERACT FIELD", 0, 0.5f, 0.5f, 1, 7, 1.5},
    {"ANCIENT DRONE WEAPON", 0.5f, 0.5f, 1, 1, 3, 2},
}};

const Reward* RewardOf(Integer item) {
  return item >= 1 && item <= 4 ? &kRewards[static_cast<size_t>(item - 1)] : nullptr;
}

// The emblem: additive quads, so the Omega emblem drawn twice shows brighter and Vela's gets a
// half-bright second quad.
TLVertexList Emblem;

void BuildEmblem(Integer item) {
  if (Emblem.empty()) Emblem = NewVertexList<D3DTLVERTEX>();
  ClearVertexList(Emblem);
  const Reward* reward = RewardOf(item);
  if (!reward) return;
  auto quad = [&](Single value) {
    AddScreenQuad(Emblem, QuadCorners, D3DVECTOR{325, 330, 0}, D3DVECTOR{160, 160, 0}, ColorHSV(-1, 1, value, 1),
                  reward->U0, reward->V0, reward->U1, reward->V1);
  };
  quad(1);
  if (item == 4) quad(1);
  if (item == 2) quad(0.5f);
}

void DrawEmblem() {
  SetRenderStates(LastViewMatrix, 3, 2, true, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(RowTexture(static_cast<Integer>(GeomGUIBasic + 4)));
  DrawTLVertices(Emblem, VertexUpper(Emblem), 4, 0);
}

// The unlocked technology turning in view 3, sized by its model.
void DrawUnlockedPreview() {
  const Reward* reward = RewardOf(SelectedMission);
  const Integer hp = reward ? reward->PreviewHardpoint : Integer{7};
  if (!Station.Hardpoints.Valid(hp)) return;
  Integer index = 0;
  const TechCommon& tech = GetTechCommon(index, Station.Hardpoints[hp].TechId);
  // Without a sound model there is nothing to size the preview by: it is left out.
  const Long row = Long{GeomHardpoints} + tech.BaseModel;
  if (!Geometry.Valid(row) || !Models.Valid(Geometry[row].Model1)) return;
  const Model& model = Models[Geometry[row].Model1];
  if (!(model.ScaleX > 0)) return;
  const double size = model.ScaleX * (reward ? reward->PreviewScale : 1.5);
  const D3DMATRIX world = BuildWorldMatrix(1.15f, 1.15f, 1.15f, 0, static_cast<Single>(double{ScreenClock} * 360), 0,
                                           0, static_cast<Single>(-0.35 * size), 0, 0, 0, 0);
  RestoreView(3);
  DrawPreviewModule(tech.ID, world, static_cast<Single>(1.2 / size), RandomSingle(0.65f, 0.85f));
  RestoreView(1);
}
}  // namespace

void ShowTechnologyUnlocked(Integer item) {
  BeginScreen(true, kUnlockScreen, false);
  SubMode = 0;
  SetupUnlockBackdrop(item);
  PlayMusic("Unlock.mp3");
  CreateWindow(kWindowSlot, kUnlockWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, kWindowKind, false, 0, 0, 1.0f,
               1.0f, 0);
  CreateBackButton(kContinueButton, kMissionSelectCommand, kUnlockWindow, 670, 440);
  CreateTextPanel(kDescriptionPanel, kUnlockWindow, 30, 350, "Kalvyn.msg",
                  MakeSprite(GeomGUINull, 5, 0, 0, 1, 1, 1, 0.25f, 0.25f, 0.25f), 8, 50,
                  static_cast<Integer>(SelectedMission + kDescriptionBase), std::string());
  BuildEmblem(item);
  Gamma.Target.Brightness = 1.0f;  // entered in the dark
  RestartFrameTimer();
}

void ShowUnlockedReward(Integer) { ShowTechnologyUnlocked(SelectedMission); }

void PaintUnlockPage(Integer X1, Integer Y1, Integer, Integer, Integer SurfaceSlot) {
  const SurfaceColor white = RGB(255, 255, 255);
  DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + 30), static_cast<Integer>(Y1 + 30), "NEW TECHNOLOGY UNLOCKED!", 1,
             20, white, true);
  if (const Reward* reward = RewardOf(SelectedMission))
    DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + 30), static_cast<Integer>(Y1 + 330), reward->Title, 1, 12, white,
               true);
}

void DrawUnlockFrame() {
  ModulePreviews.clear();  // the records hold one frame; clearing keeps their storage
  AdvancePreviewClock();
  DrawBackdropLayers();
  DrawMenuTitleOverlay();
  DrawGUI();
  DrawUnlockedPreview();
  DrawEmblem();
}
