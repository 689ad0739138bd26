// A Shipyard session as a developer clicks and types it, in-process through the end-to-end
// driver, on a developer folder holding two designs: a new Velari Cruiser named and saved on an
// empty slot (its file as the Shipyard writes it), the other design retired, an unsaved design
// left through the question, and the main menu back over the same battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/mission.h"
#include "core/paths.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "station/station.h"
#include "tests/support/game_driver.h"

namespace fs = std::filesystem;

namespace {
constexpr int kReturn = 28;

std::string DesignFile(const std::string& race, const std::string& name, const std::string& type,
                       const std::string& mode) {
  return "[STATS]\r\nRace\t\t= " + race + "\r\nName\t\t= " + name + "\r\nType\t\t= " + type + "\r\nAIMode\t\t= " + mode +
         "\r\nModel\t\t= 0\r\nWave\t\t= 1\r\nValue\t\t= 100\r\nValueLvl\t= 20\r\nHull\t\t= 5\r\nHullLvl\t\t= 1\r\n"
         "Armour\t\t= 0\r\nArmrLvl\t\t= 0.1\r\nShield\t\t= 5\r\nShldLvl\t\t= 0.5\r\nShldSTR\t\t= 0\r\n"
         "ShldStrLvl\t= 0.1\r\nSpeed\t\t= 0.005\r\nRotSpeed\t= 0.35\r\n[STATS-END]\r\n\r\n";
}

// What the Shipyard writes for a new Velari Cruiser named "moth": the class and race defaults,
// no weapons, no squadrons.
const char kMothFile[] =
    "[STATS]\r\n"
    "Race\t\t= Velari\r\n"
    "Name\t\t= moth\r\n"
    "Type\t\t= Cruiser\r\n"
    "AIMode\t\t= Broadside\r\n"
    "Model\t\t= 3\r\n"
    "Wave\t\t= 20\r\n"
    "Value\t\t= 1000\r\n"
    "ValueLvl\t= 120\r\n"
    "Hull\t\t= 150\r\n"
    "HullLvl\t\t= 6\r\n"
    "Armour\t\t= 8\r\n"
    "ArmrLvl\t\t= 0.5\r\n"
    "Shield\t\t= 25\r\n"
    "ShldLvl\t\t= 2\r\n"
    "ShldSTR\t\t= 2\r\n"
    "ShldStrLvl\t= 0.2\r\n"
    "Speed\t\t= 0.0008\r\n"
    "RotSpeed\t= 0.05\r\n"
    "[STATS-END]\r\n"
    "\r\n";

// The Shipyard's message box record on show, 0 when none.
Integer ShownMessage() {
  const Integer w = FindWindowIndex(20);
  if (w == 0) return 0;
  for (Long i = GUITextPanels.Upper(); i >= 1; --i)
    if (GUITextPanels[i].ParentIndex == w) return GUITextPanels[i].RecordNo;
  return 0;
}

// A session of steps: each waits for its condition, then queues its input from the next frame on.
class Session {
 public:
  explicit Session(GameDriver& driver) : driver_(driver) {}
  struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> steps;
  size_t done = 0;

