// The end of a mission as a player reaches it, in-process through the end-to-end driver: the
// surrender question and the results of a Practise game, a Normal mission closed and recovered
// at its wave and then rewound, a mission left in its first wave recovered with its own station
// after the main menu's backdrop ran, and an Omega mission at rank 15 leading to its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/support/game_driver.h"

namespace fs = std::filesystem;

namespace {
// Key codes for the last field of a script frame. Each press in these scripts is followed by a
// frame with an empty key list, so the key is down for a single entry.
constexpr int kEsc = 1, kY = 21, kBackspace = 14;

// Looks at the 2D calls of this one frame and wants the whole string on the given surface. A text
// drawn in an earlier frame or as part of a longer string does not count, so callers ask in the
// frame where a screen first appears.
bool SurfaceShows(const FrameCapture& f, Integer surface, const std::string& text) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == surface && c.text == text;
  });
}

// True just in the frame that issues the Play call. A track already running reads as false, so the
// answer has to be taken or latched in the frame where the screen changes.
bool Played(const FrameCapture& f, const std::string& file) {
  return std::any_of(f.music.begin(), f.music.end(),
                     [&](const MusicCall& m) { return m.kind == MusicCall::Play && m.file == file; });
}

// The first row of the question box's text, drawn by the GUI this frame.
bool QuestionTextDrawn(const FrameCapture& f, Integer record) {
  for (const GUITextPanel& p : GUITextPanels.items) {
    // Lines counts from 1, so an upper bound below 1 means there is no first row to read. The
    // first panel that passes this test decides the result; later ones are not looked at.
    if (p.ID != 20 || p.RecordNo != record || p.Lines.Upper() < 1) continue;
    // Twelve characters are enough to recognise the row, and a shorter row is taken whole.
    const std::string start = p.Lines[1].substr(0, 12);
    // An empty start would be found in any drawn text, so it has to fail here rather than pass for
    // a match.
    return !start.empty() && std::any_of(f.gui.begin(), f.gui.end(), [&](const GUIDrawRecord& r) {
      return r.op == "Text" && r.text.find(start) != std::string::npos;
    });
  }
  return false;
}

// The screen draws of the next frames, kept light: only the 2D overlays, and only while asked.
struct OverlayRecorder {
  // Kept after Stop, so a test can query the draws once the recording is over.
  std::vector<Draw3DCall> draws;
  // Drops the earlier capture first, so one recorder can serve two screens in turn. Whatever is
  // still wanted from the first must be copied out before the second Start.
  void Start() {
    draws.clear();
    // The hook keeps a pointer to this recorder, which must therefore stay alive and in place
    // until Stop.
    SetDraw3DRecorder([this](const Draw3DCall& c) {
      if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ScreenVertex) draws.push_back(c);
    });
  }
  // Static because the hook belongs to the engine and not to one recorder.
  static void Stop() { SetDraw3DRecorder(nullptr); }
  // The row is turned into its texture at the time of the query, not when the draw was recorded.
  std::vector<Draw3DCall> WithTexture(Integer row) const {
    std::vector<Draw3DCall> out;
    for (const Draw3DCall& c : draws)
      if (c.texture == RowTexture(row)) out.push_back(c);
    return out;
  }
  // The draws of the emblem's place (the backdrop's suns share the glow's sheet).
  std::vector<Draw3DCall> AtEmblem(Integer row) const;
};

// The centre of a drawn quad list's first quad.
D3DVECTOR FirstQuadCentre(const Draw3DCall& c) {
  // Averages the six vertices of two triangles. The two corners on the shared diagonal count
  // twice, but they lie opposite each other, so the mean is still the centre: corner x values 0,
  // 10, 0 and 10, 0, 10 add up to 30, and 30 / 6 = 5. The draw must hold at least six vertices.
  double x = 0, y = 0;
  for (size_t v = 0; v < 6; ++v) x += c.screenVertices[v].sx, y += c.screenVertices[v].sy;
  return D3DVECTOR{static_cast<Single>(x / 6), static_cast<Single>(y / 6), 0};
}

