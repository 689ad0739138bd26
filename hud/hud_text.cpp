// The HUD texts over the mission's 3D scene: the rank medal, points and rank title; the money with
// the salvage rate; the hull, shield and energy bars with their figures and the net power; the
// next-wave clock or the station-lost line; and the end-of-mission banner.
//
// Drawn every mission frame before the GUI windows, halted or not, so the read-outs stay frozen at
// their last values in the pause windows. It reads the mission and draws; nothing else. The masks
// round through FormatNumber (halves away from zero); positions and the net power round half to
// even like every other conversion of the game.
#include <cmath>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "hud/hud.h"
#include "hud/panel.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// Scratch list of the text pass's quads; it keeps its capacity from frame to frame.
TLVertexList TextVerts = NewVertexList<D3DTLVERTEX>();

Integer TextureOf(Integer row) { return Geometry.Valid(row) ? Geometry[row].Texture1 : Integer{0}; }

// The screen-quad pass of the texts: no depth, no lighting, keyed.
void SetHudQuadStates(bool alphaBlend) {
  SetRenderStates(LastViewMatrix, 2, 1, alphaBlend, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false,
                  false, 1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
}

void SetBlend(Long source, Long destination) {
  SetRenderState(RenderStateId::SrcBlend, source);
  SetRenderState(RenderStateId::DestBlend, destination);
}

void DrawQuads(TLVertexList& verts) { DrawTLVertices(verts, VertexUpper(verts), 4, 0); }

void AddIcon(TLVertexList& verts, Single x, Single y, Single u0, Single v0, Single u1, Single v1) {
  AddScreenQuad(verts, QuadCorners, D3DVECTOR{x, y, 0}, D3DVECTOR{16, 16, 0}, ColorHSV(-1, 1, 1, 1), u0, v0, u1, v1);
}

// A bar's fill: the left fraction f of the bar whose centre and half-extent are given.
void AddBarFill(TLVertexList& verts, Single x, Single y, Single w, Single f, ColorARGBValue colour) {
  D3DMATRIX corners = QuadCorners;
  const Single right = static_cast<Single>(2.0 * f - 1);
  corners.m[2][0] = right;
  corners.m[3][0] = right;
  AddScreenQuad(verts, corners, D3DVECTOR{x, y, 0}, D3DVECTOR{w, 9, 0}, colour, 0, 0, 1, 1);
}

Integer Chars(const std::string& s) { return static_cast<Integer>(s.size()); }

// A label centred on the bar centre x, 5.25 pixels a character.
Integer BarLabelX(double centre, const std::string& s) { return RoundInt(centre - 5.25 * Chars(s)); }

void DrawCentredLine(Integer y, const std::string& s, SurfaceColor colour) {
  DrawPanelText(RoundInt(512 - 5.0 * Chars(s)), y, s, 1, 12, colour);
}

constexpr const char* kLostLines[5] = {"", "Kalvyn Station Alpha Destroyed!", "Kalvyn Station Gamma Destroyed!",
                                       "Kalvyn Station Sigma Destroyed!", "Kalvyn Station Omega Destroyed!"};

}  // namespace

