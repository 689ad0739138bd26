// The GUI toolkit: every window and control of the screen, kept in one global list per element
// kind, with the standard sprite styles, the constructors, lookups and removals, the window
// surfaces and their painters, the drawing, the message file with its message and question
// boxes, and the content operations.
//
// Rules a caller must know:
// - Each element kind has its own ID space; an ID below 1 never names an element. A control
//   created with an ID already present replaces that control in place (same index, fresh
//   state); a window with an ID already present is refused.
// - The element lists are 1-based (element 0 stays empty). Removal moves the last element of
//   the same kind into the hole, so an index is valid only until the next removal in that list;
//   look indexes up again by ID (FindWindowIndex and its siblings). An ID of 0 in a removal or
//   content operation means the last element.
// - A control's ParentIndex is the INDEX of its window in GUIWindows (0 = top level); its X, Y
//   are relative to the window's inner rectangle. Text is fixed-pitch: 8 pixels per character,
//   14 pixels per line.
// - Constructors never fail loudly: invalid arguments make them do nothing.
#pragma once

#include <string>
#include <variant>

#include "core/types.h"

// ---- Records ---------------------------------------------------------------------------------

// A sprite style: all sprites of the GUI are drawn from these. Mode -1 is never drawn.
struct GUISprite {
  Integer GeometryIndex = 0;  // asset-table row whose first texture is drawn; 0 reuses the last
  Integer Mode = 0;           // blend preset 0..5 of the engine's sprite quad, -1 = not drawn
  Single U0 = 0, V0 = 0, U1 = 0, V1 = 0;
  Single A = 0, R = 0, G = 0, B = 0;
};

struct GUIColour {
  Single A = 0, R = 0, G = 0, B = 0;
};

struct GUIWindow {
  Integer ID = 0;
  Integer X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;  // inner rectangle
  Integer OuterX1 = 0, OuterY1 = 0, OuterX2 = 0, OuterY2 = 0, OuterW = 0, OuterH = 0;
  VBool Draggable = kFalse;
  Integer Dragging = 0;  // -1 while dragged
  Integer GrabDX = 0, GrabDY = 0;
  Single SlideX = 0, SlideY = 0;  // slide-in offsets; arrived when both are 0
  Single SlideSpeedX = 0, SlideSpeedY = 0;
  Integer ArrivalCommand = 0;
  VBool Visible = kFalse;
  GUISprite Frame;
  Integer Kind = 0;         // WindowKind: selects the painter of the surface
  Integer SurfaceSlot = 0;  // the window's off-screen surface in the engine's surface table
};

struct GUIButton {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  Integer Behaviour = 0;  // 0 push, 1 group, 2 repeat, 3 toggle
  Integer Group = 0;
  Integer Hotkey = 0;     // DirectInput key code, 0 = none
  Integer State = 0;      // -1 disabled, 0 normal, 2 pressed or on
  VBool Hover = kFalse;
  GUISprite SpriteDisabled, SpriteNormal, SpriteHover, SpritePressed;
  GUISprite Icon;
  Integer IconX = 0, IconY = 0, IconRight = 0, IconBottom = 0, IconW = 0, IconH = 0;
  std::string Caption;
  Integer CaptionX = 0, CaptionY = 0;
  std::string Tooltip;
  Single HoverMs = 0;
};

struct GUICheckBox {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  Integer State = 0;  // -1 disabled, 0 clear, 2 ticked
  VBool Hover = kFalse;
  GUISprite SpriteDisabled, SpriteNormal, SpriteHover, SpriteChecked, MarkOff, MarkOn;
  Integer IconX = 0, IconY = 0, IconRight = 0, IconBottom = 0, IconW = 0, IconH = 0;
  std::string Caption;
};

struct GUIOptionButton {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  Integer Group = 0;
  Integer State = 0;  // -1 disabled, 0 not selected, 2 selected
  VBool Hover = kFalse;
  GUISprite SpriteDisabled, SpriteNormal, SpriteHover, SpriteSelected, MarkOff, MarkOn;
  Integer IconX = 0, IconY = 0, IconRight = 0, IconBottom = 0, IconW = 0, IconH = 0;
  std::string Caption;
};

