// The effects walk finds active animations by one comparison of their first bytes and ages them in
// a loop of its own, several records a step; each must come out as the age rule gives it. Runs of
// active animations of every length from one to five and some longer ones, broken by particles,
// with every kind of Loops at a cycle's end or short of it, ages that stay NaN or become infinite,
// and a run that ends the list, are aged for a few frames and compared bit for bit with the rule
// written out here. The particles between the runs move by the motion rule, on all three axes.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/effects/effects_test_support.h"

namespace {

struct Aged {
  Single age = 0;
  Integer loops = 0;
  VBool active = kTrue;
};

// The age rule in the test's own words: Age grows by AgeRate x FrameMs in double, rounded once;
// at 1 or beyond (or NaN) a cycle ends.
Aged AgeByRule(Aged a, Single rate, double ms) {
  a.age = static_cast<Single>(a.age + double(rate) * ms);
  if (a.age < 1) return a;
  if (a.loops == 0) {
    a.active = kFalse;
  } else if (a.loops > 0) {
    a.age = a.age - 1.0f;
    --a.loops;
  } else if (a.loops == -1) {
    a.age = a.age - 1.0f;
  }
  return a;
}

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A particle's motion in the test's own words: Velocity grows by Drift x ms, then Position by the
// new Velocity x ms, each component in double and rounded once; ms is the frame's length rounded
// to Single.
void MoveByRule(D3DVECTOR& position, D3DVECTOR& velocity, const D3DVECTOR& drift, double frameMs) {
  const double ms = static_cast<Single>(frameMs);
  velocity.x = static_cast<Single>(velocity.x + double(drift.x) * ms);
  velocity.y = static_cast<Single>(velocity.y + double(drift.y) * ms);
  velocity.z = static_cast<Single>(velocity.z + double(drift.z) * ms);
  position.x = static_cast<Single>(position.x + double(velocity.x) * ms);
  position.y = static_cast<Single>(position.y + double(velocity.y) * ms);
  position.z = static_cast<Single>(position.z + double(velocity.z) * ms);
}

bool SameBits(const D3DVECTOR& a, const D3DVECTOR& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

EffectRec Animation(Single age, Single rate, Integer loops) {
  EffectRec e;
  e.Kind = EffectAnimation;
  e.Active = kTrue;
  e.Age = age;
  e.AgeRate = rate;
  e.Loops = loops;
  e.Gfx = 9;
  return e;
}

}  // namespace

TEST_F(EffectsTest, TheWalkAgesEveryAnimationAndParticleByTheAgeRule) {
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  const Single inf = std::numeric_limits<Single>::infinity();
  // Ages and rates that end a cycle this frame or not, at FrameMs 16.7: 0.99 + 0.0006 x 16.7 is
  // past 1, 0.3 + 0.01 x 16.7 is not.
  const Single ages[] = {0.99f, 0.3f, 0.999999f, 0, nan, 0.5f, 1.5f, -0.25f, 0.98f};
  const Single rates[] = {0.0006f, 0.01f, 1e-7f, 0.06f, 0.01f, inf, 0, 0.03f, 0.0012f};
  const Integer loops[] = {0, -1, 2, 1, -2, 0, -1, 3, 0, -1, 1};
  // Run lengths of animations; a particle follows each run but the last, which ends the list.
  const int runs[] = {1, 2, 3, 4, 5, 2, 1, 9, 8, 7, 3};
  ActiveEffects.Clear();
  int k = 0;
  for (size_t r = 0; r < std::size(runs); ++r) {
    for (int n = 0; n < runs[r]; ++n, ++k) {
      EffectRec a = Animation(ages[k % std::size(ages)], rates[(k * 5) % std::size(rates)],
                              loops[(k * 7) % std::size(loops)]);
      a.Size = static_cast<Single>(k + 1);
      ActiveEffects.Append(a);
    }
    if (r + 1 < std::size(runs)) {
      EffectRec p = Animation(0.2f, 0.001f, -1);
      p.Kind = EffectParticle;
      const Single f = static_cast<Single>(r + 1);
      p.Position = D3DVECTOR{3.1f * f, -7.3f, 0.37f * f};
      p.Velocity = D3DVECTOR{0.01f, -0.0213f * f, 0.00731f};
      p.Drift = D3DVECTOR{-1.7e-5f * f, 2.3e-6f, 4.1e-5f * f};
      p.Size = static_cast<Single>(-1 - static_cast<int>(r));
      ActiveEffects.Append(p);
    }
  }
  FrameMs = 16.7;
  for (int frame = 0; frame < 3; ++frame) {
    // Records ended in an earlier frame are removed by this one, which moves the last record into
    // their place: the expected list is the list as it stands, with the inactive ones left out.
    std::vector<EffectRec> before;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i)
      if (IsTrue(ActiveEffects[i].Active)) before.push_back(ActiveEffects[i]);
    UpdateEffects();
    ASSERT_EQ(ActiveEffects.Upper(), static_cast<Long>(before.size())) << "frame " << frame;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      // Removals reorder the list; Size names each record.
      bool found = false;
      for (const EffectRec& b : before) {
        if (b.Size != e.Size) continue;
        found = true;
        const Aged expected = AgeByRule(Aged{b.Age, b.Loops, b.Active}, b.AgeRate, FrameMs);
        EXPECT_TRUE(SameBits(expected.age, e.Age)) << "record " << e.Size << " frame " << frame << ": " << e.Age
                                                    << " for " << expected.age;
        EXPECT_EQ(e.Loops, expected.loops) << "record " << e.Size << " frame " << frame;
        EXPECT_EQ(e.Active, expected.active) << "record " << e.Size << " frame " << frame;
        D3DVECTOR position = b.Position, velocity = b.Velocity;
        if (b.Kind == EffectParticle) MoveByRule(position, velocity, b.Drift, FrameMs);
        EXPECT_TRUE(SameBits(position, e.Position) && SameBits(velocity, e.Velocity))
            << "record " << e.Size << " frame " << frame;
      }
      EXPECT_TRUE(found) << "frame " << frame << " record " << i;
    }
  }
}
