// The GUI's input phase: one call per frame (UpdateGUIInput) runs the control holding a capture,
// drags windows, finds the window under the pointer, lets that window's controls (or the
// top-level ones) react, and fires button hotkeys. Results go into GUIHandled, the one-frame
// event slots and the capture indexes declared in gui.h; callers read them right after the call.
// Also here: text entry with its key-code table, and the Shipyard's 3D manipulator.
//
// Rules a caller must know:
// - UpdateGUIInput clears GUIHandled, the nine event slots and TooltipText first. When it returns
//   with GUIHandled set, the frame's press, release or key belonged to the GUI; the caller does
//   no world input of its own. At most one ordinary control event arises per frame.
// - Slots and captures hold element indexes, valid until the next removal in that list. A
//   capture whose element is removed ends; one whose element moves into the hole follows it;
//   InitGUI ends every capture.
// - Only the left button acts on controls; the pointer is "inside" a rectangle only strictly
//   (an edge pixel is outside). A step that moves the pointer writes MouseXExact/MouseYExact too.
#pragma once

#include <string>

#include "core/types.h"
#include "gui/gui.h"

// ---- The input step ---------------------------------------------------------------------------

void UpdateGUIInput();
// Starts or ends a drag of window WindowIndex (called with the hit window; a screen may call it
// itself with a window it has tested). Swallows any press or release the controls left.
void BeginWindowDrag(Integer WindowIndex);
void CheckWindowArrival();   // publishes one finished slide-in per frame, lowest index first
void DragWindows();          // moves every window being dragged while a mouse button is held
void HandleButtonHotkeys();  // fires the lowest-index button whose hotkey (1..211) is down

// Per-kind handlers, run with the hit window index (0 = top level), in this order.
void HandleTextBoxFocus(Integer HitWindowIndex);
void HandleOptionButtons(Integer HitWindowIndex);
void HandleCheckBoxes(Integer HitWindowIndex);
void HandleComboBoxes(Integer HitWindowIndex);
void HandleSliders(Integer HitWindowIndex);
void HandleButtons(Integer HitWindowIndex);
void HandleLists(Integer HitWindowIndex);

// Captures, run first every frame while their index is set; each ends on its own release,
// commit or cancel (or when its element disappears).
void EditTextBox();         // FocusTextBoxIndex
void HandleOpenComboList();  // OpenComboIndex
void DragListScrollBar();    // DragListIndex
void DragSlider();           // DragSliderIndex

// Ends the four control captures (open combo, dragged slider, dragged list thumb, focused text
// box). InitGUI calls it.
void ClearGUICaptures();
// Keeps the capture of a list kind right across a removal: the capture of the removed index
// ends, and the element moved from index Moved (0 = none) into index Removed keeps its capture.
void FollowRemoval(const List<GUIComboBox>& list, Long Removed, Long Moved);
void FollowRemoval(const List<GUISlider>& list, Long Removed, Long Moved);
void FollowRemoval(const List<GUIList>& list, Long Removed, Long Moved);
void FollowRemoval(const List<GUITextBox>& list, Long Removed, Long Moved);
template <typename T>
void FollowRemoval(const List<T>&, Long, Long) {}  // kinds without a capture

// The click (sound 1) and refuse (sound 2) sounds go through here, always centred and once;
// it holds the engine's PlaySound, tests put a recorder in its place.
using GUISoundPlayer = void (*)(Integer Wave, Long Pan, VBool Looping);
extern GUISoundPlayer GUIPlaySound;

// ---- Text entry -------------------------------------------------------------------------------

// Record Record (1..422) of "KeyCode.dat" in the data folder: the text key code k types without
// Shift in record k, with Shift in record 211 + k. Records are 128 bytes, a 16-bit little-endian
// length and the characters. The file is read once per data folder and kept; a missing file or
// record types nothing, and a length beyond its record is cut to the record.
std::string KeyCodeText(Long Record);
constexpr Long kKeyCodeRecordLength = 128;
constexpr Long kShiftedKeyRecords = 211;  // record of a shifted key = 211 + its key code

// ---- 3D manipulator ---------------------------------------------------------------------------

extern D3DMATRIX ManipulatorWorld, ManipulatorView, ManipulatorProjection;

// Activates the manipulator in Mode (0 move, 1 scale, 2 rotate) on the screen rectangle X1, Y1
// to X2, Y2 and works out each axis' drag signs for the given view.
void CreateManipulator(Integer Mode, Integer Handle4Code, const D3DVECTOR& EventCodes, const D3DVECTOR& Position,
                       const D3DVECTOR& Rotation, const D3DVECTOR& Scale, Integer X1, Integer Y1, Integer X2,
                       Integer Y2, Single DisplayScale, const D3DMATRIX& View, const D3DMATRIX& Projection,
                       Single Sensitivity, Single PickDepth);
// Refreshes the drag signs for the current view (a tie keeps the previous sign); ResetOrientation
// first zeroes the rotation, sets the scale to 1 and ends a drag.
void UpdateManipulator(bool ResetOrientation, bool ObjectOrder);
void HandleManipulatorPick();  // a left press on a handle starts its drag (ManipulatorDragMode)
void DragManipulator();        // applies the drag; publishes ManipulatorEvent
// Draws the handles in the manipulator's own viewport with its own depth clear.
void DrawManipulator(Single Scale, bool ShowCentre, bool ShowLines, bool ObjectOrder);

// What DrawManipulator needs of the 3D device; holds the engine's procedures, tests record.
struct ManipulatorDrawDevice {
  GUIViewRect (*GetViewport)();
  void (*SetViewport)(const GUIViewRect& View);
  void (*ClearDepth)(const GUIViewRect& Rect);  // depth 1 inside Rect only
  // View transform; lighting, specular and blending off (source colour / inverse source colour
  // for the ghosts); depth test and write on; normals normalised; every light on; the material of
  // the model of asset row MaterialRow and the first texture of row TextureRow on stage 0.
  void (*BeginHandles)(const D3DMATRIX& View, Integer MaterialRow, Integer TextureRow);
  // The grey handle lines: Count lit vertices (colour R, G, B 0.5, alpha 0) as a triangle fan,
  // culling off (it stays off for the handles), wireframe.
  void (*DrawLines)(const D3DMATRIX& World, const D3DVECTOR* Points, Long Count);
  // The first object of the model of asset row GeometryRow, lit and solid, with this world matrix
  // and ambient colour; a ghost is drawn blended.
  void (*DrawHandle)(Integer GeometryRow, const D3DMATRIX& World, Single R, Single G, Single B, bool Ghost);
  void (*EndHandles)();  // culling counter-clockwise, normalising off, blending off
};
extern ManipulatorDrawDevice ManipulatorDraw;
void UseEngineManipulatorDevice();
