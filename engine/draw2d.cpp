// 2D drawing on the surface table: text, lines, boxes and blits. Slot 0 is the frame (drawn with
// GL); slots 1..11 are CPU images. Every operation sets all it uses, so nothing carries over
// between calls but the font's last size.
#include <algorithm>

#include "engine/graphics.h"
#include "engine/raster2d.h"
#include "platform/gl_images.h"
#include "platform/text.h"

// Each drawing call is first reported to the recorder, if one is set, and then its slot number is
// looked up in Surfaces. Lines and boxes become pixel spans, while text and blits go straight to
// the platform functions; each path picks a frame or an image version by comparing with
// kFrameSurface. Reporting comes before the slot is checked, so calls on an empty or invalid slot
// are recorded though they paint nothing. The two span lists are shared by all shapes, so one
// shape must be painted before the next is built.
std::array<FontEntry, 8> Fonts;

namespace {

std::function<void(const Draw2DCall&)> Recorder;
// Scratch lists kept between calls to reuse their memory; each user clears them first, or spans of
// the previous shape would be painted again.
std::vector<PixelSpan> Outline, Fill;

// Takes the corners as int because a sum such as x + width can leave the range of Integer; it is
// then clamped instead of wrapping round.
Draw2DCall Call(Draw2DCall::Kind kind, Integer surface, int x1, int y1, int x2, int y2, SurfaceColor colour) {
  Draw2DCall call;
  call.kind = kind;
  call.surface = surface;
  call.x1 = ClampToInteger(x1);
  call.y1 = ClampToInteger(y1);
  call.x2 = ClampToInteger(x2);
  call.y2 = ClampToInteger(y2);
  call.colour = colour;
  return call;
}

void Record(Draw2DCall::Kind kind, Integer surface, int x1, int y1, int x2, int y2, SurfaceColor colour) {
  if (Recorder) Recorder(Call(kind, surface, x1, y1, x2, y2, colour));
}

// Red sits in the low byte, so 0xFF8040 gives red 64, green 128 and blue 255; bits above the third
// byte are dropped.
PixelColour ToPixel(SurfaceColor colour) {
  return PixelColour{static_cast<uint8_t>(colour.value & 255), static_cast<uint8_t>((colour.value >> 8) & 255),
                     static_cast<uint8_t>((colour.value >> 16) & 255)};
}

// The surface's image, kFrameSurface for the frame, or 0 when the slot holds nothing.
ImageId Target(Integer surface) {
  // The range test must come before the lookup, since callers pass slot numbers on unchecked.
  if (surface < 0 || surface >= kSurfaceSlots) return 0;
  return Surfaces[surface].Surface;
}

void PaintSpans(ImageId target, const std::vector<PixelSpan>& spans, SurfaceColor colour) {
  if (spans.empty()) return;
  if (target == kFrameSurface) FillFrameSpans(spans, ToPixel(colour));
  else FillImageSpans(target, spans, ToPixel(colour));
}

void PaintText(ImageId target, int x, int y, const std::string& text, const TextStyle& style, SurfaceColor colour) {
  if (target == kFrameSurface) DrawTextOnFrame(x, y, text, style, ToPixel(colour));
  else DrawTextOnImage(target, x, y, text, style, ToPixel(colour));
}

// Corner sizes of 0 are how DrawBox2D asks for a plain box.
void PaintBox(Integer surface, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight,
              SurfaceColor lineColour, SurfaceColor fillColour, int lineWidth, int fillStyle) {
  ImageId target = Target(surface);
  if (!target) return;
  Outline.clear();
  Fill.clear();
  BoxSpans(x1, y1, x2, y2, cornerWidth, cornerHeight, lineWidth, fillStyle, Outline, Fill);
  // The fill goes first so that the outline stays on top wherever the two overlap.
  PaintSpans(target, Fill, fillColour);
  PaintSpans(target, Outline, lineColour);
}

}  // namespace

void SetDraw2DRecorder(std::function<void(const Draw2DCall&)> recorder) { Recorder = std::move(recorder); }

// Ignores an index outside the table. The size of 10 lasts only until DrawText2D stores the size
// of its own call.
void SetupFont(Integer index, const std::string& face, bool bold, bool italic, bool underline) {
  if (index < 0 || index >= static_cast<Integer>(Fonts.size())) return;
  FontEntry& font = Fonts[index];
  font.Created = true;
  font.Face = face;
  font.Size = 10;
  font.Bold = bold;
  font.Italic = italic;
  font.Underline = underline;
}

