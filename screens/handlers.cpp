// The settings change handlers: one per GUI event slot, each acting on its element's Command.
// The menus built so far carry no check box, option button, slider, drop-down, list or text box,
// so each handler has nothing to act on yet.
#include "screens/screens.h"

void OnCheckboxChanged() {}
void OnColourDepthChanged() {}
void OnSliderDragged() {}
void OnSliderReleased() {}
void OnDropdownChanged() {}
void OnListClicked() {}
void OnTextBoxChanged() {}
