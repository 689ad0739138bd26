// Mission select: the four sector buttons, the sector's briefing and statistics, the difficulty
// slider and "Accept Mission", over the menu backdrop battle; its page, its frame with the rank
// medals, and its commands.
//
// The difficulty lives only in slider 300 until the launch reads it. "Accept Mission" waits for
// the fade to black and reads the sector and the slider only then, so a change made during the
// fade is what starts; a player who left the screen during the fade starts nothing.
#include <array>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kMissionWindow = 300;
constexpr Integer kWindowSlot = 3, kWindowKind = 1300;
constexpr Integer kDifficultySlider = 300, kBriefingPanel = 300;
constexpr Integer kFirstMissionButton = 301;
constexpr Integer kMissionGroup = 1;
constexpr Integer kBriefingBase = 4;  // the briefing of sector m is message record 4 + m
constexpr Integer kNormalDifficulty = 2;

// The sector pictures on GeomGUIBasic + 2: (u0, v0, u1, v1) by sector.
struct Cell {
  Single U0, V0, U1, V1;
};
constexpr std::array<Cell, 4> kSectorIcons = {{
    {0.1f, 0.005f, 0.5f, 0.495f},
    {0.5f, 0.005f, 0.9f, 0.495f},
    {0.1f, 0.505f, 0.5f, 0.995f},
    {0.5f, 0.505f, 0.9f, 0.995f},
}};

constexpr std::array<const char*, 4> kSectorTitles = {"MISSION: GEMINI SECTOR", "MISSION: VELA SECTOR",
                                                      "MISSION: ORION SECTOR", "MISSION: OMEGA SECTOR"};
constexpr std::array<const char*, 5> kDifficultyCaptions = {"Practise Mode (Score = 0)", "Easy (Score x0.5)",
                                                            "Normal (Score x1.0)", "Hard (Score x1.5)",
                                                            "Very Hard (Score x2.0)"};

void AddMissionButtons() {
  for (Integer m = 1; m <= 4; ++m) {
    const Cell& c = kSectorIcons[static_cast<size_t>(m - 1)];
    const ButtonLook look = MenuButtonLook(0.5f, 0.875f, 0.625f, 1,
                                           MakeSprite(static_cast<Integer>(GeomGUIBasic + 2), 0, c.U0, c.V0, c.U1,
                                                      c.V1, 1, 1, 1, 1));
    const Integer id = static_cast<Integer>(kFirstMissionButton + m - 1);
    CreateButton(id, id, kMissionWindow, static_cast<Integer>(20 + 190 * (m - 1)), 40, 190, 220, look.Disabled,
                 look.Normal, look.Hover, look.Pressed, look.Icon, 150, 180, 1, kMissionGroup, 0, "", "", true);
  }
}

void AddAcceptButton() {
  const ButtonLook look = MenuButtonLook(0.5f, 0, 1, 0.125f, MakeSprite(GeomGUIBasic, 0, 0, 0, 0.125f, 0.125f, 1, 1, 1, 1));
  CreateButton(kAcceptMissionCommand, kAcceptMissionCommand, kMissionWindow, 598, 440, 80, 35, look.Disabled,
               look.Normal, look.Hover, look.Pressed, look.Icon, 32, 32, 0, 0, 0, "", "Accept Mission", true);
}

bool ValidMission(Integer m) { return m >= 1 && m <= 4; }

// The rank medals: one list reused every frame, so a frame allocates nothing once it has grown.
TLVertexList Medals;

// The medal of a rank (0 .. 15): cell (rank mod 4, rank div 4) of the 4 x 4 medal sheet.
void AddMedal(Integer rank, Single x, Single y, Single halfSize) {
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  GetSpriteSheetCell(0, u0, v0, u1, v1, rank, 0.25f, 0, 0);
  AddScreenQuad(Medals, QuadCorners, D3DVECTOR{x, y, 0}, D3DVECTOR{halfSize, halfSize, 0}, ColorHSV(-1, 1, 1, 1), u0,
                v0, u1, v1);
}

// Small medals over the lower right of the four sector buttons, a large one beside the
// statistics of the chosen sector; point filtered so the sheet's pixels stay sharp.
void DrawMedals() {
  if (Medals.empty()) Medals = NewVertexList<D3DTLVERTEX>();
  ClearVertexList(Medals);
  for (Integer m = 1; m <= 4; ++m)
    AddMedal(HighScores[static_cast<size_t>(m)].BestRank, static_cast<Single>(190 * m + 107), 368, 32);
  if (ValidMission(SelectedMission)) AddMedal(HighScores[static_cast<size_t>(SelectedMission)].BestRank, 810, 500, 64);
  SetRenderStates(LastViewMatrix, 2, 1, false, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(RowTexture(GeomGUIMedals));
  SetRenderState(RenderStateId::MagFilter, 1);
  SetRenderState(RenderStateId::MinFilter, 1);
  DrawTLVertices(Medals, VertexUpper(Medals), 4, 0);
}

std::string DifficultyCaption(Single value) {
  for (size_t d = 0; d < kDifficultyCaptions.size(); ++d)
    if (value == static_cast<Single>(d)) return kDifficultyCaptions[d];
  return "";
}
}  // namespace

