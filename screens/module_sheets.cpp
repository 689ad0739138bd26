// The engineering database's sheets of the reactor, shield, engineering and science modules, on the
// frame and with the shared steps of engineering_sheets.cpp.
//
// On these sheets the chosen upgrade is an element of the family's own list. The science sheet has
// no module record: it shows the station's science totals, to which the sample lab contributes.
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "engine/graphics.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
const SurfaceColor kWhite = RGB(255, 255, 255);
const SurfaceColor kYellow = RGB(255, 255, 0);

// Whole is also used for figures already on a 0 to 100 scale, where the caller adds the "%"
// itself; Percent takes a fraction, so Recovery goes with the first and Efficiency with the
// second.
std::string Whole(double v) { return FormatNumber(Double{v}, "0"); }
std::string Percent(double v) { return FormatNumber(Double{v}, "0%"); }

// The sample's hardpoint when its kind lies in first .. last, else null.
const Hardpoint* SampleOfKinds(Integer first, Integer last) {
  // The index is tested before the list is read, so a sample that names no hardpoint gives null.
  // Both ends of the kind range are included: a sheet for a single kind passes it twice. The
  // pointer leads into the station's own list and is meant for the current paint only.
  const Integer hp = SampleHardpoint();
  if (!Station.Hardpoints.Valid(hp)) return nullptr;
  const Hardpoint& h = Station.Hardpoints[hp];
  return h.Kind >= first && h.Kind <= last ? &h : nullptr;
}

// The family list's element for the sample's technology, null when the id lies outside the list.
template <typename T>
const T* SampleTech(const List<T>& list, const Hardpoint& hp, Integer base) {
  // A technology id is the family's base plus the position in its list: base + 3 reads element 3,
  // and an id equal to the base reads element 0. An id below the base gives a negative position
  // and so null.
  const Long i = hp.TechId - base;
  return i >= 0 && i <= list.Upper() ? &list[i] : nullptr;
}

// The chosen upgrade of the family's own list, or an empty record (all additions 0) when none.
template <typename T>
T ChosenOf(const List<T>& list, Integer family, bool& chosen) {
  // ChosenUpgrade only decides whether there is an upgrade; the record itself is read at
  // DatabaseTechId, which must then be a position in this same list. The flag is handed back
  // separately because an empty record looks the same as an upgrade that adds nothing.
  chosen = ChosenUpgrade(family) != nullptr;
  return chosen ? list[DatabaseTechId] : T{};
}

// A curve that flattens towards 100: r = 0 gives 0, 10 gives 50 and 30 gives 75. Equal additions
// are therefore worth less the higher the module already stands.
double Recovery(double r) { return 100 - 100 / ((10 + r) / 10); }
// The same curve as Recovery with 5 in place of 10, so it climbs faster: f = 5 gives 50 and 15
// gives 75.
double Mitigation(double f) { return 100 - 100 / ((5 + f) / 5); }
// A fraction, not a percentage: p = 0 gives about 0.33, 2 gives exactly 1 and 7 gives 1.5, with 2
// as the limit.
double Efficiency(double p) { return 2 - 5 / (3 + p); }
}  // namespace

