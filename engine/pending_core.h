// Stand-ins for two values of the program core that the model loader reads, until the core's
// start-up and data tables provide them: the developer switch and the model list of the settings.
#pragma once

#include <string>

#include "core/types.h"

extern bool DeveloperMode;               // set by the start-up (build option), off in the game
extern List<std::string> ModelFiles;     // the settings file's model list, 1-based