// The value a caller attaches to a list item: a number or a text.
using GUIItemData = std::variant<Double, std::string>;

struct GUIListItem {
  Integer Value = 0;
  GUIItemData Data;
  std::string Text;  // cut to the owner's MaxChars
  Integer TextX = 0, TextY = 0;  // relative to the row
  Integer Font = 0, FontSize = 0;
  Long Colour = 0;  // surface colour 0x00BBGGRR
  GUISprite Icon;
  Integer IconX = 0, IconY = 0, IconRight = 0, IconBottom = 0, IconW = 0, IconH = 0;
};

struct GUIComboBox {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  Integer SelectedItem = 0;   // 0 = none
  Integer DropDirection = 0;  // 1 opens downward, -1 upward
  List<GUIListItem> Items;
  Integer State = 0;  // -1 disabled, 0 enabled
  Integer HotItem = 0;
  VBool Hover = kFalse;
  Integer MaxChars = 0;
  Integer Texture = 0;
  GUISprite SpriteDisabled, SpriteNormal, SpriteHover, RowSprite, LastRowSprite, HotRowSprite,
      HotLastRowSprite;
};

struct GUISlider {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Orientation = 0;  // 0 horizontal, 1 vertical (Min at the top)
  Integer Command = 0;
  Integer State = 0;  // -1 disabled, 0 enabled, 2 while the knob is dragged
  VBool Hover = kFalse;
  Single Value = 0, DisplayValue = 0;
  Single Min = 0, Max = 0, Step = 0;  // Step 0 = continuous
  GUISprite TrackDisabled, TrackNormal, TrackHover, TrackPressed;
  GUISprite Fill;
  GUIColour FillColourLow, FillColourHigh;
  GUISprite KnobDisabled, KnobNormal, KnobHover, KnobPressed, KnobMark;
  Integer KnobWidth = 0, KnobHeight = 0;
};

struct GUITextPanel {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  GUISprite Background;
  Integer Cols = 0;
  List<std::string> Lines;  // rows 1..n shown, row 0 stays empty
  Integer RecordNo = 0;     // message record shown, 0 = none
  std::string FileName;
  std::string Folder;
};

struct GUITextBox {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  VBool SingleLine = kFalse;
  Integer State = 0;  // -1 disabled, 0 idle, 2 being edited
  GUISprite SpriteDisabled, SpriteNormal, SpriteHover, SpriteEditing;
  VBool Hover = kFalse;
  Integer CaretCol = 0, CaretRow = 0, AnchorCol = 0, AnchorRow = 0;
  Integer Cols = 0;
  List<std::string> Lines;   // rows 1..n, row 0 stays empty
  List<std::string> Backup;  // the copy Escape restores
};

struct GUIList {
  Integer ID = 0, ParentIndex = 0, X = 0, Y = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
  Integer Command = 0;
  Integer State = 0;  // -1 disabled, 0 enabled
  VBool Hover = kFalse;
  VBool Selectable = kFalse;
  Integer SelectedItem = 0;
  List<GUIListItem> Items;
  Integer MaxChars = 0;
  Single ScrollPos = 1;  // item in the top visible row, >= 1
  Integer VisibleRows = 0, RowHeight = 0, Texture = 0;
  GUISprite FirstRowDisabled, FirstRowNormal, FirstRowHover, FirstRowSelected;
  GUISprite RowDisabled, RowNormal, RowHover, RowSelected;
  GUISprite LastRowDisabled, LastRowNormal, LastRowHover, LastRowSelected;
  GUISprite ThumbDisabled, ThumbNormal, ThumbHover, ThumbDragged, ThumbMark;
  Integer ScrollBarState = 0;  // -1 disabled, 0 enabled, 2 while the thumb is dragged
  Integer ThumbW = 0, ThumbH = 0;
  VBool ThumbHovered = kFalse;
};

