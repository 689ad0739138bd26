// The painted figures of the Weapons page's three tabs (window kinds 2401 to 2403).
//
// The turret tab shows its sliders' settings (they hold the mount's or the template's values
// while the tab is open); the projectile and weapon tabs show the selected mount, at the weapon
// level that the viewed ship level gives it. A reload takes 10 / (Rate + 10) seconds; a beam
// fires 1000 / UpdateTime pulses a second, none when it has no positive pulse time.
#include <cmath>
#include <limits>

#include "core/format.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
const std::string kDegree = "\xBA";  // the degree sign of Windows-1252

void PaintLine(const PaintArea& a, Integer x, Integer y, const std::string& text) {
  PaintText(a, x, y, text, 0, 10, kPaintWhite);
}

void PaintWeaponsHeading(const PaintArea& a) {
  PaintText(a, 250, 80, DesignTitle(), 1, 12, kPaintWhite);
  PaintLine(a, 250, 110, "View Starship Level");
  PaintLine(a, 510, 130, "Level " + NumberAsText(Long{ViewLevel}));
}

// Shots a minute for a rate: none for the endless reload of rate -10.
double ShotsPerMinute(double rate) {
  const double reload = 10.0 / (rate + 10.0);
  return std::isfinite(reload) && reload > 0 ? 60.0 / reload : 0.0;
}

const EnemyTurret& ShownMount() {
  return CurrentDesign.Turrets[SelectedWeapon()];  // element 0 (empty) when none is selected
}

// The mount's weapon level at the viewed ship level (0 at its first level).
Long WeaponLevel(const EnemyTurret& t) {
  if (t.LvlMax != -1 && ViewLevel >= t.LvlMax) return Long{t.LvlMax} - t.LvlMin - 1;
  const Long w = Long{ViewLevel} - t.LvlMin;
  return w < 0 ? 0 : w;
}

double PulsesPerSecond(const EnemyTurret& t) {
  return t.Weapon.UpdateTime > 0 ? 1000.0 / double(t.Weapon.UpdateTime) : 0.0;
}

}  // namespace

// 401: the turret tab.
void PaintWeaponsTurretTab(const PaintArea& a) {
  PaintWeaponsHeading(a);
  PaintLine(a, 605, 188, "Turret Settings:");
  PaintLine(a, 623, 225, "Defensive Weapon");
  PaintLine(a, 605, 255, "Fire Rate: " + FormatNumber(ShotsPerMinute(ControlValue(403)), "0") + "/min");
  const Integer arc = FindSliderIndex(404);
  if (arc != 0 && GUISliders[arc].State == -1) PaintLine(a, 605, 305, "Fire Arc: Fixed");
  else PaintLine(a, 605, 305, "Fire Arc: " + FormatNumber(ControlValue(404), "0") + kDegree);
  PaintLine(a, 605, 355, "Min Level: " + NumberAsText(ControlValue(401)));
  if (ControlValue(402) == 51) PaintLine(a, 605, 420, "Max: Unlimited");
  else PaintLine(a, 605, 420, "Max Level: " + NumberAsText(ControlValue(402)));
  PaintLine(a, 360, 345, "Select Turret Model");
  PaintLine(a, 360, 390, "Select Turret Size");
  PaintLine(a, 360, 430, "Scale: " + FormatNumber(ControlValue(400), "0.00") + "x");
}

// 402: the projectile tab.
void PaintWeaponsProjectileTab(const PaintArea& a) {
  const EnemyTurret& t = ShownMount();
  PaintWeaponsHeading(a);
  PaintLine(a, 605, 188, "Projectile Settings:");
  PaintLine(a, 605, 233, "Sound FX:");
  PaintLine(a, 605, 275, "Speed: " + FormatNumber(double(t.Weapon.Speed) * 100, "0.00c"));
  PaintLine(a, 605, 340, "Turning Arc: " + FormatNumber(double(t.Weapon.Arc) * 100, "0") + kDegree);
  const Single hp = ControlValue(412);
  if (hp == 26) PaintLine(a, 605, 360, "HP: Untargetable");
  else PaintLine(a, 605, 360, "Hit Points: " + NumberAsText(hp));
  PaintLine(a, 605, 425, "Stat Rise: " + RiseText(t.HPLvl, RiseForm::Level));
  PaintLine(a, 510, 349, "GFX Type");
  PaintLine(a, 510, 376, "Hue:  " + NumberAsText(Long{t.Graphic.Colour}));
  PaintLine(a, 510, 401, "Sat:  " + FormatNumber(t.Graphic.Saturation, "0%"));
  PaintLine(a, 510, 429, "Size: " + FormatNumber(t.Graphic.Size, "0.00x"));
}

// 403: the weapon tab, with the statistics of the mount at the viewed level.
void PaintWeaponsWeaponTab(const PaintArea& a) {
  const EnemyTurret& t = ShownMount();
  const bool beam = t.Weapon.Type == 0;
  const double pulses = PulsesPerSecond(t);
  const Long w = WeaponLevel(t);
  PaintWeaponsHeading(a);
  PaintLine(a, 605, 188, "Shld Pen: " + FormatNumber(t.Weapon.Penetration, "0%"));
  PaintLine(a, 605, 253, "EMP Effect: " + FormatNumber(1.0 - 10.0 / (t.Weapon.EMP + 10.0), "0%"));
  if (beam) PaintLine(a, 605, 275, "Damage: " + FormatNumber(pulses * t.Weapon.Damage, "0.0") + "/sec");
  else PaintLine(a, 605, 275, "Damage: " + FormatNumber(t.Weapon.Damage, "0.0"));
  PaintLine(a, 605, 340, "Stat Rise: " + RiseText(t.DMGLvl, RiseForm::Level));
  PaintLine(a, 605, 360, "Range: " + FormatNumber(double(t.Weapon.Range) * 5, "0"));
  PaintLine(a, 605, 425, "Blast Radius: " + FormatNumber(t.Weapon.Radius, "0.00"));

  PaintLine(a, 250, 345, "Statistics:");
  PaintLine(a, 250, 365, RaceWord(CurrentDesign.Race) + t.Name + " Level " + NumberAsText(w + 1));
  const double damage = double(t.Weapon.Damage) + double(w) * t.DMGLvl;
  if (beam)
    PaintStatRow(a, 385, "Damage:      " + FormatNumber(damage * pulses, "0.0") + "/sec",
                 RiseText(static_cast<Single>(pulses * t.DMGLvl), RiseForm::Long));
  else
    PaintStatRow(a, 385, "Damage:      " + FormatNumber(damage, "0.0"), RiseText(t.DMGLvl, RiseForm::Long));
  if (!beam) {
    PaintLine(a, 250, 400, "Fire Rate:   " + FormatNumber(ShotsPerMinute(t.Rate), "0") + "/min");
  } else {
    const double reload = 10.0 / (t.Rate + 10.0);
    // Rate -10 never finishes charging.
    PaintLine(a, 250, 400,
              std::isfinite(reload) ? "Charge Time: " + FormatNumber(reload, "0.00") + " sec" : "Charge Time: never");
  }
  const std::string rise = RiseText(t.HPLvl, RiseForm::Long);
  if (t.Weapon.HP == -1)
    PaintStatRow(a, 420, "Hit Points:  Untargetable", rise);
  else
    PaintStatRow(a, 420, "Hit Points:  " + FormatNumber(t.Weapon.HP + std::trunc(double(w) * t.HPLvl), "0"), rise);
}
