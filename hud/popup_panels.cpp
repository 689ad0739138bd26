// The read-outs of the four popups in the centre panel, drawn every frame while their popup is
// open: targeting (the selected module or the station, and the toggles in words), ordnance (the
// chosen type's look and preferences), production (the chosen type's stock, order, progress and
// prices, and the stock under every item) and device settings (the EMP or tesseract trigger rule).
//
// The targeting column reads the popup's buttons, not the preferences, so it says what the toggles
// show. The ordnance look animates on ScreenClock2, the only state these panels write: the
// ordnance and production popups share it, so the look runs on when the player switches between
// them. Its sprites go through the battle's sprite batches, emptied first and flushed into the
// preview square.
#include <functional>
#include <string>
#include <utility>

#include "core/format.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "hud/panel.h"
#include "hud/panel_parts.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

constexpr Integer kOn = 2;
constexpr D3DVECTOR kLookStretch{0.707f, 0, 0.707f};
constexpr Integer kTrailGraphic = 42;

std::function<void(const PanelSpriteCall&)> SpriteRecorder;

std::string Whole(Long value) { return FormatNumber(value, "0"); }
std::string Whole(Single value) { return FormatNumber(value, "0"); }

bool ButtonOn(Integer id) {
  const Integer i = FindButtonIndex(id);
  return i != 0 && GUIButtons[i].State == kOn;
}

// ---- Targeting --------------------------------------------------------------------------------

// One line of the column: the word for the toggle's state.
struct ToggleLine {
  Integer Button;
  const char* On;
  const char* Off;
  Integer X, Y;
};
constexpr ToggleLine kToggleLines[] = {
    {651, "Automatic", "Manual", 691, 630}, {649, "Massed", "Single", 699, 660},
    {648, "Heaviest", "Lightest", 699, 670}, {647, "Shielded", "No Shield", 699, 680},
    {650, "Activated", "Stand-by", 699, 710},
};

const Hardpoint* SlotOfEntry(Integer k) {
  const List<Integer>& sel = Mission.PointerState.SelectionState.Selection;
  if (!sel.Valid(k) || !Station.Hardpoints.Valid(sel[k])) return nullptr;
  return &Station.Hardpoints[sel[k]];
}

// ---- The ordnance look ------------------------------------------------------------------------

void AddLookSprite(const D3DVECTOR& pos, Integer gfx, Integer hue, Single sx, Single sy, Single sz, Single phase,
                   const D3DVECTOR& stretch, Single saturation, Single value) {
  D3DVECTOR axis{};
  if (SpriteRecorder)
    SpriteRecorder(PanelSpriteCall{pos, gfx, hue, D3DVECTOR{sx, sy, sz}, phase, axis, stretch, saturation, value, 0, 0});
  AddEffectSprite(pos, gfx, hue, sx, sy, sz, phase, axis, stretch, saturation, value, 0, 0);
}

// The look's phase runs on by a graphic's rate; past 1 it starts again (exactly 1 stays).
void AdvanceLookClock(Integer gfx) {
  ScreenClock2 = static_cast<Single>(double{ScreenClock2} + double{GetEffectAnimRate(gfx)} * FrameMs);
  if (ScreenClock2 > 1) ScreenClock2 = static_cast<Single>(double{ScreenClock2} - 1);
}

// The projectile look of an ordnance type, animated in the preview square.
void DrawOrdnanceLook(const OrdnanceTech& type) {
  ClearPreviewDepth();
  ClearSpriteBatches();
  const Graphic& g = type.Graphic;
  const D3DVECTOR origin{};
  switch (type.Weapon.Type) {
    case WeaponMissile: {
      AddLookSprite(origin, static_cast<Integer>(g.GFX - 4), g.Colour, 1.25f, 1.25f, 1.25f, ScreenClock2, kLookStretch,
                    g.Saturation, 1);
      AddLookSprite(origin, 15, g.Colour, 3, 3, 3, ScreenClock2, kLookStretch, g.Saturation, 1);
      AddLookSprite(origin, 14, g.Colour, 3, 3, 4, ScreenClock2, kLookStretch, g.Saturation, 1);
      AdvanceLookClock(kTrailGraphic);
      // The white trail runs out along -stretch from the body and starts again.
      for (int k = 0; k < 8; ++k) {
        Single p = static_cast<Single>(double{ScreenClock2} + 0.125 * k);
        if (p > 1) p = static_cast<Single>(double{p} - 1);
        const double d = -10.0 * p;
        const D3DVECTOR pos{static_cast<Single>(kLookStretch.x * d), 0, static_cast<Single>(kLookStretch.z * d)};
        AddLookSprite(pos, kTrailGraphic, -1, 3.5f, 3.5f, 3.5f, p, kLookStretch, 1, 0.5f);
      }
      break;
    }
    case WeaponTorpedo:
      AdvanceLookClock(g.GFX);
      AddLookSprite(origin, g.GFX, g.Colour, 2, 2, 2, ScreenClock2, D3DVECTOR{}, g.Saturation, 1);
      break;
    case WeaponDrone:
      AdvanceLookClock(g.GFX);
      AddLookSprite(origin, g.GFX, g.Colour, 2.5f, 2.5f, 2.5f, ScreenClock2, kLookStretch, g.Saturation, 1);
      AddLookSprite(D3DVECTOR{-2, 0, -5}, g.GFX, g.Colour, 3.5f, 3.5f, 3.5f, ScreenClock2, kLookStretch, g.Saturation,
                    1);
      AddLookSprite(D3DVECTOR{-1.5f, 0, 0}, g.GFX, g.Colour, 1.5f, 1.5f, 1.5f, ScreenClock2, kLookStretch,
                    g.Saturation, 1);
      break;
    default: break;  // no look, and the clock stands
  }
  FlushSpriteBatches();
}

