/*
 * Plays a tutorial lesson in the running game by scripting mouse and key frames and checking the
 * game's state after them. Enter, Play and End only append operations to the queue; Run then works
 * through it from the driver's frame hook. An operation is called again in later frames until it
 * returns true, and the input it schedules lies in coming frames, so busyUntil holds the queue
 * until that input has been played. The task builders turn a player's actions into such
 * operations: they find a pixel with the same picking as the game, click it, and look at the state
 * to see whether the click took. Waits leave frames undrawn, while most clicks are planned in a
 * drawn frame.
 */
#include "tests/tutorial_run/lesson_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// Turns an operation's limit in seconds into frames: 10 s are 200 frames.
constexpr double kFramesPerSecond = 20;  // the driver's 50 ms frames
constexpr int kSettledFrames = 10;       // frames at full brightness before the first click
// The count is kept per operation, and it covers key presses as well as clicks; TargetShips allows
// twice as many.
constexpr int kTries = 6;
constexpr int kViewRefreshFrames = 8;    // one frame in this many is drawn while a place is searched                // clicks before a task that does not take counts as failed
// Records are 128 bytes long, so this one starts at byte 20 * 128 = 2560.
constexpr int kTutorialRecord = 20;      // "Tutorial" is the 21st record of "Kalvyn.dat"

SelectionState& Selected() { return Mission.PointerState.SelectionState; }
const TutorialScript& Script(Integer lesson) { return *FindTutorialScript(lesson); }
// Steps are numbered from 1 but stored from 0, hence the step - 1.
Integer MessageOf(Integer lesson, Integer step) {
  return Script(lesson).Steps[static_cast<size_t>(step - 1)].Message;
}

// The "Tutorial" setting as the file on disk holds it: the record's 16-bit little-endian value.
int TutorialOnDisk(const TempGameFolder& game) {
  std::ifstream in(game.Path("Data/Kalvyn.dat"), std::ios::binary);
  in.seekg(kTutorialRecord * 128);
  unsigned char b[2] = {0, 0};
  // A file that cannot be opened or ends too early gives -1, which equals no number of completed
  // lessons.
  if (!in.read(reinterpret_cast<char*>(b), 2)) return -1;
  // The cast to 16 bits restores the sign: the bytes FF FF read as -1, not 65535.
  return static_cast<int16_t>(b[0] | b[1] << 8);
}

// The setting written in place, as the game's own writer stores a 16-bit value in its record.
void SetTutorialOnDisk(const TempGameFolder& game, int completed) {
  // Opening for both reading and writing keeps the existing contents; with out alone the stream
  // would empty the file and lose every other setting.
  std::fstream io(game.Path("Data/Kalvyn.dat"), std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(kTutorialRecord * 128);
  const char b[2] = {static_cast<char>(completed & 255), static_cast<char>((completed >> 8) & 255)};
  io.write(b, 2);
}

// Hidden windows do not count, and a margin of 2 pixels around the outer frame does, so a click
// never lands right on a window's edge.
bool OverWindow(int x, int y) {
  for (Long i = 1; i <= GUIWindows.Upper(); ++i) {
    const GUIWindow& w = GUIWindows[i];
    if (IsTrue(w.Visible) && x >= w.OuterX1 - 2 && x <= w.OuterX2 + 2 && y >= w.OuterY1 - 2 && y <= w.OuterY2 + 2)
      return true;
  }
  return false;
}

// The margin of 8 pixels keeps clicks off the border of the 1024 by 768 screen.
bool OnScreenFree(int x, int y) { return x >= 8 && x <= 1016 && y >= 8 && y <= 760 && !OverWindow(x, y); }

// Uses LastViewMatrix, so a pixel found with it is right only while that view is current; the
// operations below have frames drawn for this reason.
bool Ray(int x, int y, D3DVECTOR& origin, D3DVECTOR& dir) {
  return GetPickRay(static_cast<Integer>(x), static_cast<Integer>(y), 0, 0, 1024, 768, LastViewMatrix, origin, dir, 1.0f);
}

D3DVECTOR SlotWorld(Integer hp) { return ObjectPosition(Station.Hardpoints[hp].Position, ObjectStation, 1, 0); }

// The sphere test takes two points on the line, so the direction is added to the origin to get the
// second one.
bool Touches(const D3DVECTOR& origin, const D3DVECTOR& dir, const D3DVECTOR& centre, Single radius) {
  D3DVECTOR far, nearHit;
  return RaySphereHit(origin, VecAdd(origin, dir), centre, radius, far, nearHit, false) > 0;
}

// The game's picks: slots first, then ships, each the lowest index the pick ray's line touches.
Integer SlotUnder(const D3DVECTOR& origin, const D3DVECTOR& dir) {
  // The lowest index wins, not the nearest slot: where slots 3 and 7 overlap on the screen, the
  // answer is 3. SlotPoint has to look for a pixel where its own slot comes first.
  for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h)
    if (IsTrue(Station.Hardpoints[h].Exists) && Touches(origin, dir, SlotWorld(static_cast<Integer>(h)), 0.3f))
      return static_cast<Integer>(h);
  return 0;
}

