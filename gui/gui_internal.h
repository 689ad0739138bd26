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

// The text of record r (from 1) in the bytes of a file of length-byte records, each a 16-bit
// little-endian count and the characters: a count beyond its record or the file is cut to it; a
// record number below 1 or beyond the end reads as "". The message file and the key-code table
// are both read this way.
std::string FixedRecordText(const std::string& bytes, Long r, Long length);

// The largest element count a list may reach: indexes are 16-bit.
constexpr Long kMaxElements = 32767;

// ---- Drawing helpers (placement rule and sprite rule) ----

// The first texture of an asset-table row; 0 (bind nothing) for row 0 or a row not in the table.
Integer SpriteTexture(Integer geometryIndex);
// A ParentIndex outside the window list draws the top level.
Integer ClampParentIndex(Integer ParentIndex);
// Screen position of a control of window parent (0 = top level): window position + control
// position + the window's slide offsets, rounded.
void PlaceControl(Integer parent, Integer cx, Integer cy, Integer& x, Integer& y);
// The sprite rule: Mode -1 draws nothing; the texture is the first texture of the sprite's
// asset-table row, GeometryIndex 0 reusing the texture bound last.
void DrawGUISprite(const GUISprite& sprite, Integer x, Integer y, Integer w, Integer h);
// The same sprite binding no texture of its own.
void DrawGUISpriteNoTexture(GUISprite sprite, Integer x, Integer y, Integer w, Integer h);
// The sprite at position State + 1 of the four, the third (hover) one when hover is set; null
// for a state outside -1..2.
const GUISprite* StateSprite(Integer state, bool hover, const GUISprite& s1, const GUISprite& s2,
                             const GUISprite& s3, const GUISprite& s4);
// Text on the back buffer without drop shadow; an empty text draws nothing.
void DrawScreenText(Integer x, Integer y, const std::string& text, Integer font, Integer size, Long colour);
// An item's text: a black copy one pixel right and down, then the text in colour.
void DrawItemText(const GUIListItem& item, Integer x, Integer y, Long colour);
