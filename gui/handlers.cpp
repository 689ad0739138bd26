// The per-kind mouse handlers of buttons, check boxes, option buttons, combo boxes, sliders and
// lists, run by the input step with the hit window.
//
// Each walks its list from index 1: a control that is not eligible or not under the pointer loses
// its hover look; a disabled one under the pointer refuses a press; an enabled one reacts by its
// kind. The first control that uses a press sets GUIHandled, after which every later control of
// the frame is ineligible, so at most one control event arises per frame.
#include <algorithm>

#include "gui/gui.h"
#include "gui/input_internal.h"

using namespace gui_input;

namespace {
// What a handler sees of control i: whether it is under the pointer and may take it.
template <typename T>
bool TakesPointer(const T& c, Integer hit) {
  return Eligible(c.ParentIndex, hit) && PointerInside(ControlRect(c));
}

void RefusePress() {
  if (!Pressed()) return;
  Refuse();
  GUIHandled = kTrue;
}

// The common start of the check box, option button, combo box, slider and list handlers: sets
// Hover and refuses a press on a disabled control. True when the control is enabled and under
// the pointer, so the handler goes on with it.
template <typename T>
bool HoverEnabled(T& c, Integer hit) {
  if (!TakesPointer(c, hit)) {
    c.Hover = kFalse;
    return false;
  }
  if (c.State == -1) {
    c.Hover = kFalse;
    RefusePress();
    return false;
  }
  c.Hover = kTrue;
  return true;
}

void PressButton(GUIButton& b, Integer i) {
  switch (b.Behaviour) {
    case 0:  // push: pressed while held over it, fires on the release over it
      if (Held()) {
        b.State = 2;
        b.HoverMs = 0;
        GUIHandled = kTrue;
      } else {
        b.State = 0;
        if (Released()) {
          ButtonEvent = i;
          GUIHandled = kTrue;
          Click();
          b.HoverMs = 0;
        }
      }
      break;
    case 1:  // group: a press turns it on and the rest of its group off
      if (!Pressed()) {
        if (b.State != 2) b.State = 0;
        break;
      }
      if (b.State == 2) {
        Refuse();
      } else {
        ButtonEvent = i;
        Click();
        b.State = 2;
        for (Long k = 1; k <= GUIButtons.Upper(); ++k)
          if (k != i && GUIButtons[k].Group == b.Group && GUIButtons[k].State != -1) GUIButtons[k].State = 0;
      }
      b.HoverMs = 0;
      GUIHandled = kTrue;
      break;
    case 2:  // repeat: fires every frame it is held over it, one click per hold
      if (Held()) {
        if (b.State != 2) Click();
        b.State = 2;
        ButtonEvent = i;
        GUIHandled = kTrue;
        b.HoverMs = 0;
      } else {
        b.State = 0;
      }
      break;
    case 3:  // toggle: each press flips it and publishes
      if (!Pressed()) {
        if (b.State != 2) b.State = 0;
        break;
      }
      ButtonEvent = i;
      b.State = b.State == 0 ? Integer{2} : Integer{0};
      b.HoverMs = 0;
      GUIHandled = kTrue;
      Click();
      break;
    default:
      break;
  }
}
}  // namespace

void HandleButtons(Integer HitWindowIndex) {
  if (GUIButtons.Empty()) return;
  const Long n = GUIButtons.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUIButton& b = GUIButtons[i];
    if (!TakesPointer(b, HitWindowIndex)) {
      b.Hover = kFalse;
      b.HoverMs = 0;
      if ((b.Behaviour == 0 || b.Behaviour == 2) && b.State == 2) b.State = 0;
      continue;
    }
    // The tooltip waits on rest, disabled buttons included; every use starts the wait again.
    b.Hover = kTrue;
    b.HoverMs = static_cast<Single>(b.HoverMs + FrameMs);
    if (b.State == -1) {
      RefusePress();
      continue;
    }
    PressButton(b, static_cast<Integer>(i));
  }
}

void HandleCheckBoxes(Integer HitWindowIndex) {
  if (GUICheckBoxes.Empty()) return;
  const Long n = GUICheckBoxes.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUICheckBox& c = GUICheckBoxes[i];
    if (!HoverEnabled(c, HitWindowIndex)) continue;
    if (!Pressed()) {
      if (c.State != 2) c.State = 0;
      continue;
    }
    c.State = c.State == 0 ? Integer{2} : Integer{0};
    CheckBoxEvent = static_cast<Integer>(i);
    GUIHandled = kTrue;
    Click();
  }
}

