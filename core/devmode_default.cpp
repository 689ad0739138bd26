// The developer switch's default until the start-up module defines it: a weak definition, so
// the start-up's own (strong) definition takes its place at link time without a clash.
#include "core/gamedata.h"

__attribute__((weak)) bool DeveloperMode = KALVYN_DEVELOPER_BUILD != 0;
