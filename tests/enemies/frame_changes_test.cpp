// The frame rebuild's count of frame changes (EnemyShip.FrameChanges), which the ship turrets key
// what they keep from frame to frame on: while it stands, the rebuild has left the ship's frames
// as it left them the last time, to the bit.
#include <cstring>
#include <random>
#include <vector>

#include "core/fast_paths.h"
#include "fleet_test_support.h"

namespace {

using FrameChangesTest = FleetTest;

bool SameMatrixBits(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A fleet of every arrival and attack pattern flown for 400 frames, with frames overwritten from
// outside now and then: on every fast path most ships that stand still keep the count; on the
// literal rebuild every rebuild counts a change. Wherever the count stood, both frames are the
// bits the rebuild before gave them.
TEST_F(FrameChangesTest, TheCountStandsOnlyOverTheSameFrames) {
  for (bool fast : {true, false}) {
    SetUp();
    std::mt19937_64 random(81);
    SpawnPatternFleet(81, random);
    std::uniform_real_distribution<float> unit(0, 1);
    FastPaths = fast ? FastPathFlags{} : LiteralPaths();
    struct Rebuilt {
      uint32_t count = 0;
      D3DMATRIX world, inverse;
    };
    std::vector<Rebuilt> last(static_cast<size_t>(EnemyShips.Upper()) + 1);
    int stood = 0;
    for (int f = 1; f <= 400; ++f) {
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        EnemyShip& s = EnemyShips[i];
        if ((f + i) % 71 == 0) s.World = ScaleMatrix(unit(random), 1, 1);
        if ((f + i) % 89 == 0) s.InverseWorld = ScaleMatrix(1, unit(random), 1);
        UpdateShipAI(static_cast<Integer>(i));
        Rebuilt& before = last[static_cast<size_t>(i)];
        if (f > 1 && s.FrameChanges == before.count) {
          ++stood;
          ASSERT_TRUE(SameMatrixBits(s.World, before.world)) << "frame " << f << ", ship " << i;
          ASSERT_TRUE(SameMatrixBits(s.InverseWorld, before.inverse)) << "frame " << f << ", ship " << i;
        }
        ASSERT_NE(s.FrameChanges, 0u) << "a rebuilt frame is counted";
        before = Rebuilt{s.FrameChanges, s.World, s.InverseWorld};
      }
    }
    FastPaths = FastPathFlags{};
    if (fast) { EXPECT_GT(stood, 200) << "frames that stood still kept their count"; }
    else EXPECT_EQ(stood, 0) << "the literal rebuild counts every frame";
  }
}

}  // namespace