// Goes from the ship's geometry to its first model and takes that model's Z scale. An invalid
// geometry or model gives radius 0.
Single ShipRadius(const EnemyShip& ship) {
  const Integer model = Geometry.Valid(ship.Info.Model) ? Geometry[ship.Info.Model].Model1 : Integer{0};
  return Models.Valid(model) ? Models[model].ScaleZ : 0.0f;
}

// Ships that are no longer alive are passed over, although they may still be in the list; 0 means
// no ship is hit.
Long ShipUnder(const D3DVECTOR& origin, const D3DVECTOR& dir) {
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const EnemyShip& ship = EnemyShips[s];
    if (IsTrue(ship.Info.Alive) && Touches(origin, dir, ship.Position, ShipRadius(ship))) return s;
  }
  return 0;
}

// The result tells whether the point lies in front of the camera. x and y are written in either
// case, so callers must drop them when it is false.
bool Project(const D3DVECTOR& world, int& x, int& y) {
  D3DVIEWPORT7 full;
  full.Width = 1024;
  full.Height = 768;
  Single viewZ = 0;
  const D3DVECTOR p = WorldToScreen(world, full, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), viewZ);
  x = static_cast<int>(std::lround(p.x));
  y = static_cast<int>(std::lround(p.y));
  return viewZ > 0;
}

// The points within `radius` pixels of (cx, cy), nearest first, where `picks` holds.
template <typename Picks>
Point Around(int cx, int cy, int radius, Picks picks) {
  // Built once and shared by later searches: 41 * 41 = 1681 offsets, which fully covers a circle
  // of up to 20 pixels. A larger radius would need a larger table.
  static std::vector<std::pair<int, int>> offsets;
  if (offsets.empty()) {
    for (int dy = -20; dy <= 20; ++dy)
      for (int dx = -20; dx <= 20; ++dx) offsets.emplace_back(dx, dy);
    // A stable sort keeps offsets of equal distance in row order, so the same view gives the same
    // pixel on every run.
    std::stable_sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) {
      return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
  }
  for (const auto& [dx, dy] : offsets) {
    // The offsets are sorted by distance, so the first one outside the circle ends the search.
    // With radius 10, (6, 8) is still in at 36 + 64 = 100, and (8, 8) is out at 128.
    if (dx * dx + dy * dy > radius * radius) break;
    const int x = cx + dx, y = cy + dy;
    if (!OnScreenFree(x, y)) continue;
    D3DVECTOR origin, dir;
    if (Ray(x, y, origin, dir) && picks(origin, dir)) return Point{true, x, y};
  }
  return Point{};
}

}  // namespace

// ---- The run ---------------------------------------------------------------------------------

LessonRun::LessonRun(Integer lessonToPlay, Integer completed) : lesson(lessonToPlay) {
  // The game folder's settings say how many lessons are done; the game reads them at its start.
  SetTutorialOnDisk(driver.game, completed);
  // Read back at once, because the stream reports nothing when the write fails and the run would
  // otherwise start with the wrong lessons open.
  EXPECT_EQ(TutorialOnDisk(driver.game), completed) << "the setting's place in the file";
  driver.record3D = false;
  driver.frameLimit = 1000000;  // the run ends when its operations are done or one fails
}

// Saves the last picture, records the failure and ends the run. It returns to the operation that
// called it, and that one must return soon after; once stopped is set, the frame hook starts no
// further operation.
void LessonRun::Fail(const std::string& why) {
  std::string image;
  if (capture) {
    // The framebuffer still holds the last frame drawn, also while a wait draws none.
    image = std::string(KALVYN_BUILD_DIR) + "/Testing/tutorial-lesson" + std::to_string(lesson) + "-failure.ppm";
    const std::vector<uint32_t>& pixels = capture->Pixels();
    if (FILE* out = std::fopen(image.c_str(), "wb")) {
      std::fprintf(out, "P6\n1024 768\n255\n");
      for (uint32_t p : pixels) {
        // The pixel's top byte is dropped and the rest written as red, green, blue: 0x00FF8040
        // becomes FF 80 40.
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
      }
      std::fclose(out);
    } else {
      image = "not written";
    }
  }
  ADD_FAILURE() << "lesson " << lesson << ", step " << Mission.TutorialState.TutorialStep << ", frame " << frame
                << ": " << why << " (last frame drawn: " << image << ")";
  stopped = true;
  // A wait may have switched drawing off, so it is switched on again for the frames until the
  // window closes.
  driver.skipRender = false;
  GameDriver::CloseWindow();
}

// Sounds and texts pile up from frame to frame, so this must come just before an action whose own
// sounds and texts are to be checked.
void LessonRun::Mark() {
  sounds.clear();
  texts.clear();
}

void LessonRun::Input(int at, int x, int y, bool left, bool right, std::set<int> keys, int wheel) {
  ScriptFrame s{at, x, y, left, right, std::move(keys)};
  s.wheel = wheel;
  driver.script.push_back(std::move(s));
}

