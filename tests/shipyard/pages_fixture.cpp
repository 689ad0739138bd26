/*
 * Gives the page tests a known design and ways to work its controls. The Step and Pick helpers set
 * a control's value and its event index, call the Shipyard's handler directly and clear the index
 * again, while the drag helper goes through real input frames. Painted text is checked by
 * recording a repaint and searching the calls by position.
 */
#include "tests/shipyard/pages_fixture.h"

#include <cmath>

#include "gui/gui.h"

// Clearing DesignModified comes last, so that a test sees only its own changes.
void ShipyardPagesTest::StartWith(Integer race, Integer shipClass) {
  InitShipyard();
  NewDesign("Bastion", race, shipClass);
  // As a unique name opens them.
  for (Integer id = 102; id <= 107; ++id) SetButtonState(id, 0);
  // Must follow the loop, which has just opened 105 for every class.
  if (shipClass < 3) SetButtonState(105, -1);
  DesignModified = false;
}

void ShipyardPagesTest::AddTestSquadron(Integer type, Integer flight, Integer craft, Single interval) {
  HangarSquadron q;
  q.Type = type;
  q.Flight = flight;
  q.Squadron = craft;
  q.UpdateTime = interval;
  CurrentDesign.Hangar.Append(q);
}

std::vector<Draw2DCall> ShipyardPagesTest::Repaint() {
  // Drops earlier calls, so the result holds this repaint alone.
  calls2D.clear();
  RedrawWindow(kShipyardWindow);
  return calls2D;
}

void ShipyardPagesTest::StepSlider(Integer id, Single v) {
  const Integer i = FindSliderIndex(id);
  ASSERT_NE(i, 0) << id;
  GUISliders[i].Value = v;
  SliderEvent = i;
  ShipyardSliderStepped();
  SliderEvent = 0;
}

// The screen x of the knob's centre. The knob travels the slider's width less its own: with width
// 110, knob 10 and range 0 to 15, value 3 is 5 + 100 * 0.2 = 25 pixels in. Max must differ from
// Min.
int ShipyardPagesTest::SliderX(Integer id, Single value) const {
  const GUISlider& s = Slider(id);
  const GUIWindow& w = GUIWindows[s.ParentIndex];
  const double f = (double(value) - s.Min) / (double(s.Max) - s.Min);
  return static_cast<int>(std::lround(w.X + s.X + s.KnobWidth * 0.5 + (s.Width - s.KnobWidth) * f));
}

int ShipyardPagesTest::SliderY(Integer id) const {
  const GUISlider& s = Slider(id);
  return GUIWindows[s.ParentIndex].Y + s.Y + s.Height / 2;
}

// The values must not be empty, since the button is released at the last one. eachFrame may be
// null.
void ShipyardPagesTest::DragSliderThrough(Integer id, const std::vector<Single>& values, void (*eachFrame)(Single)) {
  const int y = SliderY(id);
  InputFrame(SliderX(id, Slider(id).Value), y, true);  // pressed on the knob
  ASSERT_EQ(DragSliderIndex, FindSliderIndex(id));
  for (Single v : values) {
    InputFrame(SliderX(id, v), y, true);
    if (eachFrame) eachFrame(v);
  }
  InputFrame(SliderX(id, values.back()), y, false);
}

void ShipyardPagesTest::PickComboItem(Integer id, Integer n) {
  const Integer i = FindComboBoxIndex(id);
  ASSERT_NE(i, 0) << id;
  GUIComboBoxes[i].SelectedItem = n;
  ComboBoxEvent = i;
  ShipyardComboChanged();
  ComboBoxEvent = 0;
}

void ShipyardPagesTest::PickListRow(Integer id, Integer n) {
  const Integer i = FindListIndex(id);
  ASSERT_NE(i, 0) << id;
  GUILists[i].SelectedItem = n;
  ListEvent = i;
  ShipyardListSelected();
  ListEvent = 0;
}

// The last match wins, being the text painted on top. The pointer refers into calls and is valid
// only as long as that vector is.
const Draw2DCall* TextCallAt(const std::vector<Draw2DCall>& calls, Integer x, Integer y) {
  const Draw2DCall* found = nullptr;
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Text && c.x1 == x && c.y1 == y) found = &c;
  return found;
}

std::string TextAt(const std::vector<Draw2DCall>& calls, Integer x, Integer y) {
  const Draw2DCall* c = TextCallAt(calls, x, y);
  return c ? c->text : std::string("<none>");
}

// An id that is not on the page gives entry 0 rather than a failure.
const GUISlider& Slider(Integer id) { return GUISliders[FindSliderIndex(id)]; }
