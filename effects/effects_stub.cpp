// Stand-in until the combat effects land: remove when effects/*.cpp provide these.
#include "effects/effects.h"

List<EffectRec> ActiveEffects;

void UpdateEffects() {}
void ClearSpriteBatches() {}
