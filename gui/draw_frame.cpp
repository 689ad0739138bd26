// The GUI's frame drawing: the frame order, windows with their slide-in, buttons, check boxes,
// option buttons, combo boxes and the open drop-down list.
//
// Every control is drawn again each frame straight onto the back buffer (surface 0); only the
// window surfaces and the full-screen canvas (surface 2) keep painted pixels, and they are just
// blitted here. Controls are placed relative to their window plus its slide offsets and are not
// clipped to it. Drawing writes nothing but the slide offsets and TooltipText.
#include "core/mainloop.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "gui/gui_internal.h"

namespace {
constexpr Integer kBackBuffer = 0;
constexpr Integer kCanvasSlot = 2;
constexpr Long kWhite = 0xFFFFFF;
constexpr Long kGrey = 0x888888;

// Moves one slide offset toward 0 by FrameMs x 0.2 x speed and stops exactly on it.
void StepSlide(Single& offset, Single speed) {
  double step = FrameMs * 0.2 * speed;
  if (offset > 0) {
    double moved = offset - step;
    offset = static_cast<Single>(moved < 0 ? 0 : moved);
  } else if (offset < 0) {
    double moved = offset + step;
    offset = static_cast<Single>(moved > 0 ? 0 : moved);
  }
}

// The caption of a check box or option button: a 14-pixel line centred on the control.
void DrawSideCaption(const std::string& caption, Integer x, Integer y, Integer h) {
  DrawScreenText(x, RoundInt(y + (h - 14) * 0.5), caption, 0, 10, kWhite);
}

template <typename T>
void DrawMark(const T& control, Integer x, Integer y) {
  const GUISprite* mark = control.State == 0 ? &control.MarkOff : (control.State == 2 ? &control.MarkOn : nullptr);
  if (mark) DrawGUISprite(*mark, static_cast<Integer>(x + control.IconX), static_cast<Integer>(y + control.IconY),
                          control.IconW, control.IconH);
}
}  // namespace

Integer SpriteTexture(Integer geometryIndex) {
  if (geometryIndex < 1 || geometryIndex > Geometry.Upper()) return 0;
  return Geometry[geometryIndex].Texture1;
}

Integer ClampParentIndex(Integer ParentIndex) {
  return ParentIndex < 0 || ParentIndex > GUIWindows.Upper() ? Integer{0} : ParentIndex;
}

void PlaceControl(Integer parent, Integer cx, Integer cy, Integer& x, Integer& y) {
  if (parent == 0) {
    x = cx;
    y = cy;
    return;
  }
  const GUIWindow& w = GUIWindows[parent];
  x = RoundInt(static_cast<Single>(ClampToInteger(Long{w.X} + cx)) + w.SlideX);
  y = RoundInt(static_cast<Single>(ClampToInteger(Long{w.Y} + cy)) + w.SlideY);
}

void DrawGUISprite(const GUISprite& sprite, Integer x, Integer y, Integer w, Integer h) {
  if (sprite.Mode == -1) return;
  GUIDraw.DrawSprite(x, y, w, h, SpriteTexture(sprite.GeometryIndex), sprite.U0, sprite.V0, sprite.U1, sprite.V1,
                     sprite.Mode, sprite.A, sprite.R, sprite.G, sprite.B, 0);
}

void DrawGUISpriteNoTexture(GUISprite sprite, Integer x, Integer y, Integer w, Integer h) {
  sprite.GeometryIndex = 0;
  DrawGUISprite(sprite, x, y, w, h);
}

const GUISprite* StateSprite(Integer state, bool hover, const GUISprite& s1, const GUISprite& s2, const GUISprite& s3,
                             const GUISprite& s4) {
  if (hover) return &s3;
  switch (state) {
    case -1: return &s1;
    case 0: return &s2;
    case 1: return &s3;
    case 2: return &s4;
  }
  return nullptr;
}

