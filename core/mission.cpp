// The mission record and the player's rank, whose titles and thresholds are tables of data.
#include "core/mission.h"

#include <array>

MissionRec Mission;

namespace {

struct RankName {
  const char* Title;
  const char* Abbrev;
};
constexpr std::array<RankName, 16> kRankNames = {{
    {"Cadet", "CDT"},
    {"Petty Officer", "PO"},
    {"Midshipman", "MIDN"},
    {"Ensign", "ENS"},
    {"Sublieutenant", "SLT"},
    {"Lieutenant", "LT"},
    {"Lieutenant Commander", "LCDR"},
    {"Commander", "CMDR"},
    {"Lieutenant Captain", "LCAPT"},
    {"Captain", "CAPT"},
    {"Senior Captain", "SCAPT"},
    {"Fleet Captain", "FCAPT"},
    {"Commodore", "CDRE"},
    {"Rear Admiral", "RADM"},
    {"Vice Admiral", "VADM"},
    {"Admiral", "ADM"},
}};

// The scaled score that reaches ranks 1, 2, ... at each difficulty; a difficulty stops at its
// mission's target rank (a 0 ends the list).
constexpr Single kRankThresholds[5][16] = {
    {},  // Practise: rank 0 whatever the score
    {0, 2000, 7500, 26000},
    {0, 1500, 4000, 8500, 14000, 23000, 34000, 54000},
    {0, 1000, 2500, 5000, 8500, 12500, 18000, 23500, 34000, 45000, 56000, 78000},
    {0, 1000, 2500, 4500, 7000, 10000, 14000, 19000, 25000, 32000, 39000, 47000, 55000, 73000, 85000, 100000},
};

}  // namespace

Integer CalcRank(Single points, Integer difficulty) {
  if (difficulty < 1 || difficulty > 4) return 0;
  const Single s = static_cast<Single>(double(Mission.PointScale) * points);
  Integer rank = 0;
  for (Integer r = 1; r <= 15 && kRankThresholds[difficulty][r] > 0; ++r)
    if (kRankThresholds[difficulty][r] <= s) rank = r;
  return rank;
}

std::string RankTitle(Integer rank) { return rank >= 0 && rank <= 15 ? kRankNames[rank].Title : ""; }

std::string RankAbbrev(Integer rank) { return rank >= 0 && rank <= 15 ? kRankNames[rank].Abbrev : ""; }
