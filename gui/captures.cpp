// The three control captures that outlive a frame: the open drop-down list of a combo box, the
// dragged knob of a slider and the dragged scroll thumb of a list. Each runs first in every input
// step while its index is set, takes the whole frame (GUIHandled), keeps the pointer on its
// track and ends on the next left release.
//
// A capture index that no longer names an element (its list emptied or the element removed)
// ends the capture without touching anything.
#include <algorithm>

#include "gui/gui.h"
#include "gui/input_internal.h"

using namespace gui_input;

namespace {
// The fraction of the pointer along a track of length span; 0 for a track without length.
Single TrackFraction(double along, double span) {
  if (!(span > 0)) return 0;
  return std::clamp(static_cast<Single>(along / span), Single{0}, Single{1});
}
}  // namespace

void HandleOpenComboList() {
  if (!CaptureValid(OpenComboIndex, GUIComboBoxes)) return;
  const Integer ci = OpenComboIndex;
  GUIComboBox& c = GUIComboBoxes[ci];
  GUIHandled = kTrue;
  const ScreenRect r = ControlRect(c);
  const Long n = c.Items.Upper();
  Long mx = MouseX, my = MouseY;
  if (mx <= r.X) mx = r.X + 1;
  if (mx >= r.X + r.W) mx = r.X + r.W - 1;
  if (c.DropDirection == -1) {
    if (my >= r.Y) my = r.Y - 1;
    if (my <= r.Y - n * r.H) my = r.Y - n * r.H + 1;
  } else {
    if (my <= r.Y + r.H) my = r.Y + r.H + 1;
    if (my >= r.Y + (n + 1) * r.H) my = r.Y + (n + 1) * r.H - 1;
  }
  MovePointer(mx, my);
  // Row k is where the drawing puts item k; a pointer on the line between rows keeps the hot row.
  for (Long k = 1; k <= n; ++k) {
    const bool inRow = c.DropDirection == -1 ? (r.Y - k * r.H < MouseY && MouseY < r.Y - (k - 1) * r.H)
                                             : (r.Y + k * r.H < MouseY && MouseY < r.Y + (k + 1) * r.H);
    if (inRow) c.HotItem = static_cast<Integer>(k);
  }
  if (!Released()) return;
  // An empty list closes with no selection; a selection never points past the items.
  c.SelectedItem = static_cast<Integer>(std::clamp<Long>(c.HotItem, 0, n));
  OpenComboIndex = 0;
  ComboBoxEvent = ci;
  Click();
}

void DragSlider() {
  if (!CaptureValid(DragSliderIndex, GUISliders)) return;
  const Integer si = DragSliderIndex;
  GUIHandled = kTrue;
  const ScreenRect r = ControlRect(GUISliders[si]);
  {
    GUISlider& s = GUISliders[si];
    const double kw = s.KnobWidth, kh = s.KnobHeight;
    Single f = 0;
    if (s.Orientation == 0) {
      MovePointer(MouseX, RoundLong(r.Y + (r.H - kh) * 0.5 + kh * 0.5));
      f = TrackFraction((MouseX - r.X) - kw * 0.5, r.W - kw);
      const double lo = r.X + kw * 0.5, hi = r.X + kw * 0.5 + (r.W - kw);
      if (lo > MouseX) MovePointer(RoundLong(lo), MouseY);
      if (hi < MouseX) MovePointer(RoundLong(hi), MouseY);
    } else if (s.Orientation == 1) {
      MovePointer(RoundLong(r.X + (r.W - kw) * 0.5 + kw * 0.5), MouseY);
      f = TrackFraction((MouseY - r.Y) - kh * 0.5, r.H - kh);
      const double lo = r.Y + kh * 0.5, hi = r.Y + kh * 0.5 + (r.H - kh);
      if (lo > MouseY) MovePointer(MouseX, RoundLong(lo));
      if (hi < MouseY) MovePointer(MouseX, RoundLong(hi));
    }
    s.DisplayValue = static_cast<Single>((double{s.Max} - s.Min) * f + s.Min);
    SetSliderValue(s.ID, s.DisplayValue, true);
  }
  if (!Released()) return;
  GUISlider& s = GUISliders[si];
  SliderEvent = si;
  DragSliderIndex = 0;
  s.State = 0;
  Click();
  s.DisplayValue = s.Value;
}

void DragListScrollBar() {
  if (!CaptureValid(DragListIndex, GUILists)) return;
  const Integer li = DragListIndex;
  GUIList& l = GUILists[li];
  GUIHandled = kTrue;
  const ScreenRect r = ControlRect(l);
  const Long n = l.Items.Upper();
  MovePointer(RoundLong((r.X + r.W) - (9.0 / 128.0) * r.W), MouseY);
  const double top = r.Y + 0.6 * l.ThumbH, travel = r.H - 1.2 * l.ThumbH;
  if (n > l.VisibleRows) {
    const Single f = TrackFraction((MouseY - r.Y) - 0.6 * l.ThumbH, travel);
    l.ScrollPos = static_cast<Single>(double{f} * (n - l.VisibleRows) + 1);
  } else {
    l.ScrollPos = 1;
  }
  if (top > MouseY) MovePointer(MouseX, RoundLong(top));
  if (top + travel < MouseY) MovePointer(MouseX, RoundLong(top + travel));
  if (!Released()) return;
  DragListIndex = 0;
  l.ScrollBarState = 0;
  Click();
}