std::vector<Draw3DCall> OverlayRecorder::AtEmblem(Integer row) const {
  std::vector<Draw3DCall> out;
  for (const Draw3DCall& c : WithTexture(row)) {
    // A shorter draw has no complete quad for FirstQuadCentre to read. Just the first quad of a
    // draw is tested; one further along in the same batch is not found.
    if (c.count < 6) continue;
    const D3DVECTOR centre = FirstQuadCentre(c);
    // The small tolerance absorbs the rounding of the averaged coordinates.
    if (std::abs(centre.x - 655) < 0.01f && std::abs(centre.y - 322) < 0.01f) out.push_back(c);
  }
  return out;
}

// The files a later start of the game finds in its folder: the saves and the data it wrote.
std::map<std::string, std::string> SavedFiles(const TempGameFolder& game) {
  // The keys are paths relative to the game folder, so PutFiles can write the same entries into
  // another driver's folder.
  std::map<std::string, std::string> files;
  // Looks at the top level of Saves and throws if that folder does not exist.
  for (const auto& e : fs::directory_iterator(game.Path("Saves")))
    files["Saves/" + e.path().filename().string()] = ReadTextFile(e.path().string());
  for (const char* data : {"Data/Kalvyn.dat", "Data/Highscores.dat"}) files[data] = ReadTextFile(game.Path(data));
  return files;
}

// Has to run before the driver does, so that the game finds the files when it starts.
void PutFiles(const TempGameFolder& game, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) WriteTextFile(game.Path(name), bytes);
}

// Mission select from the bright main menu: "Play Game", the tutorial skipped.
std::vector<ScriptFrame> ToMissionSelect() {
  // The fields are the frame, the pointer's x and y, the left and right buttons and the keys held.
  // A click is a press in one entry and a release in the next, as at 102 and 103.
  return {
      {1, 0, 0, false, false, {}},
      {102, 512, 404, true, false, {}},
      {103, 512, 404, false, false, {}},
      {107, 512, 404, false, false, {kY}},
      {108, 512, 404, false, false, {}},
  };
}

// The new entries go last, so their frame numbers must lie above those already there for the
// script to stay in order.
void Append(std::vector<ScriptFrame>& script, std::initializer_list<ScriptFrame> more) {
  script.insert(script.end(), more.begin(), more.end());
}

// A Normal Gemini mission (the choice mission select starts with), launched at frame 123.
GameDriver& LaunchNormalGemini(GameDriver& driver) {
  driver.record3D = false;
  driver.script = ToMissionSelect();
  Append(driver.script, {{123, 750, 591, true, false, {}}, {124, 750, 591, false, false, {}}});
  // Handing the driver back lets a caller set its own frame limit in the same statement.
  return driver;
}
}  // namespace

