// The nine constructors: accept rules, slot choice, parent lookup and each kind's own fields.
//
// A control constructor reuses the index of a control of the same kind with the same ID and
// replaces it completely (fresh state, items and lines, no capture); otherwise it appends. A
// window with an ID already present is refused and the old one stays as it is. A refused call
// changes nothing.
#include <algorithm>

#include "core/paths.h"
#include "gui/gui.h"
#include "gui/gui_internal.h"

namespace {
// The index a new control of this ID takes, its record reset; 0 when the list is full. A
// replaced control loses any capture on its index, as a removed one does: the new control knows
// nothing of the old one's edit, drop-down or drag.
template <typename T>
Integer ChooseSlot(List<T>& list, Integer id) {
  // IDs are compared only within one kind, so a button and a text panel may both carry ID 20, as
  // the dialogs' do.
  Integer match = FindIndexByID(list, id);
  if (match != 0) {
    // The record is reset in its old place, so the other controls keep their indices and the new
    // one takes over the old one's turn in the drawing order.
    FollowRemoval(list, match, 0);
    list[match] = T{};
    return match;
  }
  // Tested only when a new record is needed, so replacing a control still works with a full list.
  if (list.Upper() >= kMaxElements) return 0;
  return static_cast<Integer>(list.Append());
}

// Fills the fields shared by every kind of control. It has to run before SetIconRect, which reads
// Width and Height.
template <typename T>
void SetHeader(T& control, Integer id, Integer parentID, Integer x, Integer y, Integer width, Integer height) {
  control.ID = id;
  // The parent is looked up once and stored as an index, so a window must be created before its
  // controls. An ID that matches no window gives 0, and the control becomes top level.
  control.ParentIndex = ParentIndexOf(parentID);
  control.X = x;
  control.Y = y;
  control.Width = width;
  control.Height = height;
  // Added in Long and then clamped, so a control placed far out gets a limited edge and not an
  // overflowed one.
  control.Right = ClampToInteger(Long{x} + width);
  control.Bottom = ClampToInteger(Long{y} + height);
}

// The icon rectangle of buttons, check boxes and option buttons: centred, the whole control
// when a size is 0.
template <typename T>
void SetIconRect(T& control, Integer iconW, Integer iconH) {
  // Dialog buttons of 100 x 40 with a 32 x 32 icon get IconX 34, IconY 4, IconRight 66 and
  // IconBottom 36. All four are relative to the control, not the screen. An icon larger than the
  // control gets a negative offset and sticks out equally on both sides.
  control.IconW = iconW != 0 ? iconW : control.Width;
  control.IconH = iconH != 0 ? iconH : control.Height;
  control.IconX = RoundInt((Long{control.Width} - control.IconW) * 0.5);
  control.IconY = RoundInt((Long{control.Height} - control.IconH) * 0.5);
  control.IconRight = ClampToInteger(Long{control.IconX} + control.IconW);
  control.IconBottom = ClampToInteger(Long{control.IconY} + control.IconH);
}

// The drawing picks sprites by these values: -1 is the disabled look, 0 the normal or hover look.
Integer EnabledState(bool enabled) { return enabled ? Integer{0} : Integer{-1}; }
}  // namespace

// Zero and negative IDs stand for no window and give 0 without a search.
Integer ParentIndexOf(Integer ParentID) { return ParentID > 0 ? FindWindowIndex(ParentID) : Integer{0}; }

// Cuts the text every Cols characters, without regard to words: 100 characters in 3 rows of 40
// become 40, 40 and 20. Text beyond the last row is dropped, and rows the text does not reach are
// left as they were, so the caller supplies empty ones.
void LayTextIntoRows(List<std::string>& Lines, Integer Cols, const std::string& text) {
  // A negative Cols would turn into a huge count in the casts to size_t below.
  if (Cols < 1) return;
  size_t used = 0;
  // The test on used also keeps the start position of substr inside the text.
  for (Long row = 1; row <= Lines.Upper() && used < text.size(); ++row) {
    Lines[row] = text.substr(used, static_cast<size_t>(Cols));
    used += static_cast<size_t>(Cols);
  }
}

