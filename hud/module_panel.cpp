// The one-module panel of the centre panel: the selected slot's turning preview, its title, value
// and upgrade levels, then either the progress of the work under way on it or the live read-outs
// of its module's family, opened for the powered families by the power line.
//
// Everything is built anew from the station records every frame. The figures divide by values the
// technology data keeps above zero (a beam's update time, the reload terms, the armour term, a
// build time, a model's extent); should one be zero all the same, the quotient shows as 0 and an
// extent counts as 1, so the panel never prints "inf" or "nan" nor builds an infinite matrix.
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/tech.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "hud/panel.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// Scratch list of the empty-slot marker; it keeps its capacity from frame to frame.
LVertexList MarkerVerts = NewVertexList<D3DLVERTEX>();

// The command bar offers at most eight upgrade icons, so only eight levels have a place.
constexpr Long kUpgradeIcons = 8;

// a / b, or 0 when the divisor is zero or the quotient is not a number.
double Quotient(double a, double b) {
  if (b == 0) return 0;
  const double q = a / b;
  return std::isfinite(q) ? q : 0;
}

const TechCommon& Tech(Integer id) {
  Integer family = 0;
  return GetTechCommon(family, id);
}

Integer Len(const std::string& s) { return static_cast<Integer>(s.size()); }

void Line(Integer y, const std::string& text, SurfaceColor colour = kPanelWhite) {
  DrawPanelText(420, y, text, 0, 10, colour);
}

// A field shows its own digits (a Single's shortest form); a figure computed from several shows the
// double it was computed in.
std::string Fmt(double value, const char* mask) { return FormatNumber(value, mask); }
std::string Fmt(Single value, const char* mask) { return FormatNumber(value, mask); }
std::string Fmt(Long value, const char* mask) { return FormatNumber(value, mask); }

// "Fire Rate: " line of the turrets and launchers: the seconds between two shots, and shots a minute.
void FireRateLine(double reloadTerms) {
  const double r = Quotient(10, reloadTerms);
  Line(660, "Fire Rate: " + Fmt(r, "0.00") + " sec (" + Fmt(Quotient(60, r), "0") + "/min)");
}

// The weapon flags after the second line of a turret (turret true) or a beam.
std::string WeaponFlags(const Weapon& w, bool turret) {
  std::string flags;
  if (turret && w.Penetration > 0 && w.Type == 4) flags += " +Pen";
  if (w.Penetration > 0 && (!turret || w.Type != 4)) flags += " +Shld Pen";
  if (w.EMP > 0) flags += " +EMP";
  if (w.ION > 0) flags += " +Ion";
  if (w.ArmrDmg > 0) flags += " +DMG Armr";
  return flags;
}

void DrawTowerReadouts() {
  const StationRec& st = Station;
  Line(635, "Hull:   " + Fmt(st.Hull, "0") + "/" + Fmt(st.MaxHull, "0"));
  const double reduced = Quotient(100, (Long{st.Armour} + 5) / 5.0);
  Line(650, "Armour: +" + Fmt(Long{st.Armour}, "0") + " (Damage reduced to " + Fmt(reduced, "0") + "%)");
  Line(675, "Station Technology Level: " + RomanNumeral(static_cast<Integer>(st.TechLevel + 1), kTrue));
}

void DrawTurretReadouts(const Hardpoint& h) {
  if (!Station.Turrets.Valid(h.FamilyIndex)) return;
  const TurretModule& t = Station.Turrets[h.FamilyIndex];
  const Weapon& w = t.Weapon;
  FireRateLine(static_cast<double>(t.UpgradeTime) * t.Speed + t.Time + 10);
  std::string s = "DMG: " + Fmt(double{w.Damage} * t.Scale, "0");
  if (w.Type == 4) s += " x Dist";
  s += "  Range: " + Fmt(w.Range, "0");
  if (w.Radius > 0) s += "  Blast: " + Fmt(w.Radius, "0");
  Line(675, s + " " + WeaponFlags(w, true));
}

