// The performance chart, painted for page 600: for the ship levels 1 to 50, how much hull, shield
// and damage the design offers for its value, as the mean of the statistics switched on, drawn
// through the engine's line chart (green at the bottom, yellow on the zero line, red at the top).
//
// A score is a statistic divided by the value at its level; a mean score of 0.5 lies on the zero
// line, 1 at the top. The value at level i is Value + ValueLvl x i (with i), the other stats are
// base + rise x (i - 1); nothing is truncated. A level whose value is 0 or less scores 0 on every
// statistic, and a beam or squadron without a positive interval adds nothing, so the chart never
// divides by zero.
#include "engine/graphics.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr Integer kPlotX = 252, kPlotY = 100, kPlotWidth = 500, kPlotHeight = 300;
constexpr Integer kMaxLevel = 50;

struct ChartCaption {
  bool Hull, Shields, Damage;
  const char* Text;
};
constexpr ChartCaption kCaptions[8] = {
    {false, false, false, "Select Statistic to Chart"},   {true, false, false, "Chart Armour & Hull vs Value"},
    {false, true, false, "Chart Shield Strength vs Value"}, {false, false, true, "Chart Damage Potential vs Value"},
    {true, true, false, "Chart Armour & Shields vs Value"}, {true, false, true, "Chart Armour & Damage vs Value"},
    {false, true, true, "Chart Shields & Damage vs Value"}, {true, true, true, "Chart Overall Performance vs Value"},
};

bool ToggleOn(Integer id) {
  const Integer i = FindButtonIndex(id);
  return i != 0 && GUIButtons[i].State == 2;
}

double HullScore(const EnemyDesign& d, double lvl, double value) {
  const double hull = d.Hull + double(d.HullLvl) * lvl;
  const double armour = d.Armour + double(d.ArmrLvl) * lvl;
  return (10 + armour) / 10 * hull * 5 / value;
}

double ShieldScore(const EnemyDesign& d, double lvl, double value) {
  const double shield = (d.Shield + double(d.ShldLvl) * lvl) * 1.2;
  const double strength = d.ShldStr + double(d.ShldStrLvl) * lvl;
  return (10 + strength) / 10 * shield * 5 / value;
}

// Damage per minute of the weapons carried at level i that are not defensive, and the squadrons'
// strength.
double DamageScore(const EnemyDesign& d, Integer i, double value) {
  const double lvl = i - 1;
  double sum = 0;
  for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
    const EnemyTurret& t = d.Turrets[k];
    const bool carried = t.LvlMin <= i && (i < t.LvlMax || t.LvlMax == -1);
    if (!carried || t.Defend) continue;
    const Weapon& w = t.Weapon;
    // The level index is one below the one the weapon tab shows for ship level i.
    double damage = (w.Damage + double(i - 1 - t.LvlMin) * t.DMGLvl) * (w.EMP + 10.0) / 10.0;
    if (w.Type == 4) damage *= w.Range;
    double rate = (t.Rate + 10.0) / 10.0;
    if (w.Type == 0) {
      if (!(w.UpdateTime > 0)) continue;  // a beam without a pulse interval adds nothing
      rate = 1000.0 / w.UpdateTime;
    }
    sum += rate * damage * 60;
  }
  for (Long k = 1; k <= d.Hangar.Upper(); ++k) {
    const HangarSquadron& s = d.Hangar[k];
    if ((s.Type != 1 && s.Type != 2) || !(s.UpdateTime > 0)) continue;
    const double strength = s.Squadron * (s.Type == 1 ? 200.0 : 400.0) * 5000.0 / s.UpdateTime;
    sum += strength + strength * 0.09 * lvl;
  }
  return sum / (1.5 * value);
}
}  // namespace

void ComputeChartPoints(bool hull, bool shields, bool damage, std::vector<ChartPoint>& points) {
  const EnemyDesign& d = CurrentDesign;
  points.resize(kMaxLevel + 1);
  points[0] = ChartPoint{0, -200};  // below the axis: no line starts at level 0
  const int count = int(hull) + int(shields) + int(damage);
  for (Integer i = 1; i <= kMaxLevel; ++i) {
    double y = 0;
    if (count > 0) {
      const double value = d.Value + double(d.ValueLvl) * i;
      const double lvl = i - 1;
      double sum = 0;
      if (value > 0) {
        if (hull) sum += HullScore(d, lvl, value);
        if (shields) sum += ShieldScore(d, lvl, value);
        if (damage) sum += DamageScore(d, i, value);
      }
      y = sum / count * 200 - 100;
      if (y > 100) y = 100;
      if (y < -100) y = -100;
    }
    points[i] = ChartPoint{Single(i), Single(y)};
  }
}

void PaintPerformanceChart(const PaintArea& a) {
  PaintText(a, 250, 80, DesignTitle() + " Performance", 1, 12, kPaintWhite);
  const bool hull = ToggleOn(601), shields = ToggleOn(602), damage = ToggleOn(603);
  for (const ChartCaption& c : kCaptions)
    if (c.Hull == hull && c.Shields == shields && c.Damage == damage) {
      const std::string caption = c.Text;
      PaintText(a, static_cast<Integer>(502 - 4 * static_cast<Integer>(caption.size())), 423, caption, 0, 10,
                kPaintWhite);
    }
  static std::vector<ChartPoint> points(kMaxLevel + 1);  // kept: painting allocates nothing
  ComputeChartPoints(hull, shields, damage, points);
  DrawLineChart(a.Slot, points, kPlotX, kPlotY, kPlotWidth, kPlotHeight, 0, 50, -100, 100, false, 11, 11, 10, 1, 0,
                kPaintRed, 4, 1, 1, 1, 1, 2, 1);
  DrawBox2D(a.Slot, 251, 99, 754, 402, kPaintWhite, kPaintBlack, 1, 1);
}
