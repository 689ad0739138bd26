// What the wave generator's own files share: the working record of a group's composition, the
// spawn-point methods, the class walk of the pick attempts, the formations and the log's lines.
#pragma once

#include <string>

#include "core/mission.h"
#include "core/types.h"

// One design bought for a group (a pick), or one ship of it in the expanded list.
struct DesignPick {
  Integer Design = 0;  // EnemyDesigns index
  Integer Class = 0;   // the design's ShipClass
  Single Count = 0;    // ships of this design in the group
  Single Cost = 0;     // price of one ship while buying; the design's size afterwards
  D3DVECTOR Offset;    // a ship's place in the formation
};

// The price of a design at wave n: (n - Wave + 1) x ValueLvl + Value.
Single DesignPrice(Integer design, Integer wave);
// The size of a design: its model's ScaleZ; a size that is not a positive finite number counts
// as 1, so that spacings never collapse to 0.
Single DesignSize(Integer design);

// The spawn point of a group launching at launchTime: draws r, then the ring (r < pRing), the
// type-2 jump points ((1 - pType2) < r) or the ordinary jump points, each falling back to the
// next. A jump point already taken by a group of the wave at the same launch time is skipped.
void ChooseSpawnPoint(const Wave& wave, Integer difficulty, Single launchTime, Single pRing, Single pType2,
                      D3DVECTOR& position, Integer& jumpPoint, Integer& arrivalMode);

// The class of the next pick attempt after a pick of class c in the step direction (+1 or -1).
Integer NextPickClass(Integer c, Integer direction);

// Expands the sorted picks (Cost holding each design's size) into one entry per ship, in pick
// order, and places every ship in its formation (its Offset).
void PlaceFormations(const List<DesignPick>& picks, List<DesignPick>& ships);
// How the cluster and escort shells look for the ships near a candidate place: through the cell
// index, or by a plain scan of every ship placed so far, which the index must match candidate for
// candidate (tests run both).
enum class FormationSearch { Cells, Scan };
extern FormationSearch FormationSearchMode;

// Log lines (without the line end); WriteWaveLogLine appends one to the open log.
void WriteWaveLogLine(const std::string& line);
std::string WaveLogWaveLine(Integer wave, Integer race, Single value, Single resources);
std::string WaveLogGroupLine(Integer group, const List<DesignPick>& picks);
// The totals over every wave generated so far, at the difficulty.
std::string WaveLogTotalsLine(Integer difficulty);