// Without keys, a click planned in frame 100 presses in 101 and releases in 102, and the next
// operation runs in 103. With keys they go down in 101, the button is pressed in 102 and released
// in 103, the keys come up in 104, and the queue goes on in 105.
void LessonRun::Click(int x, int y, std::set<int> keys) {
  if (keys.empty()) {
    Input(frame + 1, x, y, true, false);
    Input(frame + 2, x, y, false, false);
    busyUntil = frame + 3;
    return;
  }
  // The keys go down a frame before the press, as a player's Shift does.
  Input(frame + 1, x, y, false, false, keys);
  Input(frame + 2, x, y, true, false, keys);
  Input(frame + 3, x, y, false, false, keys);
  Input(frame + 4, x, y, false, false);
  busyUntil = frame + 5;
}

// The pointer stays where the game has it, so that a key press does not also move the mouse over
// something else.
void LessonRun::Keys(std::set<int> keys) {
  Input(frame + 1, MouseX, MouseY, false, false, std::move(keys));
  Input(frame + 2, MouseX, MouseY, false, false);
  busyUntil = frame + 3;
}

// Ctrl goes down one frame before the other key, so it is already held when that key arrives.
void LessonRun::CtrlKey(int key) {
  Input(frame + 1, MouseX, MouseY, false, false, {kLeftCtrl});
  Input(frame + 2, MouseX, MouseY, false, false, {kLeftCtrl, key});
  Input(frame + 3, MouseX, MouseY, false, false);
  busyUntil = frame + 4;
}

// The counts are given to the first frame only; the second one carries no wheel movement, so a
// call turns the wheel once.
void LessonRun::Wheel(int counts) {
  // Over the open world, clear of the windows.
  Input(frame + 1, 512, 300, false, false, {}, counts);
  Input(frame + 2, 512, 300, false, false);
  busyUntil = frame + 3;
}

// All operations must be queued before this call, since the run ends as soon as the queue is
// empty. The result is true only when every operation finished and none stopped the run.
bool LessonRun::Run() {
  driver.onFrame = [this](FrameCapture& f) {
    frame = f.frame;
    capture = &f;
    drawn = !driver.skipRender;  // the hook alone changes it, after the frame was drawn or not
    sounds.insert(sounds.end(), f.sounds.begin(), f.sounds.end());
    for (const GUIDrawRecord& r : f.gui)
      if (r.op == "Text") texts.push_back(r.text);
    if (stopped || finished) return;
    // Several operations can finish within one frame, as long as none of them schedules input and
    // thereby moves busyUntil past this frame.
    while (next < ops.size() && frame >= busyUntil) {
      const Op& op = ops[next];
      // Zero means that the operation has not been called yet, so its time starts with its first
      // call and not when it was queued.
      if (opStart == 0) opStart = frame;
      if (frame - opStart > op.limitSeconds * kFramesPerSecond) {
        Fail(op.what + ": not done within " + std::to_string(op.limitSeconds) + " s");
        return;
      }
      if (!op.run(*this, f)) return;
      // An operation can fail and still return true, as a refused click in ProceedClick may, so
      // stopped is tested before moving on.
      if (stopped) return;
      ++next;
      opStart = 0;
    }
    // Waiting for busyUntil lets the last click or key press play out before the window closes.
    if (next == ops.size() && frame >= busyUntil) {
      finished = true;
      GameDriver::CloseWindow();
    }
  };
  const int exitCode = driver.Run();
  // The pointer refers to the hook's frame and must not be kept once the driver has returned.
  capture = nullptr;
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(driver.hung);
  // Catches the third outcome, a run that ended by itself, for example at the frame limit, with
  // operations still queued.
  if (!stopped && !finished) ADD_FAILURE() << "lesson " << lesson << ": the run ended before its tasks";
  return finished && !stopped;
}

// ---- Entering, proceeding, ending -------------------------------------------------------------

