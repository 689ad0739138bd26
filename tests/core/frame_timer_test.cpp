// The frame timer with a scripted clock: each counter read returns the next scripted value.
#include <gtest/gtest.h>

#include <deque>

#include "core/mainloop.h"
#include "core/reset.h"
#include "platform/system.h"

namespace {
constexpr int64_t kTicksPerMs = 1000;  // a 1 MHz counter
std::deque<uint64_t> Readings;
uint64_t LastReading = 0;

uint64_t Ms(int64_t ms) { return static_cast<uint64_t>(ms * kTicksPerMs); }

void ScriptClock(std::deque<uint64_t> readings) {
  Readings = std::move(readings);
  SetClockSeam(
      [] {
        if (!Readings.empty()) {
          LastReading = Readings.front();
          Readings.pop_front();
        }
        return LastReading;
      },
      [] { return uint64_t{1000 * kTicksPerMs}; });
}

class FrameTimer : public testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};
}  // namespace

TEST_F(FrameTimer, ClampsOnlyAboveFiftyAndAtOrBelowZero) {
  struct Case { int64_t elapsedTicks; double raw, clamped; } cases[] = {
      {120 * kTicksPerMs, 120.0, 50.0},     // a long frame counts as 50 ms
      {50 * kTicksPerMs, 50.0, 50.0},       // exactly 50 passes
      {16500, 16.5, 16.5},
      {4, 0.004, 0.004},                    // any positive value up to 50 passes unchanged
      {0, 0.0, 0.01},                       // two equal readings
      {-3 * kTicksPerMs, -3.0, 0.01},       // a counter that went back
  };
  for (const auto& c : cases) {
    uint64_t start = 1000000;
    ScriptClock({start, start + static_cast<uint64_t>(c.elapsedTicks), start + static_cast<uint64_t>(c.elapsedTicks)});
    InitFrameTimer();
    UpdateFrameTimer();
    EXPECT_DOUBLE_EQ(RawFrameMs, c.raw) << c.elapsedTicks;
    EXPECT_DOUBLE_EQ(FrameMs, c.clamped) << c.elapsedTicks;
  }
}

TEST_F(FrameTimer, InitRestartsTheMeasurementWithBothValuesAtTheMinimum) {
  ScriptClock({0, Ms(30), Ms(30), Ms(90)});
  InitFrameTimer();
  UpdateFrameTimer();
  ASSERT_DOUBLE_EQ(FrameMs, 30.0);
  InitFrameTimer();  // reads 90 ms: the time spent so far is charged to no frame
  EXPECT_EQ(TimerFreq, 1000 * kTicksPerMs);
  EXPECT_EQ(TimerLast, TimerNow);
  EXPECT_DOUBLE_EQ(FrameMs, 0.01);
  EXPECT_DOUBLE_EQ(RawFrameMs, 0.01);
}

TEST_F(FrameTimer, TheNextFrameStartsAtTheSecondReadingOfTheUpdate) {
  // Update reads 20 ms (end of frame 1), then 25 ms (start of frame 2); the next update reads
  // 40 ms, so frame 2 lasted 15 ms, not 20.
  ScriptClock({0, Ms(20), Ms(25), Ms(40), Ms(40)});
  InitFrameTimer();
  UpdateFrameTimer();
  EXPECT_DOUBLE_EQ(RawFrameMs, 20.0);
  EXPECT_EQ(TimerLast, 25 * kTicksPerMs);
  UpdateFrameTimer();
  EXPECT_DOUBLE_EQ(RawFrameMs, 15.0);
}