// X, Y, Width and Height describe the inner area, which the window's surface fills and its
// controls are placed in. The border lies outside it and belongs to the frame sprite only.
void CreateWindow(Integer SurfaceSlot, Integer ID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& Frame, Integer BorderX, Integer BorderY, Integer Kind, bool Draggable,
                  Integer SlideX, Integer SlideY, Single SlideSpeedX, Single SlideSpeedY, Integer ArrivalCommand) {
  // All tests come before Append, so a refused window leaves neither a record nor a changed
  // surface. Windows are not replaced like controls: their children hold the window's index.
  if (ID < 1 || FindWindowIndex(ID) != 0 || GUIWindows.Upper() >= kMaxElements) return;
  GUIWindow& w = GUIWindows[GUIWindows.Append()];
  w.ID = ID;
  w.X = X;
  w.Y = Y;
  w.Width = Width;
  w.Height = Height;
  w.Right = ClampToInteger(Long{X} + Width);
  w.Bottom = ClampToInteger(Long{Y} + Height);
  // The outer rectangle adds the border on each side. A 340 x 110 dialog at X = 100 with a border
  // of 10 runs from 90 to 450, so OuterW is 360 and OuterH 130.
  w.OuterX1 = ClampToInteger(Long{X} - BorderX);
  w.OuterY1 = ClampToInteger(Long{Y} - BorderY);
  w.OuterX2 = ClampToInteger(Long{w.Right} + BorderX);
  w.OuterY2 = ClampToInteger(Long{w.Bottom} + BorderY);
  w.OuterW = ClampToInteger(Long{w.OuterX2} - w.OuterX1);
  w.OuterH = ClampToInteger(Long{w.OuterY2} - w.OuterY1);
  w.Draggable = ToVBool(Draggable);
  // Offsets added to X and Y when drawing. DrawWindow moves them to 0 at the two speeds, so the
  // window starts displaced and comes to rest at X, Y; an offset of 0 means no slide on that axis.
  w.SlideX = SlideX;
  w.SlideY = SlideY;
  w.SlideSpeedX = SlideSpeedX;
  w.SlideSpeedY = SlideSpeedY;
  w.ArrivalCommand = ArrivalCommand;
  w.Visible = kTrue;
  w.Frame = Frame;
  w.Kind = Kind;
  w.SurfaceSlot = SurfaceSlot;
  // The surface must be loaded at the inner size before it is painted. DrawWindow then only copies
  // it to the screen each frame, so this painting stays until something paints the slot again.
  GUIDraw.LoadSurface(SurfaceSlot, "BaseBlack", Width, Height);
  PaintWindowSurface(0, 0, Width, Height, Kind, SurfaceSlot);
}

void CreateButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal, const GUISprite& SpriteHover,
                  const GUISprite& SpritePressed, const GUISprite& Icon, Integer IconW, Integer IconH,
                  Integer Behaviour, Integer Group, Integer Hotkey, const std::string& Caption,
                  const std::string& Tooltip, bool Enabled) {
  // Everything is checked before ChooseSlot, because that call already wipes a button with the
  // same ID. Command 0 is accepted.
  if (ID < 1 || Command < 0 || ParentID < 0 || Group < 0 || Behaviour < 0 || Behaviour > 3) return;
  Integer i = ChooseSlot(GUIButtons, ID);
  // The list is full and no button has this ID.
  if (i == 0) return;
  GUIButton& b = GUIButtons[i];
  SetHeader(b, ID, ParentID, X, Y, Width, Height);
  b.Command = Command;
  b.Behaviour = Behaviour;
  b.Group = Group;
  b.Hotkey = Hotkey;
  b.State = EnabledState(Enabled);
  b.SpriteDisabled = SpriteDisabled;
  b.SpriteNormal = SpriteNormal;
  b.SpriteHover = SpriteHover;
  b.SpritePressed = SpritePressed;
  b.Icon = Icon;
  SetIconRect(b, IconW, IconH);
  // 8 pixels per character: a caption wider than the button is cut.
  Long fits = std::max<Long>(0, Width / 8);
  // A button 100 wide holds 12 characters. The lower limit of 0 keeps a negative Width from
  // becoming a huge length in the cast.
  b.Caption = static_cast<Long>(Caption.size()) > fits ? Caption.substr(0, static_cast<size_t>(fits)) : Caption;
  // Centred by the caption as cut, not as passed: 5 characters on a button 100 wide start at 30.
  // The line counts as 16 pixels high, so a height of 40 gives CaptionY 12.
  b.CaptionX = RoundInt((Long{Width} - static_cast<Long>(b.Caption.size()) * 8) * 0.5);
  b.CaptionY = RoundInt((Long{Height} - 16) * 0.5);
  b.Tooltip = Tooltip;
}

void CreateCheckBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                    Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                    const GUISprite& SpriteHover, const GUISprite& SpriteChecked, const GUISprite& MarkOff,
                    const GUISprite& MarkOn, Integer IconW, Integer IconH, const std::string& Caption, bool Ticked,
                    bool Enabled) {
  // A negative ParentID is accepted: the check box becomes top level.
  if (ID < 1 || Command < 0) return;
  Integer i = ChooseSlot(GUICheckBoxes, ID);
  if (i == 0) return;
  GUICheckBox& c = GUICheckBoxes[i];
  // ParentIndexOf turns a negative ParentID into 0, which is what makes accepting one possible.
  SetHeader(c, ID, ParentID, X, Y, Width, Height);
  c.Command = Command;
  // Enabled is tested first, so Ticked has no effect on a disabled box, and DrawMark then shows
  // neither mark.
  c.State = !Enabled ? Integer{-1} : (Ticked ? Integer{2} : Integer{0});
  c.SpriteDisabled = SpriteDisabled;
  c.SpriteNormal = SpriteNormal;
  c.SpriteHover = SpriteHover;
  c.SpriteChecked = SpriteChecked;
  c.MarkOff = MarkOff;
  c.MarkOn = MarkOn;
  SetIconRect(c, IconW, IconH);
  // Kept at full length, unlike a button's: it is drawn to the right of the box, outside Width.
  c.Caption = Caption;
}

void CreateOptionButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                        Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                        const GUISprite& SpriteHover, const GUISprite& SpriteSelected, const GUISprite& MarkOff,
                        const GUISprite& MarkOn, Integer IconW, Integer IconH, const std::string& Caption,
                        Integer Group, bool Selected, bool Enabled) {
  if (ID < 1 || Command < 0 || ParentID < 0 || Group < 0) return;
  Integer i = ChooseSlot(GUIOptionButtons, ID);
  if (i == 0) return;
  GUIOptionButton& o = GUIOptionButtons[i];
  SetHeader(o, ID, ParentID, X, Y, Width, Height);
  o.Command = Command;
  // Only stored. Creating a selected option button changes no other member of its group, so the
  // caller decides which one starts selected.
  o.Group = Group;
  // As with check boxes, a disabled option button ignores Selected and shows no mark.
  o.State = !Enabled ? Integer{-1} : (Selected ? Integer{2} : Integer{0});
  o.SpriteDisabled = SpriteDisabled;
  o.SpriteNormal = SpriteNormal;
  o.SpriteHover = SpriteHover;
  o.SpriteSelected = SpriteSelected;
  o.MarkOff = MarkOff;
  o.MarkOn = MarkOn;
  SetIconRect(o, IconW, IconH);
  o.Caption = Caption;
}

void CreateComboBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                    Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                    const GUISprite& SpriteHover, const GUISprite& RowSprite, const GUISprite& LastRowSprite,
                    const GUISprite& HotRowSprite, const GUISprite& HotLastRowSprite, Integer Texture,
                    Integer MaxChars, Integer DropDirection, bool Enabled) {
  if (ID < 1 || Command < 0 || ParentID < 0) return;
  Integer i = ChooseSlot(GUIComboBoxes, ID);
  if (i == 0) return;
  GUIComboBox& c = GUIComboBoxes[i];
  SetHeader(c, ID, ParentID, X, Y, Width, Height);
  c.Command = Command;
  // A factor for the row offsets of the open list: with Height 20, a value of 1 puts row 1 at 20
  // pixels below the box and -1 at 20 above it.
  c.DropDirection = DropDirection;
  c.MaxChars = MaxChars;
  c.Texture = Texture;
  c.State = EnabledState(Enabled);
  c.SpriteDisabled = SpriteDisabled;
  c.SpriteNormal = SpriteNormal;
  c.SpriteHover = SpriteHover;
  // Serves twice: as the background of the open list's rows except the last, and as the look of
  // the closed box in state 2.
  c.RowSprite = RowSprite;
  c.LastRowSprite = LastRowSprite;
  c.HotRowSprite = HotRowSprite;
  c.HotLastRowSprite = HotLastRowSprite;
}