void DrawText2D(Integer surface, Integer x, Integer y, const std::string& text, Integer font, Integer size,
                SurfaceColor colour, bool shadow) {
  // Empty text leaves before the recorder, so unlike a call with a bad font or slot it is not
  // recorded.
  if (text.empty()) return;
  if (Recorder) {
    Draw2DCall call = Call(Draw2DCall::Text, surface, x, y, x, y, colour);
    call.text = text;
    call.font = font;
    call.size = size;
    call.shadow = shadow;
    Recorder(call);
  }
  if (font < 0 || font >= static_cast<Integer>(Fonts.size())) return;
  ImageId target = Target(surface);
  if (!target) return;
  FontEntry& entry = Fonts[font];
  // Style bits are 1 for bold and 2 for italic, so both give 3. A size of 12 points becomes 16
  // pixels, and 8 points become 10.67, rounded to 11.
  entry.Size = size;
  // Point sizes at 96 pixels per inch; "Symbol" has no face of its own here.
  TextStyle style{(entry.Bold ? 1 : 0) + (entry.Italic ? 2 : 0), RoundInt(size * 96.0 / 72.0), entry.Underline};
  // The shadow is painted before the text, one pixel right and down, so the letters cover it where
  // they meet.
  if (shadow) PaintText(target, x + 1, y + 1, text, style, RGB(6, 6, 6));
  PaintText(target, x, y, text, style, colour);
}

void DrawLine2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, SurfaceColor colour, Integer width) {
  // The record holds the ends and the colour but not the line's width.
  Record(Draw2DCall::Line, surface, x1, y1, x2, y2, colour);
  ImageId target = Target(surface);
  if (!target) return;
  Outline.clear();
  LineSpans(x1, y1, x2, y2, width, Outline);
  PaintSpans(target, Outline, colour);
}

void DrawBox2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, SurfaceColor lineColour,
               SurfaceColor fillColour, Integer lineWidth, Integer fillStyle) {
  // Only the line colour is recorded; the fill colour, line width and fill style are not.
  Record(Draw2DCall::Box, surface, x1, y1, x2, y2, lineColour);
  PaintBox(surface, x1, y1, x2, y2, 0, 0, lineColour, fillColour, lineWidth, fillStyle);
}

void DrawRoundedBox2D(Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, Integer cornerWidth,
                      Integer cornerHeight, SurfaceColor lineColour, SurfaceColor fillColour, Integer lineWidth,
                      Integer fillStyle) {
  Record(Draw2DCall::RoundedBox, surface, x1, y1, x2, y2, lineColour);
  PaintBox(surface, x1, y1, x2, y2, cornerWidth, cornerHeight, lineColour, fillColour, lineWidth, fillStyle);
}

// Clips the rectangle to both surfaces before copying. Each step moves the source and destination
// edges together, so every remaining pixel lands where it would have without clipping.
void BlitSurface(Integer dest, Integer x, Integer y, Integer source, Integer sx, Integer sy, Integer width,
                 Integer height, bool transparent) {
  if (Recorder) {
    Draw2DCall call = Call(Draw2DCall::Blit, dest, x, y, x + width, y + height, SurfaceColor{});
    call.source = source;
    call.sourceX = sx;
    call.sourceY = sy;
    call.width = width;
    call.height = height;
    call.transparent = transparent;
    Recorder(call);
  }
  ImageId to = Target(dest), from = Target(source);
  if (!to || !from) return;
  int left = sx, top = sy, right = sx + width, bottom = sy + height;
  int dx = x, dy = y;
  // Clipped to the destination: a negative position cuts the source's left or top.
  if (dy < 0) {
    // Subtracting a negative position moves the source edge inwards: at y = -10 a 38-high blit
    // from row 0 starts at row 10 and keeps 28 rows.
    top -= dy;
    dy = 0;
  }
  if (dx < 0) {
    left -= dx;
    dx = 0;
  }
  const SurfaceDesc& destSize = Surfaces[dest].Desc;
  // Cuts the overhang: 38 rows placed at 80 on a surface 100 high reach 118, so bottom drops by
  // 18. Slot 0 needs its size in Desc as well, because the frame is clipped the same way.
  if (dy + (bottom - top) > destSize.Height) bottom -= dy + (bottom - top) - destSize.Height;
  if (dx + (right - left) > destSize.Width) right -= dx + (right - left) - destSize.Width;
  // Clipped to the source as well: what lies outside the source surface draws nothing.
  const SurfaceDesc& sourceSize = Surfaces[source].Desc;
  // DrawCursor relies on this near the screen's edge: reading the frame from x = -14 moves the
  // destination to 14 and copies the 24 columns that exist. The right edge in the destination does
  // not move, so the clip above still holds.
  if (left < 0) {
    dx -= left;
    left = 0;
  }
  if (top < 0) {
    dy -= top;
    top = 0;
  }
  right = std::min(right, static_cast<int>(sourceSize.Width));
  bottom = std::min(bottom, static_cast<int>(sourceSize.Height));
  // Also catches a width or height of zero or less, so the copy functions receive only positive
  // sizes.
  if (right <= left || bottom <= top) return;
  int w = right - left, h = bottom - top;
  // DrawImageOnFrame takes the source rectangle before the destination position; the other three
  // take the destination first.
  if (to == kFrameSurface && from == kFrameSurface) CopyFrameRect(dx, dy, left, top, w, h, transparent);
  else if (to == kFrameSurface) DrawImageOnFrame(from, left, top, w, h, dx, dy, transparent);
  else if (from == kFrameSurface) CopyFrameToImage(to, dx, dy, left, top, w, h, transparent);
  else CopyImageRect(to, dx, dy, from, left, top, w, h, transparent);
}