// Nothing is painted, not even the title, unless the sample is a reactor whose module record and
// technology both exist. The other sheets leave early in the same way.
void PaintReactorSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKinds(ModuleReactor, ModuleReactor);
  if (hp == nullptr || !Station.Power.Reactors.Valid(hp->FamilyIndex)) return;
  const ReactorModule& m = Station.Power.Reactors[hp->FamilyIndex];
  const ReactorTech* t = SampleTech(TechTables.ReactorTechs, *hp, FamilyReactor);
  if (t == nullptr) return;
  bool chosen = false;
  const ReactorTech u = ChosenOf(TechTables.ReactorTechs, FamilyReactor, chosen);
  // The rise of the generation the upgrade brings.
  const double gain =
      chosen ? double{m.Output} * u.AddScale + (double{m.Scale} + u.AddScale) * double(u.AddPower) : 0;
  // The gain equals (Output + AddPower) * (Scale + AddScale) less the present product. With Output
  // 100, Scale 1, AddPower 20 and AddScale 0.1 it is 10 + 22 = 32, which is 132 - 100. Its numeric
  // field is held at 0 or above; heading rows pass an empty text and 0.
  const SheetRow rows[] = {
      {112, "Power Generation:", "", 0},
      {126, Whole(double{m.Output} * m.Scale) + " MW", Whole(gain), gain > 0 ? gain : 0},
      {148, "Energy Storage:", "", 0},
      {160, Whole(m.Cells) + " MJ", Whole(u.AddCells), double(u.AddCells)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 315, chosen);
  // The note shares height 126 with the generation row. When that row has a gain, which needs a
  // chosen upgrade, the note moves from x 315 to 339 and goes in brackets to leave room for the
  // figure.
  if (m.Breed > 0) {
    if (gain > 0) SheetText(surface, 339, 126, "(+" + Whole(m.Breed) + "% E stores)", false, kYellow);
    else SheetText(surface, 315, 126, "+" + Whole(m.Breed) + "% energy stores", false, kYellow);
  }
  PaintCostBlock(surface, 190, t->Common, ChosenUpgrade(FamilyReactor), false);
}

void PaintShieldSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKinds(ModuleShield, ModuleShield);
  if (hp == nullptr || !Station.Shielding.Shields.Valid(hp->FamilyIndex)) return;
  const ShieldModule& m = Station.Shielding.Shields[hp->FamilyIndex];
  const ShieldTech* t = SampleTech(TechTables.ShieldTechs, *hp, FamilyShield);
  if (t == nullptr) return;
  bool chosen = false;
  const ShieldTech u = ChosenOf(TechTables.ShieldTechs, FamilyShield, chosen);
  // The curved values show the difference of two curve points, never the curve of the addition:
  // Recover 10 with 10 more goes from 50 to about 67, so the text says 17%, not 50%. The last
  // field keeps the raw addition, so a gain whose text rounds to 0 still arrives as a nonzero
  // number.
  const SheetRow rows[] = {
      {112, "Energy Use: " + Whole(m.EnergyReq) + " MW", Whole(u.AddEReq), double(u.AddEReq)},
      {134, "Generator:  " + Whole(m.Regen) + " MW", Whole(u.AddBase), double(u.AddBase)},
      {146, "Max Power:  " + Whole(m.Capacity) + " MJ", Whole(u.AddPower), double(u.AddPower)},
      {158, "Recovery:   " + Whole(Recovery(m.Recover)) + "%",
       Whole(Recovery(double{m.Recover} + u.AddRecover) - Recovery(m.Recover)) + "%", double(u.AddRecover)},
      {180, "Damage Mitigation", "", 0},
      {192, "Max:        " + Whole(Mitigation(m.Focus)) + "%",
       Whole(Mitigation(double{m.Focus} + u.AddFocus) - Mitigation(m.Focus)) + "%", double(u.AddFocus)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 410, chosen);
  // Height 180 belongs to the "Damage Mitigation" heading, which has no addition text, so x 410 is
  // free there.
  if (m.Inv != 0) SheetText(surface, 410, 180, "+Inv", false, kYellow);
  PaintCostBlock(surface, 222, t->Common, ChosenUpgrade(FamilyShield), false);
}

