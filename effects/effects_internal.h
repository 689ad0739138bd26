// What the effects' .cpp files share and nothing else needs.
#pragma once

#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"  // GeometryModel
#include "engine/models.h"

// The age rule of animations, particles, beams and projectiles: Age grows by AgeRate x FrameMs; a
// finished cycle starts the next (Loops -1 endless, n > 0 n more) or ends the effect (Loops 0).
// Inline: the effects walk runs it for every record every frame.
inline void AgeEffect(EffectRec& e) {
  e.Age = static_cast<Single>(e.Age + double(e.AgeRate) * FrameMs);
  if (e.Age < 1) return;
  if (e.Loops == 0) {
    e.Active = kFalse;
  } else if (e.Loops > 0) {
    e.Age -= 1;
    --e.Loops;
  } else if (e.Loops == -1) {
    e.Age -= 1;
  }
}
// The EffectLink of the hardpoint (owner kinds 2, 3) or ship weapon (5, 6) that owns the effect,
// and the Holder of the comet (target kind 8) or debris piece (9) it holds; nullptr for none.
Long* EffectOwnerLink(const EffectRec& effect);
Integer* EffectHolderLink(const EffectRec& effect);
// A sound of the battle: once and centred, and only in a mission (never in the menu backdrop).
void PlayBattleSound(Integer sound);
