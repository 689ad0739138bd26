// The engineering database's page (window 400): its frame, the steps every sheet shares (rows,
// title, effects list, cost block) and the sheets of the command tower and the three weapons.
//
// A sheet is a table of rows: the white label and figure, and the chosen upgrade's yellow "+"
// addition with the field that must be non-zero for it to show. The chosen upgrade is read only
// from the list DatabaseTechId indexes; on any other sheet the page paints as with none chosen.
// Every number goes through FormatNumber; every text through DrawText2D, with its shadow. The
// toolkit paints whole window surfaces, so the page's origin is the surface's corner.
#include <string>
#include <vector>

#include "core/format.h"
#include "core/mission.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
const SurfaceColor kWhite = RGB(255, 255, 255);
const SurfaceColor kYellow = RGB(255, 255, 0);
const SurfaceColor kBlack = RGB(0, 0, 0);
const SurfaceColor kFrameBlue = RGB(0x22, 0x44, 0x88);
// Left edge shared by the title, the rows, the effects and the cost block. The column of the "+"
// additions is passed in by each sheet, because the widths of the figures differ.
constexpr Integer kFigureX = 250;

// Rounding touches the text alone: a row's Tested field holds the raw value, so an addition may be
// non-zero and still read as a rounded figure.
std::string Whole(double v) { return FormatNumber(Double{v}, "0"); }

// The sample module's hardpoint when it holds a module of kind, else null.
const Hardpoint* SampleOfKind(Integer kind) {
  const Integer hp = SampleHardpoint();
  // Valid comes first so that the index is never used out of range. The pointer returned points
  // into Station.Hardpoints itself, not to a copy.
  if (!Station.Hardpoints.Valid(hp) || Station.Hardpoints[hp].Kind != kind) return nullptr;
  return &Station.Hardpoints[hp];
}

// Element (the sample's TechId - base) of a family list, null when the id lies outside it.
template <typename T>
const T* SampleTech(const List<T>& list, const Hardpoint& hp, Integer base) {
  // The difference is signed, so an id below base turns negative and is refused instead of
  // wrapping. With TechId equal to base + 2 the result is element 2; element 0 is a legal answer.
  const Long i = hp.TechId - base;
  return i >= 0 && i <= list.Upper() ? &list[i] : nullptr;
}

// ChosenUpgrade serves as the test here, as it yields just the common part. The sheets also need
// the Add fields, so the full record is fetched from the table by the same DatabaseTechId.
const UpgradeTech* ChosenUpgradeTech() {
  return ChosenUpgrade(FamilyUpgrade) ? &TechTables.UpgradeTechs[DatabaseTechId] : nullptr;
}

void PaintFrame(Integer surface, Integer W, Integer H) {
  SheetText(surface, 32, 30, "TOWER & UPGRADE DATABASE", true, kWhite);
  DrawBox2D(surface, 100, 60, static_cast<Integer>(W - 30), static_cast<Integer>(H - 40), kFrameBlue, kBlack, 1, 1);
  // Must follow the frame box: this black strip lies across its left border at x = 100 and blanks
  // it from y 71 to 397, leaving that side open.
  DrawBox2D(surface, 95, 71, 105, 397, kBlack, kBlack, 1, 0);
}

// Fire rate per minute of a weapon that waits `wait` (ms / 100) between shots beyond its 10.
double ShotsPerMinute(double wait) { return 60 / (10 / (wait + 10)); }
// The relative gain of the fire rate when the wait grows by `added`.
double FireRateGain(double time, double added) {
  // p0 and p1 are the seconds per shot before and after, so a larger time means a shorter
  // interval. The result is the share of the interval that is cut, not the share of shots gained:
  // from time 10 with 10 added, the interval falls from 0.5 to 0.333 and the result is 0.333,
  // while ShotsPerMinute goes from 120 to 180.
  const double p0 = 10 / (time + 10), p1 = 10 / (time + 10 + added);
  return (p0 - p1) / p0;
}
}  // namespace

