// The tutorial played through the player's own input, in-process through the end-to-end driver:
// a lesson is a table of steps, each with the tasks its message asks for, done with mouse clicks
// at the points where the engine's projection puts slots, ships and shield sectors in the frame
// before, on the GUI's buttons, and with keys; then "Click to proceed", whose outcome is checked.
//
// A task is a list of operations run one after another from the driver's frame hook. An
// operation either acts (queues input and gives the frames that input needs) or waits for a
// condition with a limit in simulated time; the frames of a wait are not drawn, and every
// operation that acts is planned in a drawn frame, so clicks go where that frame put things.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/types.h"
#include "tests/support/game_driver.h"

// DirectInput key codes.
constexpr int kKeyA = 30, kKeyE = 18, kKeyO = 24, kKeyP = 25, kKeyS = 31, kKeyT = 20, kKeyV = 47;
constexpr int kKeyOne = 2, kLeftCtrl = 29, kLeftShift = 42;

struct LessonRun;

// One operation: true when it is done. It is called again in later frames until then.
struct Op {
  std::string what;
  std::function<bool(LessonRun&, FrameCapture&)> run;
  double limitSeconds = 10;  // simulated time before the run fails
};
using Task = std::vector<Op>;

// One step of a lesson: the tasks of the message shown before it, then "Click to proceed" to run
// it. `early` first clicks once too soon and expects the step set back with the failure sound.
struct StepEntry {
  Integer step = 0;
  std::vector<Task> tasks;
  bool early = false;
};

// A screen point, found or not.
struct Point {
  bool found = false;
  int x = 0, y = 0;
};

struct LessonRun {
  GameDriver driver;
  Integer lesson = 0;
  std::vector<Op> ops;
  size_t next = 0;        // the operation running
  int frame = 0;          // the frame whose hook runs
  int busyUntil = 0;      // the queued input runs until this frame
  int opStart = 0;        // the frame the running operation started
  bool drawn = false;     // this frame was drawn
  bool stopped = false;   // a failure ended the run
  bool finished = false;  // every operation ran
  std::vector<SoundCall> sounds;   // since the last Mark
  std::vector<std::string> texts;  // the GUI's texts since the last Mark
  int steps = 0;          // "Click to proceed" checks passed
  FrameCapture* capture = nullptr;  // the frame whose hook runs

  // Kalvyn.dat in the game folder says that `completed` lessons are done.
  explicit LessonRun(Integer lesson, Integer completed);
  // From the main menu's "Tutorial" into lesson 1, or through the tutorial window's lesson button.
  void Enter();
  void Play(const std::vector<StepEntry>& table);
  // The lesson's end: record 110 (213), the progress in memory and on disk, the next lesson's
  // button opens and starts that lesson.
  void End();
  // Runs the queued operations; false when the run failed.
  bool Run();

  void Add(const Op& op) { ops.push_back(op); }
  void Add(const Task& task) { ops.insert(ops.end(), task.begin(), task.end()); }
  // Records the failure, writes the last drawn frame beside the test's output and ends the run.
  void Fail(const std::string& why);
  void Mark();

  // Input from the next frame on.
  void Input(int at, int x, int y, bool left, bool right, std::set<int> keys = {}, int wheel = 0);
  void Click(int x, int y, std::set<int> keys = {});
  void Keys(std::set<int> keys);
  void CtrlKey(int key);
  void Wheel(int counts);
};

// ---- Places on the screen --------------------------------------------------------------------

Point ButtonPoint(Integer id);
// The command bar's enabled button for command, 0 when there is none.
Integer BarButton(Integer command);
// Where a click picks slot hp, or ship s (no slot in the way), or the playing plane in shield
// sector k, as this frame's view shows them.
Point SlotPoint(Integer hp);
Point ShipPoint(Long s);
Point SectorPoint(Integer k);

// ---- Tasks -----------------------------------------------------------------------------------

Op Act(const std::string& what, std::function<bool(LessonRun&, FrameCapture&)> run, double limitSeconds = 10);
// Clicks where `where` says (again after the input has run) until `done` holds.
Op ClickUntil(const std::string& what, std::function<Point()> where, std::function<bool()> done,
              std::set<int> keys = {}, double limitSeconds = 10);
Op KeyUntil(const std::string& what, std::set<int> keys, std::function<bool()> done);
// Waits, undrawn, until the condition holds.
Op WaitUntil(const std::string& what, std::function<bool()> done, double limitSeconds);

inline void Add(Task& task, const Task& more) { task.insert(task.end(), more.begin(), more.end()); }

Task SelectSlot(Integer hp);
Task AddSlot(Integer hp);
Task ClickBar(Integer command, std::function<bool()> done);
// Each slot selected and the module built on it, then the builds waited for.
Task BuildOn(const std::vector<Integer>& hps, Integer tech);
// The upgrade bought for the slot (selected alone first) and waited for.
Task Buy(Integer hp, Integer tech);
// The same where the money comes from salvage: waits for the bar's button to be affordable.
Task BuyWhenAffordable(Integer hp, Integer tech, double limitSeconds);
Task BuildWhenAffordable(Integer hp, Integer tech, double limitSeconds);
Task Press(int key, std::function<bool()> done);
Task CtrlPress(int key, std::function<bool()> done);
Task SelectShip(std::function<Long()> ship);
// The generator on hp given the arc first .. last with [S] and two clicks on the plane.
Task SetArc(Integer hp, Integer first, Integer last);
// The same once the placement runs: the clicks at the first and the last sector.
Task ArcClicks(Integer hp, Integer first, Integer last);
Task WaitNoShips(double limitSeconds);
Task ClickButton(Integer id, std::function<bool()> done);
// The upgrade bought again and again (each waited for) until `done` holds.
Task BuyUntil(Integer hp, Integer tech, std::function<bool()> done);
// While a station-wide target pick runs: Shift-clicks on ships not yet listed until `count` are.
Task TargetShips(Long count);
// While slot hp's target pick runs: a click on a ship of the class, until it is hp's first target.
Task TargetShipOfClass(Integer hp, Integer shipClass);
Task ZoomAllOut();

bool SelectionIs(const std::vector<Integer>& hps);
bool Built(Integer hp, Integer tech);
