// The shield generators, once per frame and after every change of generators or of the shield arc.
//
// Each generator guards the 10-degree sectors whose ShieldSector names it; the fewer it covers, the
// harder it is (Strength). Charge is its shield points; a hit that breaks it leaves -20, which
// climbs back by 0.005 per ms and restarts at Recover / (10 + Recover) of the capacity. A generator
// short of power runs on its own points while they can pay the frame's demand; at full capacity it
// asks for a fifth of its energy.
#include "core/mainloop.h"
#include "core/mission.h"
#include "station/station.h"

namespace {

// A collapsed generator climbs back toward 0 and restarts at its restart level.
void Recover(ShieldModule& g) {
  g.Charge = static_cast<Single>(g.Charge + 0.005 * FrameMs);
  if (g.Charge >= 0) g.Charge = static_cast<Single>((1 - 1 / ((10 + static_cast<double>(g.Recover)) / 10)) * g.Capacity);
}

Integer CoveredSectors(Long generator) {
  const TutorialState& tutorial = Mission.TutorialState;
  if (IsTrue(tutorial.TutorialMode) && tutorial.TutorialLesson == 3) return 1;
  Integer n = 0;
  for (Integer k = 1; k <= 36; ++k) n += Station.Shielding.ShieldSector[k] == generator;
  return n;
}

}  // namespace

void UpdateShields(bool recharge) {
  ShieldSystem& shielding = Station.Shielding;
  double total = 0;
  double maxTotal = 0;
  for (Long s = 1; s <= shielding.Shields.Upper(); ++s) {
    ShieldModule& g = shielding.Shields[s];
    if (!Station.Hardpoints.Valid(g.Hp)) continue;
    Hardpoint& slot = Station.Hardpoints[g.Hp];
    const Integer n = CoveredSectors(s);
    g.Sectors = n;
    double focus = 0;
    if (n > 0) {
      focus = (36.0 - n) / 35;
    } else {
      g.Charge = 0;
    }
    const Single strength = static_cast<Single>(focus * g.Focus + 5);
    const bool dismantling = slot.PendingTech == FamilyEmpty;
    bool down = false;
    if (slot.PowerPriority <= -1 || dismantling) {
      down = true;
    } else if (slot.PowerAllocated < slot.PowerDemand) {
      // Short of power: the generator's own points pay the frame's demand while they can.
      if (static_cast<Single>(g.Charge * 5000 / FrameMs) >= slot.PowerDemand) {
        slot.PowerLevel = 1;
        g.Strength = strength;
        if (recharge) {
          g.Charge = static_cast<Single>(g.Charge - slot.PowerDemand * FrameMs * 0.0005);
          if (g.Charge < 0) {
            slot.PowerAllocated = -1.0f;
            g.Charge = 0;
          }
        }
      } else {
        down = true;
      }
    } else {
      slot.PowerLevel = 1;
      g.Strength = strength;
      if (recharge) {
        if (g.Charge < 0) {
          Recover(g);
        } else if (g.Sectors > 0) {
          g.Charge = static_cast<Single>(g.Charge + (static_cast<double>(g.Regen) + Station.ShieldBonus) * FrameMs * 0.0005);
        }
      }
    }
    if (down) {
      slot.PowerLevel = 0;
      g.Strength = 0;
      // A collapsed shield keeps recovering without power, to be held at 0 while power is missing.
      if (g.Charge >= 0) {
        g.Charge = 0;
      } else if (recharge) {
        Recover(g);
      }
    }
    double level = 1.0;
    if (g.Charge >= g.Capacity) {
      g.Charge = g.Capacity;
      level = 0.2;
    }
    if (g.Charge > 0) total += g.Charge;
    maxTotal += static_cast<double>(g.Capacity) * slot.PowerLevel;
    slot.PowerDemand = dismantling || slot.PowerPriority <= -1 ? 0 : static_cast<Single>(g.EnergyReq * level);
  }
  shielding.ShieldTotal = static_cast<Single>(total);
  shielding.ShieldMaxTotal = static_cast<Single>(maxTotal);
  shielding.ShieldFraction =
      shielding.ShieldTotal <= 0 || shielding.ShieldMaxTotal == 0 ? 0 : shielding.ShieldTotal / shielding.ShieldMaxTotal;
}
