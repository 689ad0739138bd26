// The engineering modules, once per frame and after every change of engineering modules: repair
// capacity, the salvage factor, the ordnance production, the modules' demand and the mining beams
// (mining.cpp).
//
// Production runs in steps: each step advances one active ordnance type by FrameMs x 0.00002 and
// costs ProductionCostFactor times as much money; a frame's steps (ProductionRate of them) cycle
// through the active types, and production stops at once when the money runs out.
#include "core/mainloop.h"
#include "core/mission.h"
#include "station/station_internal.h"

namespace {

// Number of ordnance types production may touch: both tables must hold the index.
Long OrdnanceTypeCount() {
  const Long techs = TechTables.OrdnanceTechs.Upper();
  const Long states = Station.OrdnanceStates.Upper();
  return techs < states ? techs : states;
}

void RunProduction() {
  const Long types = OrdnanceTypeCount();
  const EngineeringSystem& e = Station.Engineering;
  const double stepProgress = FrameMs * 0.00002;
  const double stepCost = e.ProductionCostFactor * FrameMs * 0.00002;
  double budget = e.ProductionRate;
  Long active = 0;  // types worked on in this pass; -1 ends the loop
  Long cursor = types;
  while (budget > 0 && active >= 0 && Mission.Resources > 0) {
    if (++cursor > types) {
      cursor = 1;
      active = 0;
    }
    OrdnanceState& state = Station.OrdnanceStates[cursor];
    const OrdnanceTech& ordnance = TechTables.OrdnanceTechs[cursor];
    if (state.Queued != 0 && state.Stock < ordnance.Max) {
      if (Mission.Resources > 0 && !IsTrue(state.Paused)) {
        Mission.Resources -= stepCost;
        if (Mission.Resources < 0) Mission.Resources = 0;
        budget -= 1;
        state.Progress = static_cast<Single>(state.Progress + stepProgress);
        if (state.Progress > ordnance.Cost) {
          state.Progress = 0;
          state.Stock = ClampToInteger(state.Stock + 1);
          if (state.Queued > 0) --state.Queued;
        }
      }
      if (!IsTrue(state.Paused)) ++active;
    }
    if (cursor == types && active == 0) active = -1;  // a whole pass found nothing to work on
  }
}

}  // namespace

void UpdateEngineering(bool update) {
  EngineeringSystem& e = Station.Engineering;
  // Anything queued: the summed price of the ordered types is above 0.
  Long queuedCost = 0;
  for (Long o = 1; o <= OrdnanceTypeCount(); ++o)
    if (Station.OrdnanceStates[o].Queued != 0) queuedCost += TechTables.OrdnanceTechs[o].Cost;
  const bool queued = queuedCost > 0;

  double repair = 0;
  double salvage = 20;
  double rate = 0;
  double costDivisor = 5;
  for (Long m = 1; m <= e.EngineeringModules.Upper(); ++m) {
    // The lists are not resized below: a mining beam appends to ActiveEffects only.
    const EngineeringModule& module = e.EngineeringModules[m];
    if (!Station.Hardpoints.Valid(module.Hp)) continue;
    Hardpoint& slot = Station.Hardpoints[module.Hp];
    const bool off = slot.PendingTech == FamilyEmpty || slot.PowerPriority <= -1;
    if (off || slot.PowerAllocated < slot.PowerDemand) {
      slot.PowerLevel = 0;
      if (IsTrue(module.Mining)) ReleaseMiningBeam(static_cast<Integer>(m));
    } else {
      slot.PowerLevel = 1;
      repair += module.Repair;
      salvage += module.Salvage;
      rate += (static_cast<double>(module.Scale) + Station.ProductionScale) * module.Production * 50;
      costDivisor += static_cast<double>(module.Production) - 2;
    }
    double level = 0.2;
    if (Station.Hull < Station.MaxHull) level += 0.2;
    if (module.Comet != 0) level += 0.3;
    if (queued) level += 0.3;
    slot.PowerDemand = off ? 0 : static_cast<Single>(module.EnergyReq * level);
    if (update && IsTrue(module.Mining) && slot.PowerLevel != 0) UpdateMining(static_cast<Integer>(m));
  }
  e.RepairRate = static_cast<Single>(repair);
  e.SalvageFactor = static_cast<Single>(salvage * 0.05);
  e.ProductionRate = static_cast<Single>(rate);
  // Modules of little production raise the cost; a divisor below 1 would make it pay the player.
  e.ProductionCostFactor = static_cast<Single>(5 / (costDivisor < 1 ? 1 : costDivisor));

  if (update) Station.Hull = static_cast<Single>(Station.Hull + e.RepairRate * FrameMs * 0.0005);
  if (Station.Hull > Station.MaxHull) Station.Hull = Station.MaxHull;
  Station.HullFraction = Station.Hull <= 0 ? 0 : Station.Hull / Station.MaxHull;

  if (update && queued && OrdnanceTypeCount() >= 1) RunProduction();
}
