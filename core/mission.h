// The mission record: one global Mission that describes the running battle (the menu backdrop
// and the technology-unlocked showcase in sector 0, the campaign sectors 1 .. 4 and the tutorial):
// score and rank, money, the pointer and selection, the generated waves, the player's station and
// the tutorial's state; and the player's rank with its titles.
//
// Difficulty: 0 Practise, 1 Easy, 2 Normal, 3 Hard, 4 Very Hard. Sector: 0 backdrop, 1 Terran,
// 2 Velari, 3 Arcalian, 4 Omega. The wave lists are 1-based (element 0 exists and stays empty).
#pragma once

#include <array>
#include <string>

#include "core/types.h"
#include "hud/hud.h"          // TutorialState
#include "station/station.h"  // StationRec, SelectionState

// The world pointer and the selection.
struct PointerState {
  VBool WorldInputEnabled = kFalse;  // world clicks and the pick ray are handled only while set
  Integer ClickAction = 0;           // a left click in the world: 0 selects, 1 picks a target, -1 nothing
  D3DVECTOR CursorPoint;             // the point of the playing plane under the mouse
  D3DVECTOR PickOrigin;              // the mouse's pick ray
  D3DVECTOR PickDirection;
  ::SelectionState SelectionState;
};

// One ship of a wave group.
struct WaveShip {
  Integer Design = 0;  // EnemyDesigns index
  Single Value = 0;    // salvage value handed to the ship
  D3DVECTOR Offset;    // place in the group's formation, in the group's frame
};

// A group of ships that arrives together.
struct WaveGroup {
  VBool Pending = kFalse;  // until the scheduler launches the group
  Single LaunchTime = 0;   // ms after the wave's start
  D3DVECTOR Position;      // spawn point
  Integer JumpPoint = 0;   // Scene.JumpPoints index it comes through, 0 none
  Integer ArrivalMode = 0; // 7 jump point, 9 warp-in from the ring, 1 the showcase point
  List<WaveShip> Ships;
};

// One generated wave.
struct Wave {
  Integer Race = 0;  // of every ship: 1 Terran, 2 Velari, 3 Arcalian
  List<WaveGroup> Groups;
};

// The wave clock and the generated waves.
struct WaveState {
  Integer CurrentWave = 0;  // the running wave, 0 before the first
  Single WaveTimer = 0;     // ms since the current wave started
  Single WaveInterval = 0;  // ms from one wave start to the next
  List<Wave> Waves;
};

// The running mission.
struct MissionRec {
  Integer Sector = 0;
  Integer Difficulty = 0;
  Integer TargetRank = 0;        // Difficulty x 4 - 1: the rank that completes the mission
  Single PointScale = 0;         // 1 / ParValue: scales Points for CalcRank
  Double Resources = 0;          // the player's money
  Single ScoreMultiplier = 0;    // Difficulty x 0.5
  ::PointerState PointerState;
  Integer PlayerRank = 0;        // 0 .. 15
  Integer StartRank = 0;         // the sector's best rank when the mission started
  Single Points = 0;
  Double TotalSalvage = 0;
  std::array<Single, 7> Kills = {};       // by ShipClass 1 .. 6; element 0 unused
  std::array<Single, 7> KillPoints = {};  // by ShipClass 1 .. 6; element 0 unused
  Single ReloadPenalty = 0;
  Integer Reloads = 0;
  ::WaveState WaveState;
  StationRec Station;
  ::TutorialState TutorialState;
};

extern MissionRec Mission;

// ---- Mission start ------------------------------------------------------------------------------

// Turns Mission into a fresh battle in the scene that the caller has already built (its jump
// points included): the pointer and selection reset, the score cleared, the difficulty's scoring
// constants and 3500 money, the station built (CreateStation with the position, sector,
// difficulty and rotation in degrees), the wave clock reset and the opening waves generated: 100
// in a campaign sector, 5 for the menu backdrop (sector 0), 1 that starts at once on the
// technology-unlocked screen, none in a tutorial lesson (which ends the start there). Then the
// developer wave log is written and the snapshot of wave 0 saved. A sector or difficulty outside
// 0 .. 4 changes nothing. Sector 0 keeps the StartRank of the last campaign.
void StartMission(D3DVECTOR position, Integer sector, Integer difficulty, Single rotationDeg);

// ---- Player rank --------------------------------------------------------------------------------
//
// Ranks run from 0 "Cadet" to 15 "Admiral"; each difficulty 1 .. 4 reaches up to its TargetRank
// (3, 7, 11, 15) through its own threshold list, and Practise never leaves rank 0.

// The highest rank whose threshold is at most Mission.PointScale x points (a Single).
Integer CalcRank(Single points, Integer difficulty);
std::string RankTitle(Integer rank);   // "" outside 0 .. 15
std::string RankAbbrev(Integer rank);  // "" outside 0 .. 15
