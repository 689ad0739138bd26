// Helpers shared by the GUI's source files; not part of the toolkit's interface.
#pragma once

#include <string>

#include "core/types.h"
#include "gui/gui.h"

// Index of the element with this ID in list, the highest when several match; 0 when none.
template <typename T>
Integer FindIndexByID(const List<T>& list, Integer id) {
  Integer found = 0;
  for (Long i = 1; i <= list.Upper(); ++i)
    if (list[i].ID == id) found = static_cast<Integer>(i);
  return found;
}

// The target of a removal or content operation: the last element for ID 0, else the element
// with this ID; 0 when none.
template <typename T>
Integer FindTargetIndex(const List<T>& list, Integer id) {
  if (list.Empty()) return 0;
  Integer target = id == 0 ? static_cast<Integer>(list.Upper()) : Integer{0};
  Integer match = FindIndexByID(list, id);
  return match != 0 ? match : target;
}

// The window index a control of window ParentID belongs to (0 = top level).
Integer ParentIndexOf(Integer ParentID);

// Lays text into rows 1.. of Lines, Cols characters a row, without regard to words; what does
// not fit is dropped.
void LayTextIntoRows(List<std::string>& Lines, Integer Cols, const std::string& text);

// The largest element count a list may reach: indexes are 16-bit.
constexpr Long kMaxElements = 32767;
