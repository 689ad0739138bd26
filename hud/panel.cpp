// The centre panel of the mission screen: the live read-out drawn every frame over window 600,
// after the GUI and the radar. It darkens the preview square, then draws the open popup's panel
// or, with no popup, the panel of the selection: the station summary when nothing is selected.
//
// The panel keeps nothing between frames: its one screen-vertex list is scratch that keeps its
// capacity. It sets no projection of its own (see hud/panel.h) and leaves saved view 3 in force
// after a miniature, for the renderer to replace.
#include <string>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "core/format.h"
#include "hud/hud.h"
#include "hud/panel.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// The scratch list of the panel's screen quads.
TLVertexList PanelVerts = NewVertexList<D3DTLVERTEX>();

// The model and textures of the station's asset row, or null when the row holds no model.
Model* StationModel() {
  if (!Geometry.Valid(GeomStationModel)) return nullptr;
  const Integer m = Geometry[GeomStationModel].Model1;
  if (!Models.Valid(m) || Models[m].Objects.Upper() < 1) return nullptr;
  return &Models[m];
}

}  // namespace

void DrawPanelText(Integer x, Integer y, const std::string& text, Integer font, Integer size, SurfaceColor colour) {
  if (text.empty()) return;  // an empty line draws nothing
  DrawText2D(0, x, y, text, font, size, colour, true);
}

void SetPreviewSquareStates() {
  SetRenderStates(LastViewMatrix, 1, 4, true, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : Integer{0});
}

void DrawPanelFrame(TLVertexList& verts) {
  ClearVertexList(verts);
  AddScreenQuad(verts, QuadCorners, D3DVECTOR{327, 670, 0}, D3DVECTOR{70, 70, 0}, ColorHSV(-1, 1, 0.5f, 1), 0, 0, 1,
                1);
  SetPreviewSquareStates();
  DrawTLVertices(verts, VertexUpper(verts), 4, 0);
}

void SetMiniatureHullStates() {
  SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, 0.05f, 1), D3DVECTOR{}, true, true, true, true, 1.0f,
                  3, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
}

void SetMiniatureGlowStates(ColorARGBValue ambient, const D3DVECTOR& lightPoint) {
  SetRenderStates(ViewMatrix, 2, 2, true, false, ambient, lightPoint, false, true, false, false, 1.0f, 3, 3, true,
                  true, true, 4, false, ColorARGBValue{0}, 0.004f);
}

void ClearPreviewDepth() {
  RestoreView(3);
  ClearZBufferRect(Viewport.X, Viewport.Y, Viewport.Width, Viewport.Height);
}

void DrawStationMiniature() {
  ClearPreviewDepth();
  Model* m = StationModel();
  if (m == nullptr) return;
  const GeometryRec& row = Geometry[GeomStationModel];
  ModelObject& part = m->Objects[1];
  const Long count = static_cast<Long>(part.Vertices.size());

  SetMiniatureHullStates();
  const Single turn = static_cast<Single>(double{ScreenClock} * 360);
  const D3DMATRIX world = BuildWorldMatrix(0.35f, 0.35f, 0.35f, 0, turn, 0, 0, 0.25f, 0, 0, 0, 0);
  SetWorldTransform(world);
  D3DMATERIAL7 material = m->Material;
  material.diffuse.a = 1;
  material.ambient.a = 1;
  SetMaterial(material);
  // The wreck shows in the miniature well before the world's station changes its texture.
  const Integer wreckRow = static_cast<Integer>(GeomStationModel + 1);
  const bool wreck = Station.DeathStep >= 25 && Geometry.Valid(wreckRow);
  SetDeviceTexture(wreck ? Geometry[wreckRow].Texture1 : row.Texture1);
  DrawVertices(part, count, 4, 0);

  if (!IsTrue(Station.Exists)) return;
  const Single b = RandomSingle(0.65f, 0.85f);
  SetMiniatureGlowStates(ColorHSV(220, 0.4f, b, 1), Station.Position);
  SetWorldTransform(world);
  SetDeviceTexture(row.Texture2);
  DrawVertices(part, count, 4, 0);
}

void DrawHudPanel() {
  TLVertexList& verts = PanelVerts;
  DrawPanelFrame(verts);
  switch (SubMode) {
    case 0: break;
    case 1: DrawTargetingPopupPanel(verts); return;
    case 2: DrawOrdnancePopupPanel(verts); return;
    case 3: DrawProductionPopupPanel(verts); return;
    case 4: DrawDeviceSettingsPopupPanel(verts); return;
    default: return;
  }
  const SelectionState& s = Mission.PointerState.SelectionState;
  if (s.Selection.Upper() == 0) {
    DrawStationSummary(verts);
  } else if (s.SelectionKind == 1) {
    if (s.Selection.Upper() == 1) {
      DrawModulePanel(verts);
    } else {
      DrawMultiSelectionPanel(verts);
    }
  } else if (s.SelectionKind == 4) {
    DrawEnemyShipPanel(verts);
  }
}

namespace {

constexpr const char* kStationNames[5] = {"", "Kalvyn Station Alpha", "Kalvyn Station Gamma", "Kalvyn Station Sigma",
                                          "Kalvyn Station Omega"};
constexpr const char* kDifficultyLines[5] = {"Difficulty: Practise Mode", "Difficulty: Easy", "Difficulty: Normal",
                                             "Difficulty: Hard", "Difficulty: Very Hard"};

}  // namespace

void DrawStationSummary(TLVertexList& verts) {
  DrawStationMiniature();

  const bool named = SelectedMission >= 1 && SelectedMission <= 4;
  DrawPanelText(420, 610, named ? kStationNames[SelectedMission] : "", 1, 12, kPanelWhite);
  DrawPanelText(420, 635, "Technology Level: " + RomanNumeral(static_cast<Integer>(Station.TechLevel + 1), kTrue), 0, 10,
                kPanelWhite);

  Single value = 0;
  Long free = 0;
  const Long slots = Station.Hardpoints.Upper();
  for (Long i = 1; i <= slots; ++i) {
    const Hardpoint& h = Station.Hardpoints[i];
    value = static_cast<Single>(double{value} + h.InvestedValue);
    if (h.TechId == 700) ++free;
  }
  DrawPanelText(420, 650, "Total Value: $" + FormatNumber(value, "0"), 0, 10, kPanelWhite);
  // The command tower's slot is never free, so it is left out of the total.
  const Long total = slots > 0 ? slots - 1 : 0;
  DrawPanelText(420, 675, "Available Hardpoints: " + FormatNumber(free, "00") + "/" + FormatNumber(total, "00"), 0, 10,
                kPanelWhite);
  DrawPanelText(420, 700, "Current Wave: " + FormatNumber(Long{Mission.WaveState.CurrentWave}, "0"), 0, 10,
                kPanelWhite);
  Single kills = 0;
  for (size_t c = 1; c <= 6; ++c) kills = static_cast<Single>(double{kills} + Mission.Kills[c]);
  DrawPanelText(600, 700, "Kills: " + FormatNumber(kills, "0"), 0, 10, kPanelWhite);
  const Integer d = Mission.Difficulty;
  DrawPanelText(420, 715, d >= 0 && d <= 4 ? kDifficultyLines[d] : "", 0, 10, kPanelWhite);
}
