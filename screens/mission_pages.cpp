// The static pages of the mission screen's windows: the centre panel's two frames (the preview
// area and the information area; the HUD draws their live content every frame), the pause window
// and the tutorial window's lesson title. The side panels' page paints nothing.
#include <string>

#include "core/mission.h"
#include "engine/graphics.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
void PageText(Integer slot, Integer x, Integer y, const std::string& s) {
  DrawText2D(slot, x, y, s, 0, 10, RGB(255, 255, 255), true);
}
}  // namespace

void PaintHudCentrePage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot) {
  // The white frame holds the preview of saved view 3.
  DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + 16), static_cast<Integer>(Y1 + 10), static_cast<Integer>(X1 + 158),
            static_cast<Integer>(Y2 - 8), RGB(255, 255, 255), RGB(0, 0, 0), 1, 1);
  DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + 166), static_cast<Integer>(Y1 + 10), static_cast<Integer>(X2 - 15),
            static_cast<Integer>(Y2 - 8), RGB(0x22, 0x44, 0x88), RGB(0, 0, 0), 1, 1);
}

void PaintPausePage(Integer X1, Integer Y1, Integer, Integer, Integer SurfaceSlot) {
  PageText(SurfaceSlot, static_cast<Integer>(X1 + 39), static_cast<Integer>(Y1 + 12), "PAUSED");
}

void PaintTutorialPage(Integer X1, Integer Y1, Integer, Integer, Integer SurfaceSlot) {
  const char* title = LessonTitle(Mission.TutorialState.TutorialLesson);
  if (*title) PageText(SurfaceSlot, static_cast<Integer>(X1 + 16), static_cast<Integer>(Y1 + 10), title);
}
