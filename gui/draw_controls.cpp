// Drawing of sliders, text panels, text boxes and lists, by the placement and sprite rules of
// the frame drawing. The slider's value bar is the one element that builds its own vertices: a
// bar coloured from the fill tint through the low colour (at the middle) to the high colour (at
// Max). Text is fixed-pitch, 8 pixels a character on lines 14 pixels apart.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/graphics.h"
#include "gui/gui.h"
#include "gui/gui_internal.h"

namespace {
constexpr Long kWhite = 0xFFFFFF;
constexpr Long kGrey = 0x888888;
constexpr Long kSelection = 0xFF0000;

// Each channel, alpha included, goes from p at t = 0 to q at t = 1. Nothing clamps t, so the
// callers scale it to 0..1 first.
GUIColour Blend(const GUIColour& p, const GUIColour& q, Single t) {
  auto mix = [t](Single a, Single b) { return static_cast<Single>((1.0 - t) * a + double{t} * b); };
  return GUIColour{mix(p.A, q.A), mix(p.R, q.R), mix(p.G, q.G), mix(p.B, q.B)};
}

// GUIColour holds alpha first while ColorARGB takes it last, so the channels are reordered here.
ColorARGBValue Pack(const GUIColour& c) { return ColorARGB(c.R, c.G, c.B, c.A); }

// Where the value lies between Min and Max; a slider without a span has its value at the start.
Single SliderFraction(const GUISlider& s) {
  // Taken in double, so the difference of two large Singles cannot overflow. The negated test
  // below also sends a NaN span to 0, which `span <= 0` would let through.
  double span = double{s.Max} - s.Min;
  if (!(span > 0)) return 0;
  Single frac = static_cast<Single>((double{s.Value} - s.Min) / span);
  // Min 10, Max 30 and Value 15 give 0.25. Only a non-finite result is replaced; the fraction is
  // not clamped, so it lies in 0..1 only while Value lies in Min..Max.
  return std::isfinite(frac) ? frac : 0;
}

// One end of a bar segment: its position along the slider, colour and texture coordinate.
struct BarEnd {
  // A screen x for a horizontal slider, a screen y for a vertical one; t is likewise U or V.
  Integer at;
  ColorARGBValue colour;
  Single t;
};

// Two triangles for the quad between a (left) and b (right). Both run clockwise on screen as long
// as b is not left of a; keep the vertex order when changing this, or the two halves would face
// different ways.
void AddHorizontalSegment(std::vector<GUIScreenVertex>& v, const BarEnd& a, const BarEnd& b, Integer y, Integer h,
                          Single v0, Single v1) {
  auto vertex = [](const BarEnd& end, Long py, Single tv) {
    GUIScreenVertex out;
    out.X = end.at;
    out.Y = static_cast<Single>(py);
    out.Colour = end.colour;
    out.U = end.t;
    out.V = tv;
    return out;
  };
  // Added in Long, since y + h may lie outside the range of Integer.
  Long top = y, bottom = Long{y} + h;
  v.push_back(vertex(a, bottom, v1));
  v.push_back(vertex(a, top, v0));
  v.push_back(vertex(b, bottom, v1));
  v.push_back(vertex(a, top, v0));
  v.push_back(vertex(b, top, v0));
  v.push_back(vertex(b, bottom, v1));
}

// The same quad turned by 90 degrees: a is the upper end and b the lower, the texture's V runs
// along the slider and U across it. The vertex order differs from the horizontal case to keep the
// clockwise winding.
void AddVerticalSegment(std::vector<GUIScreenVertex>& v, const BarEnd& a, const BarEnd& b, Integer x, Integer w,
                        Single u0, Single u1) {
  auto vertex = [](const BarEnd& end, Long px, Single tu) {
    GUIScreenVertex out;
    out.X = static_cast<Single>(px);
    out.Y = end.at;
    out.Colour = end.colour;
    out.U = tu;
    out.V = end.t;
    return out;
  };
  Long left = x, right = Long{x} + w;
  v.push_back(vertex(b, left, u0));
  v.push_back(vertex(a, left, u0));
  v.push_back(vertex(b, right, u1));
  v.push_back(vertex(a, left, u0));
  v.push_back(vertex(a, right, u1));
  v.push_back(vertex(b, right, u1));
}

// The value bar: one segment up to the value, or two when it passes the middle. The vertices go
// into the caller's buffer, which lives on between frames.
void BuildValueBar(const GUISlider& s, Integer x, Integer y, Single frac, std::vector<GUIScreenVertex>& vertices) {
  // From here on the code works along one axis: start, length, t0 and t1 are y, Height and V for a
  // vertical slider, and x, Width and U for any other orientation.
  const bool vertical = s.Orientation == 1;
  const Integer start = vertical ? y : x;
  const Integer length = vertical ? s.Height : s.Width;
  const Single t0 = vertical ? s.Fill.V0 : s.Fill.U0;
  const Single t1 = vertical ? s.Fill.V1 : s.Fill.U1;
  const GUIColour tint{s.Fill.A, s.Fill.R, s.Fill.G, s.Fill.B};
  const bool disabled = s.State == -1;
  // A disabled slider gets the same grey at every vertex, so its gradient vanishes while the bar
  // keeps its length.
  auto colour = [&](const GUIColour& c) { return disabled ? ColorARGB(0.3f, 0.3f, 0.3f, 1) : Pack(c); };

  // With start 100, length 200 and frac 0.75 the bar ends at 250 and its middle lies at 200.
  const Integer atValue = RoundInt(static_cast<Single>(start) + static_cast<Single>(length) * frac);
  const Integer atMiddle = RoundInt(start + length * 0.5);
  // The texture coordinate advances with the value, so a growing bar uncovers more of the texture
  // instead of stretching all of it over a shorter length.
  const Single tValue = static_cast<Single>((1.0 - frac) * t0 + double{frac} * t1);
  const Single tMiddle = static_cast<Single>((double{t0} + t1) * 0.5);

  std::pair<BarEnd, BarEnd> segments[2];
  int count = 0;
  const BarEnd first{start, colour(tint), t0};
  // Colours are interpolated only between the ends of a segment, so a bar past the middle needs a
  // vertex pair there; a single segment would never pass through the low colour.
  if (frac < 0.5f) {
    // The lower half is rescaled to 0..1: frac 0.25 gives t = 0.5, halfway from the tint to the
    // low colour.
    segments[count++] = {first, {atValue, colour(Blend(tint, s.FillColourLow, frac / 0.5f)), tValue}};
  } else {
    segments[count++] = {first, {atMiddle, colour(s.FillColourLow), tMiddle}};
    // At exactly 0.5 the first segment is the whole bar, and a second one would have no length.
    if (frac > 0.5f)
      segments[count++] = {{atMiddle, colour(s.FillColourLow), tMiddle},
                           {atValue, colour(Blend(s.FillColourLow, s.FillColourHigh, (frac - 0.5f) / 0.5f)), tValue}};
  }
  // clear() keeps the vector's capacity. At most two segments of six vertices follow, so the
  // buffer soon stops allocating.
  vertices.clear();
  for (int k = 0; k < count; ++k) {
    const auto& [a, b] = segments[k];
    if (vertical)
      AddVerticalSegment(vertices, a, b, x, s.Width, s.Fill.U0, s.Fill.U1);
    else
      AddHorizontalSegment(vertices, a, b, y, s.Height, s.Fill.V0, s.Fill.V1);
  }
}

// One buffer shared by all sliders. BuildValueBar overwrites it, so each bar has to be handed to
// the draw device before the next is built.
std::vector<GUIScreenVertex> BarVertices;

// The selection band of line j of an edited text box, and its selected characters again in white.
void DrawSelection(const GUITextBox& t, Integer x, Integer y, Long j) {
  // The caret may stand before or after the anchor. The swap puts the earlier position, by row and
  // then by column, into (sc, sr) and the later one into (ec, er).
  Long sc = t.CaretCol, sr = t.CaretRow, ec = t.AnchorCol, er = t.AnchorRow;
  if (er < sr || (er == sr && ec < sc)) {
    std::swap(sc, ec);
    std::swap(sr, er);
  }
  const std::string& line = t.Lines[j];
  const Long length = static_cast<Long>(line.size());
  Long first = 0, count = 0;
  // Columns count from 1 and both ends are included: sc = 3 and ec = 6 select four characters.
  // Characters beyond Cols are never selected.
  for (Long k = 1; k <= length; ++k) {
    bool selected = false;
    if (k <= t.Cols) {
      if (sr == er)
        selected = j == er && k >= sc && k <= ec;
      else
        selected = (j == sr && k >= sc) || (j > sr && j < er) || (j == er && k <= ec);
    }
    if (!selected) continue;
    // The selected columns of one line are always adjacent, so the first one and a count describe
    // them fully.
    if (count == 0) first = k;
    ++count;
  }
  Long bandX, bandW;
  if (count > 0) {
    // The 5 is the text's left inset in DrawTextBoxes, so the band lines up with the characters:
    // first = 3 and count = 4 give x + 21 and a width of 32.
    bandX = x + 5 + 8 * (first - 1);
    bandW = 8 * count;
  } else if (sc == ec && sr == er && j == er) {
    // The caret after the end of the line: one empty cell.
    bandX = x + 5 + 8 * (ec - 1);
    bandW = 8;
  } else {
    // Lines outside the selection get no band, nor does an empty line inside a selection that
    // spans several rows.
    return;
  }
  const Long top = y + 14 * (j - 1);
  // The band covers characters that DrawTextBoxes has already drawn, which is why the selected
  // ones are drawn again afterwards.
  GUIDraw.DrawBox2D(0, ClampToInteger(bandX), ClampToInteger(top + 4), ClampToInteger(bandX + bandW),
                    ClampToInteger(top + 16), SurfaceColor{kSelection}, SurfaceColor{kSelection}, 1, 0);
  // For the empty caret cell first is still 0, and substr would throw on the start position first
  // - 1.
  if (count > 0)
    DrawScreenText(ClampToInteger(bandX), ClampToInteger(top + 2),
                   line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(count)), 0, 10, kWhite);
}
}  // namespace

