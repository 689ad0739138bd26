// The waves: every enemy attack is generated ahead of time as data (Mission.WaveState.Waves, the
// Wave, WaveGroup and WaveShip records of core/mission.h) and launched by the wave clock.
//
// A wave's race, value budget and salvage budget follow from its number, the difficulty and the
// sector; the budgets are split into groups, each group gets a spawn point (a jump point or a
// point of the ring of radius 50) and is filled with designs bought from its value budget and
// laid out in formation. Mission start generates the opening waves; the scheduler starts each
// wave on time, launches its groups ship by ship through SpawnEnemy, generates one more wave
// whenever a campaign runs past the last, and replays the five backdrop waves in sector 0.
//
// Every random number is drawn through the engine's one generator (Rnd, RandomSingle,
// RandomInteger) in a fixed order, so a scripted sequence decides a whole wave.
#pragma once

#include "core/mission.h"
#include "core/types.h"

// A group never holds more ships than this: every buying step stops there, so that a wave of
// eight groups still fits a 16-bit ship count.
constexpr Long kMaxGroupShips = 4095;

// The numbers of wave n in a sector at a difficulty, as the generator computes them: the
// exponent e of the value budget V = n^e x 25 + 250, the group count G (1 .. 8) and the salvage
// budget R = (13 - D) x 25 x n + 1000.
struct WaveNumbers {
  Single Exponent = 0;
  Single Value = 0;
  Integer Groups = 0;
  Single Resources = 0;
};
WaveNumbers ComputeWaveNumbers(Integer sector, Integer difficulty, Integer wave);
// The chance pRing that a group of wave n comes from the ring, and pType2 that it comes through a
// type-2 jump point. pRing may pass 1 in late waves.
void SpawnOdds(Integer sector, Integer difficulty, Integer wave, Single& pRing, Single& pType2);

// Appends one wave to Mission.WaveState.Waves. logFlag writes the wave to the developer wave log
// that StartMission opened (nothing when none is open).
void GenerateWave(Integer sector, Integer difficulty, bool logFlag);
// Appends one group to wave.Groups: designs of the wave's race bought from groupValue, laid out
// in formation, sharing groupResources as their salvage values in proportion to their classes.
// A group for which no design fits is appended without ships.
void ComposeWaveGroup(Integer waveNumber, Wave& wave, Single groupValue, Single groupResources,
                      const D3DVECTOR& position, Integer jumpPoint, Single launchTime, Integer arrivalMode,
                      bool logFlag);

// The wave clock, the last of the five simulation updates: stands still without a station or in
// a tutorial lesson; starts a wave when WaveTimer reaches WaveInterval (launching nothing in
// that frame) and otherwise launches every pending group of the current wave whose LaunchTime
// the timer has passed.
void UpdateWaves();

// ---- Developer wave log -------------------------------------------------------------------------
//
// In developer mode each mission start writes its opening waves, their groups and running point
// totals to DataPath "Logs/" + the sector's log name + ".ini" (CR LF line ends). The text is
// collected in memory and written when the log is closed.

// Starts a new log for the sector with its header ("Level: Terran", TAB, "Mode: Normal", an
// empty line). A sector outside 0 .. 4 opens nothing.
void OpenWaveLog(Integer sector, Integer difficulty);
// Writes the log, if one is open, and closes it; a log never opened writes nothing. False when
// the file could not be written.
bool CloseWaveLog();
// The log discarded unwritten (tests).
void ResetWaveLog();