void DrawHudText() {
  const StationRec& st = Station;
  const bool shields = st.Shielding.ShieldMaxTotal > 0;
  TLVertexList& verts = TextVerts;

  // Rank medal, point-sampled so the small sheet stays crisp.
  ClearVertexList(verts);
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  GetSpriteSheetCell(0, u0, v0, u1, v1, Mission.PlayerRank, 0.25f, 0, 0);
  AddScreenQuad(verts, QuadCorners, D3DVECTOR{40, 40, 0}, D3DVECTOR{32, 32, 0}, ColorHSV(-1, 1, 1, 1), u0, v0, u1,
                v1);
  SetHudQuadStates(false);
  SetDeviceTexture(TextureOf(GeomGUIMedals));
  SetRenderState(RenderStateId::MagFilter, 1);
  SetRenderState(RenderStateId::MinFilter, 1);
  DrawQuads(verts);

  DrawPanelText(75, 25, "Points: " + FormatNumber(Mission.Points, "0"), 4, 12, kPanelWhite);
  DrawPanelText(75, 40, "Rank: " + RankTitle(Mission.PlayerRank), 2, 8, kPanelWhite);

  // Hull and money icons.
  ClearVertexList(verts);
  AddIcon(verts, 405, 25, 0.5f, 0.5f, 0.75f, 0.75f);
  AddIcon(verts, 830, 60, 0.75f, 0.5f, 1.0f, 0.75f);
  SetHudQuadStates(true);
  SetDeviceTexture(TextureOf(GeomGUIInterface));
  DrawQuads(verts);

  // Money and salvage rate, coloured by the hull's state.
  const Single h = st.HullFraction;
  const SurfaceColor moneyColour = h < 0.25f ? kPanelRed : (h <= 0.5f ? kPanelYellow : kPanelWhite);
  const std::string money = "$" + FormatNumber(Mission.Resources, "0");
  DrawPanelText(850, 50, money, 4, 12, moneyColour);
  const Single salvage = static_cast<Single>(double{st.Engineering.SalvageFactor} * h);
  DrawPanelText(RoundInt(850 + 10.5 * Chars(money)), 50, "(+" + FormatNumber(salvage, "0%") + ")", 4, 8, moneyColour);

  // Energy and shield icons, added over the picture.
  ClearVertexList(verts);
  AddIcon(verts, 830, 25, 0.5f, 0.75f, 0.75f, 1.0f);
  if (shields) AddIcon(verts, 405, 60, 0.75f, 0.75f, 1.0f, 1.0f);
  SetBlend(2, 2);
  DrawQuads(verts);

  // Bar backs: the picture behind darkened to half.
  ClearVertexList(verts);
  const ColorARGBValue grey = ColorHSV(-1, 1, 0.5f, 1);
  AddScreenQuad(verts, QuadCorners, D3DVECTOR{525, 25, 0}, D3DVECTOR{100, 10, 0}, grey, 0, 0, 1, 1);
  AddScreenQuad(verts, QuadCorners, D3DVECTOR{930, 25, 0}, D3DVECTOR{80, 10, 0}, grey, 0, 0, 1, 1);
  if (shields) AddScreenQuad(verts, QuadCorners, D3DVECTOR{525, 60, 0}, D3DVECTOR{100, 10, 0}, grey, 0, 0, 1, 1);
  SetDeviceTexture(TextureOf(GeomGUINull));
  SetBlend(1, 4);
  DrawQuads(verts);

  // Bar fills, added onto the backs: the hull from green through yellow to red.
  ClearVertexList(verts);
  const double fh = h;
  const Single r = static_cast<Single>(fh >= 0.5 ? 2 - 2 * fh : 1);
  const Single g = static_cast<Single>(fh >= 0.5 ? 1 : 2 * fh);
  AddBarFill(verts, 525, 25, 100, h, ColorARGB(r, g, 0, 1));
  if (shields) AddBarFill(verts, 525, 60, 100, st.Shielding.ShieldFraction, ColorARGB(0.3f, 0.5f, 1.0f, 1.0f));
  AddBarFill(verts, 930, 25, 80, st.Power.EnergyFraction, ColorARGB(1.0f, 0.8f, 0.3f, 1.0f));
  SetBlend(2, 2);
  DrawQuads(verts);

  const std::string hull = FormatNumber(st.Hull, "0") + "/" + FormatNumber(st.MaxHull, "0");
  DrawPanelText(BarLabelX(525, hull), 16, hull, 1, 12, kPanelWhite);
  if (shields) {
    const Single charge = st.Shielding.ShieldTotal < 0 ? 0.0f : st.Shielding.ShieldTotal;
    const std::string shield = FormatNumber(charge, "0") + "/" + FormatNumber(st.Shielding.ShieldMaxTotal, "0");
    DrawPanelText(BarLabelX(525, shield), 51, shield, 1, 12, kPanelWhite);
  }

  const Long net = RoundLong(double{st.Power.PowerOutput} - st.Power.PowerSupplied);
  const bool short_ = net < 0;
  const std::string power = (short_ ? "(" : "(+") + FormatNumber(net, "0") + "MW)";
  const SurfaceColor powerColour = short_ ? kPanelRed : kPanelWhite;
  const std::string energy = FormatNumber(st.Power.StoredEnergy, "0");
  const double e = Chars(energy), p = Chars(power);
  DrawPanelText(RoundInt(935 - 5.25 * e - 4 * p), 16, energy, 1, 12, powerColour);
  DrawPanelText(RoundInt(935 + 5.25 * e - 4 * p), 16, power, 1, 8, powerColour);

  if (IsTrue(Mission.TutorialState.TutorialMode)) return;
  const bool lost = !IsTrue(st.Exists);
  if (!lost) {
    const WaveState& w = Mission.WaveState;
    const double left = std::floor((double{w.WaveInterval} - w.WaveTimer) * 0.001);
    Long t = static_cast<Long>(left);
    Long m = 0;
    while (t >= 60) {
      t -= 60;
      ++m;
    }
    DrawCentredLine(550, "Next Wave: " + FormatNumber(m, "00") + ":" + FormatNumber(t, "00"), kPanelWhite);
  } else {
    const bool named = SelectedMission >= 1 && SelectedMission <= 4;
    DrawCentredLine(550, named ? kLostLines[SelectedMission] : "", kPanelRed);
  }
  if (Mission.Difficulty == 0) {
    DrawCentredLine(535, "TRAINING SIMULATION", kPanelWhite);
  } else if (Mission.PlayerRank == Mission.TargetRank) {
    DrawCentredLine(535, "MISSION COMPLETE", kPanelWhite);
  } else if (lost) {
    DrawCentredLine(535, "MISSION FAILURE", kPanelRed);
  }
}
