// Stand-ins for the screens still to come, so that the screens built so far can call them.
//
// AWAITING the intelligence database: BuildEnemyRecordList only counts its calls.
#include "screens/screens.h"
#include "screens/screens_internal.h"

Long EnemyRecordListBuilds = 0;

void BuildEnemyRecordList() { ++EnemyRecordListBuilds; }