// Bold also selects the size, 12 against 10 for plain text; the lines of a sheet stand at least 12
// pixels apart.
void SheetText(Integer surface, Integer x, Integer y, const std::string& text, bool bold, SurfaceColor colour) {
  DrawText2D(surface, x, y, text, bold ? 1 : 0, bold ? 12 : 10, colour, true);
}

void PaintSheetTitle(Integer surface, const std::string& title) { SheetText(surface, kFigureX, 80, title, true, kWhite); }

// Text and test are separate because Plus is already scaled and formatted, while Tested is the
// upgrade's raw field. A row that no upgrade can change passes an empty Plus and a Tested of 0.
void PaintSheetRows(Integer surface, const SheetRow* rows, size_t count, Integer plusX, bool upgradeChosen) {
  for (size_t i = 0; i < count; ++i) SheetText(surface, kFigureX, rows[i].Y, rows[i].Text, false, kWhite);
  // Without a chosen upgrade the callers build their rows from an empty record; returning here
  // keeps its figures off the page.
  if (!upgradeChosen) return;
  for (size_t i = 0; i < count; ++i)
    if (rows[i].Tested != 0) SheetText(surface, plusX, rows[i].Y, "+" + rows[i].Plus, false, kYellow);
}

// Returns the y of the last line painted, from which the caller places the cost block. From y =
// 190, three effects land on 202, 214 and 226, and 226 is returned.
Integer PaintEffectsList(Integer surface, Integer y, const std::vector<std::string>& effects) {
  SheetText(surface, kFigureX, y, "Weapon Effects:", false, kWhite);
  for (const std::string& e : effects) {
    y = static_cast<Integer>(y + 12);
    SheetText(surface, kFigureX, y, e, false, kWhite);
  }
  // An empty list takes up as much room as a list of one, so the result is at least 12 below the
  // heading.
  if (effects.empty()) {
    y = static_cast<Integer>(y + 12);
    SheetText(surface, kFigureX, y, " None", false, kWhite);
  }
  return y;
}

// Appends to what the sheet has already collected, so the sheet's own effects are listed first.
// The leading space indents each line under the heading.
void AddWeaponEffects(std::vector<std::string>& effects, const Weapon& w) {
  if (w.EMP > 0) effects.push_back(" Electromagnetic Pulse (" + FormatNumber(Long{w.EMP}, "0") + ")");
  if (w.ION > 0) effects.push_back(" Ionic Disruption (" + FormatNumber(Long{w.ION}, "0") + ")");
  if (w.ArmrDmg > 0) effects.push_back(" Anti-Armour (" + FormatNumber(Long{w.ArmrDmg}, "0") + ")");
}

// A null upgrade means the module's own price in white; otherwise the block describes the upgrade
// alone, in yellow.
void PaintCostBlock(Integer surface, Integer y0, const TechCommon& module, const TechCommon* upgrade, bool running) {
  if (upgrade == nullptr) {
    SheetText(surface, kFigureX, y0, "Base Cost:  $" + FormatNumber(Long{module.BaseCost}, "0"), false, kWhite);
    SheetText(surface, kFigureX, static_cast<Integer>(y0 + 22), "Required Tech Level: " + RomanNumeral(module.Tech, kTrue),
              false, kWhite);
    return;
  }
  const TechCommon& u = *upgrade;
  std::string cost;
  // The first positive price wins and the others are ignored: with BaseCost 0, VarCost 500 and
  // LvlCost 90 the line reads "$500 per level".
  if (u.BaseCost > 0) cost = "$" + FormatNumber(Long{u.BaseCost}, "0");
  else if (u.VarCost > 0) cost = "$" + FormatNumber(Long{u.VarCost}, "0") + " per level";
  else if (u.LvlCost > 0) cost = "$" + FormatNumber(Long{u.LvlCost}, "0") + " x module level";
  // The running form counts its rows from the heading; the fixed form sits two pixels lower.
  const Integer costY = static_cast<Integer>(y0 + (running ? 12 : 14));
  // Running from y0 = 258, the cost is at 270 and the level at 292; fixed from 210, they are at
  // 224 and 246.
  const Integer levelY = static_cast<Integer>(y0 + (running ? 34 : 36));
  SheetText(surface, kFigureX, y0, "Upgrade Cost:", false, kYellow);
  // With no positive price this line stays blank, but the level line below keeps its place.
  if (!cost.empty()) SheetText(surface, kFigureX, costY, cost, false, kYellow);
  SheetText(surface, kFigureX, levelY, "Required Tech Level: " + RomanNumeral(u.Tech, kTrue), false, kYellow);
}

