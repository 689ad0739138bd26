// The Shipyard's window painter: the headings, labels and figures of window 100's page, painted
// once into the window's surface whenever a page is built or a handler changes what it shows.
//
// A known page starts with the common frame (black clear, the Shipyard's title, the panel frame
// with its left edge hidden beside the page buttons); an unknown page paints nothing. Positions
// are offsets from the painted rectangle's corner. Every text is drawn over its shadow; font 0
// at size 10 advances 8 pixels a character, which the right-aligned rise texts rely on.
#include <cmath>
#include <variant>

#include "core/format.h"
#include "core/initext.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
using PageContent = void (*)(const PaintArea& area);

struct ShipyardPage {
  Integer Page;
  PageContent Content;
};

// Statistics rows of pages 100 and 101: value, hull, armour, shield and strength at the level
// viewed, each with its rise.
void PaintStatistics(const PaintArea& a) {
  const EnemyDesign& d = CurrentDesign;
  const double lvl = ViewLevel - 1;
  const double value = d.Value + std::trunc(double(d.ValueLvl) * lvl);
  const double hull = d.Hull + std::trunc(double(d.HullLvl) * lvl);
  const double shield = d.Shield + std::trunc(double(d.ShldLvl) * lvl);
  PaintStatRow(a, 365, "Value:    $" + FormatNumber(value, "0"), RiseText(d.ValueLvl, RiseForm::Long));
  PaintStatRow(a, 385, "Hull:     " + FormatNumber(hull, "0"), RiseText(d.HullLvl, RiseForm::Long));
  PaintStatRow(a, 400, ArmourText(), RiseText(d.ArmrLvl, RiseForm::Short));
  PaintStatRow(a, 420, "Shield:   " + FormatNumber(shield, "0"), RiseText(d.ShldLvl, RiseForm::Long));
  PaintStatRow(a, 435, StrengthText(), RiseText(d.ShldStrLvl, RiseForm::Short));
}

// 100: the Design page with a loaded design.
void PaintDesignPage(const PaintArea& a) {
  PaintDesignHeading(a);
  PaintText(a, 250, 345, "Statistics:", 0, 10, kPaintWhite);
  PaintStatistics(a);
}

// 101: the Create New Design form with the name check.
void PaintNewDesignForm(const PaintArea& a) {
  PaintText(a, 250, 80, "Create New Design", 1, 12, kPaintWhite);
  PaintText(a, 250, 105, "Name:", 0, 10, kPaintWhite);
  std::string typed;
  if (Integer box = FindTextBoxIndex(100); box != 0 && GUITextBoxes[box].Lines.Valid(1)) typed = GUITextBoxes[box].Lines[1];
  if (typed.empty()) PaintText(a, 425, 105, "Select Class Name", 0, 10, kPaintWhite);
  else PaintText(a, 425, 105, DesignNameCheck(typed), 0, 10, kPaintRed);
  PaintText(a, 250, 345, RaceWord(CurrentDesign.Race) + ClassWord(CurrentDesign.Class), 0, 10, kPaintWhite);
  PaintStatistics(a);
}

// The painted pages; the later pages add their rows.
constexpr ShipyardPage kShipyardPages[] = {
    {100, PaintDesignPage},
    {101, PaintNewDesignForm},
    {200, PaintDeploymentPage},
    {300, PaintDefensesPage},
    {401, PaintWeaponsTurretTab}, {402, PaintWeaponsProjectileTab}, {403, PaintWeaponsWeaponTab},
    {500, PaintHangarPage},
    {600, PaintPerformanceChart},
};

void PaintCommonFrame(const PaintArea& a) {
  DrawBox2D(a.Slot, a.X1, a.Y1, a.X2, a.Y2, kPaintBlack, kPaintBlack, 1, 0);
  PaintText(a, 32, 30, "STARSHIP DESIGN & SHIPYARDS", 1, 12, kPaintWhite);
  DrawBox2D(a.Slot, static_cast<Integer>(a.X1 + 101), static_cast<Integer>(a.Y1 + 60), static_cast<Integer>(a.X2 - 30),
            static_cast<Integer>(a.Y2 - 40), kPaintFrameBlue, kPaintBlack, 1, 1);
  // Hides the frame's left edge where the page buttons stand.
  DrawBox2D(a.Slot, static_cast<Integer>(a.X1 + 95), static_cast<Integer>(a.Y1 + 71), static_cast<Integer>(a.X1 + 105),
            static_cast<Integer>(a.Y1 + 356), kPaintBlack, kPaintBlack, 1, 0);
}
}  // namespace