namespace {

// The screen settled at full brightness on a running lesson (or the menu), for a few drawn frames.
Op Settle(const std::string& what, std::function<bool()> ready) {
  // The count sits behind a shared pointer because the operation is copied into the queue and its
  // lambda cannot change what it captured by value. The other operations keep their counters in
  // the same way.
  auto frames = std::make_shared<int>(0);
  return Act(what, [=](LessonRun& r, FrameCapture&) {
    *frames = ready() && Gamma.Current.Brightness == 1.0f && r.drawn ? *frames + 1 : 0;
    // One frame that is undrawn, dimmed or not ready sets the count back to 0, so this takes
    // eleven good frames in a row.
    return *frames > kSettledFrames;
  }, 20);
}

bool LessonStarted(Integer lesson) {
  const TutorialState& t = Mission.TutorialState;
  return Screen == 6 && IsTrue(t.TutorialMode) && t.TutorialLesson == lesson && t.TutorialStep == 1;
}

// Checks once and returns true even if something differs, so a mismatch is reported and the lesson
// still goes on.
Op ExpectStepOne(Integer lesson) {
  return Act("lesson " + std::to_string(lesson) + " at step 1", [=](LessonRun& r, FrameCapture&) {
    EXPECT_EQ(Mission.TutorialState.TutorialStep, 1);
    EXPECT_EQ(Mission.TutorialState.TutorialMessage, MessageOf(lesson, 1));
    EXPECT_NE(FindButtonIndex(800), 0) << "Click to proceed";
    return true;
  });
}

// The text panel shows the record, and its first line was drawn since the click.
void ExpectPanelShows(LessonRun& r, Integer message, bool reloaded = true) {
  // Pass reloaded as false after a refused click: the panel must still hold the record, but no new
  // drawing of its text is asked for.
  const GUITextPanel* panel = nullptr;
  for (Long i = 1; i <= GUITextPanels.Upper(); ++i)
    if (GUITextPanels[i].ID == 800) panel = &GUITextPanels[i];
  // Leaves only this function when the panel is missing; the calling operation carries on.
  ASSERT_NE(panel, nullptr) << "text panel 800";
  EXPECT_EQ(panel->RecordNo, message);
  std::string first;
  // Empty lines at the top of the record are skipped, since a blank line would prove nothing about
  // what was drawn.
  for (Long l = 1; l <= panel->Lines.Upper() && first.empty(); ++l) first = panel->Lines[l];
  EXPECT_FALSE(first.empty()) << "record " << message << " has text";
  if (!reloaded) return;
  EXPECT_NE(std::find(r.texts.begin(), r.texts.end(), first), r.texts.end())
      << "record " << message << "'s first line drawn: " << first;
}

// Counts from the last Mark on, so it gives the sounds of one click only if Mark was called just
// before it.
int FailureSounds(const LessonRun& r) {
  return static_cast<int>(std::count_if(r.sounds.begin(), r.sounds.end(), [](const SoundCall& c) {
    return c.kind == SoundCall::Play && c.id == SoundFail;
  }));
}

// "Click to proceed" runs `step`; kept is the step expected when the click is early or beyond the
// end (the step stays, with the failure sound), 0 when the step must run.
Op ProceedClick(Integer step, Integer kept) {
  // Works in two calls: phase 0 remembers the money and the message and clicks, phase 1 judges the
  // result. Click's busyUntil keeps the second call back until the press and release have been
  // played.
  auto phase = std::make_shared<int>(0);
  auto money = std::make_shared<Double>(0);
  auto message = std::make_shared<Integer>(0);
  const std::string what = kept ? "an early click on step " + std::to_string(step) : "proceed to step " + std::to_string(step);
  return Act(what, [=](LessonRun& r, FrameCapture& f) {
    if (*phase == 0) {
      if (!r.drawn) {
        r.driver.skipRender = false;
        return false;
      }
      const Point at = ButtonPoint(800);
      if (!at.found) {
        r.Fail("no Click to proceed button");
        return false;
      }
      *money = Mission.Resources;
      *message = Mission.TutorialState.TutorialMessage;
      r.Mark();
      r.Click(at.x, at.y);
      *phase = 1;
      return false;
    }
    const TutorialState& t = Mission.TutorialState;
    EXPECT_FALSE(f.gui.empty()) << "the frame after the click is drawn";
    // A refused click must leave step and message alone and sound the failure exactly once.
    if (kept) {
      if (t.TutorialStep != kept) r.Fail(what + ": the step is " + std::to_string(t.TutorialStep));
      EXPECT_EQ(FailureSounds(r), 1) << what;
      EXPECT_EQ(t.TutorialMessage, *message) << what << ": the message stays";
      // The money is compared only for a step that the script has. End's click past the last step,
      // such as step 21 of 20, leaves this check out.
      if (step <= static_cast<Integer>(Script(r.lesson).Steps.size())) {
        EXPECT_EQ(Mission.Resources, *money) << what;
      }
      ExpectPanelShows(r, t.TutorialMessage, false);
      return true;
    }
    if (t.TutorialStep != step) {
      r.Fail(what + ": the step is " + std::to_string(t.TutorialStep) + " (failure sounds " +
             std::to_string(FailureSounds(r)) + ")");
      return false;
    }
    EXPECT_EQ(t.TutorialMessage, MessageOf(r.lesson, step)) << what;
    EXPECT_EQ(FailureSounds(r), 0) << what;
    ExpectPanelShows(r, MessageOf(r.lesson, step));
    // Counts only steps that really ran; early clicks return before this point.
    ++r.steps;
    return true;
  });
}

}  // namespace

// Each run enters through the menu's Tutorial button, which must start lesson 1. A later lesson is
// then chosen with its own button, 800 plus its number, so lesson 4 is button 804.
void LessonRun::Enter() {
  Add(Settle("the main menu", [] { return FindButtonIndex(108) != 0 && Screen != 6; }));
  Add(Act("click Tutorial", [](LessonRun& r, FrameCapture&) {
    const Point at = ButtonPoint(108);
    if (!at.found) return false;
    r.Click(at.x, at.y);
    return true;
  }));
  Add(Settle("lesson 1 started", [] { return LessonStarted(1); }));
  Add(ExpectStepOne(1));
  if (lesson == 1) return;
  // A local copy, so that the lambdas below hold the number itself and not a pointer to this run.
  const Integer wanted = lesson;
  Add(Act("click lesson button", [=](LessonRun& r, FrameCapture&) {
    const Point at = ButtonPoint(static_cast<Integer>(800 + wanted));
    const Integer i = FindButtonIndex(static_cast<Integer>(800 + wanted));
    // The place is tested first: without a button the index is 0 and must not be used to read a
    // state. State -1 marks a disabled button.
    if (!at.found || GUIButtons[i].State == -1) {
      r.Fail("lesson " + std::to_string(wanted) + "'s button is not open");
      return false;
    }
    r.Click(at.x, at.y);
    return true;
  }));
  Add(Settle("lesson started", [=] { return LessonStarted(wanted); }));
  Add(ExpectStepOne(lesson));
}

