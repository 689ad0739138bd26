// Fuzzes the GUI's input step: any bytes as a run of input frames (4 bytes each: pointer x and
// y, buttons and actions, one key code) over a screen holding every kind of control, with
// elements removed and the screen rebuilt in between. Captures, selections and text rows must
// stay within their lists.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/mainloop.h"
#include "core/paths.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "platform/files.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

// A data folder with a key-code table typing letters, digits, a space and the file-name
// characters a single-line box refuses.
void PrepareDataFolder() {
  // The folder and key table are made once per process and serve every later input, so only the
  // first call pays for the disk work.
  static bool done = false;
  if (done) return;
  done = true;
  std::string folder = (std::filesystem::temp_directory_path() / "kalvyn-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  DataPath = folder + "/";
  // A lambda without captures can reach only static storage, so the path is copied here. The
  // string is constructed before std::atexit registers the handler, so it is destroyed after the
  // handler has run.
  static std::string removeAtExit;
  removeAtExit = folder;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(removeAtExit, error);
  });
  // 422 is twice 211: record k holds the plain character of key k, and record 211 + k the one in
  // the second half, such as the upper-case letter.
  std::string bytes(422 * 128, '\0');
  // Records count from 1, so record 16 starts at byte 15 * 128 = 1920. Byte 0 becomes 1 and byte 2
  // the character; the rest stay zero.
  auto put = [&](int record, char c) {
    bytes[static_cast<size_t>(record - 1) * 128] = 1;
    bytes[static_cast<size_t>(record - 1) * 128 + 2] = c;
  };
  const char* row = "qwertyuiop";
  // For k = 0 this fills record 16 with 'q', record 227 with 'Q' and record 2 with '1'. The
  // remainder by 10 turns the last digit, k = 9, into '0' in record 11.
  for (int k = 0; k < 10; ++k) {
    put(16 + k, row[k]);
    put(211 + 16 + k, static_cast<char>(row[k] - 32));
    put(2 + k, static_cast<char>('0' + (k + 1) % 10));
  }
  put(57, ' ');
  put(52, '.');
  put(53, '/');
  put(12, '-');
  put(211 + 39, ':');
  WriteFileAtomically(DataPath + "KeyCode.dat", bytes);
}

// Runs at the start of each input and again in mid-run when a frame asks for it, so it may meet
// captures still set by earlier frames.
void BuildScreen() {
  InitGUI();
  CreateWindow(3, 1, 100, 100, 400, 300, StyleFrameWide, 10, 10, 0, true, 0, 0, 1, 1, 60);
  CreateTextBox(1, 1, 1, 10, 10, StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover, StyleTextBoxEditing, 3,
                8, "some words to wrap", false, true);
  CreateTextBox(2, 1, 0, 600, 20, StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover, StyleTextBoxEditing, 1,
                12, "name", true, true);
  CreateComboBox(1, 1, 1, 10, 100, 150, 20, StyleComboDisabled, StyleComboNormal, StyleComboHover, StyleComboRow,
                 StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, 0, 20, 1, true);
  // AddComboItem takes a position in GUIComboBoxes, not an ID, and does nothing when that position
  // is not valid.
  for (Integer k = 1; k <= 3; ++k)
    AddComboItem(1, k, StyleNone, 0, 0, "Item", 0, 0, 0, 10, 0, Double{0}, false);
  Single value = 5;
  CreateSlider(1, 1, 0, 600, 100, 200, 20, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderPressed, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, 0, 10, value, 1, 20, 20, true);
  CreateList(1, 1, 1, 200, 150, 180, StyleListRowDisabled, StyleListRowNormal, StyleListRowHover,
             StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover,
             StyleListFirstSelected, StyleListLastDisabled, StyleListLastNormal, StyleListLastHover,
             StyleListLastSelected, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, 20, 5, 20, 16, 16, true,
             true, true);
  // The rows are added with Select false, so the list is neither scrolled nor given a selection
  // while it fills.
  for (Integer k = 1; k <= 12; ++k) AddListItem(1, k, StyleNone, 0, 0, "Row", 0, 0, 0, 10, 0, Double{0}, false);
  for (Integer b = 0; b < 4; ++b)
    CreateButton(static_cast<Integer>(b + 1), 1, b % 2 == 0 ? Integer{1} : Integer{0}, static_cast<Integer>(10 + 110 * b),
                 250, 100, 30, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover, StyleButtonPressed, StyleNone,
                 0, 0, b, 1, static_cast<Integer>(30 + b), "B", "tip", true);
  CreateCheckBox(1, 1, 0, 600, 300, 20, 20, StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover,
                 StyleCheckBoxPressed, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "C", false, true);
  CreateOptionButton(1, 1, 1, 300, 10, 20, 20, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
                     StyleOptionSelected, StyleOptionMarkOff, StyleOptionMarkOn, 0, 0, "O", 1, false, true);
}

