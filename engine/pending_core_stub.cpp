// Placeholder until the core defines DeveloperMode and the data tables define ModelFiles:
// remove together with engine/pending_core.h.
#include "engine/pending_core.h"

bool DeveloperMode = KALVYN_DEVELOPER_BUILD != 0;
List<std::string> ModelFiles;
