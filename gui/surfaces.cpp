// Window surfaces and their painters. A window's static content is painted once into its own
// off-screen surface, chosen by its WindowKind; the frame drawing then only blits the surface.
// The toolkit paints kinds 1, 2 and 5 itself and hands 1000..1999 to the game screens' painter
// and 2000..2999 to the Shipyard's; every other kind leaves the surface as it is.
#include "core/paths.h"
#include "gui/gui.h"

WindowPainter PaintMenuWindow = nullptr;
WindowPainter PaintShipyardWindow = nullptr;

namespace {
constexpr SurfaceColor kBlack{0x000000};
constexpr SurfaceColor kWhite{0xFFFFFF};

// The saves folder, shortened to keep characters by its head, "..." and its tail.
std::string ShortPath(const std::string& path, size_t keep, size_t head, size_t tail) {
  if (path.size() <= keep) return path;
  return path.substr(0, head) + "..." + path.substr(path.size() - tail);
}

void PaintSavesFolder(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer slot, const std::string& text) {
  GUIDraw.DrawBox2D(slot, X1, Y1, X2, Y2, kBlack, kBlack, 1, 0);
  GUIDraw.DrawText2D(slot, static_cast<Integer>(X1 + 10), static_cast<Integer>(Y1 + 12), text, 0, 10, kWhite, 0);
}
}  // namespace

void PaintWindowSurface(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Kind, Integer SurfaceSlot) {
  if (Kind == 1) {
    PaintSavesFolder(X1, Y1, X2, Y2, SurfaceSlot, "Save to: " + ShortPath(SavesPath, 24, 10, 11));
  } else if (Kind == 2) {
    PaintSavesFolder(X1, Y1, X2, Y2, SurfaceSlot, "Load from: " + ShortPath(SavesPath, 22, 9, 10));
  } else if (Kind == 5) {
    GUIDraw.DrawRoundedBox2D(SurfaceSlot, X1, static_cast<Integer>(Y1 + 5), static_cast<Integer>(X2 - 10),
                             static_cast<Integer>(Y2 - 30), 2, 2, SurfaceColor{0x884422}, SurfaceColor{0x663311}, 1,
                             6);
  } else if (Kind >= 1000 && Kind <= 1999) {
    if (PaintMenuWindow) PaintMenuWindow(X1, Y1, X2, Y2, static_cast<Integer>(Kind - 1000), SurfaceSlot);
  } else if (Kind >= 2000 && Kind <= 2999) {
    if (PaintShipyardWindow) PaintShipyardWindow(X1, Y1, X2, Y2, static_cast<Integer>(Kind - 2000), SurfaceSlot);
  }
}

void RedrawWindow(Integer WindowID) {
  Integer i = FindWindowIndex(WindowID);
  if (i == 0) return;
  const GUIWindow& w = GUIWindows[i];
  PaintWindowSurface(0, 0, w.Width, w.Height, w.Kind, w.SurfaceSlot);
}

void RestoreWindowSurfaces() {
  for (Long i = 1; i <= GUIPanels.Upper(); ++i) GUIPanels[i].Dirty = kTrue;
  for (Long i = 1; i <= GUIWindows.Upper(); ++i) {
    // Copied: a painter may create or close windows.
    GUIWindow w = GUIWindows[i];
    GUIDraw.LoadSurface(w.SurfaceSlot, "BaseBlack", w.Width, w.Height);
    PaintWindowSurface(0, 0, w.Width, w.Height, w.Kind, w.SurfaceSlot);
  }
}

void RepaintDirtyPanels() {
  for (Long i = 1; i <= GUIPanels.Upper(); ++i) {
    GUIPanel p = GUIPanels[i];
    if (!IsTrue(p.Dirty)) continue;
    PaintWindowSurface(p.X, p.Y, p.X2, p.Y2, p.Kind, p.SurfaceSlot);
    GUIPanels[i].Dirty = kFalse;
  }
}