// A repaintable surface region. Nothing adds a panel; the list stays empty.
struct GUIPanel {
  Integer Unused1 = 0;
  Integer X = 0, Y = 0, X2 = 0, Y2 = 0;
  Integer Unused2 = 0, Unused3 = 0;
  Integer SurfaceSlot = 0;
  Integer Kind = 0;
  VBool Dirty = kFalse;
};

// The 3D manipulator's view rectangle (X, Y, Width, Height in pixels; depth 0..1).
struct GUIViewRect {
  Long X = 0, Y = 0, Width = 0, Height = 0;
  Single MinZ = 0, MaxZ = 1;
};

struct ManipulatorAxis {
  Long SignLeft = 0, SignUp = 0, SignRight = 0, SignDown = 0;
};

struct GUIManipulator {
  Integer Mode = 0;  // 0 edits Position, 1 Scale, 2 Rotation
  VBool Active = kFalse;
  D3DVECTOR Position, Rotation, Scale;
  GUIViewRect View;
  Single PickDepth = 0, DisplayScale = 0;
  D3DVECTOR CameraTarget;
  D3DVECTOR EventCodes;
  Integer Handle4Code = 0;
  Single Sensitivity = 0;
  ManipulatorAxis Axes[4];        // 1..3 used
  ManipulatorAxis AxesAtStart[4]; // 1..3 used
};

// ---- Element lists and shared state -----------------------------------------------------------

extern List<GUIWindow> GUIWindows;  // drawn in index order (higher index on top)
extern List<GUIButton> GUIButtons;
extern List<GUISlider> GUISliders;
extern List<GUICheckBox> GUICheckBoxes;
extern List<GUIOptionButton> GUIOptionButtons;
extern List<GUIComboBox> GUIComboBoxes;
extern List<GUITextPanel> GUITextPanels;
extern List<GUITextBox> GUITextBoxes;
extern List<GUIList> GUILists;
extern List<GUIPanel> GUIPanels;
extern GUIManipulator Manipulator;

// Input state: written by the input step, read by the screens and by drawing.
extern Integer ModalFloor;  // lowest window index that takes input; 0 = everything
extern VBool GUIHandled;
extern Integer OpenComboIndex, DragSliderIndex, DragListIndex, FocusTextBoxIndex;
extern Integer ManipulatorDragMode;
// One-frame event slots (element indexes, except WindowEvent and ManipulatorEvent: codes).
extern Integer WindowEvent, ButtonEvent, CheckBoxEvent, OptionButtonEvent, SliderEvent,
    ComboBoxEvent, ListEvent, TextBoxEvent, ManipulatorEvent;
extern std::string TooltipText;

// ---- Set-up and standard styles ---------------------------------------------------------------

// Empties the ten element lists, sets ModalFloor to 0, builds the styles and resets the
// manipulator. Releases no surface.
void InitGUI();
GUISprite MakeSprite(Integer Texture, Integer Mode, Single U0, Single V0, Single U1, Single V1, Single A,
                     Single R, Single G, Single B);  // Texture 0 is stored as GeomGUINull
GUIColour MakeColour4(Single A, Single R, Single G, Single B);
void InitStyleSprites();
void ResetManipulator();

extern GUISprite StyleNone, StyleFrameWideSolid, StyleFrameTallSolid, StyleFrameWide, StyleFrameTall;
extern GUISprite StyleButtonDisabled, StyleButtonNormal, StyleButtonHover, StyleButtonPressed;
extern GUISprite StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover, StyleTextBoxEditing;
extern GUISprite StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover, StyleCheckBoxPressed;
extern GUISprite StyleCheckMarkOff, StyleCheckMarkOn;
extern GUISprite StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected;
extern GUISprite StyleOptionMarkOff, StyleOptionMarkOn;
extern GUISprite StyleComboDisabled, StyleComboNormal, StyleComboHover, StyleComboRow, StyleComboFirstRow,
    StyleComboLastRow, StyleComboHotRow, StyleComboHotFirstRow, StyleComboHotLastRow;