void HandleOptionButtons(Integer HitWindowIndex) {
  if (GUIOptionButtons.Empty()) return;
  const Long n = GUIOptionButtons.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUIOptionButton& o = GUIOptionButtons[i];
    if (!HoverEnabled(o, HitWindowIndex)) continue;
    if (!Pressed()) {
      if (o.State != 2) o.State = 0;
      continue;
    }
    if (o.State == 2) {
      Refuse();
    } else {
      OptionButtonEvent = static_cast<Integer>(i);
      Click();
      o.State = 2;
      // The whole group, in every window, disabled members included.
      for (Long k = 1; k <= GUIOptionButtons.Upper(); ++k)
        if (k != i && GUIOptionButtons[k].Group == o.Group) GUIOptionButtons[k].State = 0;
    }
    GUIHandled = kTrue;
  }
}

void HandleComboBoxes(Integer HitWindowIndex) {
  if (GUIComboBoxes.Empty() || OpenComboIndex > 0) return;
  const Long n = GUIComboBoxes.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUIComboBox& c = GUIComboBoxes[i];
    if (!HoverEnabled(c, HitWindowIndex)) continue;
    if (!Pressed()) continue;
    // The list opens; the release (usually after a drag) picks the row.
    OpenComboIndex = static_cast<Integer>(i);
    c.HotItem = 1;
    GUIHandled = kTrue;
  }
}

void HandleSliders(Integer HitWindowIndex) {
  if (GUISliders.Empty() || DragSliderIndex >= 1) return;
  const Long n = GUISliders.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUISlider& s = GUISliders[i];
    if (!HoverEnabled(s, HitWindowIndex)) continue;
    if (!Pressed()) continue;
    GUIHandled = kTrue;
    s.State = 2;
    DragSliderIndex = static_cast<Integer>(i);
    // The knob does not jump to the click: the pointer jumps onto the knob's centre.
    const double span = double{s.Max} - s.Min;
    const double f = span > 0 ? (double{s.Value} - s.Min) / span : 0.0;
    const ScreenRect r = ControlRect(s);
    const double kw = s.KnobWidth, kh = s.KnobHeight;
    if (s.Orientation == 0)
      MovePointer(RoundLong(r.X + (r.W - kw) * f + kw * 0.5), RoundLong(r.Y + (r.H - kh) * 0.5 + kh * 0.5));
    else if (s.Orientation == 1)
      MovePointer(RoundLong(r.X + (r.W - kw) * 0.5 + kw * 0.5), RoundLong(r.Y + (r.H - kh) * f + kh * 0.5));
    else
      MovePointer(MouseX, MouseY);
  }
}

void HandleLists(Integer HitWindowIndex) {
  if (GUILists.Empty() || DragListIndex != 0) return;
  const Long count = GUILists.Upper();
  for (Long i = 1; i <= count; ++i) {
    GUIList& l = GUILists[i];
    if (!HoverEnabled(l, HitWindowIndex)) {
      l.ThumbHovered = kFalse;
      continue;
    }
    const ScreenRect r = ControlRect(l);
    const double edge = (r.X + r.W) - l.ThumbW * 0.5 - (9.0 / 128.0) * r.W;
    const bool overBar = MouseX > edge && l.ScrollBarState != -1;
    l.ThumbHovered = ToVBool(overBar);
    if (!Pressed()) continue;
    GUIHandled = kTrue;
    const Long n = l.Items.Upper();
    if (overBar) {
      // The pointer jumps onto the thumb, which the capture then drags.
      l.ScrollBarState = 2;
      DragListIndex = static_cast<Integer>(i);
      double f = 0;
      if (n > l.VisibleRows) f = std::clamp((double{l.ScrollPos} - 1) / (n - l.VisibleRows), 0.0, 1.0);
      MovePointer(RoundLong((r.X + r.W) - (9.0 / 128.0) * r.W),
                  RoundLong(r.Y + 0.6 * l.ThumbH + (r.H - 1.2 * l.ThumbH) * f));
      continue;
    }
    if (!IsTrue(l.Selectable)) {
      Refuse();
      continue;
    }
    // A press on the line between two rows picks nothing.
    for (Long row = 1; row <= l.VisibleRows; ++row) {
      if (!(MouseY > r.Y + Long{l.RowHeight} * (row - 1) && MouseY < r.Y + Long{l.RowHeight} * row)) continue;
      Long item = RoundLong(row + double{l.ScrollPos} - 1);
      if (item < 1) item = 1;
      if (item >= n) item = n;
      l.SelectedItem = ClampToInteger(item);
      ListEvent = static_cast<Integer>(i);
      Click();
      break;
    }
  }
}