// For step 7 marked early, the first click must leave the lesson on step 6, then the tasks are
// done, and the second click must reach 7. The table therefore has to list the steps in order
// without gaps, as each entry advances the lesson by one.
void LessonRun::Play(const std::vector<StepEntry>& table) {
  for (const StepEntry& e : table) {
    if (e.early) Add(ProceedClick(e.step, static_cast<Integer>(e.step - 1)));
    for (const Task& t : e.tasks) Add(t);
    Add(ProceedClick(e.step, 0));
  }
}

// Expects the completed lesson to be stored both in memory and on disk, then clicks on into the
// next lesson. Lesson 8 has none after it, so there a click past the last step must be refused and
// the setting must stay 8.
void LessonRun::End() {
  const Integer last = static_cast<Integer>(Script(lesson).Steps.size());
  const Integer completed = lesson;
  Add(Act("the lesson's end", [=](LessonRun& r, FrameCapture&) {
    EXPECT_EQ(Mission.TutorialState.TutorialMessage, completed == 8 ? 213 : 110);
    EXPECT_EQ(Tutorial, completed);
    EXPECT_EQ(TutorialOnDisk(r.driver.game), completed) << "Kalvyn.dat on disk";
    return true;
  }));
  if (lesson == 8) {
    Add(ProceedClick(static_cast<Integer>(last + 1), last));
    Add(Act("Tutorial stays 8", [](LessonRun& r, FrameCapture&) {
      EXPECT_EQ(Tutorial, 8);
      EXPECT_EQ(TutorialOnDisk(r.driver.game), 8);
      return true;
    }));
    return;
  }
  const Integer following = static_cast<Integer>(lesson + 1);
  Add(Act("the next lesson's button", [=](LessonRun& r, FrameCapture&) {
    const Integer i = FindButtonIndex(static_cast<Integer>(800 + following));
    if (i == 0 || GUIButtons[i].State == -1) {
      r.Fail("lesson " + std::to_string(following) + "'s button is not open");
      return false;
    }
    const Point at = ButtonPoint(static_cast<Integer>(800 + following));
    r.Click(at.x, at.y);
    return true;
  }));
  Add(Settle("the next lesson started", [=] { return LessonStarted(following); }));
  Add(ExpectStepOne(following));
}

// ---- Places on the screen --------------------------------------------------------------------

Point ButtonPoint(Integer id) {
  // A button's place is relative to its window. One of 100 by 18 at (10, 30) in a window at (20,
  // 90) has its centre at (80, 129). Disabled buttons are found too, so callers that care must
  // test the state.
  const Integer i = FindButtonIndex(id);
  if (i == 0) return Point{};
  const GUIButton& b = GUIButtons[i];
  int x = b.X + b.Width / 2, y = b.Y + b.Height / 2;  // a button of no window lies on the screen
  if (GUIWindows.Valid(b.ParentIndex)) {
    x += GUIWindows[b.ParentIndex].X;
    y += GUIWindows[b.ParentIndex].Y;
  }
  return Point{true, x, y};
}

// Gives 0 for a command that has no button on the bar or only a disabled one. The tasks that wait
// for money rely on this.
Integer BarButton(Integer command) {
  const Integer bar = FindWindowIndex(kCommandBarWindow);
  for (Long i = 1; i <= GUIButtons.Upper(); ++i) {
    const GUIButton& b = GUIButtons[i];
    if (b.Command == command && b.ParentIndex == bar && b.State != -1) return b.ID;
  }
  return 0;
}

// Starts at the slot's projected centre and looks up to 10 pixels around it for a pixel where the
// game would pick this very slot, as a window or a slot of lower index may cover the centre.
Point SlotPoint(Integer hp) {
  if (!Station.Hardpoints.Valid(hp)) return Point{};
  int x = 0, y = 0;
  if (!Project(SlotWorld(hp), x, y)) return Point{};
  return Around(x, y, 10, [=](const D3DVECTOR& o, const D3DVECTOR& d) { return SlotUnder(o, d) == hp; });
}

Point ShipPoint(Long s) {
  if (!EnemyShips.Valid(s)) return Point{};
  int x = 0, y = 0;
  if (!Project(EnemyShips[s].Position, x, y)) return Point{};
  // Slots are picked before ships, so a pixel that also touches a slot is refused even when it
  // lies on the ship.
  return Around(x, y, 20,
                [=](const D3DVECTOR& o, const D3DVECTOR& d) { return SlotUnder(o, d) == 0 && ShipUnder(o, d) == s; });
}

