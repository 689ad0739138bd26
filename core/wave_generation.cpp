// Wave generation: a wave's race and budgets, its groups and their spawn points.
//
// The value budget grows as n^e with an exponent that rises in two steps (waves 31 - 50 and from
// 61); the salvage budget grows linearly. Groups 1 - 3 launch at once, 4 - 6 after 10 s, 7 - 8
// after 20 s. Spawn points: the scene's jump points (type 0 or 1 the ordinary ones, type 2 the
// distant ones of sector 4) or a point of the ring of radius 50 near a jump point's bearing.
#include <algorithm>
#include <cmath>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/waves.h"
#include "core/waves_internal.h"
#include "engine/math.h"
#include "screens/screens.h"

namespace {

constexpr Single kRingRadius = 50;
constexpr Single kShowcaseYaw = 75, kShowcaseDistance = 10;

// Searches the jump points from a random one on, wrapping once round, for one whose type the
// filter accepts and that no group of the wave uses at the same launch time.
Integer FindJumpPoint(const Wave& wave, Single launchTime, bool typeTwo) {
  const List<JumpPoint>& points = Scene.JumpPoints;
  Long count = points.Upper();
  Integer k = RandomInteger(1, static_cast<Integer>(count));
  Integer found = 0;
  while (found == 0 && count != 0) {
    const Integer type = points[k].Type;
    if (typeTwo ? type == 2 : (type == 0 || type == 1)) found = k;
    if (found > 0) {
      for (Long g = 1; g <= wave.Groups.Upper(); ++g) {
        const WaveGroup& group = wave.Groups[g];
        if (group.JumpPoint == found && group.LaunchTime == launchTime) {
          found = 0;
          break;
        }
      }
    }
    if (found == 0) {
      k = k >= points.Upper() ? Integer{1} : static_cast<Integer>(k + 1);
      --count;
    }
  }
  return found;
}

// A point of the ring of radius 50 a few degrees to either side of a random jump point's bearing
// (the harder the mission, the wider); on the showcase, its fixed point.
void RingPoint(Integer difficulty, D3DVECTOR& position, Integer& jumpPoint, Integer& arrivalMode) {
  jumpPoint = 0;
  if (Screen == 5) {
    arrivalMode = 1;
    position = AnglesToDirection(kShowcaseYaw, 0, kShowcaseDistance);
    return;
  }
  const Integer k = RandomInteger(1, static_cast<Integer>(Scene.JumpPoints.Upper()));
  // A scene without jump points takes yaw 0 as its bearing.
  Single yaw = 0, pitch = 0;
  if (Scene.JumpPoints.Valid(k)) DirectionToAngles(yaw, pitch, Scene.JumpPoints[k].Position);
  const Long offset = Long{RandomInteger(1, static_cast<Integer>((difficulty + 1) * 3))} * 5;
  const double angle = Rnd() < 0.5f ? double(yaw) + offset : double(yaw) - offset;
  arrivalMode = 9;
  position = AnglesToDirection(static_cast<Single>(RoundHalfEven(angle)), 0, kRingRadius);
}

void UseJumpPoint(Integer found, D3DVECTOR& position, Integer& jumpPoint, Integer& arrivalMode) {
  position = Scene.JumpPoints[found].Position;
  jumpPoint = found;
  arrivalMode = 7;
}

Integer WaveRace(Integer sector, Integer wave) {
  if (sector == 4) {
    const Integer previous = Mission.WaveState.Waves[wave - 1].Race;
    if (previous != 0) return previous >= 3 ? Integer{1} : static_cast<Integer>(previous + 1);
    return RandomInteger(1, 3);
  }
  if (sector == 0) return Screen == 5 ? 1 : 2;
  return sector;
}

}  // namespace

