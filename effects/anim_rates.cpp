// The animation rate of every effect graphic, per millisecond: one cycle of graphic g lasts
// 1 / rate ms. A rate of 0 leaves an effect at its first look for as long as it lives.
#include "effects/effects.h"

namespace {

constexpr Integer kLastGraphic = 55;

constexpr Single kAnimRates[kLastGraphic + 1] = {
    0,                                   // no graphic
    0.001f, 0.001f, 0.001f,              // 1 - 3
    0.0008f,                             // 4
    0.0005f, 0.0005f, 0.0005f,           // 5 - 7
    0.001f,                              // 8
    0.01f,                               // 9
    0.001f,                              // 10
    0.00008f,                            // 11
    0,                                   // 12
    0.005f,                              // 13: the warp flash, 200 ms
    0.01f, 0.01f,                        // 14, 15
    0.001f,                              // 16
    0, 0,                                // 17, 18
    0.0005f, 0.0005f, 0.0005f, 0.0005f, 0.0005f,  // 19 - 23
    0.002f,                              // 24
    0.001f, 0.001f, 0.001f, 0.001f, 0.001f, 0.001f,  // 25 - 30
    0, 0, 0, 0,                          // 31 - 34
    0.002f,                              // 35
    0.0015f,                             // 36
    0.0001f,                             // 37
    0.005f, 0.005f, 0.005f,              // 38 - 40
    0.001f, 0.001f,                      // 41, 42
    0, 0, 0, 0,                          // 43 - 46
    0.001f, 0.001f, 0.001f, 0.001f,      // 47 - 50
    0.003f,                              // 51
    0.001f, 0.001f, 0.001f, 0.001f,      // 52 - 55: beams
};

}  // namespace

Single GetEffectAnimRate(Integer gfx) {
  if (gfx < 0 || gfx > kLastGraphic) return 0;
  return kAnimRates[gfx];
}
