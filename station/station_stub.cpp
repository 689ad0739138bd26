// Stand-in until the station lands: remove when station/*.cpp provide this.
#include "station/station.h"

void UpdateStation() {}