// Track, value bar, knob and knob mark are drawn in that order, each over the one before.
void DrawSliders(Integer ParentIndex) {
  if (GUISliders.Empty()) return;
  // An index outside the window list becomes 0, which selects the top-level controls.
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUISliders.Upper(); ++i) {
    const GUISlider& s = GUISliders[i];
    if (s.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, s.X, s.Y, x, y);
    // StateSprite lets hover override the state, so hover is passed on only in state 0; a disabled
    // or pressed slider keeps its own look under the mouse.
    const bool hover = s.State == 0 && IsTrue(s.Hover);
    const GUISprite* track =
        StateSprite(s.State, hover, s.TrackDisabled, s.TrackNormal, s.TrackHover, s.TrackPressed);
    if (track) DrawGUISprite(*track, x, y, s.Width, s.Height);

    const Single frac = SliderFraction(s);
    // Mode -1 means no sprite, as in DrawGUISprite; the bar does not go through that function and
    // has to test it itself.
    if (s.Fill.Mode != -1) {
      BuildValueBar(s, x, y, frac, BarVertices);
      GUIDraw.DrawBar(s.Fill.Mode, SpriteTexture(s.Fill.GeometryIndex), BarVertices.data(),
                      static_cast<Long>(BarVertices.size()));
    }

    // The knob travels the track's length less its own, so it stays inside at both ends. With
    // Width 200, KnobWidth 20 and frac 0.25 it starts at x + 45, while the bar ends at x + 50.
    // Across the track it is centred.
    Integer kx, ky;
    if (s.Orientation == 1) {
      kx = RoundInt(x + (s.Width - s.KnobWidth) * 0.5);
      ky = RoundInt(static_cast<Single>(y) + static_cast<Single>(s.Height - s.KnobHeight) * frac);
    } else {
      kx = RoundInt(static_cast<Single>(x) + static_cast<Single>(s.Width - s.KnobWidth) * frac);
      ky = RoundInt(y + (s.Height - s.KnobHeight) * 0.5);
    }
    const GUISprite* knob = StateSprite(s.State, hover, s.KnobDisabled, s.KnobNormal, s.KnobHover, s.KnobPressed);
    if (knob) DrawGUISprite(*knob, kx, ky, s.KnobWidth, s.KnobHeight);
    if (s.State == 2) DrawGUISprite(s.KnobMark, kx, ky, s.KnobWidth, s.KnobHeight);
  }
}

