// Placeholder until the display and the settings define these (see pending_engine.h).
#include "gui/pending_engine.h"

GammaState Gamma;
Single MenuScroll = 1.0f;
