// The developer wave log: the opening waves of a mission start, their groups and the running
// point totals, collected in memory while the waves are generated and written in one go when
// mission start closes the log.
//
// Numbers are the plain decimal form (FormatPlainNumber: a blank before a non-negative number);
// every line ends in CR LF.
#include <array>
#include <string>

#include "core/gamedata.h"
#include "core/initext.h"
#include "core/paths.h"
#include "core/waves.h"
#include "core/waves_internal.h"
#include "platform/files.h"

namespace {

constexpr std::array<const char*, 5> kLogNames = {"Menu", "Terran", "Velari", "Arcalian", "Omega"};
constexpr std::array<const char*, 5> kModeNames = {"Practise", "Easy", "Normal", "Hard", "Very Hard"};
constexpr std::array<const char*, 4> kRaceNames = {"", "Terran", "Velari", "Arcalian"};
constexpr const char* kLineEnd = "\r\n";

struct WaveLogState {
  bool Open = false;
  std::string File;  // the log's name within Logs/
  std::string Text;
};
WaveLogState WaveLog;

std::string ClassTag(const DesignPick& pick) {
  switch (pick.Class) {
    case 1: return EnemyDesigns[pick.Design].AIMode == 1 ? "B x" : "F x";
    case 2: return "G x";
    case 3: return "D x";
    case 4: return "Cr x";
    case 5: return "Ca x";
    case 6: return "HC x";
    default: return "";
  }
}

}  // namespace

void OpenWaveLog(Integer sector, Integer difficulty) {
  WaveLog = WaveLogState{};
  if (sector < 0 || sector > 4 || difficulty < 0 || difficulty > 4) return;
  WaveLog.Open = true;
  WaveLog.File = std::string(kLogNames[static_cast<size_t>(sector)]) + ".ini";
  WriteWaveLogLine(std::string("Level: ") + kLogNames[static_cast<size_t>(sector)] + "\tMode: " +
                   kModeNames[static_cast<size_t>(difficulty)]);
  WriteWaveLogLine("");
}

bool CloseWaveLog() {
  if (!WaveLog.Open) return true;
  const bool written = WriteFileAtomically(DataPath + "Logs/" + WaveLog.File, WaveLog.Text);
  WaveLog = WaveLogState{};
  return written;
}

void ResetWaveLog() { WaveLog = WaveLogState{}; }

void WriteWaveLogLine(const std::string& line) {
  if (!WaveLog.Open) return;
  WaveLog.Text += line;
  WaveLog.Text += kLineEnd;
}

std::string WaveLogWaveLine(Integer wave, Integer race, Single value, Single resources) {
  const char* raceName = race >= 1 && race <= 3 ? kRaceNames[static_cast<size_t>(race)] : "";
  return "Wave" + FormatPlainNumber(Long{wave}) + ": " + raceName + "    Value:" + FormatPlainNumber(value) +
         "    Resources:" + FormatPlainNumber(resources);
}

std::string WaveLogGroupLine(Integer group, const List<DesignPick>& picks) {
  std::string line = "Group" + FormatPlainNumber(Long{group}) + ": ";
  for (Long i = 1; i <= picks.Upper(); ++i) line += ClassTag(picks[i]) + FormatPlainNumber(picks[i].Count) + "  ";
  return line;
}

std::string WaveLogTotalsLine(Integer difficulty) {
  // What the waves so far are worth at most: each ship's kill points and the score of its salvage,
  // summed as a Single in wave, group and ship order.
  Single points = 0;
  const List<Wave>& waves = Mission.WaveState.Waves;
  for (Long w = 1; w <= waves.Upper(); ++w)
    for (Long g = 1; g <= waves[w].Groups.Upper(); ++g) {
      const List<WaveShip>& ships = waves[w].Groups[g].Ships;
      for (Long s = 1; s <= ships.Upper(); ++s) {
        const Integer shipClass = EnemyDesigns[ships[s].Design].Class;
        const Single kill = shipClass >= 1 && shipClass <= 6 ? Mission.KillPoints[static_cast<size_t>(shipClass)] : 0;
        points = static_cast<Single>(double(points) + double(Mission.ScoreMultiplier) * ships[s].Value * 0.0235 + kill);
      }
    }
  return "Total Points:" + FormatPlainNumber(points) + "\tRank: " + RankAbbrev(CalcRank(points, difficulty));
}
