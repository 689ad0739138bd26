// The station's step of the simulation: construction orders, then the systems and the weapons.
#include "core/mission.h"
#include "station/station.h"

StationRec& Station = Mission.Station;

void UpdateStation() {}