// The chosen ordnance type (SubSelection), or false when there is none at that index.
bool ChosenOrdnance(const OrdnanceTech*& type, const OrdnanceState*& state) {
  const Integer t = SubSelection;
  if (!TechTables.OrdnanceTechs.Valid(t) || !Station.OrdnanceStates.Valid(t)) return false;
  type = &TechTables.OrdnanceTechs[t];
  state = &Station.OrdnanceStates[t];
  return true;
}

// Units still to make: the order, or for automatic production what the stock lacks of its limit.
Long PendingUnits(const OrdnanceTech& type, const OrdnanceState& state) {
  if (state.Queued >= 0) return state.Queued;
  const Long lacking = Long{type.Max} - state.Stock;
  return lacking > 0 ? lacking : 0;
}

// The stock of every type that has an enabled item button, under its button.
void DrawStockCounts() {
  const bool unlocked = HighScores[4].Unlocked;
  for (Long i = 1; i <= Station.OrdnanceStates.Upper(); ++i) {
    if (!TechTables.OrdnanceTechs.Valid(i)) continue;
    if (TechTables.OrdnanceTechs[i].Tech > Station.TechLevel + 1) continue;
    if (i > 8 && !unlocked) continue;
    const std::string s = Whole(Long{Station.OrdnanceStates[i].Stock});
    DrawPanelText(static_cast<Integer>(405 + 35 * i - 7 * static_cast<Long>(s.size())), 722, s, 1, 8, kPanelWhite);
  }
}

// ---- Device settings --------------------------------------------------------------------------

const char* ModeLine() {
  return IsTrue(Station.ManualDischarge) ? "Manual discharge mode selected" : "Automatic discharge mode selected";
}

}  // namespace

void SetPanelSpriteRecorder(std::function<void(const PanelSpriteCall&)> recorder) {
  SpriteRecorder = std::move(recorder);
}

void DrawTargetingPopupPanel(TLVertexList&) {
  const SelectionState& state = Mission.PointerState.SelectionState;
  const Long n = state.Selection.Upper();
  const Integer focus = state.SelectionFocus >= 1 && state.SelectionFocus <= n ? state.SelectionFocus : Integer{0};

  if (n > 1) {
    DrawStationMiniature();
  } else if (const Hardpoint* h = SlotOfEntry(1)) {
    Integer familyIndex = 0;
    const TechCommon& tech = GetTechCommon(familyIndex, h->TechId);
    const Single extent = PanelModuleExtent(tech, true);
    ClearPreviewDepth();
    DrawTurningModule(tech, extent);
  }

  DrawPanelText(420, 610, "Setup Module Targeting", 1, 12, kPanelWhite);

  if (focus == 0 && n > 1) {
    DrawPanelText(420, 720, "Selected Hardpoints: " + Whole(Long{n}), 0, 10, kPanelWhite);
  } else if (const Hardpoint* h = SlotOfEntry(n == 1 ? Integer{1} : focus)) {
    Integer familyIndex = 0;
    const TechCommon& tech = GetTechCommon(familyIndex, h->TechId);
    DrawPanelText(420, 720, "Selected: " + tech.MdleName + " Lv " + RomanNumeral(h->UpgradeCount, kTrue), 0, 10,
                  kPanelWhite);
  }

  for (const ToggleLine& line : kToggleLines)
    DrawPanelText(line.X, line.Y, ButtonOn(line.Button) ? line.On : line.Off, 0, 8, kPanelWhite);
  DrawPanelText(691, 650, "Priority:", 0, 8, kPanelWhite);
  DrawPanelText(691, 700, "Defenses:", 0, 8, kPanelWhite);
}