// The remainder spreads the key byte over all eight cases: 13 gives 5 and removes a text box, 7
// falls to the default and closes a window.
void RemoveOne(int which) {
  switch (which % 8) {
    case 0: RemoveButton(0); break;
    case 1: RemoveCheckBox(0); break;
    case 2: RemoveOptionButton(0); break;
    case 3: RemoveComboBox(0); break;
    case 4: RemoveSlider(0); break;
    case 5: RemoveTextBox(1); break;
    case 6: RemoveList(0); break;
    default: CloseWindow(0); break;
  }
}

// Index 0 means that no capture is active; any other index must name an element still in its list.
template <typename T>
bool CaptureOk(Integer index, const List<T>& list) {
  return index == 0 || list.Valid(index);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareDataFolder();
  // Input state is held in globals that outlive a call, so it is reset before the first frame to
  // keep one input from steering the next.
  ResetInputState();
  BuildScreen();
  // One to three bytes left over at the end do not make a frame and are ignored.
  for (size_t at = 0; at + 4 <= size; at += 4) {
    // Scaling the bytes puts x in 0 to 1020 and y in 0 to 765, so the pointer can also leave the
    // window. Key 0 presses nothing, because the key loop below starts at 1.
    const int x = data[at] * 4, y = data[at + 1] * 3, flags = data[at + 2], key = data[at + 3] % 212;
    // The key byte doubles as the choice of element. Bit 0x20 counts only together with 0x10, so a
    // rebuild follows a removal in the same frame.
    if (flags & 0x10) RemoveOne(key);
    if ((flags & 0x30) == 0x30) BuildScreen();
    FrameMs = (flags & 0x40) ? 60 : 20;
    // The movement is taken against the previous frame's position, so these three lines must come
    // before MouseX and MouseY are overwritten.
    MouseMoved = ToVBool(MouseX != x || MouseY != y);
    MouseDX = static_cast<Single>(x - MouseX);
    MouseDY = static_cast<Single>(y - MouseY);
    MouseX = static_cast<Integer>(x);
    MouseY = static_cast<Integer>(y);
    MouseXExact = static_cast<Single>(x);
    MouseYExact = static_cast<Single>(y);
    for (int b = 1; b <= 2; ++b) {
      const bool down = (flags >> (b - 1)) & 1;
      // A release is a button that is up now but was held in the previous frame, so the flag must
      // be worked out before the count is cleared. It lasts one frame, since the next one finds a
      // count of 0.
      MouseReleaseFlags[b] = ToVBool(!down && MouseHeldFrames[b] > 0);
      MouseHeldFrames[b] = down ? MouseHeldFrames[b] + 1 : 0;
    }
    AnyKeyDown = kFalse;
    for (int k = 1; k <= kHighestKeyCode; ++k) {
      // Keys 42 and 14 have flag bits of their own, so they can be held together with the frame's
      // key or across several frames.
      const bool down = k == key || (k == 42 && (flags & 0x04)) || (k == 14 && (flags & 0x08));
      KeyHeldFrames[k] = down ? KeyHeldFrames[k] + 1 : 0;
      if (down) AnyKeyDown = kTrue;
    }
    UpdateGUIInput();

    // The checks run after every frame, so a stale index is caught in the step that left it
    // behind.
    Check(CaptureOk(OpenComboIndex, GUIComboBoxes) && CaptureOk(DragSliderIndex, GUISliders) &&
          CaptureOk(DragListIndex, GUILists) && CaptureOk(FocusTextBoxIndex, GUITextBoxes));
    // A selection of 0 means none and is allowed even when there are items.
    for (Long i = 1; i <= GUIComboBoxes.Upper(); ++i)
      Check(GUIComboBoxes[i].SelectedItem >= 0 && GUIComboBoxes[i].SelectedItem <= GUIComboBoxes[i].Items.Upper());
    for (Long i = 1; i <= GUILists.Upper(); ++i)
      Check(GUILists[i].SelectedItem >= 0 && GUILists[i].SelectedItem <= GUILists[i].Items.Upper());
    for (Long i = 1; i <= GUITextBoxes.Upper(); ++i) {
      const GUITextBox& t = GUITextBoxes[i];
      // A row may be one character longer than the box's column count, but no more.
      for (Long r = 1; r <= t.Lines.Upper(); ++r) Check(static_cast<Long>(t.Lines[r].size()) <= t.Cols + 1);
    }
  }
  return 0;
}
