// Text entry: focusing a text box, the edit capture (typing through the key-code table with
// repeat, Backspace, Delete, Escape, Return, placing the caret and drag-selecting), and the
// re-flow of the box's rows after every change.
//
// A box's text is its rows 1..n read in order and joined without separators: a row break is only
// a wrap. Positions are (column, row) from 1. Caret and anchor equal: no selection, a typed
// character goes before the caret's column. Otherwise the selection runs from the earlier
// position through the later one, both ends included. Focusing a box selects its whole text.
#include <algorithm>
#include <string>
#include <utility>

#include "gui/gui.h"
#include "gui/input_internal.h"

using namespace gui_input;

namespace {
constexpr Long kEscape = 1, kBackspace = 14, kReturn = 28, kLeftShift = 42, kRightShift = 54, kDelete = 211;
constexpr double kRepeatMs = 500, kDragSelectMs = 200;

// The first n characters (none for n below 1).
std::string Left(const std::string& s, Long n) {
  return n <= 0 ? std::string() : s.substr(0, std::min(static_cast<size_t>(n), s.size()));
}
// The characters after column c.
std::string After(const std::string& s, Long c) {
  if (c < 0) return s;
  return static_cast<size_t>(c) >= s.size() ? std::string() : s.substr(static_cast<size_t>(c));
}
Long Length(const std::string& s) { return static_cast<Long>(s.size()); }

Long RowCount(const GUITextBox& t) { return t.Lines.Upper(); }

bool HasSelection(const GUITextBox& t) { return t.CaretCol != t.AnchorCol || t.CaretRow != t.AnchorRow; }

// Re-flows the rows: everything joined into row 1 with the caret as a column in it, then wrapped
// by words; the selection is gone afterwards.
void Reflow(GUITextBox& t) {
  const Long rows = RowCount(t);
  Long col = t.CaretCol;
  for (Long k = 1; k <= rows; ++k) {
    if (k < t.CaretRow) col += Length(t.Lines[k]);
    if (k > 1) {
      t.Lines[1] += t.Lines[k];
      t.Lines[k].clear();
    }
  }
  GUICaret caret{ClampToInteger(col), 1};
  WrapText(t.Lines, t.Cols, static_cast<Integer>(rows), caret);
  t.CaretCol = t.AnchorCol = caret.Col;
  t.CaretRow = t.AnchorRow = caret.Row;
}

void DeleteBackwards(GUITextBox& t) {
  const Long rows = RowCount(t);
  if (!HasSelection(t)) {
    if (t.CaretCol == 1 && t.CaretRow == 1) return;
    if (t.CaretCol == 1 && t.CaretRow > 1 && t.CaretRow <= rows) {
      t.CaretRow = static_cast<Integer>(t.CaretRow - 1);
      t.CaretCol = ClampToInteger(Length(t.Lines[t.CaretRow]));
    } else {
      t.CaretCol = static_cast<Integer>(t.CaretCol - 1);
    }
    if (t.Lines.Valid(t.CaretRow)) {
      std::string& row = t.Lines[t.CaretRow];
      row = Left(row, t.CaretCol - 1) + After(row, t.CaretCol);
    }
    Reflow(t);
    return;
  }
  Long sc = t.AnchorCol, sr = t.AnchorRow, ec = t.CaretCol, er = t.CaretRow;
  if (er < sr || (er == sr && ec < sc)) {
    std::swap(sc, ec);
    std::swap(sr, er);
  }
  for (Long k = 1; k <= rows; ++k) {
    std::string& row = t.Lines[k];
    if (k == sr && k == er)
      row = Left(row, sc - 1) + After(row, ec);
    else if (k == sr && sr < er)
      row = Left(row, sc - 1);
    else if (k > sr && k < er)
      row.clear();
    else if (k == er && er > sr)
      row = After(row, ec);
  }
  t.CaretCol = t.AnchorCol = static_cast<Integer>(sc);
  t.CaretRow = t.AnchorRow = static_cast<Integer>(sr);
  Reflow(t);
}

// The caret position under the pointer: a 15-pixel row pitch; a click right of a row's end goes
// after its last character, a click on an empty row below the text after the text's end, or to
// the start of that row when the row above it is full.
std::pair<Integer, Integer> CaretUnderPointer(const GUITextBox& t, const ScreenRect& r) {
  const Long rows = RowCount(t);
  Long col = TruncLong((MouseX - r.X + 3) / 8.0);
  Long row = TruncLong((MouseY - r.Y + 15) / 15.0);
  col = std::clamp<Long>(col, 1, std::max<Long>(t.Cols, 1));
  row = std::clamp<Long>(row, 1, std::max<Long>(rows, 1));
  while (row != 0) {
    const Long length = t.Lines.Valid(row) ? Length(t.Lines[row]) : 0;
    if (length > 0) {
      if (col > length) col = length + 1;
      break;
    }
    if (row > 1) {
      if (Length(t.Lines[row - 1]) == t.Cols) {
        col = 1;
        break;
      }
      --row;
      col = t.Cols;
    } else {
      row = 0;
    }
  }
  if (row == 0) return {1, 1};
  return {ClampToInteger(col), ClampToInteger(row)};
}

void Commit(Integer f) {
  GUITextBox& t = GUITextBoxes[f];
  t.State = 0;
  GUIHandled = kTrue;
  FocusTextBoxIndex = 0;
  TextBoxEvent = f;
  Click();
  const Long rows = RowCount(t);
  if (rows < 1) return;
  std::string& first = t.Lines[1];
  first.erase(0, std::min(first.find_first_not_of(' '), first.size()));
  std::string& last = t.Lines[rows];
  last.erase(last.find_last_not_of(' ') == std::string::npos ? 0 : last.find_last_not_of(' ') + 1);
}

bool RefusedInSingleLine(const std::string& c) {
  static const char* const kFileNameCharacters[] = {"\\", "/", ":", ";", "*", "?", ",", ".", "<", ">", "|"};
  for (const char* refused : kFileNameCharacters)
    if (c == refused) return true;
  return false;
}

// Types at most one character: the key of lowest code among those that went down this frame or
// repeat. A refused character still uses the frame but lets a later key code type.
void ScanCharacters(GUITextBox& t, Long shift) {
  std::string c;
  for (Long k = 1; k <= kHighestKeyCode && c.empty(); ++k) {
    if (!(KeyWentDown(k) || KeyHeldOver(k, kRepeatMs))) continue;
    c = KeyCodeText(k + shift);
    if (c.empty()) continue;
    if (IsTrue(t.SingleLine) && RefusedInSingleLine(c)) c.clear();
    if (c == " " && t.CaretCol == 1 && t.CaretRow == 1) c.clear();
    GUIHandled = kTrue;
  }
  if (c.empty()) return;
  if (HasSelection(t)) DeleteBackwards(t);
  // No box ever starts with a typed space.
  if (c == " " && t.CaretCol == 1 && t.CaretRow == 1) return;
  const Long rows = RowCount(t);
  if (t.CaretRow == rows && t.CaretCol == t.Cols) return;  // the last cell takes no more text
  if (!t.Lines.Valid(t.CaretRow)) return;
  std::string& row = t.Lines[t.CaretRow];
  row = Left(row, t.CaretCol - 1) + c + After(row, t.CaretCol - 1);
  t.CaretCol = static_cast<Integer>(t.CaretCol + 1);
  Reflow(t);
}
}  // namespace

