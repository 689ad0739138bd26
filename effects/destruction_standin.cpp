// Stand-in until the destruction sequence lands: it only steps the sequence (a step every 200 ms,
// nothing from step 50); no explosions, no debris, no module blown off.
#include "core/mainloop.h"
#include "core/mission.h"
#include "effects/effects.h"
#include "enemies/enemies.h"

namespace {
void Step(Integer& step, Single& phase) {
  if (step >= 50) return;
  phase = static_cast<Single>(phase + 0.005 * FrameMs);
  if (phase > 1) {
    phase -= 1;
    ++step;
  }
}
}  // namespace

void UpdateDestructionSequence(Integer index, Integer kind) {
  if (kind == 1) {
    Step(Mission.Station.DeathStep, Mission.Station.DeathPhase);
  } else if (kind == 4 && EnemyShips.Valid(index)) {
    EnemyShip& ship = EnemyShips[index];
    Step(ship.DeathStep, ship.Phase);
  }
}