  void OnFrame(int frame) {
    frame_ = frame;
    if (done >= steps.size() || frame < busyUntil_ || !steps[done].ready()) return;
    steps[done].act();
    ++done;
  }
  // Input of the coming frames, one frame each, then the pointer held still and released.
  void Queue(const std::vector<ScriptFrame>& frames) {
    int at = frame_ + 1;
    for (ScriptFrame f : frames) {
      f.from = at++;
      driver_.script.push_back(f);
      last_ = f;
    }
    ScriptFrame idle;
    idle.from = at;
    idle.x = last_.x;
    idle.y = last_.y;
    driver_.script.push_back(idle);
    busyUntil_ = at + 1;
  }
  void ClickAt(int x, int y) { Queue({{0, x, y, true, false, {}}, {0, x, y, false, false, {}}}); }
  void ClickButton(Integer id) {
    const Integer i = FindButtonIndex(id);
    ASSERT_NE(i, 0) << id;
    const GUIButton& b = GUIButtons[i];
    const GUIWindow& w = GUIWindows[b.ParentIndex];
    ClickAt(w.X + b.X + b.Width / 2, w.Y + b.Y + b.Height / 2);
  }
  void PickSlot(Integer n) {
    const Integer i = FindListIndex(100);
    ASSERT_NE(i, 0);
    const GUIList& l = GUILists[i];
    const int row = n - static_cast<int>(l.ScrollPos);
    ASSERT_TRUE(row >= 0 && row < l.VisibleRows) << n;
    const GUIWindow& w = GUIWindows[l.ParentIndex];
    ClickAt(w.X + l.X + 40, w.Y + l.Y + row * l.RowHeight + l.RowHeight / 2);
  }
  // Clicks into the name box, types the keys one a frame and commits with Enter.
  void TypeName(const std::vector<int>& keys) {
    const Integer i = FindTextBoxIndex(100);
    ASSERT_NE(i, 0);
    const GUITextBox& t = GUITextBoxes[i];
    const GUIWindow& w = GUIWindows[t.ParentIndex];
    const int x = w.X + t.X + 10, y = w.Y + t.Y + 6;
    std::vector<ScriptFrame> frames = {{0, x, y, true, false, {}}, {0, x, y, false, false, {}}};
    for (int key : keys) {
      frames.push_back({0, x, y, false, false, {key}});
      frames.push_back({0, x, y, false, false, {}});
    }
    frames.push_back({0, x, y, false, false, {kReturn}});
    frames.push_back({0, x, y, false, false, {}});
    Queue(frames);
  }

 private:
  GameDriver& driver_;
  int frame_ = 0;
  int busyUntil_ = 0;
  ScriptFrame last_;
};
}  // namespace

