// Stand-ins for the screens still to come, so that the screens built so far can call them.
//
// AWAITING the mission start: LaunchMission records its arguments and builds nothing yet.
// AWAITING the mission screen: the shield-arc placement state lives here until its input does.
#include "screens/screens.h"
#include "screens/screens_internal.h"

std::vector<MissionLaunch> MissionLaunches;
Integer ShieldArcStart = 0;
Integer ShieldArcEnd = 0;
Integer ShieldArcDirection = 0;
Integer ShieldArcPhase = 0;

void LaunchMission(Integer mission, Integer difficulty) { MissionLaunches.push_back(MissionLaunch{mission, difficulty}); }
