// Costs of the math routines that run many times per frame (every ship, turret and effect).
#include <benchmark/benchmark.h>

#include "engine/math.h"

namespace {

// Times the math routines one call per iteration, handing each result to DoNotOptimize so that the
// compiler cannot drop the call. Tables are filled by InitTrigTables before the loop, which keeps
// that work out of the measured time. Three of the benchmarks also nudge an input on each pass, so
// no result can be carried over from the one before.
void BM_AnglesToDirection(benchmark::State& state) {
  InitTrigTables();
  Single yaw = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnglesToDirection(yaw, 12.5f, 3));
    // The angle is not wrapped, so it passes 360 after 973 steps and larger angles are timed too.
    yaw += 0.37f;
  }
}
BENCHMARK(BM_AnglesToDirection);

void BM_DirectionToAngles(benchmark::State& state) {
  InitTrigTables();
  D3DVECTOR dir = MakeVector(0.3f, -0.4f, 0.5f);
  for (auto _ : state) {
    Single yaw, pitch;
    DirectionToAngles(yaw, pitch, dir);
    benchmark::DoNotOptimize(yaw);
    benchmark::DoNotOptimize(pitch);
    dir.x += 1e-4f;
  }
}
BENCHMARK(BM_DirectionToAngles);

void BM_BuildWorldMatrix(benchmark::State& state) {
  Single angle = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildWorldMatrix(1, 1, 1, angle, 20, 30, 4, 5, 6, 0, 0, 0));
    angle += 0.5f;
  }
}
BENCHMARK(BM_BuildWorldMatrix);

void BM_InvertMatrix(benchmark::State& state) {
  D3DMATRIX m = BuildWorldMatrix(2, 3, 4, 10, 20, 30, 7, -8, 9, 0, 0, 0);
  for (auto _ : state) {
    Single det;
    benchmark::DoNotOptimize(InvertMatrix(m, det));
  }
}
BENCHMARK(BM_InvertMatrix);

void BM_EllipsoidHit(benchmark::State& state) {
  InitTrigTables();
  D3DVECTOR centre{}, angles{10, 20, 30}, radii{1, 2, 3}, point{1.2f, 0.4f, 1.9f};
  for (auto _ : state) {
    Single distance;
    benchmark::DoNotOptimize(EllipsoidHit(centre, angles, radii, point, 0.1f, distance));
  }
}
BENCHMARK(BM_EllipsoidHit);

}  // namespace