// Value is taken by reference because a start value outside Min..Max is set to Min in the caller's
// variable too.
void CreateSlider(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& TrackDisabled, const GUISprite& TrackNormal, const GUISprite& TrackHover,
                  const GUISprite& TrackPressed, const GUISprite& Fill, const GUIColour& FillColourLow,
                  const GUIColour& FillColourHigh, const GUISprite& KnobDisabled, const GUISprite& KnobNormal,
                  const GUISprite& KnobHover, const GUISprite& KnobPressed, const GUISprite& KnobMark,
                  Integer Orientation, Single Min, Single Max, Single& Value, Single Step, Integer KnobWidth,
                  Integer KnobHeight, bool Enabled) {
  // Refusing Min >= Max gives every slider a positive span, which SliderFraction divides by.
  if (ID < 1 || Command < 0 || ParentID < 0 || Step < 0 || Min >= Max) return;
  // The correction reaches the caller even when the orientation then refuses the slider.
  if (Value < Min || Value > Max) Value = Min;
  // Tested before ChooseSlot, so a bad orientation does not destroy an existing slider with this
  // ID.
  if (Orientation != 0 && Orientation != 1) return;
  Integer i = ChooseSlot(GUISliders, ID);
  if (i == 0) return;
  GUISlider& s = GUISliders[i];
  SetHeader(s, ID, ParentID, X, Y, Width, Height);
  s.Orientation = Orientation;
  s.Command = Command;
  s.State = EnabledState(Enabled);
  s.Min = Min;
  s.Max = Max;
  s.Step = Step;
  s.TrackDisabled = TrackDisabled;
  s.TrackNormal = TrackNormal;
  s.TrackHover = TrackHover;
  s.TrackPressed = TrackPressed;
  s.Fill = Fill;
  s.FillColourLow = FillColourLow;
  s.FillColourHigh = FillColourHigh;
  s.KnobDisabled = KnobDisabled;
  s.KnobNormal = KnobNormal;
  s.KnobHover = KnobHover;
  s.KnobPressed = KnobPressed;
  s.KnobMark = KnobMark;
  s.KnobWidth = KnobWidth;
  s.KnobHeight = KnobHeight;
  // Comes last because the slider is found by its ID, and its range and step should be in place
  // before a value is set.
  SetSliderValue(ID, Value, true);
}

// The size follows from the text grid and not from the caller. An empty Folder is replaced by
// DataPath in the caller's own string, before a slot is looked for.
void CreateTextPanel(Integer ID, Integer ParentID, Integer X, Integer Y, const std::string& FileName,
                     const GUISprite& Background, Integer Rows, Integer Cols, Integer RecordNo, std::string& Folder) {
  if (ID < 1 || ParentID < 0 || Rows < 1 || Cols < 1) return;
  if (Folder.empty()) Folder = DataPath;
  Integer i = ChooseSlot(GUITextPanels, ID);
  if (i == 0) return;
  GUITextPanel& p = GUITextPanels[i];
  // 8 pixels a column and 14 a row plus a margin: 3 rows of 40 columns make 330 x 47.
  SetHeader(p, ID, ParentID, X, Y, ClampToInteger(Long{Cols} * 8 + 10), ClampToInteger(Long{Rows} * 14 + 5));
  p.Background = Background;
  p.Cols = Cols;
  // The rows must exist before the text is laid out, since LayTextIntoRows fills only those it
  // finds.
  p.Lines.Resize(Rows);
  p.RecordNo = RecordNo;
  p.FileName = FileName;
  p.Folder = Folder;
  // Without a file name or with a record number below 1 nothing is read, and the panel starts
  // blank.
  if (!FileName.empty() && RecordNo > 0) LayTextIntoRows(p.Lines, Cols, ReadMessageRecord(Folder, FileName, RecordNo));
}

// For callers with a constant or temporary folder string, which cannot bind to the other
// overload's reference. The default path goes into the local copy and the caller never sees it.
void CreateTextPanel(Integer ID, Integer ParentID, Integer X, Integer Y, const std::string& FileName,
                     const GUISprite& Background, Integer Rows, Integer Cols, Integer RecordNo,
                     const std::string& Folder) {
  std::string folder = Folder;
  // The non-const local selects the other overload; passing Folder itself would call this function
  // again without end.
  CreateTextPanel(ID, ParentID, X, Y, FileName, Background, Rows, Cols, RecordNo, folder);
}

void CreateTextBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y,
                   const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal, const GUISprite& SpriteHover,
                   const GUISprite& SpriteEditing, Integer Rows, Integer Cols, const std::string& Text,
                   bool SingleLine, bool Enabled) {
  // A box needs a column, and a multi-line box a row, to hold its text.
  if (ID < 1 || Command < 0 || ParentID < 0 || Rows < 0 || Cols < 1 || (!SingleLine && Rows < 1)) return;
  Integer i = ChooseSlot(GUITextBoxes, ID);
  if (i == 0) return;
  GUITextBox& t = GUITextBoxes[i];
  // A single-line box ignores Rows, which may then be 0. Its height of 19 is the multi-line
  // formula for one row, 14 + 5.
  Integer rows = SingleLine ? Integer{1} : Rows;
  SetHeader(t, ID, ParentID, X, Y, ClampToInteger(Long{Cols} * 8 + 10),
            SingleLine ? Integer{19} : ClampToInteger(Long{Rows} * 14 + 5));
  t.Command = Command;
  t.SingleLine = ToVBool(SingleLine);
  t.State = EnabledState(Enabled);
  t.SpriteDisabled = SpriteDisabled;
  t.SpriteNormal = SpriteNormal;
  t.SpriteHover = SpriteHover;
  t.SpriteEditing = SpriteEditing;
  t.Cols = Cols;
  t.Lines.Resize(rows);
  t.Backup.Resize(rows);
  // The whole text goes into row 1, and WrapText then spreads it over the rows. Row 1 exists
  // because the first check refuses a multi-line box without rows.
  t.Lines[1] = Text;
  GUICaret caret;  // (0, 0): no caret to follow
  WrapText(t.Lines, Cols, rows, caret);
  t.CaretCol = caret.Col;
  t.CaretRow = caret.Row;
  // Anchor and caret start at the same place, so the new box has no range selected.
  t.AnchorCol = t.CaretCol;
  t.AnchorRow = t.CaretRow;
}

void CreateList(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                const GUISprite& RowDisabled, const GUISprite& RowNormal, const GUISprite& RowHover,
                const GUISprite& RowSelected, const GUISprite& FirstRowDisabled, const GUISprite& FirstRowNormal,
                const GUISprite& FirstRowHover, const GUISprite& FirstRowSelected, const GUISprite& LastRowDisabled,
                const GUISprite& LastRowNormal, const GUISprite& LastRowHover, const GUISprite& LastRowSelected,
                const GUISprite& ThumbDisabled, const GUISprite& ThumbNormal, const GUISprite& ThumbHover,
                const GUISprite& ThumbDragged, const GUISprite& ThumbMark, Integer Texture, Single RowHeight,
                Integer VisibleRows, Integer MaxChars, Integer ThumbW, Integer ThumbH, bool Selectable, bool Enabled,
                bool ScrollBarEnabled) {
  if (ID < 1 || Command < 0 || ParentID < 0) return;
  Integer i = ChooseSlot(GUILists, ID);
  if (i == 0) return;
  GUIList& l = GUILists[i];
  // The height is rounded once, after the multiplication: 10 rows of 18.4 give 184. The height of
  // a single row is rounded on its own below.
  SetHeader(l, ID, ParentID, X, Y, Width, RoundInt(static_cast<double>(VisibleRows) * RowHeight));
  l.RowHeight = RoundInt(RowHeight);
  l.Command = Command;
  l.State = EnabledState(Enabled);
  l.Selectable = ToVBool(Selectable);
  l.MaxChars = MaxChars;
  // Scroll positions count from 1: item 1 stands in the top row.
  l.ScrollPos = 1;
  l.VisibleRows = VisibleRows;
  l.Texture = Texture;
  // Three sets of four sprites, for the first, the middle and the last visible row. DrawLists
  // chooses the set by the row's place on screen, not by the item in it.
  l.FirstRowDisabled = FirstRowDisabled;
  l.FirstRowNormal = FirstRowNormal;
  l.FirstRowHover = FirstRowHover;
  l.FirstRowSelected = FirstRowSelected;
  l.RowDisabled = RowDisabled;
  l.RowNormal = RowNormal;
  l.RowHover = RowHover;
  l.RowSelected = RowSelected;
  l.LastRowDisabled = LastRowDisabled;
  l.LastRowNormal = LastRowNormal;
  l.LastRowHover = LastRowHover;
  l.LastRowSelected = LastRowSelected;
  l.ThumbDisabled = ThumbDisabled;
  l.ThumbNormal = ThumbNormal;
  l.ThumbHover = ThumbHover;
  l.ThumbDragged = ThumbDragged;
  l.ThumbMark = ThumbMark;
  // The scroll bar has its own state, so it can be switched off while the rows stay enabled.
  l.ScrollBarState = ScrollBarEnabled ? Integer{0} : Integer{-1};
  l.ThumbW = ThumbW;
  l.ThumbH = ThumbH;
}