void DrawOrdnancePopupPanel(TLVertexList&) {
  const OrdnanceTech* type = nullptr;
  const OrdnanceState* state = nullptr;
  if (!ChosenOrdnance(type, state)) return;
  DrawOrdnanceLook(*type);

  const TargetingPrefs& prefs = state->Prefs;
  DrawPanelText(420, 610, "Setup " + type->Name + " Targeting", 1, 12, kPanelWhite);
  DrawPanelText(630, 635, "Priority Target:", 0, 8, kPanelWhite);
  DrawPanelText(638, 645, IsTrue(prefs.PreferMassed) ? "Massed" : "Single", 0, 8, kPanelWhite);
  DrawPanelText(638, 655, IsTrue(prefs.PreferHeaviest) ? "Heaviest" : "Lightest", 0, 8, kPanelWhite);
  DrawPanelText(638, 665, IsTrue(prefs.PreferShielded) ? "Shielded" : "Unshielded", 0, 8, kPanelWhite);
  DrawPanelText(630, 685, IsTrue(prefs.PointDefence) ? "Defenses: Enabled" : "Defenses: Disabled", 0, 8,
                kPanelWhite);
}

void DrawProductionPopupPanel(TLVertexList&) {
  if (FindButtonIndex(621) == 0) {
    const std::string notice = "Production currently unavailable";
    DrawPanelText(420, 610, "Production Menu", 1, 12, kPanelWhite);
    DrawPanelText(static_cast<Integer>(582 - 4 * static_cast<Long>(notice.size())), 668, notice, 2, 10, kPanelWhite);
    DrawStationMiniature();
    return;
  }
  const OrdnanceTech* type = nullptr;
  const OrdnanceState* state = nullptr;
  if (!ChosenOrdnance(type, state)) return;
  DrawOrdnanceLook(*type);

  DrawPanelText(420, 610, type->Name + " Production", 1, 12, kPanelWhite);
  const Long pending = PendingUnits(*type, *state);
  const std::string order = "Stock: x" + Whole(Long{state->Stock}) + " +" + Whole(pending);
  DrawPanelText(420, 635, order, 0, 10, kPanelWhite);
  const Integer after = static_cast<Integer>(420 + 8 * static_cast<Long>(order.size()));
  if (IsTrue(state->Paused)) {
    DrawPanelText(after, 635, " PAUSED", 0, 10, kPanelRed);
  } else {
    // A type without a price has nothing to pay off: it shows no progress.
    const Single share = type->Cost != 0 ? static_cast<Single>(double{state->Progress} / type->Cost * 100) : 0.0f;
    DrawPanelText(after, 635, " (" + Whole(share) + "%)", 0, 10, kPanelWhite);
  }

  const Single total = static_cast<Single>(double(Long{type->Cost} * pending) - state->Progress);
  const bool unaffordable = static_cast<Single>(Mission.Resources) < total;
  DrawPanelText(420, 650, "Unit cost: $" + Whole(Long{type->Cost}) + " (Total: $" + Whole(total) + ")", 0, 10,
                unaffordable ? kPanelRed : kPanelWhite);

  const Weapon& w = type->Weapon;
  std::string figures = "DMG: " + Whole(static_cast<Single>(double{w.Damage} * type->Scale)) +
                        "  Range: " + Whole(w.Range);
  if (w.Radius > 0) figures += "  Blast: " + Whole(w.Radius);
  figures += " ";
  if (w.Penetration > 0) figures += " +Shld Pen";
  if (w.EMP > 0) figures += " +EMP";
  if (w.ION > 0) figures += " +Ion";
  if (w.ArmrDmg > 0) figures += " +DMG Armr";
  DrawPanelText(420, 675, figures, 0, 10, kPanelWhite);

  DrawStockCounts();
}

void DrawDeviceSettingsPopupPanel(TLVertexList&) {
  const Integer hp = Station.ScienceLabHp;
  if (!Station.Hardpoints.Valid(hp)) return;
  switch (Station.Hardpoints[hp].Kind) {
    case ModuleEmpGenerator: {
      const Long targets = Station.EmpTargetThreshold;
      DrawPanelText(420, 610, "EMP Settings Menu", 1, 12, kPanelWhite);
      DrawPanelText(420, 640, "Select EMP weapon trigger conditions", 0, 10, kPanelWhite);
      DrawPanelText(675, 661, Whole(targets) + "+ Targets", 0, 8, kPanelWhite);
      DrawPanelText(420, 683,
                    "Discharge if total targets >" + Whole(targets) + " or shields >" + Whole(100 * targets), 0, 8,
                    kPanelWhite);
      DrawPanelText(450, 711, ModeLine(), 0, 10, kPanelWhite);
      break;
    }
    case ModuleTesseract: {
      const std::string hull = FormatNumber(Station.TesseractHullThreshold, "0%");
      DrawPanelText(420, 610, "Tesseracts Settings Menu", 1, 12, kPanelWhite);
      DrawPanelText(420, 640, "Select tesseract field trigger conditions", 0, 10, kPanelWhite);
      DrawPanelText(675, 661, "Hull <" + hull, 0, 8, kPanelWhite);
      DrawPanelText(420, 683, "Discharge when station hull falls below " + hull, 0, 8, kPanelWhite);
      DrawPanelText(450, 711, ModeLine(), 0, 10, kPanelWhite);
      break;
    }
    default: break;
  }
}
