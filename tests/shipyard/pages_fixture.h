// The Deployment, Defenses, Hangar and Performance page tests: the Shipyard set up on an empty
// folder, a design of a given race and class in memory, and helpers to read the painted texts,
// step or drag a slider, and pick a combo item or a list row as the toolkit reports them.
#pragma once

#include <string>
#include <vector>

#include "shipyard/shipyard_internal.h"
#include "screens/screens.h"
#include "tests/shipyard/shipyard_fixture.h"

class ShipyardPagesTest : public ShipyardTest {
 protected:
  // The Shipyard on an empty folder with a design of this race and class named "Bastion".
  void StartWith(Integer race, Integer shipClass);
  // Appends a squadron to the design.
  static void AddTestSquadron(Integer type, Integer flight, Integer craft, Single interval);
  // The texts and boxes of one repaint of window 100.
  std::vector<Draw2DCall> Repaint();
  // The slider moved to v and reported as stepped (the value is set as given, unsnapped).
  void StepSlider(Integer id, Single v);
  // A real drag through scripted input frames: pressed on the knob, one frame at each value with
  // the button held, then released where the last value lies.
  void DragSliderThrough(Integer id, const std::vector<Single>& values, void (*eachFrame)(Single value) = nullptr);
  // The screen position of a slider's value along its track.
  int SliderX(Integer id, Single value) const;
  int SliderY(Integer id) const;
  // Item n of the combo box picked, as the toolkit reports it.
  void PickComboItem(Integer id, Integer n);
  // Row n of a list picked, as the toolkit reports it.
  void PickListRow(Integer id, Integer n);
};

// The text painted at (x, y), "<none>" when nothing is.
std::string TextAt(const std::vector<Draw2DCall>& calls, Integer x, Integer y);
const Draw2DCall* TextCallAt(const std::vector<Draw2DCall>& calls, Integer x, Integer y);
const GUISlider& Slider(Integer id);