extern GUISprite StyleListRowDisabled, StyleListRowNormal, StyleListRowHover, StyleListRowSelected;
extern GUISprite StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover, StyleListFirstSelected;
extern GUISprite StyleListLastDisabled, StyleListLastNormal, StyleListLastHover, StyleListLastSelected;
extern GUISprite StyleSliderDisabled, StyleSliderNormal, StyleSliderHover, StyleSliderPressed, StyleSliderFill;
extern GUIColour SliderColourLow, SliderColourHigh;

// ---- Constructors (arguments in the order the screens pass them) -----------------------------

void CreateWindow(Integer SurfaceSlot, Integer ID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& Frame, Integer BorderX, Integer BorderY, Integer Kind, bool Draggable,
                  Integer SlideX, Integer SlideY, Single SlideSpeedX, Single SlideSpeedY, Integer ArrivalCommand);
void CreateButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal, const GUISprite& SpriteHover,
                  const GUISprite& SpritePressed, const GUISprite& Icon, Integer IconW, Integer IconH,
                  Integer Behaviour, Integer Group, Integer Hotkey, const std::string& Caption,
                  const std::string& Tooltip, bool Enabled);
void CreateCheckBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                    Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                    const GUISprite& SpriteHover, const GUISprite& SpriteChecked, const GUISprite& MarkOff,
                    const GUISprite& MarkOn, Integer IconW, Integer IconH, const std::string& Caption, bool Ticked,
                    bool Enabled);
void CreateOptionButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                        Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                        const GUISprite& SpriteHover, const GUISprite& SpriteSelected, const GUISprite& MarkOff,
                        const GUISprite& MarkOn, Integer IconW, Integer IconH, const std::string& Caption,
                        Integer Group, bool Selected, bool Enabled);
void CreateComboBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                    Integer Height, const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal,
                    const GUISprite& SpriteHover, const GUISprite& RowSprite, const GUISprite& LastRowSprite,
                    const GUISprite& HotRowSprite, const GUISprite& HotLastRowSprite, Integer Texture,
                    Integer MaxChars, Integer DropDirection, bool Enabled);
// Value is corrected to Min in the caller's variable when it lies outside Min..Max.
void CreateSlider(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width, Integer Height,
                  const GUISprite& TrackDisabled, const GUISprite& TrackNormal, const GUISprite& TrackHover,
                  const GUISprite& TrackPressed, const GUISprite& Fill, const GUIColour& FillColourLow,
                  const GUIColour& FillColourHigh, const GUISprite& KnobDisabled, const GUISprite& KnobNormal,
                  const GUISprite& KnobHover, const GUISprite& KnobPressed, const GUISprite& KnobMark,
                  Integer Orientation, Single Min, Single Max, Single& Value, Single Step, Integer KnobWidth,
                  Integer KnobHeight, bool Enabled);
// An empty Folder becomes DataPath, also in the caller's variable.
void CreateTextPanel(Integer ID, Integer ParentID, Integer X, Integer Y, const std::string& FileName,
                     const GUISprite& Background, Integer Rows, Integer Cols, Integer RecordNo, std::string& Folder);
void CreateTextPanel(Integer ID, Integer ParentID, Integer X, Integer Y, const std::string& FileName,
                     const GUISprite& Background, Integer Rows, Integer Cols, Integer RecordNo,
                     const std::string& Folder);
void CreateTextBox(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y,
                   const GUISprite& SpriteDisabled, const GUISprite& SpriteNormal, const GUISprite& SpriteHover,
                   const GUISprite& SpriteEditing, Integer Rows, Integer Cols, const std::string& Text,
                   bool SingleLine, bool Enabled);