void DrawBeamReadouts(const Hardpoint& h) {
  if (!Station.Beams.Valid(h.FamilyIndex)) return;
  const BeamModule& b = Station.Beams[h.FamilyIndex];
  const Weapon& w = b.Weapon;
  const double d = Quotient(double{w.Damage} * b.Scale * 1000, w.UpdateTime);
  Line(660, "Charge: " + Fmt(b.Charge, "0.0%") + " (" + Fmt(d * b.Charge, "0.0") + "/sec)" + " Maximum: " +
                Fmt(b.MaxCharge, "0.0x"));
  Line(675, "DMG: " + Fmt(d, "0.0") + "/sec" + "  Range: " + Fmt(w.Range, "0") + " " + WeaponFlags(w, false));
}

void DrawLauncherReadouts(const Hardpoint& h) {
  if (!Station.Launchers.Valid(h.FamilyIndex)) return;
  const LauncherModule& l = Station.Launchers[h.FamilyIndex];
  FireRateLine(static_cast<double>(l.Time) + 10);
  // Two rows in the left column, the rest in the right.
  for (Long i = 1; i <= l.Ordnance.Upper(); ++i) {
    const Integer o = l.Ordnance[i];
    if (!TechTables.OrdnanceTechs.Valid(o) || !Station.OrdnanceStates.Valid(o)) continue;
    const Integer stock = Station.OrdnanceStates[o].Stock;
    const SurfaceColor colour = stock == 0 ? kPanelRed : kPanelWhite;
    const bool left = i <= 2;
    const Integer y = static_cast<Integer>(664 + 10 * (left ? i : i - 2));
    DrawPanelText(left ? 420 : 600, y, TechTables.OrdnanceTechs[o].Name + ":", 0, 8, colour);
    DrawPanelText(left ? 560 : 740, y, Fmt(Long{stock}, "000"), 0, 8, colour);
  }
}

void DrawReactorReadouts(const Hardpoint& h) {
  if (!Station.Power.Reactors.Valid(h.FamilyIndex)) return;
  const ReactorModule& r = Station.Power.Reactors[h.FamilyIndex];
  std::string breeding;
  if (r.Breed > 0) breeding = " +" + Fmt(double{Station.Power.StoredEnergy} * r.Breed * 0.01, "0");
  Line(635, "Power Output: " + Fmt(double{r.Output} * (double{Station.EnergyScale} + r.Scale), "0") + breeding + " MW");
  Line(650, "Energy Cells: " + Fmt(r.Cells, "0") + " MJ");
  Line(675, "Total Reactor Output: " + Fmt(Station.Power.PowerOutput, "0") + " MW");
}

void DrawShieldReadouts(const Hardpoint& h) {
  if (!Station.Shielding.Shields.Valid(h.FamilyIndex)) return;
  const ShieldModule& s = Station.Shielding.Shields[h.FamilyIndex];
  const std::string points = "Power:   " + Fmt(s.Charge, "0") + "/" + Fmt(s.Capacity, "0") + " MJ";
  if (s.Charge < 0) {
    Line(660, "Power:   SHIELD DOWN", kPanelRed);
  } else if (h.PowerAllocated < h.PowerDemand) {
    Line(660, points + " (-" + Fmt(h.PowerDemand, "0") + " MW)", kPanelRed);
  } else {
    Line(660, points + " (+" + Fmt(double{Station.ShieldBonus} + s.Regen, "0") + " MW)");
  }
  if (s.Sectors == 0) {
    Line(675, "Shield:  Inactive (Set projection arc)", kPanelRed);
  } else if (s.Strength <= 0) {
    Line(675, "Shield:  Inactive (Damage mitigation: 0%)", kPanelRed);
  } else {
    const double mitigation = 100 - Quotient(100, s.Strength / 5.0);
    // Byte 186 of the game's code page is the degree-like ordinal sign.
    Line(675, "Shield:  +" + Fmt(double{s.Strength} - 5, "0") + " (Arc: " + Fmt(Long{s.Sectors} * 10, "0") + "\xBA" +
                  " DMG Mitigation: " + Fmt(mitigation, "0") + "%)");
  }
}

