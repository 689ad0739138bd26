// The station's power budget, once per frame and after every change of reactors.
//
// Each consumer states its slot's PowerDemand in its own update; this grants PowerAllocated against
// it one frame later. In a shortage priorities 1, 2 and 3 are served in that order and a slot that
// cannot be covered is cut: its PowerAllocated becomes -1 and climbs back by 0.002 per ms, and
// while it is negative the slot asks for nothing (a 500 ms rest). Energy flows into or out of the
// cells at 0.0002 per ms of net power.
#include "core/mainloop.h"
#include "core/mission.h"
#include "station/station.h"

void UpdatePower(bool charge) {
  PowerSystem& power = Station.Power;

  // The command tower's own generation and cells, then the reactors that run.
  const StationTech& tower = TechTables.StationTechs[0];
  double output = (static_cast<double>(Station.EnergyScale) + 1) * tower.AddPower;
  double energyMax = tower.AddCells;
  const double stored = power.StoredEnergy;  // every breeder reads the energy at the start
  for (Long r = 1; r <= power.Reactors.Upper(); ++r) {
    const ReactorModule& reactor = power.Reactors[r];
    if (!Station.Hardpoints.Valid(reactor.Hp)) continue;
    const Hardpoint& slot = Station.Hardpoints[reactor.Hp];
    if (slot.PowerPriority > -1 && slot.PendingTech != FamilyEmpty) {
      output += (static_cast<double>(Station.EnergyScale) + reactor.Scale) * reactor.Output +
                stored * reactor.Breed * 0.01;
      energyMax += reactor.Cells;
    }
  }
  power.PowerOutput = static_cast<Single>(output);
  power.EnergyMax = static_cast<Single>(energyMax);

  double available = stored * 5000 / FrameMs + power.PowerOutput;
  double demand = 0;
  for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
    Hardpoint& slot = Station.Hardpoints[h];
    if (slot.PowerAllocated < 0) {
      slot.PowerAllocated = static_cast<Single>(slot.PowerAllocated + FrameMs * 0.002);
      continue;
    }
    slot.PowerAllocated = 0;
    if (slot.PowerPriority > -1) demand += slot.PowerDemand;
  }
  power.PowerDemand = static_cast<Single>(demand);

  double supplied = 0;
  if (available < power.PowerDemand) {
    for (Integer p = 1; p <= 3; ++p)
      for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
        Hardpoint& slot = Station.Hardpoints[h];
        if (slot.PowerPriority != p) continue;
        if (available >= slot.PowerDemand && slot.PowerAllocated >= 0) {
          available -= slot.PowerDemand;
          slot.PowerAllocated = slot.PowerDemand;
          supplied += slot.PowerDemand;
        } else {
          slot.PowerAllocated = -1.0f;
        }
      }
  } else {
    supplied = power.PowerDemand;
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
      Hardpoint& slot = Station.Hardpoints[h];
      if (slot.PowerAllocated >= 0) slot.PowerAllocated = slot.PowerDemand;
    }
  }
  power.PowerSupplied = static_cast<Single>(supplied);

  if (charge) {
    const double net = static_cast<double>(power.PowerOutput) - power.PowerSupplied;
    power.StoredEnergy = static_cast<Single>(power.StoredEnergy + net * FrameMs * 0.0002);
  }
  if (power.StoredEnergy > power.EnergyMax) power.StoredEnergy = power.EnergyMax;
  if (power.StoredEnergy < 0) power.StoredEnergy = 0;
  // A tower without cells would make the fraction a division by zero.
  power.EnergyFraction = power.EnergyMax > 0 ? power.StoredEnergy / power.EnergyMax : 0;
}
