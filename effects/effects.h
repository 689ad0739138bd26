// The combat effects: the live effects, their sprite batches and their per-frame update.
// (Stand-in until the combat effects land; the start-up and the main loop need these.)
#pragma once

#include "core/types.h"

// One live effect. (Its fields arrive with the combat effects.)
struct EffectRec {
  Integer Kind = 0;
  D3DVECTOR Position;
};

// Every live effect, used from index 1; removal moves the last effect into the hole.
extern List<EffectRec> ActiveEffects;

// Per-frame update of every effect; the main loop calls it while the simulation runs.
void UpdateEffects();
// Empties the effect sprite batches (at start-up and at the start of each effects drawing).
void ClearSpriteBatches();
