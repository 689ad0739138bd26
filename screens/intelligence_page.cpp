// The intelligence database's page (window 500): the sliders' labels and values and, for the design
// shown, its name, level and role, its hull, armour and shields levelled as the enemy fleet levels
// a ship (with the growth beside each), the mounts fitted at that level grouped by name, and its
// squadrons; or the not-available notice when no design is shown.
//
// Right-aligned texts end at their x on the 8-pixel cell; centred ones stand on it. The toolkit
// paints whole window surfaces, so the page's origin is the surface's corner.
#include <array>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/settings.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
const SurfaceColor kWhite = RGB(255, 255, 255);
const SurfaceColor kYellow = RGB(255, 255, 0);
const SurfaceColor kBlack = RGB(0, 0, 0);
const SurfaceColor kFrameBlue = RGB(0x22, 0x44, 0x88);
constexpr Integer kWaveSlider = 510;
constexpr Integer kNoteRight = 580;

// The mounts of one name fitted at the level shown: the first of them gives the figures.
struct ArmamentGroup {
  std::string Name;
  Integer LvlMin = 0, LvlMax = 0, Count = 0;
  Single Damage = 0, DMGLvl = 0;
};

std::string Whole(double v) { return FormatNumber(Double{v}, "0"); }

void Text(Integer surface, Integer x, Integer y, const std::string& s, Integer size, SurfaceColor colour) {
  DrawText2D(surface, x, y, s, 0, size, colour, true);
}
void RightText(Integer surface, Integer right, Integer y, const std::string& s, Integer size, SurfaceColor colour) {
  Text(surface, static_cast<Integer>(right - 8 * static_cast<int>(s.size())), y, s, size, colour);
}
void CentredText(Integer surface, Integer centre, Integer y, const std::string& s) {
  Text(surface, static_cast<Integer>(centre - 4 * static_cast<int>(s.size())), y, s, 10, kWhite);
}
void Note(Integer surface, Integer y, Single growth, int wording) {
  const std::string note = GrowthNote(growth, wording);
  if (!note.empty()) RightText(surface, kNoteRight, y, note, 10, kYellow);
}

std::string Role(const EnemyDesign& d) {
  switch (d.AIMode) {
    case 1: return "Attack Bomber";
    case 2: return "Attack Fighter";
    case 3: return "Space Superiority";
    case 4:
      if (d.Class < 3) return "Long Range Assault";
      return d.Hangar.Upper() >= 1 ? "Fleet Support Carrier" : "Heavy Assault";
    case 5: return "Capital Ship";
    default: return "";  // a damaged design names no role
  }
}

// A figure levelled as the fleet levels a ship: base plus the whole points of the levels above 1.
double Levelled(Integer base, Single perLevel, Integer levelsAbove1) {
  return double(base) + LevelRise(levelsAbove1, perLevel);
}

// Rebuilt on every paint into the same storage, so repeated paints do not allocate once it grew.
std::vector<ArmamentGroup> Armaments;

void GroupArmaments(const EnemyDesign& d) {
  Armaments.clear();
  for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
    const EnemyTurret& t = d.Turrets[k];
    if (!TurretFitted(t, IntelLevel)) continue;
    bool found = false;
    for (ArmamentGroup& g : Armaments)
      if (g.Name == t.Name) {
        ++g.Count;
        found = true;
        break;
      }
    if (!found) Armaments.push_back(ArmamentGroup{t.Name, t.LvlMin, t.LvlMax, 1, LevelledDamage(t, IntelLevel), t.DMGLvl});
  }
}