const SurfaceColor kPaintWhite{0xFFFFFF}, kPaintYellow{0x00FFFF}, kPaintRed{0x0000FF},
    kPaintFrameBlue{0x884422}, kPaintBlack{0};

std::string RaceWord(Integer race) {
  switch (race) {
    case 1: return "Terran ";
    case 2: return "Velari ";
    case 3: return "Arcalian ";
    default: return "";
  }
}

std::string ClassWord(Integer shipClass) {
  static const char* const kWords[6] = {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command Ship"};
  return shipClass >= 1 && shipClass <= 6 ? kWords[shipClass - 1] : "";
}

std::string RoleText() {
  const EnemyDesign& d = CurrentDesign;
  switch (d.AIMode) {
    case 1: return "Attack Bomber";
    case 2: return "Attack Fighter";
    case 3: return "Space Superiority";
    case 4:
      if (d.Class < 3) return "Long Range Assault";
      return d.Hangar.Upper() != 0 ? "Fleet Support Carrier" : "Heavy Assault";
    case 5: return "Capital Ship";
    default: return "";
  }
}

std::string DesignTitle() {
  return RaceWord(CurrentDesign.Race) + CurrentDesign.Name + "-Class " + ClassWord(CurrentDesign.Class);
}

namespace {
std::string WithoutLeadingBlank(std::string text) { return !text.empty() && text[0] == ' ' ? text.substr(1) : text; }
}  // namespace

std::string NumberAsText(Long value) { return WithoutLeadingBlank(FormatIniNumber(value)); }
std::string NumberAsText(Single value) { return WithoutLeadingBlank(FormatIniNumber(value)); }

std::string RiseText(Single rise, RiseForm form) {
  if (rise <= 0) return form == RiseForm::Level ? "0/Lv" : "";
  if (rise < 1) {
    const std::string n = FormatNumber(1.0 / double(rise), "0");
    switch (form) {
      case RiseForm::Long: return "+1 per " + n + " lvls";
      case RiseForm::Short: return "+1/" + n + " lvls";
      case RiseForm::Level: return "+1/" + n + " Lv";
    }
  }
  const std::string r = FormatNumber(rise, "0");
  switch (form) {
    case RiseForm::Long: return "+" + r + " per lvl";
    case RiseForm::Short: return "+" + r + "/lvl";
    case RiseForm::Level: return "+" + r + "/Lv";
  }
  return "";
}

std::string ArmourText() {
  const Long armour = CurrentDesign.Armour + TruncLong(double(CurrentDesign.ArmrLvl) * (ViewLevel - 1));
  const double damage = 100.0 / ((armour + 10.0) / 10.0);  // the share of damage the armour lets through
  return "Armour:   +" + FormatNumber(armour, "0") + " (Damage " + FormatNumber(damage, "0") + "%)";
}

std::string StrengthText() {
  const Long strength = CurrentDesign.ShldStr + TruncLong(double(CurrentDesign.ShldStrLvl) * (ViewLevel - 1));
  const double mitigation = strength > 0 ? 100.0 - 100.0 / ((strength + 10.0) / 10.0) : 0.0;
  return "Strength: +" + FormatNumber(strength, "0") + " (Mitigation " + FormatNumber(mitigation, "0") + "%)";
}

void PaintText(const PaintArea& a, Integer x, Integer y, const std::string& text, Integer font, Integer size,
               SurfaceColor colour) {
  if (text.empty()) return;  // nothing to draw
  DrawText2D(a.Slot, static_cast<Integer>(a.X1 + x), static_cast<Integer>(a.Y1 + y), text, font, size, colour, true);
}

void PaintStatRow(const PaintArea& a, Integer y, const std::string& text, const std::string& rise) {
  PaintText(a, 250, y, text, 0, 10, kPaintWhite);
  if (!rise.empty()) PaintText(a, static_cast<Integer>(580 - 8 * static_cast<Integer>(rise.size())), y, rise, 0, 10, kPaintYellow);
}

void PaintDesignHeading(const PaintArea& a) {
  PaintText(a, 250, 80, DesignTitle(), 1, 12, kPaintWhite);
  PaintText(a, 250, 110, "Role: " + RoleText(), 0, 10, kPaintWhite);
  PaintText(a, 250, 125, "Minimum Deployment: Wave " + NumberAsText(Long{CurrentDesign.Wave}), 0, 8, kPaintWhite);
}

void PaintShipyardPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer SurfaceSlot) {
  for (const ShipyardPage& page : kShipyardPages) {
    if (page.Page != Page) continue;
    const PaintArea area{X1, Y1, X2, Y2, SurfaceSlot};
    PaintCommonFrame(area);
    page.Content(area);
    return;
  }
}
