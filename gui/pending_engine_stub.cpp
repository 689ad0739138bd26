// Placeholder until the settings define MenuScroll (see pending_engine.h).
#include "gui/pending_engine.h"

Single MenuScroll = 1.0f;