WaveNumbers ComputeWaveNumbers(Integer sector, Integer difficulty, Integer wave) {
  WaveNumbers numbers;
  // Each bracketed sum is a Single before the next term is added.
  const Single base = static_cast<Single>((wave <= 50 ? 1.6 : 1.8) + 0.05 * difficulty);
  Single e = base;
  if (wave >= 31 && wave <= 50) e = static_cast<Single>(double(base) + (wave - 30) * 0.01);
  if (wave >= 61) e = static_cast<Single>(double(base) + (wave - 60) * 0.01);
  if (sector == 4) e = static_cast<Single>(double(e) + 0.02);
  numbers.Exponent = e;
  numbers.Value = static_cast<Single>(std::pow(double(wave), double(e)) * 25 + 250);
  numbers.Groups = static_cast<Integer>(std::min(wave / 22 + 1, 8));
  numbers.Resources = static_cast<Single>(double(13 - difficulty) * 25 * wave + 1000);
  return numbers;
}

void SpawnOdds(Integer sector, Integer difficulty, Integer wave, Single& pRing, Single& pType2) {
  // The ring's share rises by a tenth every `step` waves from Normal up.
  auto rising = [wave](Integer step) { return static_cast<Single>(double(wave / step) * 0.1); };
  pRing = 0;
  pType2 = 0;
  if (sector == 0) {
    pRing = 1.0f;
  } else if (sector >= 1 && sector <= 3) {
    if (difficulty == 2) pRing = rising(18);
    if (difficulty == 3) pRing = rising(12);
    if (difficulty == 4) pRing = rising(9);
  } else if (sector == 4) {
    static constexpr Integer kSteps[5] = {0, 0, 30, 20, 15};
    static constexpr Single kType2[5] = {1.0f, 0.7f, 0.5f, 0.4f, 0.35f};
    if (difficulty >= 0 && difficulty <= 4) {
      if (kSteps[difficulty] > 0) pRing = rising(kSteps[difficulty]);
      pType2 = kType2[difficulty];
    }
  }
}

void ChooseSpawnPoint(const Wave& wave, Integer difficulty, Single launchTime, Single pRing, Single pType2,
                      D3DVECTOR& position, Integer& jumpPoint, Integer& arrivalMode) {
  const Single r = Rnd();
  if (r < pRing) {
    RingPoint(difficulty, position, jumpPoint, arrivalMode);
    return;
  }
  if (static_cast<Single>(1.0 - pType2) < r) {
    if (const Integer found = FindJumpPoint(wave, launchTime, true)) {
      UseJumpPoint(found, position, jumpPoint, arrivalMode);
      return;
    }
  }
  if (const Integer found = FindJumpPoint(wave, launchTime, false)) {
    UseJumpPoint(found, position, jumpPoint, arrivalMode);
    return;
  }
  RingPoint(difficulty, position, jumpPoint, arrivalMode);
}

void GenerateWave(Integer sector, Integer difficulty, bool logFlag) {
  List<Wave>& waves = Mission.WaveState.Waves;
  const Integer n = static_cast<Integer>(waves.Append());
  // Nothing below grows Waves, so the new wave stays where it is.
  Wave& wave = waves[n];
  wave.Race = WaveRace(sector, n);
  const WaveNumbers numbers = ComputeWaveNumbers(sector, difficulty, n);
  if (logFlag) WriteWaveLogLine(WaveLogWaveLine(n, wave.Race, numbers.Value, numbers.Resources));

  Single pRing, pType2;
  SpawnOdds(sector, difficulty, n, pRing, pType2);
  const Single groupValue = static_cast<Single>(double(numbers.Value) / numbers.Groups);
  const Single groupResources = static_cast<Single>(double(numbers.Resources) / numbers.Groups);
  for (Integer g = 1; g <= numbers.Groups; ++g) {
    const Single launchTime = static_cast<Single>((g - 1) / 3 * 10000);
    D3DVECTOR position;
    Integer jumpPoint = 0, arrivalMode = 0;
    ChooseSpawnPoint(wave, difficulty, launchTime, pRing, pType2, position, jumpPoint, arrivalMode);
    ComposeWaveGroup(n, wave, groupValue, groupResources, position, jumpPoint, launchTime, arrivalMode, logFlag);
  }
  if (logFlag) WriteWaveLogLine(WaveLogTotalsLine(difficulty));
}