void DrawScreenText(Integer x, Integer y, const std::string& text, Integer font, Integer size, Long colour) {
  if (text.empty()) return;
  GUIDraw.DrawText2D(kBackBuffer, x, y, text, font, size, SurfaceColor{static_cast<uint32_t>(colour)}, 0);
}

void DrawItemText(const GUIListItem& item, Integer x, Integer y, Long colour) {
  DrawScreenText(static_cast<Integer>(x + item.TextX + 1), static_cast<Integer>(y + item.TextY + 1), item.Text,
                 item.Font, item.FontSize, 0);
  DrawScreenText(static_cast<Integer>(x + item.TextX), static_cast<Integer>(y + item.TextY), item.Text, item.Font,
                 item.FontSize, colour);
}

void DrawGUI() {
  RepaintDirtyPanels();
  DrawTextPanels(0);
  DrawButtons(0);
  DrawSliders(0);
  DrawComboBoxes(0);
  DrawCheckBoxes(0);
  DrawOptionButtons(0);
  DrawTextBoxes(0);
  DrawLists(0);
  // The canvas lies over the top-level controls and under every window.
  GUIDraw.BlitSurface(kBackBuffer, 0, 0, kCanvasSlot, 0, 0, 1024, 768, 1);
  DrawWindows();
  DrawOpenComboList();
}

void DrawWindows() {
  for (Long i = 1; i <= GUIWindows.Upper(); ++i) DrawWindow(static_cast<Integer>(i));
}

void DrawWindow(Integer Index) {
  if (GUIWindows.Empty()) return;
  // Whatever viewport a 3D view left behind, the GUI quads cover the whole screen.
  GUIDraw.SetViewport(0, 0, 1024, 768);
  if (!GUIWindows.Valid(Index) || !IsTrue(GUIWindows[Index].Visible)) return;
  GUIWindow& w = GUIWindows[Index];
  StepSlide(w.SlideX, w.SlideSpeedX);
  StepSlide(w.SlideY, w.SlideSpeedY);
  DrawGUISprite(w.Frame, RoundInt(w.OuterX1 + w.SlideX), RoundInt(w.OuterY1 + w.SlideY), w.OuterW, w.OuterH);
  GUIDraw.BlitSurface(kBackBuffer, RoundInt(w.X + w.SlideX), RoundInt(w.Y + w.SlideY), w.SurfaceSlot, 0, 0, w.Width,
                      w.Height, 1);
  DrawTextPanels(Index);
  DrawButtons(Index);
  DrawSliders(Index);
  DrawComboBoxes(Index);
  DrawCheckBoxes(Index);
  DrawOptionButtons(Index);
  DrawTextBoxes(Index);
  DrawLists(Index);
}

void DrawButtons(Integer ParentIndex) {
  if (GUIButtons.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUIButtons.Upper(); ++i) {
    const GUIButton& b = GUIButtons[i];
    if (b.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, b.X, b.Y, x, y);
    // A pressed or switched-on button keeps its pressed look under the mouse.
    const GUISprite* sprite = StateSprite(b.State, b.State == 0 && IsTrue(b.Hover), b.SpriteDisabled, b.SpriteNormal,
                                          b.SpriteHover, b.SpritePressed);
    if (sprite) DrawGUISprite(*sprite, x, y, b.Width, b.Height);
    DrawGUISprite(b.Icon, static_cast<Integer>(x + b.IconX), static_cast<Integer>(y + b.IconY), b.IconW, b.IconH);
    DrawScreenText(static_cast<Integer>(x + b.CaptionX), static_cast<Integer>(y + b.CaptionY), b.Caption, 0, 10,
                   kWhite);
  }
  // Every button that has rested under the mouse long enough, whatever its parent; the highest
  // index wins.
  for (Long i = 1; i <= GUIButtons.Upper(); ++i)
    if (GUIButtons[i].HoverMs > 120) TooltipText = GUIButtons[i].Tooltip;
}

