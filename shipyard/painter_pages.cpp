// The painted figures of the Deployment (200), Defenses (300) and Hangar (500) pages, over the
// painter's common frame. Figures at the viewed level are base + the whole part of rise x (level - 1).
//
// Page 200 shows slider 220's value (the value rise as a share of the class's base value) and the
// Hangar page the values of its sliders and type button, so these pages are painted after their
// controls are built and again by every handler that moves them.
#include <cmath>

#include "core/format.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
// The stat at the level viewed.
double AtLevel(Integer base, Single rise) { return base + std::trunc(double(rise) * (ViewLevel - 1)); }

void PaintLevelViewerCaption(const PaintArea& a, Integer captionY, Integer levelY) {
  PaintText(a, 250, captionY, "View Starship Level", 0, 10, kPaintWhite);
  PaintText(a, 510, levelY, "Level " + NumberAsText(Long{ViewLevel}), 0, 10, kPaintWhite);
}

// A right-column text of the Defenses page: the base value, and below it the rise per level.
void PaintDefenceColumn(const PaintArea& a, Integer y, Integer riseY, const std::string& label, Integer base,
                        Single rise) {
  PaintText(a, 605, y, label + NumberAsText(Long{base}), 0, 10, kPaintWhite);
  PaintText(a, 605, riseY, "Stat Rise: " + RiseText(rise, RiseForm::Level), 0, 10, kPaintWhite);
}

bool ButtonOn(Integer id) {
  const Integer i = FindButtonIndex(id);
  return i != 0 && GUIButtons[i].State == 2;
}
}  // namespace

void PaintDeploymentPage(const PaintArea& a) {
  const EnemyDesign& d = CurrentDesign;
  PaintDesignHeading(a);
  PaintText(a, 605, 125, "Select AI mode", 0, 10, kPaintWhite);
  PaintText(a, 605, 200, "Deployment", 0, 10, kPaintWhite);
  PaintText(a, 605, 240, "Wave: " + NumberAsText(Long{d.Wave}), 0, 10, kPaintWhite);
  PaintText(a, 605, 290, "Value: $" + NumberAsText(d.Value), 0, 10, kPaintWhite);
  PaintText(a, 605, 340, "Level Rise: +" + FormatNumber(PageSliderValue(220), "0.0%"), 0, 10, kPaintWhite);
  PaintText(a, 250, 345, "Statistics:", 0, 10, kPaintWhite);
  const double value = d.Value + std::trunc(double(d.ValueLvl) * (ViewLevel - 1));
  PaintStatRow(a, 365, "Value:    $" + FormatNumber(value, "0"), RiseText(d.ValueLvl, RiseForm::Long));
  PaintLevelViewerCaption(a, 400, 420);
}

void PaintDefensesPage(const PaintArea& a) {
  const EnemyDesign& d = CurrentDesign;
  PaintText(a, 250, 80, DesignTitle(), 1, 12, kPaintWhite);
  PaintLevelViewerCaption(a, 110, 130);
  PaintDefenceColumn(a, 85, 150, "Hull: ", d.Hull, d.HullLvl);
  PaintDefenceColumn(a, 175, 240, "Armour: ", d.Armour, d.ArmrLvl);
  PaintDefenceColumn(a, 265, 330, "Shields: ", d.Shield, d.ShldLvl);
  PaintDefenceColumn(a, 355, 420, "Shield Strength: ", d.ShldStr, d.ShldStrLvl);
  PaintText(a, 250, 345, "Statistics:", 0, 10, kPaintWhite);
  PaintStatRow(a, 365, "Hull:     " + FormatNumber(AtLevel(d.Hull, d.HullLvl), "0"), RiseText(d.HullLvl, RiseForm::Long));
  PaintStatRow(a, 380, ArmourText(), RiseText(d.ArmrLvl, RiseForm::Short));
  PaintStatRow(a, 400, "Shield:   " + FormatNumber(AtLevel(d.Shield, d.ShldLvl), "0"),
               RiseText(d.ShldLvl, RiseForm::Long));
  PaintStatRow(a, 415, StrengthText(), RiseText(d.ShldStrLvl, RiseForm::Short));
}

void PaintHangarPage(const PaintArea& a) {
  const List<HangarSquadron>& hangar = CurrentDesign.Hangar;
  PaintDesignHeading(a);
  const Integer list = FindListIndex(500);
  const Integer s = list != 0 ? GUILists[list].SelectedItem : Integer{0};
  std::string kind = "New Squadron";
  if (s != 0) kind = hangar.Valid(s) && hangar[s].Type == 1 ? "Fighter Squadron" : "Gunship Squadron";
  PaintText(a, 605, 170, kind, 0, 10, kPaintWhite);
  const Single wings = PageSliderValue(500), strength = PageSliderValue(510), interval = PageSliderValue(520);
  PaintText(a, 605, 235, "Total Wings: " + NumberAsText(wings), 0, 10, kPaintWhite);
  PaintText(a, 605, 300, "Wing Strength: " + NumberAsText(strength), 0, 10, kPaintWhite);
  PaintText(a, 605, 317,
            std::string(ButtonOn(511) ? "Total: Fighters x" : "Total: Gunships x") + NumberAsText(Single(strength * wings)),
            0, 10, kPaintWhite);
  PaintText(a, 605, 352, "Launch Interval", 0, 10, kPaintWhite);
  PaintText(a, 605, 393, "Time: " + FormatNumber(double(interval) / 1000, "0.00") + " sec", 0, 10, kPaintWhite);
  PaintText(a, 250, 345, "Hangar:", 0, 10, kPaintWhite);
  for (Long i = 1; i <= hangar.Upper(); ++i) {
    const HangarSquadron& q = hangar[i];
    const Integer y = static_cast<Integer>(345 + 15 * i);
    PaintText(a, 250, y,
              " Squadron " + FormatNumber(i, "0") + ": " + (q.Type == 1 ? "Fighters x" : "Gunships x") +
                  FormatNumber(Long{q.Squadron}, "0"),
              0, 10, kPaintWhite);
    const std::string launch =
        "x" + NumberAsText(Long{q.Flight}) + "/" + FormatNumber(double(q.UpdateTime) / 1000, "0.00");
    PaintText(a, static_cast<Integer>(580 - 8 * static_cast<Integer>(launch.size())), y, launch, 0, 10, kPaintWhite);
  }
  if (hangar.Upper() == 0) PaintText(a, 250, 360, " No Available Squadrons", 0, 10, kPaintWhite);
}