void HandleTextBoxFocus(Integer HitWindowIndex) {
  if (GUITextBoxes.Empty() || FocusTextBoxIndex >= 1) return;
  const Long n = GUITextBoxes.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUITextBox& t = GUITextBoxes[i];
    if (!Eligible(t.ParentIndex, HitWindowIndex) || !PointerInside(ControlRect(t))) {
      t.Hover = kFalse;
      continue;
    }
    if (t.State == -1) {
      if (Pressed()) Refuse();
      continue;
    }
    t.Hover = kTrue;
    if (!Pressed()) continue;
    // Select the whole text: anchor at the start, caret on the last character of the last row
    // that holds any.
    t.AnchorCol = 1;
    t.AnchorRow = 1;
    t.CaretCol = 1;
    t.CaretRow = 1;
    for (Long r = RowCount(t); r >= 1; --r) {
      if (t.Lines[r].empty()) continue;
      t.CaretCol = ClampToInteger(Length(t.Lines[r]));
      t.CaretRow = static_cast<Integer>(r);
      break;
    }
    t.State = 2;
    FocusTextBoxIndex = static_cast<Integer>(i);
    GUIHandled = kTrue;
    t.Backup = t.Lines;
    Click();
  }
}

void EditTextBox() {
  if (!CaptureValid(FocusTextBoxIndex, GUITextBoxes)) return;
  const Integer f = FocusTextBoxIndex;
  GUITextBox& t = GUITextBoxes[f];
  const ScreenRect r = ControlRect(t);

  if (HeldLonger()) {
    // The pointer cannot leave the box while the button is held; after 200 ms the caret follows
    // it and the anchor stays, which selects.
    MovePointer(std::clamp<Long>(MouseX, r.X, r.X + r.W), std::clamp<Long>(MouseY, r.Y, r.Y + r.H));
    if (MouseHeldFrames[1] * FrameMs > kDragSelectMs) {
      auto [col, row] = CaretUnderPointer(t, r);
      t.CaretCol = col;
      t.CaretRow = row;
    }
    GUIHandled = kTrue;
    return;
  }
  if (Pressed()) {
    if (PointerInside(r)) {
      auto [col, row] = CaretUnderPointer(t, r);
      t.CaretCol = t.AnchorCol = col;
      t.CaretRow = t.AnchorRow = row;
      GUIHandled = kTrue;
      Click();
    } else {
      Commit(f);  // the press is used up: nothing under the pointer reacts to it
    }
    return;
  }
  if (!IsTrue(AnyKeyDown)) return;
  if (KeyWentDown(kEscape)) {
    t.Lines = t.Backup;
    t.State = 0;
    GUIHandled = kTrue;
    FocusTextBoxIndex = 0;
    Click();
    return;
  }
  if (KeyWentDown(kReturn)) {
    Commit(f);
    return;
  }
  if (KeyWentDown(kBackspace) || KeyHeldOver(kBackspace, kRepeatMs)) {
    DeleteBackwards(t);
    ScanCharacters(t, 0);
    return;
  }
  if (KeyWentDown(kDelete)) {
    for (Long k = 1; k <= RowCount(t); ++k) t.Lines[k].clear();
    t.CaretCol = t.AnchorCol = 1;
    t.CaretRow = t.AnchorRow = 1;
    GUIHandled = kTrue;
    return;
  }
  ScanCharacters(t, KeyDown(kLeftShift) || KeyDown(kRightShift) ? kShiftedKeyRecords : 0);
}
