// The multi-selection panel: two to five selected slots shown in the row of five squares to the
// right of the preview, each with its turning module, its level and a bar for work under way (green
// growing for a build or upgrade, red shrinking for a salvage); the heading counts the selection
// or names the focused slot; the total value; the hint for Tab; the station miniature.
//
// Slot k is the 60-pixel square centred at (67k + 383, 670); its model is drawn into the viewport
// one pixel inside it, the rectangle the input step also takes as the slot's click target. The
// focus is read only while it names an entry of the selection: any other value counts as none.
#include <cmath>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "hud/panel.h"
#include "hud/panel_parts.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

constexpr Integer kSlots = 5;
constexpr Integer kSalvage = 700;

Single SlotCentreX(Integer k) { return static_cast<Single>(67 * k + 383); }

// The hardpoint of selection entry k, or nullptr when the entry names no slot.
const Hardpoint* SelectedSlot(Integer k) {
  const List<Integer>& sel = Mission.PointerState.SelectionState.Selection;
  if (!sel.Valid(k) || !Station.Hardpoints.Valid(sel[k])) return nullptr;
  return &Station.Hardpoints[sel[k]];
}

// Appends slot k's work bar: the share of the build time gone, or for a salvage the share left. A
// technology without a build time counts as done.
void AddBuildBar(TLVertexList& verts, Integer k, const Hardpoint& h) {
  if (h.PendingTech == 0) return;
  double duration = 2.0;
  if (!IsTrue(Mission.TutorialState.TutorialMode)) {
    Integer familyIndex = 0;
    duration = GetTechCommon(familyIndex, h.PendingTech).Time;
  }
  const double left = duration > 0 ? h.BuildTimeLeft / duration : 0.0;
  const bool salvage = h.PendingTech == kSalvage;
  const ColorARGBValue colour = ColorHSV(salvage ? 0 : 120, 1, 1, 1);
  const Single end = static_cast<Single>(salvage ? 2 * left - 1 : 2 * (1 - left) - 1);
  D3DMATRIX corners = ZeroMatrix();
  const Single rows[4][2] = {{-1, 0.7f}, {-1, 0.9f}, {end, 0.7f}, {end, 0.9f}};
  for (int r = 0; r < 4; ++r) {
    corners.m[r][0] = rows[r][0];
    corners.m[r][1] = rows[r][1];
  }
  AddScreenQuad(verts, corners, D3DVECTOR{SlotCentreX(k), 670, 0}, D3DVECTOR{28, 30, 0}, colour, 0, 0, 1, 1);
}

// The collected bars, added to what lies under them.
void DrawBuildBars(const TLVertexList& verts) {
  if (VertexUpper(verts) == 0) return;
  SetRenderStates(ViewMatrix, 2, 2, true, true, ColorHSV(-1, 1, 1, 1), Station.Position, false, false, false, false,
                  1.0f, 3, 3, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : Integer{0});
  DrawTLVertices(verts, VertexUpper(verts), 4, 0);
}

std::string LevelNumeral(const Hardpoint& h) { return RomanNumeral(h.UpgradeCount, kTrue); }

}  // namespace

Single PanelModuleExtent(const TechCommon& tech, bool shrinkEveryHead) {
  const Long row = Long{GeomHardpoints} + tech.BaseModel;
  const Integer slot = Geometry.Valid(row) ? Geometry[row].Model1 : Integer{0};
  Single s = Models.Valid(slot) ? Models[slot].ScaleX : 0.0f;
  if (s == 0 || !std::isfinite(s)) s = 1;
  if (tech.AuxModel > 0 && (shrinkEveryHead || tech.ID < 780)) s = static_cast<Single>(double{s} * 1.5);
  return s;
}

void DrawTurningModule(const TechCommon& tech, Single extent) {
  const Single turn = static_cast<Single>(double{ScreenClock} * 360);
  const D3DMATRIX world =
      BuildWorldMatrix(1, 1, 1, 0, turn, 0, 0, static_cast<Single>(-0.3 * extent), 0, 0, 0, 0);
  DrawModule(tech.ID, world, D3DVECTOR{}, D3DVECTOR{}, static_cast<Single>(1.2 / extent),
             RandomSingle(0.65f, 0.85f), 0, 0);
}