void PaintEngineeringPage(Integer, Integer, Integer X2, Integer Y2, Integer SurfaceSlot) {
  // The frame goes first, as its filled boxes would cover a sheet painted before it. A SubMode
  // without a sheet leaves the bare frame.
  PaintFrame(SurfaceSlot, X2, Y2);
  switch (SubMode) {
    case 1: PaintTowerSheet(SurfaceSlot); break;
    case 2: PaintTurretSheet(SurfaceSlot); break;
    case 3: PaintBeamSheet(SurfaceSlot); break;
    case 4: PaintMissileSheet(SurfaceSlot); break;
    case 5: PaintReactorSheet(SurfaceSlot); break;
    case 6: PaintShieldSheet(SurfaceSlot); break;
    case 7: PaintEngineeringSheet(SurfaceSlot); break;
    case 8: PaintScienceSheet(SurfaceSlot); break;
    default: break;
  }
}

void PaintTowerSheet(Integer surface) {
  // Element 0 is read next, so an empty table must end the sheet here.
  if (TechTables.StationTechs.Upper() < 0) return;
  const StationTech& t = TechTables.StationTechs[0];
  const TechCommon* chosen = ChosenUpgrade(FamilyStation);
  // A copy, or an empty record when nothing is chosen, lets the rows below be built without a null
  // test in each.
  const StationTech u = chosen ? TechTables.StationTechs[DatabaseTechId] : StationTech{};
  // The tech level and armour figures are fixed text; the other figures come from element 0 of the
  // table. Reactor and storage have a Tested of 0, so they never show an addition.
  const SheetRow rows[] = {
      {112, "Tech Level: 1", Whole(u.AddTech), double(u.AddTech)},
      {134, "Armour:     5", Whole(u.AddArmr), double(u.AddArmr)},
      {146, "Hull:       " + Whole(t.AddHull), Whole(u.AddHull), double(u.AddHull)},
      {168, "Reactor:    " + Whole(t.AddPower) + " MW", "", 0},
      {180, "Storage:    " + Whole(t.AddCells) + " MJ", "", 0},
  };
  PaintSheetTitle(surface, t.Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 390, chosen != nullptr);
  PaintCostBlock(surface, 210, t.Common, chosen, false);
}

void PaintTurretSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKind(ModuleTurret);
  // The hardpoint leads to two records: FamilyIndex finds the built module, TechId its entry in
  // the tech table. If either is missing, the page keeps just its frame.
  if (hp == nullptr || !Station.Turrets.Valid(hp->FamilyIndex)) return;
  const TurretModule& m = Station.Turrets[hp->FamilyIndex];
  const TurretTech* t = SampleTech(TechTables.TurretTechs, *hp, FamilyTurret);
  if (t == nullptr) return;
  const UpgradeTech* chosen = ChosenUpgradeTech();
  const UpgradeTech u = chosen ? *chosen : UpgradeTech{};
  // The damage of this type is written with " x D" after it, and its effects are worded
  // differently below.
  const bool singularity = t->Weapon.Type == WeaponSingularity;
  // The figures come from the built module, the additions from the upgrade in the module's terms:
  // an AddRange of 10 shows as "+50", and damage is multiplied by Scale. The fire rate includes
  // UpgradeTime times Speed, whereas the percentage beside it is measured from Time alone.
  const SheetRow rows[] = {
      {112, "Energy Use: " + Whole(m.EnergyReq) + " MW", Whole(u.AddEReq), double(u.AddEReq)},
      {134, "Range:      " + Whole(m.Weapon.Range), Whole(double{u.AddRange} * 5), double(u.AddRange)},
      {146, "Fire Rate:  " + Whole(ShotsPerMinute(double(m.Time) + double(m.UpgradeTime) * m.Speed)) + "/min",
       FormatNumber(Double{FireRateGain(m.Time, double(u.AddTime) * m.Speed)}, "0%"), double(u.AddTime)},
      {168, "Damage:     " + Whole(double{m.Weapon.Damage} * m.Scale) + (singularity ? " x D" : ""),
       Whole(double(u.AddDamage) * m.Scale), double(u.AddDamage)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 410, chosen != nullptr);

  std::vector<std::string> effects;
  const Weapon& w = m.Weapon;
  if (m.PointDefence != 0) effects.push_back(" Point Defense");
  if (w.Radius > 0) effects.push_back(" Blast Radius (" + Whole(w.Radius) + ")");
  // A singularity lists its penetration even when it is 0; other weapons list theirs only above 0.
  // Penetration is a fraction, so 0.25 reads "25%".
  if (w.Type == WeaponSingularity) {
    effects.push_back(" Singularity");
    effects.push_back(" Penetration (" + FormatNumber(w.Penetration, "0%") + ")");
  } else if (w.Penetration > 0) {
    effects.push_back(" Shield Penetration (" + FormatNumber(w.Penetration, "0%") + ")");
  }
  AddWeaponEffects(effects, w);
  const Integer last = PaintEffectsList(surface, 190, effects);
  // The block moves down with the list: three effects end at 226, so the heading stands at 258.
  PaintCostBlock(surface, static_cast<Integer>(last + 32), t->Common, chosen ? &chosen->Common : nullptr, true);
}

void PaintBeamSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKind(ModuleBeam);
  if (hp == nullptr || !Station.Beams.Valid(hp->FamilyIndex)) return;
  const BeamModule& m = Station.Beams[hp->FamilyIndex];
  const BeamTech* t = SampleTech(TechTables.BeamTechs, *hp, FamilyBeam);
  if (t == nullptr) return;
  const UpgradeTech* chosen = ChosenUpgradeTech();
  // UpdateTime is in milliseconds: 50 gives 20 ticks, so Damage 2 at Scale 1.5 reads "60.0/sec".
  // The test also avoids a division by zero.
  const UpgradeTech u = chosen ? *chosen : UpgradeTech{};
  // Damage ticks per second; a beam without a tick interval shows no rate.
  const double ticks = m.Weapon.UpdateTime > 0 ? 1000 / double{m.Weapon.UpdateTime} : 0;
  // Shared by the plain row and the upgraded one below. With MaxCharge 1.5, a chargeRate of 0
  // gives f = 1 and 1 / 0.5 = "2.00 sec"; a chargeRate of 10 doubles f and gives "1.00 sec".
  auto maximum = [&](double chargeRate) {
    const double f = (10 + chargeRate) / 10;
    return "Maximum:    " + FormatNumber(Double{(double{m.MaxCharge} - 0.5) / (0.5 * f)}, "0.00 sec");
  };
  const SheetRow rows[] = {
      {112, "Energy Use: " + Whole(m.EnergyReq) + " MW", Whole(double(u.AddEReq) * 1.5), double(u.AddEReq)},
      {134, "Range:      " + Whole(m.Weapon.Range), Whole(double{u.AddRange} * 5), double(u.AddRange)},
      {146, "Charge:     " + FormatNumber(m.MaxCharge, "0%"), "", 0},
      {158, maximum(m.ChargeRate), "", 0},
      {180, "Damage:     " + FormatNumber(Double{double{m.Weapon.Damage} * m.Scale * ticks}, "0.0") + "/sec",
       FormatNumber(Double{double(u.AddDamage) * m.Scale * ticks}, "0.0"), double(u.AddDamage)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 418, chosen != nullptr);
  // AddCharge replaces the "Maximum" line instead of adding to it, so this must run after
  // PaintSheetRows has painted the old one.
  if (chosen != nullptr && u.AddCharge != 0) {
    // Blanks the old time before the new one is written at the same place; without it the two
    // texts would overlap. The box ends at 418, where the column of additions begins.
    DrawBox2D(surface, 250, 160, 418, 172, kBlack, kBlack, 1, 0);
    SheetText(surface, kFigureX, 158, maximum(double{m.ChargeRate} + u.AddCharge), false, kWhite);
    // The share of the time saved, measured from a charge rate of 0: an AddCharge of 10 gives 1 -
    // 10 / 20, shown as "+50%".
    SheetText(surface, 418, 158, "+" + FormatNumber(Double{1 - 10 / (10 + double{u.AddCharge})}, "0%"), false, kYellow);
  }

  std::vector<std::string> effects;
  const Weapon& w = m.Weapon;
  if (m.PointDefence != 0) effects.push_back(" Point Defense");
  if (w.Penetration > 0) effects.push_back(" Shield Penetration (" + FormatNumber(w.Penetration, "0%") + ")");
  AddWeaponEffects(effects, w);
  const Integer last = PaintEffectsList(surface, 202, effects);
  PaintCostBlock(surface, static_cast<Integer>(last + 32), t->Common, chosen ? &chosen->Common : nullptr, true);
}

void PaintMissileSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKind(ModuleLauncher);
  if (hp == nullptr || !Station.Launchers.Valid(hp->FamilyIndex)) return;
  const LauncherModule& m = Station.Launchers[hp->FamilyIndex];
  const LauncherTech* t = SampleTech(TechTables.LauncherTechs, *hp, FamilyLauncher);
  if (t == nullptr) return;
  const UpgradeTech* chosen = ChosenUpgradeTech();
  const UpgradeTech u = chosen ? *chosen : UpgradeTech{};
  // A vector, not an array as on the other sheets, because the ordnance rows are appended only
  // when there is ordnance.
  std::vector<SheetRow> rows = {
      {112, "Energy Use: " + Whole(m.EnergyReq) + " MW", Whole(double(u.AddEReq) * 0.5), double(u.AddEReq)},
      {134, "Fire Rate:  " + Whole(ShotsPerMinute(m.Time)) + "/min",
       FormatNumber(Double{FireRateGain(m.Time, u.AddTime)}, "0%"), double(u.AddTime)},
  };
  // A launcher without ordnance shows no ordnance lines.
  const bool hasOrdnance = TechTables.OrdnanceTechs.Valid(SubSelection);
  std::vector<std::string> effects;
  if (hasOrdnance) {
    // On this sheet SubSelection is the index of the ordnance. Its figures come from the tech
    // table, while energy and fire rate come from the built launcher.
    const OrdnanceTech& o = TechTables.OrdnanceTechs[SubSelection];
    const Weapon& w = o.Weapon;
    rows.push_back({156, o.Name, "", 0});
    rows.push_back({168, " Range:     " + Whole(w.Range), Whole(double{u.AddRange} * 5), double(u.AddRange)});
    rows.push_back({180, " Damage:    " + Whole(double{w.Damage} * o.Scale), Whole(double(u.AddDamage) * o.Scale),
                    double(u.AddDamage)});
    rows.push_back({192, " Armour:    " + Whole(w.HP), Whole(double(u.AddHP) * o.Scale), double(u.AddHP)});
    // The first two ordnance types are the interceptors.
    if (SubSelection <= 2) effects.push_back(" Point Defense");
    if (w.Radius > 0) effects.push_back(" Blast Radius (" + Whole(w.Radius) + ")");
    if (w.Penetration > 0) effects.push_back(" Shield Penetration (" + FormatNumber(w.Penetration, "0%") + ")");
    AddWeaponEffects(effects, w);
  }
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows.data(), rows.size(), 410, chosen != nullptr);
  // The list starts at 214 with or without ordnance, so the lower part of the sheet does not jump
  // when the ordnance rows are absent.
  const Integer last = PaintEffectsList(surface, 214, effects);
  // The gap is 22 here, not 32 as for the other weapons: with no effects the list ends at 226 and
  // the heading stands at 248.
  PaintCostBlock(surface, static_cast<Integer>(last + 22), t->Common, chosen ? &chosen->Common : nullptr, true);
}
