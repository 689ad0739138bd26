// The game screens' window painter: the static content of a window (titles, labels, frames, fixed
// figures) painted once into the window's own surface, chosen by the page (window kind - 1000).
//
// Every known page first clears its rectangle to black, so a repaint leaves nothing of the old
// content; positions on a page are offsets from the rectangle's corner. An unknown page (the HUD
// side windows' 601 among them) paints nothing and leaves the surface as the toolkit made it.
#include "engine/graphics.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
using PageContent = void (*)(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot);

struct MenuPage {
  Integer Page;
  PageContent Content;  // the page's own texts and frames; none yet while its screen is to come
};

// The pages of the game screens' windows, each with its screen's content painter.
constexpr MenuPage kMenuPages[] = {
    {200, PaintOptionsPage},  // options menu: window 200, (112, 134), 800 x 500, slot 3
    {201, PaintInGameOptionsPage},  // in-game options: window 200 in a mission, (385, 120), 255 x 415, slot 8
    {300, PaintMissionSelectPage},  // mission select: window 300, (112, 134), 800 x 500, slot 3
    {400, PaintEngineeringPage},  // engineering database, by SubMode: window 400, (112, 134), 800 x 500, slot 3
    {500, PaintIntelligencePage},  // intelligence database: window 500, (112, 134), 800 x 500, slot 3
    {600, PaintHudCentrePage},  // HUD centre frame: window 600, (240, 589), 544 x 160, slot 3
    {605, PaintResultsPage},  // mission results: window 605, 500 x 275, slot 6
    {610, PaintPausePage},  // pause: window 20, (450, 350), 124 x 68, slot 10
    {700, PaintUnlockPage},  // technology unlocked: window 700, (112, 134), 800 x 500, slot 3
    {800, PaintTutorialPage},  // tutorial: window 800, (20, 90), 440 x 190, slot 6
};

const MenuPage* FindPage(Integer page) {
  for (const MenuPage& p : kMenuPages)
    if (p.Page == page) return &p;
  return nullptr;
}
}  // namespace

void PaintMenuPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer SurfaceSlot) {
  const MenuPage* page = FindPage(Page);
  if (!page) return;
  DrawBox2D(SurfaceSlot, X1, Y1, X2, Y2, RGB(0, 0, 0), RGB(0, 0, 0), 1, 0);
  if (page->Content) page->Content(X1, Y1, X2, Y2, SurfaceSlot);
}