// Tries yaws around 10 * k degrees on rings of several sizes and takes the first free pixel that
// falls into sector k of 36. For k = 9 the yaws run 90, 91, 89, 92, 88 and so on up to 15 degrees
// to either side.
Point SectorPoint(Integer k) {
  // Near the station when the sector's side of the ring lies under the windows.
  for (Single radius : {5.0f, 7.0f, 9.0f, 4.0f, 3.0f, 2.0f, 1.5f, 1.0f})
    for (int turn = 0; turn <= 15; ++turn)
      for (int sign : {1, -1}) {
        const Single yaw = static_cast<Single>(10 * k + sign * turn);
        D3DVECTOR world = ObjectPosition(VecRotateY(D3DVECTOR{0, 0, -radius}, yaw), ObjectStation, 1, 0);
        // The point is put on the plane y = 0, the one the pixel's ray is cut with below.
        world.y = 0;
        int x = 0, y = 0;
        if (!Project(world, x, y) || !OnScreenFree(x, y)) continue;
        D3DVECTOR origin, dir, hit;
        Double t = 0;
        if (!Ray(x, y, origin, dir) || !RayPlaneHit(origin, dir, D3DVECTOR{0, 1, 0}, 0, true, hit, t)) continue;
        // Worked backwards from the pixel, because rounding to whole pixels or a large turn can
        // end in a neighbouring sector.
        if (AngleToSector(WorldToObject(hit, ObjectStation, 1, 0), D3DVECTOR{1, 1, 1}, 36) == k) return Point{true, x, y};
      }
  return Point{};
}

// ---- Tasks -----------------------------------------------------------------------------------

Op Act(const std::string& what, std::function<bool(LessonRun&, FrameCapture&)> run, double limitSeconds) {
  return Op{what, std::move(run), limitSeconds};
}

// done is tested before the first click, so a state that already holds costs no click, and before
// the count of tries, so the sixth click is still judged. The place is searched anew for each
// click, which lets the target or the view move in between.
Op ClickUntil(const std::string& what, std::function<Point()> where, std::function<bool()> done, std::set<int> keys,
              double limitSeconds) {
  auto tries = std::make_shared<int>(0);
  return Act(what, [=](LessonRun& r, FrameCapture&) {
    if (done()) return true;
    if (*tries >= kTries) {
      r.Fail(what + ": not done after " + std::to_string(kTries) + " clicks");
      return false;
    }
    const Point p = where();
    if (!p.found) {
      // Until the place comes into view (a ship on its way), or the limit: most of these frames
      // go undrawn, some drawn so that the view the search uses stays current.
      r.driver.skipRender = r.frame % kViewRefreshFrames != 0;
      return false;
    }
    if (!r.drawn) {
      r.driver.skipRender = false;  // the click is planned in a drawn frame
      return false;
    }
    ++*tries;
    r.Click(p.x, p.y, keys);
    return false;
  }, limitSeconds);
}

// done is tested before every press, so a key that switches something on and off is not pressed
// again once it has taken.
Op KeyUntil(const std::string& what, std::set<int> keys, std::function<bool()> done) {
  auto tries = std::make_shared<int>(0);
  return Act(what, [=](LessonRun& r, FrameCapture&) {
    if (done()) return true;
    if (!r.drawn) {
      r.driver.skipRender = false;
      return false;
    }
    if (*tries >= kTries) {
      r.Fail(what + ": not done after " + std::to_string(kTries) + " presses");
      return false;
    }
    ++*tries;
    r.Keys(keys);
    return false;
  });
}

// Frames go undrawn until done holds. If that happens in an undrawn frame, drawing is switched on
// and done has to hold again in the next call, so the operation ends only on a drawn frame.
Op WaitUntil(const std::string& what, std::function<bool()> done, double limitSeconds) {
  return Act(what, [=](LessonRun& r, FrameCapture&) {
    if (!done()) {
      r.driver.skipRender = true;
      return false;
    }
    if (r.drawn) return true;
    r.driver.skipRender = false;  // the next operation plans in a drawn frame
    return false;
  }, limitSeconds);
}

// The order of the slots does not matter: equal length plus every slot found means the same set.
// This needs hps without duplicates, since {3, 3} would also match a selection of 3 and 5. The
// list counts from 1, so the search skips item 0.
bool SelectionIs(const std::vector<Integer>& hps) {
  const SelectionState& s = Selected();
  if (s.SelectionKind != ObjectStation || s.Selection.Upper() != static_cast<Long>(hps.size())) return false;
  for (Integer hp : hps)
    if (std::find(s.Selection.items.begin() + 1, s.Selection.items.end(), hp) == s.Selection.items.end()) return false;
  return true;
}

// An order still under way keeps PendingTech set, so the slot counts as built only after that is
// cleared.
bool Built(Integer hp, Integer tech) {
  const Hardpoint& h = Station.Hardpoints[hp];
  return h.TechId == tech && h.PendingTech == 0;
}

