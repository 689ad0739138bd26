// Placeholder until the data tables define ModelFiles: remove together with engine/pending_core.h.
#include "engine/pending_core.h"

List<std::string> ModelFiles;
