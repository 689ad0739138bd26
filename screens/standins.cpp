// Stand-ins for the screens still to come, so that the screens built so far can call them.
//
// AWAITING the mission start: LaunchMission records its arguments and builds nothing yet.
#include "screens/screens.h"
#include "screens/screens_internal.h"

std::vector<MissionLaunch> MissionLaunches;

void LaunchMission(Integer mission, Integer difficulty) { MissionLaunches.push_back(MissionLaunch{mission, difficulty}); }
