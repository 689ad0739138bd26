// The results window's page: the result, the kills by class with their values and scores, the
// salvage, the reloads and the final score, with the difficulty and the rank title around the
// emblem (drawn every frame over the window, rank_emblem.cpp).
//
// The final score is the mission's Points as the battle kept them: the lines above it show what
// the kills and the salvage were worth and what the rewinds cost, and are not summed into it.
#include <algorithm>
#include <array>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "engine/graphics.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr std::array<const char*, 4> kResultTitles = {"Result: Mission Complete!", "Result: Promotion!",
                                                      "Result: Surrender!", "Result: Defeat!"};
constexpr std::array<const char*, 5> kDifficultyNames = {"Practise Mode", "Easy Difficulty", "Normal Difficulty",
                                                         "Hard Difficulty", "Very Hard Difficulty"};
constexpr std::array<const char*, 6> kClassLabels = {" Fighters", " Gunships",  " Destroyers",
                                                     " Cruisers", " Carriers", " Command Ships"};
constexpr Integer kCentreX = 392;  // the difficulty and the rank title stand around the emblem
}  // namespace

const char* ResultTitle(MissionResult result) { return kResultTitles[static_cast<size_t>(result)]; }

void PaintResultsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot) {
  const MissionRec& m = Mission;
  const SurfaceColor white = RGB(255, 255, 255);
  auto text = [&](Integer x, Integer y, const std::string& s) {
    DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + x), static_cast<Integer>(Y1 + y), s, 0, 10, white, true);
  };
  auto centred = [&](Integer x, Integer y, const std::string& s) {
    text(static_cast<Integer>(x - 4 * static_cast<Integer>(s.size())), y, s);
  };
  DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + 20), static_cast<Integer>(Y1 + 15),
             ResultTitle(ResultOfMission()), 1, 15, white, true);
  DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + 20), static_cast<Integer>(Y1 + 40), static_cast<Integer>(X2 - 20),
            static_cast<Integer>(Y2 - 20), RGB(0x22, 0x44, 0x88), RGB(0, 0, 0), 1, 1);

  text(35, 50, "Kills");
  text(160, 50, "Value");
  text(250, 50, "Score");
  if (m.Difficulty >= 0 && m.Difficulty <= 4) centred(kCentreX, 50, kDifficultyNames[static_cast<size_t>(m.Difficulty)]);
  centred(kCentreX, 210, RankTitle(m.PlayerRank));

  double subtotal = 0;
  size_t widest = 0;
  for (Integer c = 1; c <= 6; ++c) {
    const auto i = static_cast<size_t>(c);
    const Integer y = static_cast<Integer>(50 + 15 * c);
    const std::string kills = FormatNumber(m.Kills[i], "0");
    const double score = double(m.KillPoints[i]) * double(m.Kills[i]);
    subtotal += score;
    widest = std::max(widest, kills.size());
    text(35, y, kClassLabels[i - 1]);
    text(168, y, kills);
    text(258, y, FormatNumber(score, "0"));
  }
  // The value column stands one blank after the widest count.
  for (Integer c = 1; c <= 6; ++c)
    text(static_cast<Integer>(176 + 8 * static_cast<Integer>(widest)), static_cast<Integer>(50 + 15 * c),
         "x" + FormatNumber(m.KillPoints[static_cast<size_t>(c)], "0"));

  const double salvage = double(m.ScoreMultiplier) * m.TotalSalvage * 0.01;
  subtotal += salvage;
  text(35, 165, "Total Salvage:");
  text(168, 165, FormatNumber(m.TotalSalvage, "0"));
  text(258, 165, FormatNumber(salvage, "0"));
  text(35, 185, "SUBTOTAL");
  text(258, 185, FormatNumber(subtotal, "0"));
  text(35, 210, "Total Reloads:");
  text(168, 210, FormatNumber(Long{m.Reloads}, "0"));
  text(250, 210, "-" + FormatNumber(m.ReloadPenalty, "0"));
  text(35, 230, "FINAL SCORE");
  text(258, 230, FormatNumber(m.Points, "0"));
}