void DrawEngineeringReadouts(const Hardpoint& h) {
  if (!Station.Engineering.EngineeringModules.Valid(h.FamilyIndex)) return;
  const EngineeringModule& e = Station.Engineering.EngineeringModules[h.FamilyIndex];
  const std::string repairTotal = " (Total: " + Fmt(double{Station.Engineering.RepairRate} * 0.5, "0.0") + "/sec)";
  const std::string productionTotal = " (Total: " + Fmt(Station.Engineering.ProductionRate, "0") + "/min)";
  if (h.PowerLevel > 0) {
    Line(660, "Repair:     +" + Fmt(double{e.Repair} - 2, "0") + repairTotal);
    const double share = (double{Station.ProductionScale} + e.Scale) * e.Production * 50;
    Line(675, "Production: +" + Fmt(share, "0") + productionTotal);
  } else {
    Line(660, "Repair:     Inactive" + repairTotal, kPanelRed);
    Line(675, "Production: Inactive" + productionTotal, kPanelRed);
  }
}

void DrawScienceReadouts() {
  Line(655, "Power Generation:      +" + Fmt(Station.EnergyScale, "0%"));
  Line(670, "Shield Generation:     +" + Fmt(Station.ShieldBonus, "0.0"));
  Line(685, "Production Capacity:   +" + Fmt(Station.ProductionScale, "0%"));
}

// The progress of the work pending on the slot, centred in the read-out column.
void DrawPendingWork(const Hardpoint& h) {
  const TechCommon& tp = Tech(h.PendingTech);
  const double time = IsTrue(Mission.TutorialState.TutorialMode) ? 2.0 : double{tp.Time};
  const Single p = static_cast<Single>((1 - Quotient(h.BuildTimeLeft, time)) * 100);
  std::string s;
  if (h.Kind == ModuleEmpty) {
    s = tp.MdleName + " construction... ";
  } else if (h.PendingTech == 700) {
    s = " Salvaging... ";
  } else {
    s = tp.UpgradeName + "... ";
  }
  s += FormatNumber(p, "0") + "%";
  DrawPanelText(static_cast<Integer>(582 - 4 * Len(s)), 662, s, 2, 10, kPanelWhite);
}

}  // namespace

void DrawModulePanel(TLVertexList&) {
  const Integer hp = Mission.PointerState.SelectionState.Selection[1];
  if (!Station.Hardpoints.Valid(hp)) return;
  const Hardpoint& h = Station.Hardpoints[hp];
  const TechCommon& tc = Tech(h.TechId);

  DrawModulePreview(hp);

  std::string title = tc.MdleName;
  if (h.Kind != ModuleEmpty) title += " Level " + RomanNumeral(h.UpgradeCount, kTrue);
  DrawPanelText(420, 610, title, 1, 12, kPanelWhite);
  const std::string value = "Value: $" + FormatNumber(h.InvestedValue, "0");
  DrawPanelText(static_cast<Integer>(760 - 8 * Len(value)), 713, value, 0, 10, kPanelWhite);

  // The level of each recorded upgrade on its icon of the bar's strip; no shadow, the icon is busy.
  const Long levels = std::min(h.UpgradeLevels.Upper(), kUpgradeIcons);
  for (Long i = 1; i <= levels; ++i) {
    const std::string n = FormatNumber(Long{h.UpgradeLevels[i].Level}, "0");
    DrawText2D(0, static_cast<Integer>(405 + 35 * i - 7 * Len(n)), 722, n, 1, 8, kPanelWhite, false);
  }

  if (h.PendingTech != 0) {
    DrawPendingWork(h);
    return;
  }

  switch (h.Kind) {
    case ModuleEmpty:
      DrawPanelText(420, 662, "Select module type to begin construction", 2, 10, kPanelWhite);
      break;
    case ModuleCommandTower: DrawTowerReadouts(); break;
    case ModuleTurret:
      DrawPowerLine(hp);
      DrawTurretReadouts(h);
      break;
    case ModuleBeam:
      DrawPowerLine(hp);
      DrawBeamReadouts(h);
      break;
    case ModuleLauncher:
      DrawPowerLine(hp);
      DrawLauncherReadouts(h);
      break;
    case ModuleReactor: DrawReactorReadouts(h); break;
    case ModuleShield:
      DrawPowerLine(hp);
      DrawShieldReadouts(h);
      break;
    case ModuleEngineering:
      DrawPowerLine(hp);
      DrawEngineeringReadouts(h);
      break;
    case ModuleScienceLab:
    case ModuleEmpGenerator:
    case ModuleGravityWell:
    case ModuleTesseract:
      if (Station.DeviceEnergyReq == 0) {
        Line(635, "Research Facility:   Inactive", kPanelRed);
      } else {
        DrawPowerLine(hp);
      }
      DrawScienceReadouts();
      break;
    default: break;
  }
}