void DrawTextPanels(Integer ParentIndex) {
  if (GUITextPanels.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUITextPanels.Upper(); ++i) {
    const GUITextPanel& p = GUITextPanels[i];
    if (p.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, p.X, p.Y, x, y);
    DrawGUISprite(p.Background, x, y, p.Width, p.Height);
    for (Long j = 1; j <= p.Lines.Upper(); ++j) {
      DrawScreenText(static_cast<Integer>(x + 6), ClampToInteger(y + 14 * j - 11), p.Lines[j], 0, 10, 0);
      DrawScreenText(static_cast<Integer>(x + 5), ClampToInteger(y + 14 * j - 12), p.Lines[j], 0, 10, kWhite);
    }
  }
}

void DrawTextBoxes(Integer ParentIndex) {
  if (GUITextBoxes.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUITextBoxes.Upper(); ++i) {
    const GUITextBox& t = GUITextBoxes[i];
    if (t.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, t.X, t.Y, x, y);
    const GUISprite* sprite = StateSprite(t.State, t.State == 0 && IsTrue(t.Hover), t.SpriteDisabled, t.SpriteNormal,
                                          t.SpriteHover, t.SpriteEditing);
    if (sprite) DrawGUISprite(*sprite, x, y, t.Width, t.Height);
    // StateSprite returns no sprite for such a state, and the text is left out as well.
    if (t.State < -1 || t.State > 2) continue;
    const Long colour = t.State == -1 ? kGrey : kWhite;
    for (Long j = 1; j <= t.Lines.Upper(); ++j) {
      DrawScreenText(static_cast<Integer>(x + 5), ClampToInteger(y + 2 + 14 * (j - 1)), t.Lines[j], 0, 10, colour);
      // This has to follow the line's own text, as the band is painted over it.
      if (t.State == 2) DrawSelection(t, x, y, j);
    }
  }
}