Task SelectSlot(Integer hp) {
  return {ClickUntil("select slot " + std::to_string(hp), [=] { return SlotPoint(hp); },
                     [=] { return SelectionIs({hp}); })};
}

// Only asks that the slot is among those selected, whatever else is. A slot that is already in the
// selection gets no Shift-click.
Task AddSlot(Integer hp) {
  return {ClickUntil("add slot " + std::to_string(hp), [=] { return SlotPoint(hp); },
                     [=] {
                       const SelectionState& s = Selected();
                       return s.SelectionKind == ObjectStation &&
                              std::find(s.Selection.items.begin() + 1, s.Selection.items.end(), hp) !=
                                  s.Selection.items.end();
                     },
                     {kLeftShift})};
}

// While the button is missing or disabled no place is found, so the operation waits for it without
// using up tries.
Task ClickBar(Integer command, std::function<bool()> done) {
  return {ClickUntil("bar command " + std::to_string(command),
                     [=] {
                       const Integer id = BarButton(command);
                       return id != 0 ? ButtonPoint(id) : Point{};
                     },
                     std::move(done))};
}

namespace {
bool Ordered(Integer hp, Integer tech) { return Station.Hardpoints[hp].PendingTech == tech; }
}  // namespace

Task BuildOn(const std::vector<Integer>& hps, Integer tech) {
  Task t;
  for (Integer hp : hps) {
    Add(t, SelectSlot(hp));
    // Built is accepted as well as ordered, since a quick order may be finished before it is
    // looked at, and a further click would then follow.
    Add(t, ClickBar(tech, [=] { return Ordered(hp, tech) || Built(hp, tech); }));
  }
  // One wait covers all slots, so they are built side by side and share the 10 s.
  t.push_back(WaitUntil("built " + std::to_string(tech), [=] {
    return std::all_of(hps.begin(), hps.end(), [&](Integer hp) { return Built(hp, tech); });
  }, 10));
  return t;
}

// The upgrade is judged by its order appearing and then clearing; the slot's TechId is not
// compared, unlike in BuildOn.
Task Buy(Integer hp, Integer tech) {
  Task t = SelectSlot(hp);
  Add(t, ClickBar(tech, [=] { return Ordered(hp, tech); }));
  t.push_back(WaitUntil("upgrade " + std::to_string(tech) + " done",
                        [=] { return Station.Hardpoints[hp].PendingTech == 0; }, 10));
  return t;
}

// An enabled bar button is taken as the sign that the money is there. limitSeconds applies to this
// wait alone; the click and the upgrade have limits of their own.
Task BuyWhenAffordable(Integer hp, Integer tech, double limitSeconds) {
  Task t = SelectSlot(hp);
  t.push_back(WaitUntil("money for " + std::to_string(tech), [=] { return BarButton(tech) != 0; }, limitSeconds));
  Add(t, ClickBar(tech, [=] { return Ordered(hp, tech); }));
  t.push_back(WaitUntil("upgrade " + std::to_string(tech) + " done",
                        [=] { return Station.Hardpoints[hp].PendingTech == 0; }, 10));
  return t;
}

// Differs from BuyWhenAffordable in its end: the slot must hold the tech itself, not just have no
// order pending.
Task BuildWhenAffordable(Integer hp, Integer tech, double limitSeconds) {
  Task t = SelectSlot(hp);
  t.push_back(WaitUntil("money for " + std::to_string(tech), [=] { return BarButton(tech) != 0; }, limitSeconds));
  Add(t, ClickBar(tech, [=] { return Ordered(hp, tech) || Built(hp, tech); }));
  t.push_back(WaitUntil("built " + std::to_string(tech), [=] { return Built(hp, tech); }, 10));
  return t;
}

Task Press(int key, std::function<bool()> done) {
  return {KeyUntil("key " + std::to_string(key), {key}, std::move(done))};
}

Task CtrlPress(int key, std::function<bool()> done) {
  auto tries = std::make_shared<int>(0);
  return {Act("Ctrl and key " + std::to_string(key), [=](LessonRun& r, FrameCapture&) {
    if (done()) return true;
    if (*tries >= kTries) {
      r.Fail("Ctrl and key " + std::to_string(key) + ": not done");
      return false;
    }
    ++*tries;
    r.CtrlKey(key);
    return false;
  })};
}

// The ship is asked for anew in each call, because the wanted one may change or not exist yet.
// Index 0 means none so far and can never count as selected. The limit of 60 s is 1200 frames.
Task SelectShip(std::function<Long()> ship) {
  return {ClickUntil("select a ship", [=] { return ShipPoint(ship()); },
                     [=] {
                       const SelectionState& s = Selected();
                       const Long want = ship();
                       return want != 0 && s.SelectionKind == ObjectShip && s.Selection.Upper() == 1 &&
                              s.Selection[1] == want;
                     },
                     {}, 60)};
}

// The S key must have set CursorMode to 2 before the arc clicks start, as ArcClicks does not do
// this itself.
Task SetArc(Integer hp, Integer first, Integer last) {
  Task t = SelectSlot(hp);
  Add(t, Press(kKeyS, [] { return CursorMode == 2; }));
  Add(t, ArcClicks(hp, first, last));
  return t;
}