void ShowMissionSelect(bool firstEntry) {
  BeginScreen(firstEntry, 2, false);
  if (!firstEntry) SelectedMission = 1;

  CreateWindow(kWindowSlot, kMissionWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, kWindowKind, false, 0, 0,
               1.0f, 1.0f, 0);
  AddMissionButtons();
  CreateBackButton(kMissionWindow, kSaveAndBackCommand, kMissionWindow, 683, 440);
  AddAcceptButton();
  CreateTextPanel(kBriefingPanel, kMissionWindow, 40, 300, "Kalvyn.msg",
                  MakeSprite(GeomGUINull, 5, 0, 0, 1, 1, 1, 0.15f, 0.15f, 0.15f), 8, 50,
                  static_cast<Integer>(SelectedMission + kBriefingBase), std::string());
  // Taken before the backdrop set-up below, which starts a mission of its own.
  Single difficulty = firstEntry ? Single(Mission.Difficulty) : Single(kNormalDifficulty);
  CreateBarSlider(kDifficultySlider, kMissionWindow, 140, 412, 200, 50, 0, 4, difficulty, 1, true);

  const Integer pressed = FindButtonIndex(static_cast<Integer>(SelectedMission + 300));
  if (pressed != 0) GUIButtons[pressed].State = 2;
  RedrawWindow(kMissionWindow);

  if (firstEntry) {
    SetupMenuBackdrop();
    PlayMusic("Intro.mp3");
    Gamma.Target.Brightness = 1.0f;
  }
  RestartFrameTimer();
}

void PaintMissionSelectPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot) {
  const SurfaceColor white = RGB(255, 255, 255);
  auto text = [&](Integer x, Integer y, Integer font, Integer size, const std::string& s) {
    DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + x), static_cast<Integer>(Y1 + y), s, font, size, white, true);
  };
  text(30, 30, 1, 12, "MISSION SELECT");
  DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + 30), static_cast<Integer>(Y1 + 270), static_cast<Integer>(X2 - 29),
            static_cast<Integer>(Y2 - 40), RGB(0x22, 0x44, 0x88), RGB(0, 0, 0), 1, 1);
  if (ValidMission(SelectedMission)) text(40, 280, 1, 12, kSectorTitles[static_cast<size_t>(SelectedMission - 1)]);
  text(40, 430, 0, 10, "Difficulty:");
  text(360, 430, 0, 10, DifficultyCaption(GUISliders[FindSliderIndex(kDifficultySlider)].Value));
  text(480, 280, 0, 10, "STATISTICS");
  if (!ValidMission(SelectedMission)) return;
  const HighScore& best = HighScores[static_cast<size_t>(SelectedMission)];
  text(480, 300, 0, 8, "Rank: " + RankTitle(best.BestRank));
  text(480, 325, 0, 8, "High Score: " + FormatNumber(best.HighScore, "0"));
  text(480, 340, 0, 8, "Total Kills: " + FormatNumber(best.MostKills, "0"));
  text(480, 365, 0, 8, "Final Wave: " + FormatNumber(Long{best.FinalWave}, "0"));
  text(480, 380, 0, 8, "Tech Level: " + RomanNumeral(static_cast<Integer>(best.TechLevel + 1), kTrue));
  text(480, 405, 0, 8, "Games Played: " + FormatNumber(Long{best.GamesPlayed}, "0"));
}

void ChooseMission(Integer code) {
  SelectedMission = static_cast<Integer>(code - 300);
  ReloadTextPanel(kBriefingPanel, static_cast<Integer>(SelectedMission + kBriefingBase));
  RedrawWindow(kMissionWindow);
}

void AcceptMission(Integer) {
  const Integer slider = FindSliderIndex(kDifficultySlider);
  if (slider == 0) {
    // The player left mission select while the screen faded out: nothing starts, the screen
    // they went to fades back in.
    Gamma.Target.Brightness = 1.0f;
    return;
  }
  LaunchMission(SelectedMission, RoundInt(GUISliders[slider].Value));
}

void DrawMissionSelectFrame() {
  DrawMenuBackdrop(false);
  DrawMenuTitleOverlay();
  DrawGUI();
  DrawMedals();
}