void DrawMultiSelectionPanel(TLVertexList& verts) {
  const SelectionState& state = Mission.PointerState.SelectionState;
  const Long n = state.Selection.Upper();
  const Integer focus = state.SelectionFocus >= 1 && state.SelectionFocus <= n ? state.SelectionFocus : Integer{0};

  // The five squares, darkened with the frame set-up's pass as it stands.
  ClearVertexList(verts);
  for (Integer k = 1; k <= kSlots; ++k)
    AddScreenQuad(verts, QuadCorners, D3DVECTOR{SlotCentreX(k), 670, 0}, D3DVECTOR{30, 30, 0},
                  ColorHSV(-1, 1, 0.5f, 1), 0, 0, 1, 1);
  DrawTLVertices(verts, VertexUpper(verts), 4, 0);

  // Outlines: red for the slots the orders act on, white for the others.
  ClearVertexList(verts);
  for (Integer k = 1; k <= kSlots; ++k) {
    const bool acted = k <= n && (focus == 0 || focus == k);
    AddScreenQuadOutline(verts, QuadCorners, D3DVECTOR{SlotCentreX(k), 670, 0}, D3DVECTOR{30, 30, 0},
                         acted ? ColorHSV(0, 1, 1, 1) : ColorHSV(-1, 1, 1, 1));
  }
  SetRenderState(RenderStateId::FillMode, 2);
  SetRenderState(RenderStateId::SrcBlend, 2);
  SetRenderState(RenderStateId::DestBlend, 2);
  DrawTLVertices(verts, VertexUpper(verts), 2, 0);

  // Each module in its own slot's viewport; the bars collect meanwhile.
  ClearZBuffer();
  ClearVertexList(verts);
  RestoreView(3);
  for (Integer k = 1; k <= n && k <= kSlots; ++k) {
    const Hardpoint* h = SelectedSlot(k);
    if (h == nullptr) continue;
    Integer familyIndex = 0;
    const TechCommon& tech = GetTechCommon(familyIndex, h->TechId);
    const Single extent = PanelModuleExtent(tech, false);
    SetViewport(static_cast<Integer>(67 * k + 354), 641, static_cast<Integer>(67 * k + 412), 699);
    DrawTurningModule(tech, extent);
    AddBuildBar(verts, k, *h);
  }
  SetViewport(0, 0, 1024, 768);
  DrawBuildBars(verts);

  if (focus == 0) {
    DrawPanelText(421, 610, "Selected Hardpoints: " + FormatNumber(Long{n}, "0"), 1, 12, kPanelWhite);
  } else if (const Hardpoint* h = SelectedSlot(focus)) {
    Integer familyIndex = 0;
    const TechCommon& tech = GetTechCommon(familyIndex, h->TechId);
    DrawPanelText(420, 610, "Selected: " + tech.MdleName + " Lv " + LevelNumeral(*h), 1, 12, kPanelWhite);
  }

  // Levels end at each slot's lower right corner (7 pixels a character at size 8).
  Single total = 0;
  for (Integer k = 1; k <= n && k <= kSlots; ++k) {
    const Hardpoint* h = SelectedSlot(k);
    if (h == nullptr) continue;
    total = static_cast<Single>(double{total} + h->InvestedValue);
    const std::string level = LevelNumeral(*h);
    DrawPanelText(static_cast<Integer>(67 * k + 412 - 7 * static_cast<Long>(level.size())), 687, level, 0, 8,
                  kPanelWhite);
  }
  const std::string value = "Total Value: $" + FormatNumber(total, "0");
  DrawPanelText(static_cast<Integer>(760 - 8 * static_cast<Long>(value.size())), 713, value, 0, 10, kPanelWhite);
  DrawPanelText(420, 713, "Press TAB to cycle", 0, 10, kPanelWhite);

  DrawStationMiniature();
}
