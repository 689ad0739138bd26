// Short-hands that build each kind of GUI element with the standard looks, for tests that care
// only about a few arguments.
#pragma once

#include <string>

#include "gui/gui.h"

// The ID comes first here but the slot first in CreateWindow. Windows made with the default slot
// share surface slot 3, so tests that look at single surfaces must pass different slots.
inline void MakeWindow(Integer id, Integer slot = 3, Integer x = 100, Integer y = 100, Integer w = 200,
                       Integer h = 100, Integer kind = 0) {
  CreateWindow(slot, id, x, y, w, h, StyleFrameWide, 10, 10, kind, false, 0, 0, 1, 1, 0);
}
// The parent is a window's ID, not its index, and 0 puts the button in no window. Repeating a
// button ID replaces the earlier button.
inline void MakeButton(Integer id, Integer parent, Integer x = 10, Integer y = 10, Integer w = 100, Integer h = 40,
                       const std::string& caption = "", Integer behaviour = 0, Integer command = 1,
                       Integer group = 0, bool enabled = true) {
  CreateButton(id, command, parent, x, y, w, h, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover,
               StyleButtonPressed, StyleNone, 0, 0, behaviour, group, 0, caption, "tip", enabled);
}
// Place and size are fixed at (10, 10) and 20 x 20, the same as in MakeOptionButton, so several of
// them in one window lie on top of each other.
inline void MakeCheckBox(Integer id, Integer parent, bool ticked = false, bool enabled = true, Integer command = 1) {
  CreateCheckBox(id, command, parent, 10, 10, 20, 20, StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover,
                 StyleCheckBoxPressed, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "Check", ticked, enabled);
}
// The group defaults to 1, while MakeButton's defaults to 0. Option buttons made without a group
// therefore all land in the same one.
inline void MakeOptionButton(Integer id, Integer parent, Integer group = 1, bool selected = false,
                             bool enabled = true, Integer command = 1) {
  CreateOptionButton(id, command, parent, 10, 10, 20, 20, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
                     StyleOptionSelected, StyleOptionMarkOff, StyleOptionMarkOn, 0, 0, "Option", group, selected,
                     enabled);
}
// Here enabled comes before maxChars, the reverse of their order in CreateComboBox.
inline void MakeComboBox(Integer id, Integer parent, Integer command = 1, bool enabled = true,
                         Integer maxChars = 20) {
  CreateComboBox(id, command, parent, 10, 10, 150, 24, StyleComboDisabled, StyleComboNormal, StyleComboHover,
                 StyleComboRow, StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, 0, maxChars, 1, enabled);
}
// The value is a non-const reference, so callers must pass a variable; a literal doesn't compile.
inline void MakeSlider(Integer id, Integer parent, Single min, Single max, Single& value, Single step = 0,
                       Integer orientation = 0, Integer command = 1, bool enabled = true, Integer w = 200,
                       Integer h = 20) {
  // StyleSliderHover is passed twice, so the third and fourth sprites of a test slider can't be
  // told apart.
  CreateSlider(id, command, parent, 10, 10, w, h, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, orientation, min, max, value, step, 20, 20, enabled);
}
// The record number comes before the file name here, while CreateTextPanel takes the file first. A
// panel has neither a command nor an enabled flag.
inline void MakeTextPanel(Integer id, Integer parent, Integer rows = 3, Integer cols = 40, Integer record = 0,
                          const std::string& file = "") {
  CreateTextPanel(id, parent, 10, 10, file, StyleTextBoxNormal, rows, cols, record, std::string());
}
// The size is given as rows and columns of text, with no width or height.
inline void MakeTextBox(Integer id, Integer parent, Integer rows = 3, Integer cols = 20, const std::string& text = "",
                        bool singleLine = false, Integer command = 1, bool enabled = true) {
  CreateTextBox(id, command, parent, 10, 10, StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover,
                StyleTextBoxEditing, rows, cols, text, singleLine, enabled);
}
// Watch the order: visibleRows and rowHeight are swapped in CreateList, and scrollBar goes last
// there. The numbers convert silently, so a mix-up would still compile.
inline void MakeList(Integer id, Integer parent, Integer visibleRows = 5, Single rowHeight = 20,
                     Integer command = 1, bool scrollBar = true, Integer maxChars = 30, bool enabled = true) {
  CreateList(id, command, parent, 10, 10, 200, StyleListRowDisabled, StyleListRowNormal, StyleListRowHover,
             StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover,
             StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal, StyleListLastHover,
             StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected,
             StyleOptionMarkOn, 0, rowHeight, visibleRows, maxChars, 16, 16, true, enabled, scrollBar);
}
// Appends count items "Item 1".. to list index l.
inline void FillList(Integer l, int count) {
  // Numbering starts at 1 on each call, so filling a list twice repeats the numbers and captions.
  // A count of 0 adds nothing.
  for (int k = 1; k <= count; ++k)
    AddListItem(l, static_cast<Integer>(k), StyleNone, 0, 0, "Item " + std::to_string(k), 0, 0, 0, 10, 0xFFFFFF,
                Double{0}, false);
}
