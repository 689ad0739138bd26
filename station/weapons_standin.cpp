// Stand-in until the station's weapons land: turrets, beams and launchers do nothing yet.
#include "station/station.h"

void UpdateTurret(Integer index) {}
void UpdateBeamModule(Integer index) {}
void UpdateLauncher(Integer index) {}