// Row backgrounds and highlights come first, then the items, then the thumb. The two passes over
// the rows must stay apart: icons drawn between the rows would replace the texture that the later
// rows reuse.
void DrawLists(Integer ParentIndex) {
  if (GUILists.Empty()) return;
  Integer parent = ClampParentIndex(ParentIndex);
  for (Long i = 1; i <= GUILists.Upper(); ++i) {
    const GUIList& l = GUILists[i];
    if (l.ParentIndex != parent) continue;
    Integer x, y;
    PlaceControl(parent, l.X, l.Y, x, y);
    const Long n = l.Items.Upper();
    const bool hover = l.State == 0 && IsTrue(l.Hover);
    // The item shown in visible row r: with ScrollPos 4, row 1 shows item 4 and row 3 item 6. The
    // result may lie beyond the items.
    auto itemAt = [&](Long r) { return RoundLong(r + double{l.ScrollPos} - 1); };
    auto rowY = [&](Long r) { return ClampToInteger(y + Long{l.RowHeight} * (r - 1)); };
    // A selection beyond the items (or none) highlights no row.
    const bool selection = l.SelectedItem >= 1 && l.SelectedItem <= n;

    for (Long r = 1; r <= l.VisibleRows; ++r) {
      // With a single visible row, the first-row sprites are used and not the last-row ones.
      const bool firstRow = r == 1, lastRow = r == l.VisibleRows && r != 1;
      const GUISprite& d = firstRow ? l.FirstRowDisabled : (lastRow ? l.LastRowDisabled : l.RowDisabled);
      const GUISprite& m = firstRow ? l.FirstRowNormal : (lastRow ? l.LastRowNormal : l.RowNormal);
      const GUISprite& h = firstRow ? l.FirstRowHover : (lastRow ? l.LastRowHover : l.RowHover);
      const GUISprite& s = firstRow ? l.FirstRowSelected : (lastRow ? l.LastRowSelected : l.RowSelected);
      const GUISprite* row = StateSprite(l.State, hover, d, m, h, s);
      // Row 1 binds the row texture; the later rows and every highlight reuse it.
      if (row) {
        if (firstRow)
          DrawGUISprite(*row, x, rowY(r), l.Width, l.RowHeight);
        else
          DrawGUISpriteNoTexture(*row, x, rowY(r), l.Width, l.RowHeight);
      }
      // The highlight is laid over the row's ordinary sprite and takes the first, middle or last
      // variant of its position.
      if (selection && itemAt(r) == l.SelectedItem) DrawGUISpriteNoTexture(s, x, rowY(r), l.Width, l.RowHeight);
    }

    for (Long r = 1; r <= l.VisibleRows; ++r) {
      const Long k = itemAt(r);
      // Rows past the end of a short list keep their background but show no item.
      if (k < 1 || k > n) continue;
      const GUIListItem& item = l.Items[k];
      Integer iconX = static_cast<Integer>(x + item.IconX), iconY = static_cast<Integer>(rowY(r) + item.IconY);
      if (r == 1)
        DrawGUISprite(item.Icon, iconX, iconY, item.IconW, item.IconH);
      else
        DrawGUISpriteNoTexture(item.Icon, iconX, iconY, item.IconW, item.IconH);
      DrawItemText(item, x, rowY(r), item.Colour);
    }

    // The thumb runs from 0.1 x ThumbH below the top (first item on top) to 1.1 x ThumbH above
    // the bottom (last page shown); a list that needs no scrolling keeps it at the top.
    Single frac = 0;
    // With 20 items and 5 visible rows the divisor is 15, so ScrollPos 16 gives 1. The condition
    // also keeps the divisor above 0.
    if (n > l.VisibleRows)
      frac = std::clamp(static_cast<Single>((double{l.ScrollPos} - 1) / (n - l.VisibleRows)), Single{0}, Single{1});
    // A NaN passes through std::clamp unchanged, so it is caught here.
    if (!std::isfinite(frac)) frac = 0;
    const Integer tx = RoundInt(x + l.Width - l.ThumbW * 0.5 - l.Width * 9.0 / 128.0);
    const Single travel = static_cast<Single>((l.Height - 1.2 * l.ThumbH) * frac);
    const Integer ty = RoundInt(y + 0.1 * l.ThumbH + travel);
    // The thumb follows ScrollBarState, not the list's State, so either can be disabled without
    // the other.
    const GUISprite* thumb = StateSprite(l.ScrollBarState, l.ScrollBarState == 0 && IsTrue(l.ThumbHovered),
                                         l.ThumbDisabled, l.ThumbNormal, l.ThumbHover, l.ThumbDragged);
    if (thumb) DrawGUISprite(*thumb, tx, ty, l.ThumbW, l.ThumbH);
    if (l.ScrollBarState == 2) DrawGUISprite(l.ThumbMark, tx, ty, l.ThumbW, l.ThumbH);
  }
}