TEST(MissionEnd, APractiseGameInGeminiEndsInItsResultsAndReturnsToMissionSelect) {
  GameDriver driver;
  driver.record3D = false;
  // Leaves 49 frames after the results button is released at 181 for the fade to mission select.
  driver.frameLimit = 230;
  driver.script = ToMissionSelect();
  Append(driver.script, {
                            {112, 227, 284, true, false, {}},  // Gemini
                            {113, 227, 284, false, false, {}},
                            {117, 352, 571, true, false, {}},  // the difficulty slider
                            {118, 250, 571, true, false, {}},  // dragged to Practise
                            {119, 250, 571, false, false, {}},
                            {123, 750, 591, true, false, {}},  // "Accept Mission"
                            {124, 750, 591, false, false, {}},
                            {160, 600, 300, false, false, {kEsc}},  // "Surrender [ESC]"
                            {161, 600, 300, false, false, {}},
                            {170, 600, 300, false, false, {kY}},
                            {171, 600, 300, false, false, {}},
                            {180, 695, 431, true, false, {}},  // the results button
                            {181, 695, 431, false, false, {}},
                        });
  OverlayRecorder overlays;
  // Zero means not seen yet. Each stage below is latched once and opens the checks of the next, so
  // the order question, results, mission select is part of what is tested.
  int questionFrame = 0, resultsFrame = 0, selectFrame = 0;
  // frozen starts true and can only be cleared, so it says something only together with the check
  // that the question appeared.
  bool questionText = false, frozen = true, victory = false, titled = false, practise = false;
  Single timerAtQuestion = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (!questionFrame && FindWindowIndex(20) != 0 && Screen == 6) {
      questionFrame = f.frame;
      timerAtQuestion = Mission.WaveState.WaveTimer;
    }
    // resultsFrame is set further down, so the frame in which the results first appear is still
    // compared: the clock may not have moved by then either.
    if (questionFrame && !resultsFrame) {
      questionText |= QuestionTextDrawn(f, 9);
      if (Mission.WaveState.WaveTimer != timerAtQuestion) frozen = false;
    }
    if (!resultsFrame && FindWindowIndex(kResultsWindow) != 0) {
      resultsFrame = f.frame;
      victory = Played(f, "Victory.mp3");
      titled = SurfaceShows(f, 6, "Result: Mission Complete!");
      // This frame is already drawn when the callback runs, so recording covers the next frame and
      // is stopped at its end. The draw counts checked later are therefore those of a single
      // frame.
      overlays.Start();
    } else if (resultsFrame && f.frame == resultsFrame + 1) {
      OverlayRecorder::Stop();
    }
    if (!selectFrame && resultsFrame && Screen == 2) {
      selectFrame = f.frame;
      practise = SurfaceShows(f, 3, "Practise Mode (Score = 0)") && SurfaceShows(f, 3, "MISSION: GEMINI SECTOR");
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  // The press is at 160 and the release at 161; either may bring up the question.
  EXPECT_TRUE(questionFrame == 160 || questionFrame == 161) << "Esc gives the surrender question: " << questionFrame;
  EXPECT_TRUE(questionText) << "record 9 drawn in the question";
  EXPECT_TRUE(frozen) << "the wave timer stands behind the question";
  EXPECT_TRUE(resultsFrame == 170 || resultsFrame == 171) << resultsFrame;
  EXPECT_TRUE(victory);
  EXPECT_TRUE(titled);
  EXPECT_TRUE(overlays.AtEmblem(GeomSuns).empty()) << "no glow for a Practise game";
  const std::vector<Draw3DCall> medal = overlays.AtEmblem(GeomGUIMedals);
  ASSERT_EQ(medal.size(), 1u);
  const D3DVECTOR centre = FirstQuadCentre(medal[0]);
  EXPECT_FLOAT_EQ(centre.x, 655);
  EXPECT_FLOAT_EQ(centre.y, 322);
  // Along the quad's first edge the texture is read no further than a quarter of its width.
  EXPECT_LE(std::max(medal[0].screenVertices[0].tu, medal[0].screenVertices[1].tu), 0.25f) << "the rank-0 cell";
  EXPECT_GT(selectFrame, 181) << "after the fade";
  EXPECT_TRUE(practise) << "Gemini still chosen at Practise";
  EXPECT_EQ(SelectedMission, 1);
}

TEST(MissionEnd, ANormalMissionClosedInItsFirstWaveIsRecoveredAtThatWaveAndRewound) {
  // Declared outside the first session's block, so the copied files outlive that driver and its
  // folder.
  std::map<std::string, std::string> saved;
  Integer savedTech = 0;
  {
    GameDriver driver;
    LaunchNormalGemini(driver).frameLimit = 400;
    int waveOneFrame = 0;
    driver.onFrame = [&](FrameCapture& f) {
      if (Screen != 6) return;
      if (f.frame == 150) {
        // Something of this mission's own on the station, then the wave clock moved on.
        ApplyTech(2, 720, false, false);
        // The clock runs in milliseconds, so this leaves 0.2 s of the interval and wave 1 begins
        // without the whole of wave 0 being played.
        Mission.WaveState.WaveTimer = Mission.WaveState.WaveInterval - 200;
      }
      if (!waveOneFrame && Mission.WaveState.CurrentWave == 1) {
        waveOneFrame = f.frame;
        // Read once wave 1 has begun, to show that the tech was still on the hardpoint before the
        // window is closed.
        savedTech = Station.Hardpoints[2].TechId;
      }
      // Ends the session by closing the window ten frames into the wave, not by the frame limit.
      if (waveOneFrame && f.frame == waveOneFrame + 10) GameDriver::CloseWindow();
    };
    EXPECT_EQ(driver.Run(), 0);
    ASSERT_GT(waveOneFrame, 150);
    ASSERT_EQ(savedTech, 720);
    Integer sector = 0, difficulty = 0, wave = 0;
    const std::string pointer = ReadTextFile(driver.game.Path("Saves/Recovery"));
    // The reads below reach up to byte 257, so a file of another size has to stop the test here.
    ASSERT_EQ(pointer.size(), 384u);
    // Three values sit 128 bytes apart, low byte first: bytes 2 and 1 would give 2 + 256 = 258.
    // The casts to uint8_t keep a byte above 127 from turning negative.
    sector = static_cast<Integer>(uint8_t(pointer[0]) | uint8_t(pointer[1]) << 8);
    difficulty = static_cast<Integer>(uint8_t(pointer[128]) | uint8_t(pointer[129]) << 8);
    wave = static_cast<Integer>(uint8_t(pointer[256]) | uint8_t(pointer[257]) << 8);
    EXPECT_EQ(sector, 1);
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(wave, 1) << "Recovery names wave 1";
    saved = SavedFiles(driver.game);
  }

  GameDriver driver;
  PutFiles(driver.game, saved);
  driver.record3D = false;
  driver.frameLimit = 300;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {102, 52, 715, true, false, {}},  // the recover icon
      {103, 52, 715, false, false, {}},
      {250, 600, 300, false, false, {kBackspace}},
      {251, 600, 300, false, false, {}},
  };
  bool icon = false;
  int recoveredFrame = 0, rewindFrame = 0, brightAgain = 0;
  Integer tech = 0;
  // The starting values fail their checks (1 is not at most 0.1, 0 is not above 6000), so a rewind
  // that never comes cannot pass.
  Single brightnessAtRewind = 1, timerBeforeRewind = 0;
  driver.onFrame = [&](FrameCapture& f) {
    // Sampled one frame before the script clicks the icon.
    if (f.frame == 101) icon = Screen == 0 && FindButtonIndex(kRecoverCommand) != 0;
    if (!recoveredFrame && Screen == 6) {
      recoveredFrame = f.frame;
      EXPECT_EQ(Mission.Sector, 1);
      EXPECT_EQ(Mission.Difficulty, 2);
      EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
      tech = Station.Hardpoints[2].TechId;
    }
    // The last frame before Backspace; with the timer check after the reload it shows the clock
    // falling from above 6000 to below 100.
    if (f.frame == 249) timerBeforeRewind = Mission.WaveState.WaveTimer;
    // The reload counter marks the rewind, since the wave number is 1 both before and after it.
    if (!rewindFrame && Mission.Reloads == 1) {
      rewindFrame = f.frame;
      brightnessAtRewind = Gamma.Current.Brightness;
      EXPECT_EQ(Mission.WaveState.CurrentWave, 1) << "wave 1 reloaded";
      EXPECT_LT(Mission.WaveState.WaveTimer, 100);
    }
    // Also runs in the rewind frame itself; the final check that brightAgain is later rules out a
    // screen that never went dark.
    if (rewindFrame && !brightAgain && Gamma.Current.Brightness == 1.0f) brightAgain = f.frame;
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_TRUE(icon) << "the main menu offers the recovery";
  EXPECT_GT(recoveredFrame, 103) << "after the fade";
  EXPECT_EQ(tech, 720) << "the station as it was saved";
  EXPECT_GT(timerBeforeRewind, 6000) << "more than 6 s into the wave";
  EXPECT_EQ(rewindFrame, 250) << "Backspace acts on its press";
  EXPECT_LE(brightnessAtRewind, 0.1f) << "black at once, then fading in";
  EXPECT_GT(brightAgain, rewindFrame);
}

TEST(MissionEnd, AMissionLeftInWaveZeroComesBackWithItsOwnStationAfterTheMenuBackdrop) {
  std::map<std::string, std::string> saved;
  {
    GameDriver driver;
    LaunchNormalGemini(driver).frameLimit = 170;  // closed during wave 0
    bool launched = false;
    driver.onFrame = [&](FrameCapture&) { launched |= Screen == 6; };
    EXPECT_EQ(driver.Run(), 0);
    ASSERT_TRUE(launched);
    // The mission's globals still hold their last state after Run returns, so the wave can be read
    // here.
    EXPECT_EQ(Mission.WaveState.CurrentWave, 0);
    saved = SavedFiles(driver.game);
  }
  GameDriver driver;
  PutFiles(driver.game, saved);
  driver.record3D = false;
  driver.frameLimit = 160;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {102, 52, 715, true, false, {}},
      {103, 52, 715, false, false, {}},
  };
  // No real tech is expected to be -1, so a recovery that never happens cannot look like the bare
  // hardpoint.
  Integer menuStation = 0, recovered = -1;
  int recoveredFrame = 0;
  driver.onFrame = [&](FrameCapture& f) {
    // Taken before the click at 102, while the menu is up; Valid guards the case where the station
    // has no second hardpoint.
    if (f.frame == 101) menuStation = Station.Hardpoints.Valid(2) ? Station.Hardpoints[2].TechId : Integer{0};
    if (!recoveredFrame && Screen == 6) {
      recoveredFrame = f.frame;
      recovered = Station.Hardpoints[2].TechId;
    }
  };
  EXPECT_EQ(driver.Run(), 0);
  // Without this the check for 700 would prove little: it shows that another station really stood
  // in the same global before the recovery.
  EXPECT_EQ(menuStation, 754) << "the menu's display station (its upgraded reactor) stood meanwhile";
  ASSERT_GT(recoveredFrame, 103);
  EXPECT_EQ(recovered, 700) << "the campaign's own bare hardpoint, not the display station's reactor";
  EXPECT_EQ(Mission.Sector, 1);
}

