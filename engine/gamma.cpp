// The gamma ramp and the fades: the current and target levels, the per-frame step between them,
// and the ramp built from the current levels. The display has no ramp of its own: the present
// pass applies the one built here (platform/gl_display.h), so a fade darkens only the game.
#include <algorithm>

#include "core/mainloop.h"
#include "engine/graphics.h"
#include "platform/gl_display.h"

GammaRec Gamma;

namespace {

// Moves one level toward its target by step without passing it; true when it moved.
bool MoveLevel(Single& current, Single target, Single step) {
  if (current > target) {
    current = current - step;
    if (current < target) current = target;
    return true;
  }
  if (current < target) {
    current = current + step;
    if (current > target) current = target;
    return true;
  }
  return false;
}

void BuildChannel(uint16_t* table, Single offset, Single brightness) {
  for (int i = 0; i < 256; ++i) {
    Long level = std::clamp<Long>(RoundLong(i * 256.0 + double(offset) * 65536.0), 0, 65535);
    table[i] = static_cast<uint16_t>(LoWord(RoundLong(double(brightness) * level)));
  }
}

}  // namespace

GammaLevels MakeGammaLevels(Single red, Single green, Single blue, Single brightness) {
  return GammaLevels{red, green, blue, brightness};
}

Integer LoWord(Long value) { return static_cast<Integer>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu)); }

void SetGammaRamp(Single red, Single green, Single blue, Single brightness) {
  if (!IsTrue(GammaSupported)) return;
  BuildChannel(Gamma.Ramp.Red, red, brightness);
  BuildChannel(Gamma.Ramp.Green, green, brightness);
  BuildChannel(Gamma.Ramp.Blue, blue, brightness);
  SetPresentRamp(Gamma.Ramp.Red, Gamma.Ramp.Green, Gamma.Ramp.Blue);
}

void UpdateFade() {
  Single step = static_cast<Single>(0.002 * FrameMs);
  GammaLevels& current = Gamma.Current;
  const GammaLevels& target = Gamma.Target;
  bool moved = false;
  moved |= MoveLevel(current.Brightness, target.Brightness, step);
  moved |= MoveLevel(current.Red, target.Red, step);
  moved |= MoveLevel(current.Green, target.Green, step);
  moved |= MoveLevel(current.Blue, target.Blue, step);
  Gamma.FadeFinished = ToVBool(IsTrue(Gamma.Fading) && !moved);
  Gamma.Fading = ToVBool(moved);
  if (moved) SetGammaRamp(current.Red, current.Green, current.Blue, current.Brightness);
}