Task ArcClicks(Integer hp, Integer first, Integer last) {
  Task t;
  t.push_back(ClickUntil("arc start " + std::to_string(first), [=] { return SectorPoint(first); },
                         [=] { return CursorMode == 2 && ShieldArcPhase == 1 && ShieldArcStart == first; }));
  // The arc is complete when the cursor mode is back at 0 and each sector from first to last
  // carries the slot's family index. The loop only counts upwards, so first must not be greater
  // than last.
  t.push_back(ClickUntil("arc end " + std::to_string(last), [=] { return SectorPoint(last); }, [=] {
    const Hardpoint& h = Station.Hardpoints[hp];
    if (CursorMode != 0) return false;
    for (Integer k = first; k <= last; ++k)
      if (Station.Shielding.ShieldSector[static_cast<size_t>(k)] != h.FamilyIndex) return false;
    return true;
  }));
  return t;
}

// Asks for an empty list, so a ship that is destroyed but still listed keeps the wait going.
Task WaitNoShips(double limitSeconds) {
  return {WaitUntil("every ship gone", [] { return EnemyShips.Upper() == 0; }, limitSeconds)};
}

// Turns the wheel one notch at a time and looks at the distance after each; there is no count of
// tries, only the time limit.
Task ZoomAllOut() {
  return {Act("zoom all the way out", [](LessonRun& r, FrameCapture&) {
    if (Camera.Distance >= Camera.MaxDistance) return true;
    r.Wheel(-120);
    return false;
  })};
}

// A disabled button is clicked as well, so it has to be open by the time this task runs.
Task ClickButton(Integer id, std::function<bool()> done) {
  return {ClickUntil("button " + std::to_string(id), [=] { return ButtonPoint(id); }, std::move(done))};
}

Task BuyUntil(Integer hp, Integer tech, std::function<bool()> done) {
  Task t = SelectSlot(hp);
  auto ordering = std::make_shared<bool>(false);
  auto tries = std::make_shared<int>(0);
  t.push_back(Act("buy " + std::to_string(tech) + " until done", [=](LessonRun& r, FrameCapture&) {
    // Comes before done, so the task never ends with an order still under way, and the next
    // purchase is not clicked until the last one is complete.
    if (Station.Hardpoints[hp].PendingTech != 0) return false;
    if (done()) return true;
    if (*tries >= kTries) {
      r.Fail("buying " + std::to_string(tech) + " does not get there");
      return false;
    }
    const Integer id = BarButton(tech);
    // A disabled button, for lack of money for instance, is waited for and does not count as a
    // try.
    if (id == 0) return false;
    const Point at = ButtonPoint(id);
    ++*tries;
    r.Click(at.x, at.y);
    return false;
  }, 60));
  return t;
}

// Clicks one ship per call and then looks at the target list again; more targets than asked for
// are fine too.
Task TargetShips(Long count) {
  auto tries = std::make_shared<int>(0);
  return {Act("Shift-click ships until " + std::to_string(count) + " are targets", [=](LessonRun& r, FrameCapture&) {
    const List<TargetCandidate>& targets = Station.Targets;
    if (targets.Upper() >= count) return true;
    if (*tries >= 2 * kTries) {
      r.Fail("the station's targets stay at " + std::to_string(targets.Upper()));
      return false;
    }
    for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
      bool listed = false;
      // Ships already among the targets are left out, so each click goes to a new one.
      for (Long k = 1; k <= targets.Upper(); ++k) listed = listed || targets[k].Index == s;
      if (listed || !IsTrue(EnemyShips[s].Info.Alive)) continue;
      const Point at = ShipPoint(s);
      // A ship that is off the screen or covered is passed over for the next; if none can be
      // clicked, the search starts again in the next frame.
      if (!at.found) continue;
      ++*tries;
      r.Click(at.x, at.y, {kLeftShift});
      return false;
    }
    return false;
  }, 30)};
}

// Does not select the slot itself, so that must be done before. It ends without a click if the
// slot's first target already is of the class.
Task TargetShipOfClass(Integer hp, Integer shipClass) {
  auto tries = std::make_shared<int>(0);
  return {Act("target a ship of class " + std::to_string(shipClass), [=](LessonRun& r, FrameCapture&) {
    const Hardpoint& h = Station.Hardpoints[hp];
    // The order matters: the target list must not be empty and the index must be valid before the
    // ship's class is read, as a target may have left the list of ships.
    if (!h.Targets.Empty() && EnemyShips.Valid(h.Targets[1].Index) &&
        EnemyShips[h.Targets[1].Index].Info.Class == shipClass)
      return true;
    if (*tries >= kTries) {
      r.Fail("no ship of class " + std::to_string(shipClass) + " became the target");
      return false;
    }
    for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
      if (!IsTrue(EnemyShips[s].Info.Alive) || EnemyShips[s].Info.Class != shipClass) continue;
      const Point at = ShipPoint(s);
      if (!at.found) continue;
      ++*tries;
      r.Click(at.x, at.y);
      return false;
    }
    return false;
  }, 30)};
}