// ---- Preview and power line ---------------------------------------------------------------------

void DrawModulePreview(Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  if (h.Kind == ModuleEmpty) {
    DrawEmptySlotPreview();
    return;
  }
  const TechCommon& tc = Tech(h.TechId);
  const Long row = Long{GeomHardpoints} + tc.BaseModel;
  Single s = 0;
  if (Geometry.Valid(row) && Models.Valid(Geometry[row].Model1)) s = Models[Geometry[row].Model1].ScaleX;
  if (!(std::isfinite(s) && s != 0)) s = 1;
  // A module with a turret head stands taller; the lab's devices keep their size.
  if (tc.AuxModel > 0 && tc.ID < 780) s = static_cast<Single>(double{s} * 1.5);
  const Single turn = static_cast<Single>(double{ScreenClock} * 360);
  const D3DMATRIX world = BuildWorldMatrix(1, 1, 1, 0, turn, 0, 0, static_cast<Single>(-0.3 * s), 0, 0, 0, 0);
  ClearPreviewDepth();
  DrawModule(tc.ID, world, D3DVECTOR{}, D3DVECTOR{}, static_cast<Single>(1.2 / s), RandomSingle(0.65f, 0.85f), 0, 0);
}

void DrawEmptySlotPreview() {
  ClearPreviewDepth();
  SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, 1, 1), Station.Position, false, false, false, false,
                  1.0f, 3, 3, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(Geometry.Valid(GeomHardpoints) ? Geometry[GeomHardpoints].Texture1 : Integer{0});
  const D3DMATRIX corners = RotateMatrixY(QuadCornersXZ, static_cast<Single>(double{ScreenClock} * 360));
  const D3DVECTOR size{1.2f, 1.2f, 1.2f};

  LVertexList& verts = MarkerVerts;
  ClearVertexList(verts);
  AddBillboard(verts, corners, D3DVECTOR{}, size, ColorHSV(-1, 1, 0.35f, 1), 0, 0, 0.5f, 0.5f);
  DrawLVertices(verts, VertexUpper(verts), 4, 0);

  // The marker's light: three frames of the sheet by the station's turn.
  const Single p = Station.RotationPhase;
  Single u0 = 0.5f, v0 = 0, u1 = 1, v1 = 0.5f;
  if (p < 0.333f) {
    u0 = 0, v0 = 0.5f, u1 = 0.5f, v1 = 1;
  } else if (p > 0.666f) {
    u0 = 0.5f, v0 = 0.5f, u1 = 1, v1 = 1;
  }
  ClearVertexList(verts);
  AddBillboard(verts, corners, D3DVECTOR{}, size, ColorHSV(-1, 1, 0.5f, 1), u0, v0, u1, v1);
  SetRenderState(RenderStateId::SrcBlend, 2);
  SetRenderState(RenderStateId::DestBlend, 2);
  DrawLVertices(verts, VertexUpper(verts), 4, 0);
}

void DrawPowerLine(Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  static const char* const kPriorities[4] = {"", "PRIORITY HIGH (", "PRIORITY MEDIUM (", "PRIORITY LOW ("};
  const int m = std::abs(int{h.PowerPriority});
  const std::string text = std::string(m <= 3 ? kPriorities[m] : "") + FormatNumber(h.PowerDemand, "0") + " MW)";
  if (h.PowerPriority <= -1) {
    Line(635, "INACTIVE - " + text, kPanelRed);
  } else {
    Line(635, "ACTIVE - " + text, h.PowerLevel == 0 ? kPanelRed : kPanelWhite);
  }
}
