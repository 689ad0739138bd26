// The station's step of the simulation: construction orders, then the systems and the weapons, in
// a fixed order that ties them to the other updates of the frame:
// - power is granted one frame late: each consumer states its demand in its own update and the
//   next UpdatePower grants against it;
// - PointDefenceRange is rebuilt by the weapons before the effects update lists the incoming
//   threats inside it, and the weapons read that list in the next station update, which then
//   empties it.
// Once the station is lost only its energy and shields fade while the destruction sequence runs.
#include "core/mainloop.h"
#include "core/mission.h"
#include "effects/effects.h"
#include "station/station.h"
#include "station/station_internal.h"

StationRec& Station = Mission.Station;

namespace {

// The first ten steps of the destruction drain the cells and shields.
void FadeLostStation() {
  StationRec& s = Station;
  if (s.DeathStep >= 10) return;
  const double f = (10 - (s.DeathStep + static_cast<double>(s.DeathPhase))) * 0.1;
  PowerSystem& power = s.Power;
  power.StoredEnergy = static_cast<Single>(power.StoredEnergy * f);
  power.EnergyFraction = power.EnergyMax > 0 ? power.StoredEnergy / power.EnergyMax : 0;
  ShieldSystem& shielding = s.Shielding;
  if (shielding.ShieldMaxTotal > 0) {
    shielding.ShieldTotal = static_cast<Single>(shielding.ShieldTotal * f);
    shielding.ShieldFraction = shielding.ShieldTotal / shielding.ShieldMaxTotal;
  }
}

}  // namespace

void UpdateStation() {
  StationRec& s = Station;
  if (!IsTrue(s.Exists)) {
    if (s.DeathStep == 0) return;  // no station was built yet: nothing burns
    FadeLostStation();
    UpdateDestructionSequence(1, 1);
    return;
  }
  for (Long h = 1; h <= s.Hardpoints.Upper(); ++h) {
    Hardpoint& slot = s.Hardpoints[h];
    if (slot.PendingTech == 0) continue;
    slot.BuildTimeLeft = static_cast<Single>(slot.BuildTimeLeft - FrameMs * 0.001);
    if (slot.BuildTimeLeft <= 0) ApplyTech(static_cast<Integer>(h), slot.PendingTech, true, false);
  }
  UpdatePower(true);
  UpdateShields(true);
  UpdateEngineering(true);
  UpdateScienceLab();
  s.PointDefenceRange = 0;
  OpenThreatTable();
  for (Long t = 1; t <= s.Turrets.Upper(); ++t) UpdateTurret(static_cast<Integer>(t));
  for (Long b = 1; b <= s.Beams.Upper(); ++b) UpdateBeamModule(static_cast<Integer>(b));
  for (Long l = 1; l <= s.Launchers.Upper(); ++l) UpdateLauncher(static_cast<Integer>(l));
  CloseThreatTable();
  s.IncomingThreats.Clear();
}
