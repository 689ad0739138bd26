// A whole effects frame pinned bit for bit: 20 000 live effects of every graphic, drawn twice
// (the second frame after the chunks have tumbled on), recorded, and every draw's call, texture,
// alpha test, world matrix and vertex bytes folded into one digest. The digest was taken from the
// plain path (each colour by the hue ladder, each channel on its own, every turn of the quad
// corners a full matrix turn); the faster forms beside it must give the same stream, bit for bit.
#include <cstdint>

#include "tests/battle_draw/battle_draw_support.h"

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Value(const T& v) { Bytes(&v, sizeof v); }
};

void BuildMixedEffects(int count) {
  ActiveEffects.Clear();
  for (int i = 0; i < count; ++i) {
    EffectRec e;
    e.Gfx = static_cast<Integer>(1 + i % 55);
    e.Kind = e.Gfx >= 52 ? EffectBeam
             : (e.Gfx >= 31 && e.Gfx <= 35) || (e.Gfx >= 47 && e.Gfx <= 50) ? EffectProjectile
             : e.Gfx % 7 == 0 ? EffectArea
                              : EffectAnimation;
    e.Active = kTrue;
    e.Position = D3DVECTOR{RandomSingle(-25, 25), RandomSingle(-5, 5), RandomSingle(-25, 25)};
    e.Hue = static_cast<Integer>(i * 37 % 363 - 1);  // the whole wheel, white (-1) and 361 outside it
    e.Saturation = RandomSingle(0, 1);
    e.Value = RandomSingle(0.2f, 1.2f);
    e.Size = e.Kind == EffectBeam ? 0.2f : RandomSingle(0.2f, 1.5f);
    e.Angle = RandomSingle(0.5f, 2);
    Single length;
    e.AngleAxis = VecNormalize(D3DVECTOR{RandomSingle(-1, 1), RandomSingle(-1, 1), RandomSingle(-1, 1)}, length);
    e.Age = RandomSingle(0, 1.1f);
    e.Axis = D3DVECTOR{RandomSingle(0, 360), RandomSingle(0, 360), RandomSingle(0, 360)};
    e.OwnerPoint = e.Position;
    e.AimPoint = VecAdd(e.Position, D3DVECTOR{RandomSingle(-5, 5), RandomSingle(-5, 5), RandomSingle(-5, 5)});
    e.Weapon.Type = e.Gfx >= 47 ? WeaponMissile : WeaponEnergyBolt;
    e.Weapon.Range = 100;
    e.Travelled = RandomSingle(85, 100);
    ActiveEffects.Append(e);
  }
}

uint64_t RecordedFrame(long& quads) {
  Draw3DLog log;
  ClearSpriteBatches();
  DrawEffects(0, 0, 1024, 768);
  Digest d;
  for (const Draw3DCall* c : log.Draws()) {
    d.Value(c->primitiveType);
    d.Value(c->count);
    d.Value(c->first);
    d.Value(c->texture);
    d.Value(c->alphaTest);
    d.Value(c->state.World);
    d.Bytes(c->litVertices.data(), c->litVertices.size() * sizeof(D3DLVERTEX));
    quads += c->count / 6;
  }
  return d.h;
}

}  // namespace

TEST_F(BattleDrawTest, AMixedFrameOfTwentyThousandEffectsDrawsTheStreamOfThePlainPath) {
  ShowTracks = false;  // the list stays as built
  SeedRandom(11);
  LookAt(D3DVECTOR{}, 30, 20, 60);
  BuildMixedEffects(20000);
  long quads = 0;
  const uint64_t first = RecordedFrame(quads);
  const uint64_t second = RecordedFrame(quads);
  EXPECT_GT(quads, 60000);
  EXPECT_EQ(first, 0x237c6bc234e6eadaull) << std::hex << first;
  EXPECT_EQ(second, 0x94d33e9a7ef03fc7ull) << std::hex << second;
}