void DrawCheckBoxes(Integer ParentIndex) {
  if (GUICheckBoxes.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUICheckBoxes.Upper(); ++i) {
    const GUICheckBox& c = GUICheckBoxes[i];
    if (c.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, c.X, c.Y, x, y);
    // A ticked check box shows its hover look under the mouse; the mark still shows it ticked.
    const GUISprite* sprite = StateSprite(c.State, c.State != -1 && IsTrue(c.Hover), c.SpriteDisabled,
                                          c.SpriteNormal, c.SpriteHover, c.SpriteChecked);
    if (sprite) DrawGUISprite(*sprite, x, y, c.Width, c.Height);
    DrawMark(c, x, y);
    DrawSideCaption(c.Caption, static_cast<Integer>(x + c.Width + 5), y, c.Height);
  }
}

void DrawOptionButtons(Integer ParentIndex) {
  if (GUIOptionButtons.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUIOptionButtons.Upper(); ++i) {
    const GUIOptionButton& o = GUIOptionButtons[i];
    if (o.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, o.X, o.Y, x, y);
    const GUISprite* sprite = StateSprite(o.State, o.State == 0 && IsTrue(o.Hover), o.SpriteDisabled,
                                          o.SpriteNormal, o.SpriteHover, o.SpriteSelected);
    if (sprite) DrawGUISprite(*sprite, x, y, o.Width, o.Height);
    DrawMark(o, x, y);
    DrawSideCaption(o.Caption, static_cast<Integer>(x + o.Width), y, o.Height);
  }
}

void DrawComboBoxes(Integer ParentIndex) {
  if (GUIComboBoxes.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUIComboBoxes.Upper(); ++i) {
    const GUIComboBox& c = GUIComboBoxes[i];
    if (c.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, c.X, c.Y, x, y);
    const GUISprite* sprite = StateSprite(c.State, c.State == 0 && IsTrue(c.Hover), c.SpriteDisabled, c.SpriteNormal,
                                          c.SpriteHover, c.RowSprite);
    if (sprite) DrawGUISprite(*sprite, x, y, c.Width, c.Height);
    // A selection beyond the items (or none) shows no item.
    if (!c.Items.Valid(c.SelectedItem)) continue;
    const GUIListItem& item = c.Items[c.SelectedItem];
    DrawGUISprite(item.Icon, static_cast<Integer>(x + item.IconX), static_cast<Integer>(y + item.IconY), item.IconW,
                  item.IconH);
    DrawItemText(item, x, y, c.State == -1 ? kGrey : item.Colour);
  }
}

void DrawOpenComboList() {
  if (!GUIComboBoxes.Valid(OpenComboIndex)) return;
  const GUIComboBox& c = GUIComboBoxes[OpenComboIndex];
  const Long n = c.Items.Upper();
  if (n < 1) return;
  Integer x, y;
  PlaceControl(ClampParentIndex(c.ParentIndex), c.X, c.Y, x, y);
  auto rowY = [&](Long j) { return ClampToInteger(y + Long{c.Height} * j * c.DropDirection); };
  // Row 1 and the first icon bind their textures; every later quad reuses them.
  for (Long j = 1; j <= n; ++j) {
    const GUISprite& row = j == n ? c.LastRowSprite : c.RowSprite;
    if (j == 1)
      DrawGUISprite(row, x, rowY(j), c.Width, c.Height);
    else
      DrawGUISpriteNoTexture(row, x, rowY(j), c.Width, c.Height);
    if (c.HotItem == j) DrawGUISpriteNoTexture(j == n ? c.HotLastRowSprite : c.HotRowSprite, x, rowY(j), c.Width,
                                               c.Height);
  }
  for (Long j = 1; j <= n; ++j) {
    const GUIListItem& item = c.Items[j];
    Integer iconX = static_cast<Integer>(x + item.IconX), iconY = static_cast<Integer>(rowY(j) + item.IconY);
    if (j == 1)
      DrawGUISprite(item.Icon, iconX, iconY, item.IconW, item.IconH);
    else
      DrawGUISpriteNoTexture(item.Icon, iconX, iconY, item.IconW, item.IconH);
    DrawItemText(item, x, rowY(j), item.Colour);
  }
}