// The middle-row sprites come first among the arguments (they are stored after the first row's).
void CreateList(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y, Integer Width,
                const GUISprite& RowDisabled, const GUISprite& RowNormal, const GUISprite& RowHover,
                const GUISprite& RowSelected, const GUISprite& FirstRowDisabled, const GUISprite& FirstRowNormal,
                const GUISprite& FirstRowHover, const GUISprite& FirstRowSelected, const GUISprite& LastRowDisabled,
                const GUISprite& LastRowNormal, const GUISprite& LastRowHover, const GUISprite& LastRowSelected,
                const GUISprite& ThumbDisabled, const GUISprite& ThumbNormal, const GUISprite& ThumbHover,
                const GUISprite& ThumbDragged, const GUISprite& ThumbMark, Integer Texture, Single RowHeight,
                Integer VisibleRows, Integer MaxChars, Integer ThumbW, Integer ThumbH, bool Selectable, bool Enabled,
                bool ScrollBarEnabled);

// ---- Lookups and removal ----------------------------------------------------------------------

// Index of the element with this ID (the highest when several match), 0 when none.
Integer FindWindowIndex(Integer ID);
Integer FindButtonIndex(Integer ID);
Integer FindCheckBoxIndex(Integer ID);
Integer FindOptionButtonIndex(Integer ID);
Integer FindComboBoxIndex(Integer ID);
Integer FindSliderIndex(Integer ID);
Integer FindTextBoxIndex(Integer ID);
Integer FindListIndex(Integer ID);

// Removal by ID, 0 = the last element; the last element moves into the hole.
void RemoveButton(Integer ID);
void RemoveCheckBox(Integer ID);
void RemoveOptionButton(Integer ID);
void RemoveComboBox(Integer ID);
void RemoveSlider(Integer ID);
void RemoveTextPanel(Integer ID);
void RemoveTextBox(Integer ID);
void RemoveList(Integer ID);
// Removes the window (0 = the topmost) with its controls, releases its surface and re-points the
// controls of the window that moves into its index. Leaves ModalFloor and the captures alone.
void CloseWindow(Integer WindowID);

// ---- Word wrap --------------------------------------------------------------------------------

struct GUICaret {
  Integer Col = 0, Row = 0;
};
// Re-flows Lines (rows 1..Rows) to Cols columns by words; Caret moves with its character.
void WrapText(List<std::string>& Lines, Integer Cols, Integer Rows, GUICaret& Caret);

// ---- Content operations -----------------------------------------------------------------------

void ReloadTextPanel(Integer PanelID, Integer RecordNo);
void SetSliderValue(Integer ID, Single Value, bool SnapDisplay);
void AddComboItem(Integer ComboIndex, Integer Value, const GUISprite& Icon, Integer IconW, Integer IconH,
                  const std::string& Text, Integer TextDX, Integer TextDY, Integer Font, Integer FontSize,
                  Long Colour, const GUIItemData& Data, bool Select);
void AddListItem(Integer ListIndex, Integer Value, const GUISprite& Icon, Integer IconW, Integer IconH,
                 const std::string& Text, Integer TextDX, Integer TextDY, Integer Font, Integer FontSize,
                 Long Colour, const GUIItemData& Data, bool Select);
void ScrollListToItem(Integer ListID, Integer Item, bool Select);
// Replaces the list's items by the sub-folders (Data 1) and files (Data 2) of Folder.
void FillFileList(Integer ListID, const std::string& Folder, const std::string& Extension, bool WithFolders,
                  bool KeepExtension);

// ---- The message file and the dialogs ---------------------------------------------------------

constexpr Long kMessageRecordLength = 500;
// The text of record RecordNo (from 1) of the message file FileName in Folder. The file is only
// read; its name is matched without regard to case. A missing file, a record beyond the end or a
// record number below 1 reads as "".
std::string ReadMessageRecord(const std::string& Folder, const std::string& FileName, Long RecordNo);
// The same on the bytes of a whole message file.
std::string MessageRecordText(const std::string& FileBytes, Long RecordNo);

// A modal dialog (window 20 at X, Y) showing message record RecordNo with an OK and a Cancel
// button. A CancelCommand below 0 gives 51 with KeepModal, else 50.
void ShowQuestionBox(Integer X, Integer Y, Integer RecordNo, Integer OkCommand, const std::string& FileName,
                     const std::string& OkTooltip, bool KeepModal, Integer CancelCommand);