void PaintEngineeringSheet(Integer surface) {
  const Hardpoint* hp = SampleOfKinds(ModuleEngineering, ModuleEngineering);
  if (hp == nullptr || !Station.Engineering.EngineeringModules.Valid(hp->FamilyIndex)) return;
  const EngineeringModule& m = Station.Engineering.EngineeringModules[hp->FamilyIndex];
  const EngineeringTech* t = SampleTech(TechTables.EngineeringTechs, *hp, FamilyEngineering);
  if (t == nullptr) return;
  bool chosen = false;
  const EngineeringTech u = ChosenOf(TechTables.EngineeringTechs, FamilyEngineering, chosen);
  const double production = m.Production;
  // Salvage counts from a base of 20 at 0.05 a point: 0 gives 1 and 4 gives 1.2. The base drops
  // out of the addition. AddProduction feeds two rows: at Production 2 and Scale 1, one more point
  // adds 50 per minute to a capacity of 100 and lifts the efficiency from 1 to about 1.17.
  const SheetRow rows[] = {
      {112, "Energy Use: " + Whole(m.EnergyReq) + " MW", Whole(u.AddEReq), double(u.AddEReq)},
      {134, "Salvage:    " + Percent((20 + double{m.Salvage}) * 0.05), Percent(u.AddSalvage * 0.05),
       double(u.AddSalvage)},
      {146, "Repair:     " + FormatNumber(Double{double{m.Repair} * 0.5}, "0.0") + "/sec",
       FormatNumber(Double{u.AddRepair * 0.5}, "0.0"), double(u.AddRepair)},
      {168, "Production", "", 0},
      {180, "Capacity:   " + Whole(production * m.Scale * 50) + "/min", Whole(double(u.AddProduction) * m.Scale * 50),
       double(u.AddProduction)},
      {192, "Efficiency: " + Percent(Efficiency(production)),
       Percent(Efficiency(production + u.AddProduction) - Efficiency(production)), double(u.AddProduction)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 410, chosen);
  PaintCostBlock(surface, 222, t->Common, ChosenUpgrade(FamilyEngineering), false);
}

void PaintScienceSheet(Integer surface) {
  // The range takes in every kind from the lab to the tesseract, so the devices named further down
  // are reached only while their kind values lie between these two.
  const Hardpoint* hp = SampleOfKinds(ModuleScienceLab, ModuleTesseract);
  if (hp == nullptr) return;
  const ScienceTech* t = SampleTech(TechTables.ScienceTechs, *hp, FamilyScience);
  if (t == nullptr) return;
  bool chosen = false;
  const ScienceTech u = ChosenOf(TechTables.ScienceTechs, FamilyScience, chosen);
  const StationRec& s = Station;
  // This is the station's sum for its devices, so a plain lab also shows an energy use once
  // another module has brought one in.
  const std::string energy = s.DeviceEnergyReq == 0 ? std::string("Basic Research Facility")
                                                    : "Energy Use: " + Whole(s.DeviceEnergyReq) + " MW";
  const SheetRow rows[] = {
      {112, energy, Whole(u.AddEReq), double(u.AddEReq)},
      {134, "Global Upgrades", "", 0},
      {146, " Shields:     +" + FormatNumber(s.ShieldBonus, "0.0"), FormatNumber(u.AddShield, "0.0"),
       double(u.AddShield)},
      {158, " Reactor:     +" + FormatNumber(s.EnergyScale, "0%"), FormatNumber(u.AddEnergyScale, "0%"),
       double(u.AddEnergyScale)},
      {170, " Production:  +" + FormatNumber(s.ProductionScale, "0%"), FormatNumber(u.AddProdScale, "0%"),
       double(u.AddProdScale)},
  };
  PaintSheetTitle(surface, t->Common.MdleName);
  PaintSheetRows(surface, rows, std::size(rows), 410, chosen);
  const char* device = hp->Kind == ModuleEmpGenerator  ? "EMP Generator"
                       : hp->Kind == ModuleGravityWell ? "Gravity Well Generator"
                       : hp->Kind == ModuleTesseract   ? "Tessaracts Device"
                                                       : nullptr;
  // The cost block starts 32 below the last line used: at 202 for a plain lab, where no device
  // name is written, and at 224 when the name takes the line at 192.
  Integer last = 170;
  if (device != nullptr) {
    last = 192;
    SheetText(surface, 250, last, device, false, kWhite);
  }
  PaintCostBlock(surface, static_cast<Integer>(last + 32), t->Common, ChosenUpgrade(FamilyScience), true);
}
