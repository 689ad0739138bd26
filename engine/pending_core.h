// Stand-in for the model list of the settings file that the model loader reads, until the data
// tables provide it.
#pragma once

#include <string>

#include "core/types.h"

extern List<std::string> ModelFiles;  // the settings file's model list, 1-based