// A modal dialog with one close button: command 1 with PlainClose, else 51 with KeepModal, else 50.
void ShowMessageBox(Integer X, Integer Y, Integer RecordNo, const std::string& FileName, bool KeepModal,
                    bool PlainClose);

// ---- Window surfaces --------------------------------------------------------------------------

// WindowKind: 0 nothing; 1 "Save to: " and 2 "Load from: " the saves folder; 5 a hatched rounded
// box; 1000..1999 the game screens' pages; 2000..2999 the Shipyard's pages; anything else nothing.
void PaintWindowSurface(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Kind, Integer SurfaceSlot);
void RedrawWindow(Integer WindowID);
void RestoreWindowSurfaces();  // re-creates and repaints the window surfaces after a display restart
void RepaintDirtyPanels();

// The painters of the game screens (kinds 1000..1999) and of the Shipyard (2000..2999), set by
// those modules at start-up; a null painter paints nothing. Page = Kind - 1000 or Kind - 2000.
using WindowPainter = void (*)(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer SurfaceSlot);
extern WindowPainter PaintMenuWindow;
extern WindowPainter PaintShipyardWindow;

// ---- Drawing ----------------------------------------------------------------------------------

void DrawGUI();  // the whole GUI for this frame: top level, canvas, windows, open drop-down list
void DrawWindows();
void DrawWindow(Integer Index);  // advances the slide-in, draws frame, surface and controls
void DrawButtons(Integer ParentIndex);
void DrawCheckBoxes(Integer ParentIndex);
void DrawOptionButtons(Integer ParentIndex);
void DrawComboBoxes(Integer ParentIndex);
void DrawOpenComboList();
void DrawSliders(Integer ParentIndex);
void DrawTextPanels(Integer ParentIndex);
void DrawTextBoxes(Integer ParentIndex);
void DrawLists(Integer ParentIndex);

// The draw device: every surface, sprite, text and vertex call of the toolkit goes through it.
// It holds the engine's procedures; tests install a recorder to see what is drawn in which order.
struct GUIScreenVertex {
  Single X = 0, Y = 0, Z = 0, RHW = 1;
  ColorARGBValue Colour;
  Single U = 0, V = 0;
};
struct GUIDrawDevice {
  void (*DrawSprite)(Integer X, Integer Y, Integer Width, Integer Height, Integer Texture, Single U0, Single V0,
                     Single U1, Single V1, Integer BlendMode, Single A, Single R, Single G, Single B,
                     Single Rotation);
  void (*DrawText2D)(Integer Surface, Integer X, Integer Y, const std::string& Text, Integer Font, Integer Size,
                     SurfaceColor Colour, Integer Shadow);
  void (*DrawBox2D)(Integer Surface, Integer X1, Integer Y1, Integer X2, Integer Y2, SurfaceColor LineColour,
                    SurfaceColor FillColour, Integer LineWidth, Integer FillStyle);
  void (*DrawRoundedBox2D)(Integer Surface, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer CornerW,
                           Integer CornerH, SurfaceColor LineColour, SurfaceColor FillColour, Integer LineWidth,
                           Integer FillStyle);
  void (*BlitSurface)(Integer Dest, Integer X, Integer Y, Integer Src, Integer SrcX, Integer SrcY, Integer Width,
                      Integer Height, Integer Transparent);
  void (*LoadSurface)(Integer Slot, const std::string& Name, Long Width, Long Height);
  void (*ReleaseSurface)(Integer Slot);
  void (*SetViewport)(Integer X1, Integer Y1, Integer X2, Integer Y2);
  // The slider's value bar: the screen-space render state of blend preset Mode (none outside
  // 0..5), Texture bound on stage 0 unless it is 0, then Count vertices as a triangle list.
  void (*DrawBar)(Integer Mode, Integer Texture, const GUIScreenVertex* Vertices, Long Count);
};
extern GUIDrawDevice GUIDraw;
void UseEngineDrawDevice();  // puts the engine's procedures back into GUIDraw
#include "gui/gui_input.h"  // the input step, text entry and the 3D manipulator