TEST(MissionEnd, AnOmegaMissionAtRankFifteenUnlocksItsRewardScreen) {
  GameDriver driver;
  driver.record3D = false;
  // Leaves room for the Esc at 240, which goes from the reward back to mission select.
  driver.frameLimit = 270;
  driver.script = ToMissionSelect();
  Append(driver.script, {
                            {112, 797, 284, true, false, {}},  // Omega
                            {113, 797, 284, false, false, {}},
                            {117, 352, 571, true, false, {}},
                            {118, 455, 571, true, false, {}},  // Very Hard
                            {119, 455, 571, false, false, {}},
                            {123, 750, 591, true, false, {}},
                            {124, 750, 591, false, false, {}},
                            {160, 600, 300, false, false, {kEsc}},  // now "End Mission [ESC]"
                            {161, 600, 300, false, false, {}},
                            {170, 600, 300, false, false, {kY}},
                            {171, 600, 300, false, false, {}},
                            {180, 695, 431, true, false, {}},
                            {181, 695, 431, false, false, {}},
                            {240, 600, 300, false, false, {kEsc}},
                            {241, 600, 300, false, false, {}},
                        });
  OverlayRecorder overlays;
  std::vector<Draw3DCall> glow, emblem;
  int questionFrame = 0, resultsFrame = 0, unlockFrame = 0, selectFrame = 0;
  bool endQuestion = false, questionText = false, unlockedMusic = false, titled = false, blackHole = false;
  Integer record = 0;
  driver.onFrame = [&](FrameCapture& f) {
    // The target rank of Very Hard, reached (and held against the rank's recomputation).
    if (f.frame >= 150 && !resultsFrame && Screen == 6) {
      Mission.PlayerRank = 15;
      // The bar is rebuilt once with the new rank in place, ten frames before Esc, so that its
      // button carries the End Mission wording when the question opens.
      if (f.frame == 150) BuildCommandBar();
    }
    if (!questionFrame && FindWindowIndex(20) != 0 && Screen == 6) {
      questionFrame = f.frame;
      // Window 20 and button 20 are looked up separately; the tooltip tells ending the mission
      // from surrendering it.
      endQuestion = GUIButtons[FindButtonIndex(20)].Tooltip == "End Mission";
    }
    if (questionFrame && !resultsFrame) questionText |= QuestionTextDrawn(f, 100);
    if (!resultsFrame && FindWindowIndex(kResultsWindow) != 0) {
      resultsFrame = f.frame;
      overlays.Start();
    } else if (resultsFrame && f.frame == resultsFrame + 1) {
      OverlayRecorder::Stop();
      // Copied out now because the Start for the reward screen clears the recorded draws.
      glow = overlays.AtEmblem(GeomSuns);
    }
    if (!unlockFrame && Screen == 5) {
      unlockFrame = f.frame;
      unlockedMusic = Played(f, "Unlock.mp3");
      titled = SurfaceShows(f, 3, "ANCIENT DRONE WEAPON");
      // record stays 0 if there is no panel 700, which fails the check for 104.
      for (const GUITextPanel& p : GUITextPanels.items)
        if (p.ID == 700) record = p.RecordNo;
      blackHole = Scene.BlackHoles.Upper() == 1;
      overlays.Start();
    } else if (unlockFrame && f.frame == unlockFrame + 1) {
      OverlayRecorder::Stop();
      // Picked by texture alone, with no test of position as for the medal.
      emblem = overlays.WithTexture(GeomGUIBasic + 4);
    }
    if (!selectFrame && unlockFrame && Screen == 2) {
      selectFrame = f.frame;
      EXPECT_TRUE(SurfaceShows(f, 3, "MISSION: OMEGA SECTOR"));
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(Mission.Difficulty, 4) << "the showcase's own, after a Very Hard mission";
  EXPECT_TRUE(questionFrame == 160 || questionFrame == 161) << questionFrame;
  EXPECT_TRUE(endQuestion) << "the End Mission button";
  EXPECT_TRUE(questionText) << "record 100 drawn in the question";
  EXPECT_TRUE(resultsFrame == 170 || resultsFrame == 171) << resultsFrame;
  EXPECT_EQ(glow.size(), 1u) << "the medal glows";
  // The results button is released at 181, so the reward has to follow that click.
  ASSERT_GT(unlockFrame, 181);
  EXPECT_TRUE(unlockedMusic);
  EXPECT_TRUE(titled);
  EXPECT_EQ(record, 104);
  EXPECT_TRUE(blackHole);
  ASSERT_EQ(emblem.size(), 1u);
  // Twelve vertices are two quads of six, sent in one draw call.
  EXPECT_EQ(emblem[0].count, 12) << "the emblem drawn twice";
  EXPECT_TRUE(HighScores[4].Unlocked);
  EXPECT_GT(selectFrame, 241);
  EXPECT_EQ(SelectedMission, 4);
}