TEST(FrontEnd, AShipyardSessionSavesRetiresAndLeavesAnUnsavedDesign) {
  GameDriver driver;
  driver.developerMode = true;
  driver.record3D = false;
  driver.frameLimit = 700;
  const std::string dev = driver.game.Path("Data/Developer");
  for (const auto& entry : fs::directory_iterator(dev))
    if (entry.path().extension() == ".nme") fs::remove(entry.path());
  const std::string slot = dev + "/";
  WriteTextFile(slot + "001.nme", DesignFile("Terran", "Hornet", "Fighter", "Fighter"));
  WriteTextFile(slot + "002.nme", DesignFile("Velari", "Drone", "Gunship", "Assault"));

  Session session(driver);
  int shipyardFrame = 0, menuFrame = 0, musicPlays = 0;
  bool dimmed = false;
  std::vector<std::string> listed;
  Long hardpoints = 0, shipsAtEntry = 0;
  std::vector<D3DVECTOR> positionsAtEntry;
  Integer slotAfterRetire = -1;
  std::string nameAfterRetire = "?";
  bool cancelKeptIt = false;
  auto inShipyard = [] { return ShipyardRunning && FindWindowIndex(kShipyardWindow) != 0; };
  auto noBox = [] { return ShownMessage() == 0; };
  session.steps = {
      // The main menu, once the backdrop battle has launched ships, then the Shipyards button.
      {"menu", [] { return Screen == 0 && Gamma.Current.Brightness == 1.0f && EnemyShips.Upper() >= 1; },
       [&] {
         const GUIButton& b = GUIButtons[FindButtonIndex(107)];
         session.ClickAt(b.X + b.Width / 2, b.Y + b.Height / 2);
       }},
      {"empty slot", inShipyard, [&] { session.PickSlot(5); }},
      {"name", [] { return SelectedSlot == 5 && FindTextBoxIndex(100) != 0; },
       [&] { session.TypeName({50, 24, 20, 35}); }},  // m o t h
      {"Velari", [] { return CurrentDesign.Name == "moth"; }, [&] { session.ClickButton(112); }},
      {"Cruiser", [] { return CurrentDesign.Race == 2; }, [&] { session.ClickButton(124); }},
      {"save", [] { return CurrentDesign.Class == 4; }, [&] { session.ClickButton(107); }},
      {"close saved", [] { return ShownMessage() == kMsgSaved; }, [&] { session.ClickButton(25); }},
      {"other design", noBox, [&] { session.PickSlot(2); }},
      {"retire", [] { return CurrentDesign.Name == "Drone"; }, [&] { session.ClickButton(110); }},
      {"confirm retire", [] { return ShownMessage() == kMsgAskRetire; }, [&] { session.ClickButton(20); }},
      {"close retired", [] { return ShownMessage() == kMsgRetired; },
       [&] {
         slotAfterRetire = SelectedSlot;
         nameAfterRetire = CurrentDesign.Name;
         session.ClickButton(25);
       }},
      {"another empty slot", noBox, [&] { session.PickSlot(7); }},
      {"unsaved name", [] { return SelectedSlot == 7 && FindTextBoxIndex(100) != 0; },
       [&] { session.TypeName({17, 23, 31, 25}); }},  // w i s p
      {"leave", [] { return CurrentDesign.Name == "wisp" && DesignModified; }, [&] { session.ClickButton(100); }},
      {"cancel", [] { return ShownMessage() == kMsgAskLeave; }, [&] { session.ClickButton(25); }},
      {"leave again",
       [&] {
         cancelKeptIt = ShipyardRunning && ShownMessage() == 0 && CurrentDesign.Name == "wisp";
         return true;
       },
       [&] { session.ClickButton(100); }},
      {"ok", [] { return ShownMessage() == kMsgAskLeave; }, [&] { session.ClickButton(20); }},
  };

  driver.onFrame = [&](FrameCapture& f) {
    if (!shipyardFrame && inShipyard()) {
      shipyardFrame = f.frame;
      const GUIList& list = GUILists[FindListIndex(100)];
      for (Long n = 1; n <= list.Items.Upper(); ++n) listed.push_back(list.Items[n].Text);
      hardpoints = Station.Hardpoints.Upper();
      shipsAtEntry = EnemyShips.Upper();
      for (Long s = 1; s <= EnemyShips.Upper(); ++s) positionsAtEntry.push_back(EnemyShips[s].Position);
    }
    if (shipyardFrame) {
      for (const MusicCall& m : f.music) musicPlays += m.kind == MusicCall::Play;
      dimmed |= Gamma.Current.Brightness != 1.0f;
    }
    if (shipyardFrame && !menuFrame && !ShipyardRunning && Screen == 0 && FindWindowIndex(kShipyardWindow) == 0) {
      menuFrame = f.frame;
      EXPECT_NE(FindButtonIndex(107), 0) << "the menu's Shipyards button";
      EXPECT_EQ(Station.Hardpoints.Upper(), hardpoints) << "the same station, not a new backdrop";
      ASSERT_GE(EnemyShips.Upper(), 1);
      long moved = 0;
      for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
        bool same = false;
        for (const D3DVECTOR& p : positionsAtEntry)
          same |= p.x == EnemyShips[s].Position.x && p.y == EnemyShips[s].Position.y && p.z == EnemyShips[s].Position.z;
        moved += !same;
      }
      EXPECT_EQ(moved, EnemyShips.Upper()) << "every ship has moved on";
      GameDriver::CloseWindow();
    }
    session.OnFrame(f.frame);
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_EQ(session.done, session.steps.size()) << "stuck before step " << session.steps[session.done].name;
  ASSERT_GT(shipyardFrame, 0);
  ASSERT_GT(shipsAtEntry, 0);

  // The list showed both designs and empty slots.
  ASSERT_EQ(listed.size(), 60u);
  EXPECT_EQ(listed[0], "001: Hornet Class");
  EXPECT_EQ(listed[1], "002: Drone Class");
  EXPECT_EQ(listed[2], "003: Empty");
  EXPECT_EQ(listed[59], "060: Empty");
  // The new design's file, byte for byte.
  EXPECT_EQ(ReadTextFile(slot + "005.nme"), kMothFile);
  // The retired design's file is gone and a fresh design holds its slot.
  EXPECT_FALSE(fs::exists(slot + "002.nme"));
  EXPECT_EQ(slotAfterRetire, 2);
  EXPECT_EQ(nameAfterRetire, "");
  // Cancel kept the Shipyard with the unsaved design; OK left without writing it.
  EXPECT_TRUE(cancelKeptIt);
  EXPECT_FALSE(fs::exists(slot + "007.nme"));
  EXPECT_TRUE(fs::exists(slot + "001.nme"));
  // Back without a fade or a music restart.
  EXPECT_GT(menuFrame, shipyardFrame);
  EXPECT_FALSE(dimmed);
  EXPECT_EQ(musicPlays, 0);
}
