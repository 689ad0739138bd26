// The message box and the question box: window 20 in surface slot 10 with text panel 20 showing
// a message record, and the OK / Cancel or Close buttons 20 and 25. The dialogs only build
// elements and raise ModalFloor to their own window; the screens' dispatchers act on the
// buttons' commands and close the window.
#include "core/settings.h"
#include "gui/gui.h"

namespace {
constexpr Integer kDialogID = 20;
constexpr Integer kDialogSlot = 10;
constexpr Integer kOkButtonID = 20;
constexpr Integer kCancelButtonID = 25;

struct DialogSprites {
  GUISprite disabled, normal, hover, pressed, okIcon, cancelIcon;
};

DialogSprites MakeDialogSprites() {
  auto cell = [](Single a, Single r, Single g, Single b) {
    return MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, a, r, g, b);
  };
  DialogSprites s;
  s.disabled = cell(0.5f, 0.5f, 0.5f, 0.5f);
  s.normal = cell(0.75f, 0.3f, 0.5f, 0.8f);
  s.hover = cell(0.75f, 0.7f, 0.85f, 1);
  s.pressed = cell(0.75f, 1, 0.7f, 0.7f);
  s.okIcon = MakeSprite(GeomGUIBasic, 0, 0, 0, 0.125f, 0.125f, 1, 1, 1, 1);
  s.cancelIcon = MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1);
  return s;
}

// The window and its text panel; a dialog already open keeps its window and gets a new panel.
void CreateDialogWindow(Integer X, Integer Y, Integer RecordNo, const std::string& FileName) {
  GUISprite frame = MakeSprite(static_cast<Integer>(GeomGUIMenu + 1), 1, 0, 0, 1, 0.5f, 0.6f, 0.3f, 0.5f, 0.8f);
  CreateWindow(kDialogSlot, kDialogID, X, Y, 340, 110, frame, 10, 10, 0, false, 0, 0, 1, 1, 0);
  GUISprite background = MakeSprite(GeomGUINull, -1, 0, 0, 1, 1, 1, 0.15f, 0.15f, 0.15f);
  CreateTextPanel(kDialogID, kDialogID, 10, 10, FileName, background, 3, 40, RecordNo, std::string());
}

// The floor is the dialog's own window, wherever it stands, so the dialog always takes input.
void RaiseModalFloor() { ModalFloor = FindWindowIndex(kDialogID); }
}  // namespace

void ShowQuestionBox(Integer X, Integer Y, Integer RecordNo, Integer OkCommand, const std::string& FileName,
                     const std::string& OkTooltip, bool KeepModal, Integer CancelCommand) {
  CreateDialogWindow(X, Y, RecordNo, FileName);
  DialogSprites s = MakeDialogSprites();
  CreateButton(kOkButtonID, OkCommand, kDialogID, 65, 65, 100, 40, s.disabled, s.normal, s.hover, s.pressed, s.okIcon,
               32, 32, 0, 0, 21, "", OkTooltip, true);
  Integer cancel = CancelCommand >= 0 ? CancelCommand : (KeepModal ? Integer{51} : Integer{50});
  CreateButton(kCancelButtonID, cancel, kDialogID, 175, 65, 100, 40, s.disabled, s.normal, s.hover, s.pressed,
               s.cancelIcon, 32, 32, 0, 0, 49, "", "Cancel", true);
  RaiseModalFloor();
}

void ShowMessageBox(Integer X, Integer Y, Integer RecordNo, const std::string& FileName, bool KeepModal,
                    bool PlainClose) {
  CreateDialogWindow(X, Y, RecordNo, FileName);
  DialogSprites s = MakeDialogSprites();
  Integer close = PlainClose ? Integer{1} : (KeepModal ? Integer{51} : Integer{50});
  CreateButton(kCancelButtonID, close, kDialogID, 120, 65, 100, 40, s.disabled, s.normal, s.hover, s.pressed,
               s.cancelIcon, 32, 32, 0, 0, 0, "", "Close this Message", true);
  RaiseModalFloor();
}