void PaintDesign(Integer surface, const EnemyDesign& d) {
  const Integer l1 = ClampToInteger(Long{IntelLevel} - 1);
  DrawText2D(surface, 250, 80, d.Name, 1, 12, kWhite, true);
  Text(surface, 250, 100, "Level " + FormatNumber(Long{IntelLevel}, "0"), 10, kWhite);
  Text(surface, 250, 250, "Role:     " + Role(d), 10, kWhite);

  Text(surface, 250, 270, "Hull:     " + Whole(Levelled(d.Hull, d.HullLvl, l1)), 10, kWhite);
  Note(surface, 270, d.HullLvl, 1);

  const double armour = Levelled(d.Armour, d.ArmrLvl, l1);
  std::string armourLine = "Armour:   +" + Whole(armour);
  // Only negative armour data reaches -10; the line then ends after the figure.
  if (armour + 10 > 0) armourLine += " (Damage " + Whole(100 / ((armour + 10) / 10)) + "%)";
  Text(surface, 250, 285, armourLine, 10, kWhite);
  Note(surface, 285, d.ArmrLvl, 2);

  Text(surface, 250, 305, "Shield:   " + Whole(Levelled(d.Shield, d.ShldLvl, l1)), 10, kWhite);
  Note(surface, 305, d.ShldLvl, 1);

  const double strength = Levelled(d.ShldStr, d.ShldStrLvl, l1);
  const double mitigation = strength > 0 ? 100 - 100 / ((strength + 10) / 10) : 0;
  Text(surface, 250, 320, "Strength: +" + Whole(strength) + " (Mitigation " + Whole(mitigation) + "%)", 10, kWhite);
  Note(surface, 320, d.ShldStrLvl, 2);

  Text(surface, 250, 340, "Armaments:", 10, kWhite);
  GroupArmaments(d);
  Long row = 2;
  if (Armaments.empty()) {
    Text(surface, 250, 355, " None", 10, kWhite);
  } else {
    for (size_t i = 0; i < Armaments.size(); ++i) {
      const ArmamentGroup& g = Armaments[i];
      const Integer y = static_cast<Integer>(340 + 15 * (i + 1));
      Text(surface, 250, y,
           " " + g.Name + " x" + FormatNumber(Long{g.Count}, "0") + ": " + FormatNumber(g.Damage, "0.0") + " DMG", 10,
           kWhite);
      Note(surface, y, g.DMGLvl, 3);
    }
    row = static_cast<Long>(Armaments.size()) + 1;
  }
  for (Long j = 1; j <= d.Hangar.Upper(); ++j) {
    const HangarSquadron& s = d.Hangar[j];
    std::string line = "Squadron " + FormatNumber(j, "0") + ": ";
    if (s.Type == 1) line += "Fighters x" + FormatNumber(Long{s.Squadron}, "0");
    if (s.Type == 2) line += "Gunships x" + FormatNumber(Long{s.Squadron}, "0");
    Text(surface, 250, static_cast<Integer>(340 + 15 * (row + j)), line, 10, kWhite);
  }
}
}  // namespace

std::string GrowthNote(Single growth, int wording) {
  static constexpr std::array<const char*, 3> kFractions = {" lvls", " lvls", " Lv"};
  static constexpr std::array<const char*, 3> kWholes = {" per lvl", "/lvl", "/Lv"};
  if (!(growth > 0) || wording < 1 || wording > 3) return "";
  const size_t w = static_cast<size_t>(wording - 1);
  if (growth < 1) return std::string(wording == 1 ? "+1 per " : "+1/") + Whole(1 / double{growth}) + kFractions[w];
  return "+" + Whole(growth) + kWholes[w];
}

void PaintIntelligencePage(Integer, Integer, Integer X2, Integer Y2, Integer SurfaceSlot) {
  const Integer surface = SurfaceSlot;
  DrawText2D(surface, 32, 30, "ENEMY STARSHIP DATABASE", 1, 12, kWhite, true);
  DrawBox2D(surface, 101, 60, static_cast<Integer>(X2 - 30), static_cast<Integer>(Y2 - 40), kFrameBlue, kBlack, 1, 1);
  DrawBox2D(surface, 95, 71, 105, 315, kBlack, kBlack, 1, 0);
  RightText(surface, 242, 428, "Enemy Level: " + FormatNumber(Long{IntelLevel}, "0"), 8, kWhite);
  Text(surface, 602, 395, "Filter by minimum wave", 8, kWhite);
  Text(surface, 745, 413, FormatNumber(GUISliders[FindSliderIndex(kWaveSlider)].Value, "0"), 8, kWhite);
  if (!EnemyDesigns.Valid(IntelRecord)) {
    CentredText(surface, 412, 200, "ERROR 10A-2Fx5");
    CentredText(surface, 412, 225, "INTELLIGENCE DATA");
    CentredText(surface, 412, 240, "NOT AVAILABLE");
    return;
  }
  PaintDesign(surface, EnemyDesigns[IntelRecord]);
}
