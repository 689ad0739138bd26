// Stand-in until the effects drawing lands: remove when effects/*.cpp provide this.
#include "effects/effects.h"

void ClearSpriteBatches() {}
