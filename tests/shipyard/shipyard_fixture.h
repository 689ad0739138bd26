// Shipyard tests: the game initialised on a temporary copy of the built content with developer
// mode on and an empty developer folder (slots are written by the tests), the 2D, 3D and music
// calls recorded, and scripted input frames through the Shipyard's own input step.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "tests/support/test_support.h"

class ShipyardTest : public ::testing::Test {
 protected:
  TempGameFolder game;
  MessageBoxRecorder boxes;
  std::vector<Draw2DCall> calls2D;
  std::vector<Draw3DCall> calls3D;

  void SetUp() override;
  void TearDown() override;

  // The display: the game window (hidden, but counted as shown) and the full graphics start-up.
  void StartDisplay();
  // One frame of input through ShipyardInput: the pointer brought to (x, y), the left button and
  // the keys (DirectInput codes) as given.
  void InputFrame(int x, int y, bool left = false, const std::set<int>& keys = {});
  void ClickAt(int x, int y);
  // Clicks the centre of the button with this ID (of the topmost window holding one).
  void ClickButton(Integer id);
  // Picks row n of the design list (scrolling it into view first) with a click.
  void PickSlot(Integer n);
  // The name box's text committed, as the box reports it.
  void TypeName(const std::string& text);

  std::string SlotPath(Integer slot) const;
  void WriteSlot(Integer slot, const std::string& text) const;
  // The message record shown in window 20, 0 when no box is open.
  Integer ShownMessage() const;
  Integer ButtonState(Integer id) const;
  std::vector<Draw2DCall> Texts(Integer surface) const;

  bool displayStarted = false;
};

// A Terran Fighter design file named name, with no weapons and no squadrons.
std::string FighterFile(const std::string& name);
