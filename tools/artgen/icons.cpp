// Icon drawings. Coordinates inside a cell run from -1 to 1 on both axes (y downwards); a pen
// maps them to the cell's pixels and scales line widths with the cell.
#include "icons.h"

#include <cmath>
#include <functional>
#include <map>

namespace palette {
// A const at namespace scope is private to its source file by default. The extern declarations in
// icons.h, included above, give these colours external linkage so that pictures.cpp can link to
// them.
const Colour kLine = Rgb255(214, 240, 255);
const Colour kCyan = Rgb255(70, 200, 255);
const Colour kDeep = Rgb255(38, 58, 84);
const Colour kAmber = Rgb255(255, 178, 56);
const Colour kGreen = Rgb255(96, 232, 128);
const Colour kRed = Rgb255(255, 84, 64);
const Colour kViolet = Rgb255(190, 120, 255);
}  // namespace palette

namespace {

using namespace palette;
// Used for the radians that cos and sin take. The angles handed to Arc are in degrees, so the two
// must not be mixed.
constexpr float kPi = 3.14159265f;

// Maps cell units to canvas pixels. The canvas is borrowed, not owned, and the drawing methods can
// be const because they change only what c points to. A Pen is cheap to build, so a smaller one
// can be made to place a drawing inside another icon.
struct Pen {
  Canvas* c;
  float ox, oy, half;  // centre and half size in pixels
  // For a 64 pixel cell at x = 0, DrawIcon sets ox = 32 and half = 26.88, so u = -1 lands on 5.12
  // and u = 1 on 58.88.
  float X(float u) const { return ox + u * half; }
  float Y(float v) const { return oy + v * half; }
  // Lengths are scaled but not shifted by the centre, which is why radii and widths go through
  // here and not through X or Y. In a 64 pixel cell 0.13 becomes about 3.5 pixels.
  float W(float w) const { return w * half; }
  void Line(float x0, float y0, float x1, float y1, float w, const Colour& col) const {
    Fill(*c, Segment(X(x0), Y(y0), X(x1), Y(y1), W(w)), col);
  }
  // Joins consecutive points of a flat x, y list into an open path. Stepping by two values makes
  // the end of one segment the start of the next: six values give segments at i = 0 and i = 2.
  // With fewer than two points nothing is drawn. The test adds to i because subtracting from the
  // unsigned size would wrap on a short list.
  void Lines(std::initializer_list<float> xy, float w, const Colour& col) const {
    std::vector<float> p(xy);
    for (size_t i = 0; i + 3 < p.size(); i += 2) Line(p[i], p[i + 1], p[i + 2], p[i + 3], w, col);
  }
  void Disc(float x, float y, float r, const Colour& col) const { Fill(*c, Circle(X(x), Y(y), W(r)), col); }
  // The leading :: is needed because inside Pen the plain name Ring finds this method and not the
  // shape function.
  void Ring(float x, float y, float r, float w, const Colour& col) const { Fill(*c, ::Ring(X(x), Y(y), W(r), W(w)), col); }
  // The angles are passed on in degrees. Since y runs downwards they turn clockwise on screen from
  // the right, so 270 points up. To cross the zero direction, callers let the end run past 360, as
  // in 300 to 540.
  void Arc(float x, float y, float r, float w, float a0, float a1, const Colour& col) const {
    Fill(*c, ArcBand(X(x), Y(y), W(r), W(w), a0, a1), col);
  }
  // Reads the list as alternating x and y and returns a shape already in pixels. Whatever is
  // applied to it afterwards, such as the width in PolyOutline, must therefore be in pixels too.
  // The list needs an even number of values to keep the pairs intact.
  Shape PolyShape(std::initializer_list<float> xy) const {
    std::vector<float> p;
    bool isX = true;
    for (float v : xy) {
      p.push_back(isX ? X(v) : Y(v));
      isX = !isX;
    }
    return Polygon(p);
  }
  void Poly(std::initializer_list<float> xy, const Colour& col) const { Fill(*c, PolyShape(xy), col); }
  void PolyOutline(std::initializer_list<float> xy, float w, const Colour& col) const {
    Fill(*c, Outline(PolyShape(xy), W(w)), col);
  }
  void Box(float x0, float y0, float x1, float y1, float r, const Colour& col) const {
    Fill(*c, RoundRect(X(x0), Y(y0), X(x1), Y(y1), W(r)), col);
  }
  void BoxOutline(float x0, float y0, float x1, float y1, float r, float w, const Colour& col) const {
    Fill(*c, Outline(RoundRect(X(x0), Y(y0), X(x1), Y(y1), W(r)), W(w)), col);
  }
  // The glow size is a fixed 0.25 units whatever the radius, about 6.7 pixels in a 64 pixel cell.
  // A small disc therefore gets a glow wide in proportion to itself.
  void Halo(float x, float y, float r, const Colour& col) const { Glow(*c, Circle(X(x), Y(y), W(r)), col, W(0.25f)); }
};

constexpr float kW = 0.13f;  // standard line width: about 4 pixels at 64, 2 at 32

// --- building blocks ---

void Crosshair(const Pen& p, const Colour& col) {
  p.Ring(0, 0, 0.55f, kW, col);
  // The four ticks run from 0.95 in to 0.3, so they cross the ring at 0.55 and leave a gap round
  // the centre dot.
  p.Line(0, -0.95f, 0, -0.3f, kW, col);
  p.Line(0, 0.3f, 0, 0.95f, kW, col);
  p.Line(-0.95f, 0, -0.3f, 0, kW, col);
  p.Line(0.3f, 0, 0.95f, 0, kW, col);
  // The dot stays amber whatever colour the caller picks for the rest.
  p.Disc(0, 0, 0.1f, kAmber);
}

// The factor s scales the points about the cell centre but not the edge width. With s = 0.9 the
// top sits at -0.855 and the lower tip at 0.81. The fill goes first so that the edge lies on top,
// and both point lists must stay identical.
void ShieldShape(const Pen& p, float s, const Colour& fill, const Colour& edge) {
  p.Poly({-0.7f * s, -0.75f * s, 0, -0.95f * s, 0.7f * s, -0.75f * s, 0.65f * s, 0.1f * s, 0, 0.9f * s, -0.65f * s, 0.1f * s}, fill);
  p.PolyOutline({-0.7f * s, -0.75f * s, 0, -0.95f * s, 0.7f * s, -0.75f * s, 0.65f * s, 0.1f * s, 0, 0.9f * s, -0.65f * s, 0.1f * s},
                kW * 0.9f, edge);
}

// Draws eight teeth 45 degrees apart, then a ring over their roots. The teeth reach past the
// nominal radius to 1.12 r, so r = 0.6 needs about 0.67 units of room. The middle is left for the
// caller, who may add a hub disc afterwards.
void Gear(const Pen& p, float r, const Colour& col) {
  for (int k = 0; k < 8; ++k) {
    const float a = k * kPi / 4;
    p.Line(std::cos(a) * r * 0.7f, std::sin(a) * r * 0.7f, std::cos(a) * r * 1.12f, std::sin(a) * r * 1.12f, r * 0.32f, col);
  }
  p.Ring(0, 0, r * 0.72f, r * 0.34f, col);
}

// The point (x1, y1) is where the shaft ends, not the tip, which lies a further 0.6 head along the
// same direction. The two barbs sit 2.4 radians, about 137 degrees, either side of that direction
// and so fall behind the shaft's end. For the exit icon, ending at 0.85 with head 0.45, the tip is
// at 1.12 and the barbs near x = 0.52, y = 0.30 and -0.30.
void Arrow(const Pen& p, float x0, float y0, float x1, float y1, float head, float w, const Colour& col) {
  p.Line(x0, y0, x1, y1, w, col);
  const float a = std::atan2(y1 - y0, x1 - x0);
  p.Poly({x1 + std::cos(a) * head * 0.6f, y1 + std::sin(a) * head * 0.6f,
          x1 + std::cos(a + 2.4f) * head, y1 + std::sin(a + 2.4f) * head,
          x1 + std::cos(a - 2.4f) * head, y1 + std::sin(a - 2.4f) * head},
         col);
}

// Must be drawn after the symbol it marks: the dark disc blanks out the top right corner so that
// the chevron stands clear of whatever lies beneath.
void UpBadge(const Pen& p) {
  // The amber chevron that marks an upgrade.
  p.Disc(0.6f, -0.6f, 0.36f, kDeep);
  p.Lines({0.42f, -0.5f, 0.6f, -0.72f, 0.78f, -0.5f}, 0.12f, kAmber);
}

// Top-down ship silhouettes by class, size growing with the class.
void Ship(const Pen& p, int cls, const Colour& col) {
  // The icon table asks for classes 1 to 6. Class 6 has no case of its own and takes the default,
  // as would a number outside that range.
  switch (cls) {
    case 1:  // fighter: a small dart
      p.Poly({0, -0.8f, 0.55f, 0.6f, 0, 0.3f, -0.55f, 0.6f}, col);
      break;
    case 2:  // gunship: dart with side guns
      p.Poly({0, -0.85f, 0.35f, 0.2f, 0.35f, 0.7f, -0.35f, 0.7f, -0.35f, 0.2f}, col);
      p.Line(-0.65f, -0.2f, -0.65f, 0.6f, 0.16f, col);
      p.Line(0.65f, -0.2f, 0.65f, 0.6f, 0.16f, col);
      break;
    case 3:  // destroyer: long wedge
      p.Poly({0, -0.95f, 0.42f, 0.45f, 0.25f, 0.9f, -0.25f, 0.9f, -0.42f, 0.45f}, col);
      p.Line(0, -0.4f, 0, 0.5f, 0.1f, kDeep);
      break;
    case 4:  // cruiser: broad hull with wings
      p.Poly({0, -0.95f, 0.3f, -0.3f, 0.85f, 0.35f, 0.3f, 0.5f, 0.2f, 0.9f, -0.2f, 0.9f, -0.3f, 0.5f, -0.85f, 0.35f, -0.3f, -0.3f}, col);
      break;
    case 5:  // carrier: flat deck with a hangar mouth
      p.Box(-0.5f, -0.9f, 0.5f, 0.9f, 0.15f, col);
      // Painted over the deck, so it has to follow the box above to be seen.
      p.Box(-0.2f, -0.6f, 0.2f, 0.5f, 0.05f, kDeep);
      p.Line(-0.75f, -0.2f, -0.75f, 0.5f, 0.2f, col);
      p.Line(0.75f, -0.2f, 0.75f, 0.5f, 0.2f, col);
      break;
    default:  // command ship: great ring-hull
      p.Poly({0, -0.95f, 0.55f, -0.55f, 0.8f, 0.2f, 0.45f, 0.9f, -0.45f, 0.9f, -0.8f, 0.2f, -0.55f, -0.55f}, col);
      p.Ring(0, 0.1f, 0.3f, 0.12f, kDeep);
      p.Disc(0, 0.1f, 0.12f, kAmber);
      break;
  }
}

// Station modules as seen on the command bar.
void Module(const Pen& p, const std::string& kind) {
  // Picks the drawing by exact name; an unknown kind falls through and draws nothing, with no
  // error. Several other icons reuse these drawings, among them the power stat, turretprops,
  // devicesettings and tesseractdischarge, so a change here shows up there as well.
  if (kind == "tower") {
    // Most modules are layered the same way: a dark body, its outline from the same points, then
    // details on top. When a body point moves, the matching outline point has to move with it.
    p.Poly({-0.35f, 0.85f, -0.2f, -0.5f, 0.2f, -0.5f, 0.35f, 0.85f}, kDeep);
    p.PolyOutline({-0.35f, 0.85f, -0.2f, -0.5f, 0.2f, -0.5f, 0.35f, 0.85f}, kW, kLine);
    p.Box(-0.45f, -0.8f, 0.45f, -0.5f, 0.08f, kLine);
    p.Line(0, -0.8f, 0, -1.0f, 0.08f, kLine);
    p.Line(-0.7f, 0.85f, 0.7f, 0.85f, kW, kCyan);
    p.Disc(0, -0.65f, 0.08f, kAmber);
  } else if (kind == "turret") {
    p.Disc(0, 0.25f, 0.5f, kDeep);
    p.Ring(0, 0.25f, 0.5f, kW, kLine);
    p.Line(-0.15f, 0.1f, -0.15f, -0.9f, 0.16f, kLine);
    p.Line(0.15f, 0.1f, 0.15f, -0.9f, 0.16f, kLine);
    p.Disc(0, 0.25f, 0.14f, kAmber);
  } else if (kind == "beam") {
    p.Disc(0, 0.45f, 0.42f, kDeep);
    p.Ring(0, 0.45f, 0.42f, kW, kLine);
    p.Poly({-0.2f, 0.2f, 0, -0.2f, 0.2f, 0.2f}, kLine);
    // The halo comes before the beam line so that the line stays crisp on top of the glow.
    p.Halo(0, -0.6f, 0.15f, Rgb255(70, 200, 255, 0.8f));
    p.Line(0, -0.2f, 0, -1.0f, 0.12f, kCyan);
  } else if (kind == "launcher") {
    p.Box(-0.7f, -0.2f, 0.7f, 0.8f, 0.12f, kDeep);
    p.BoxOutline(-0.7f, -0.2f, 0.7f, 0.8f, 0.12f, kW, kLine);
    for (int k = -1; k <= 1; ++k) p.Disc(k * 0.4f, 0.3f, 0.13f, kAmber);
    Arrow(p, 0, -0.25f, 0, -0.95f, 0.3f, 0.12f, kLine);
  } else if (kind == "reactor") {
    p.Disc(0, 0, 0.8f, kDeep);
    p.Ring(0, 0, 0.8f, kW, kLine);
    // The last three points are the first three mirrored through the cell centre, for example
    // (0.12, -0.65) and (-0.12, 0.65). Keep the pairs matched or the bolt becomes lopsided.
    p.Poly({0.12f, -0.65f, -0.35f, 0.08f, -0.02f, 0.08f, -0.12f, 0.65f, 0.35f, -0.08f, 0.02f, -0.08f}, kAmber);
  } else if (kind == "shield") {
    ShieldShape(p, 1.0f, kDeep, kCyan);
    p.Arc(0, -0.05f, 0.38f, 0.1f, 200, 340, kLine);
  } else if (kind == "engineering") {
    Gear(p, 0.6f, kLine);
    p.Disc(0, 0, 0.2f, kAmber);
  } else if (kind == "science") {
    p.Poly({-0.2f, -0.85f, 0.2f, -0.85f, 0.2f, -0.2f, 0.7f, 0.75f, -0.7f, 0.75f, -0.2f, -0.2f}, kDeep);
    p.PolyOutline({-0.2f, -0.85f, 0.2f, -0.85f, 0.2f, -0.2f, 0.7f, 0.75f, -0.7f, 0.75f, -0.2f, -0.2f}, kW, kLine);
    // The filling follows the flask's sloping walls just inside them: at y = 0.25 the wall is at
    // about 0.44 and the filling stops at 0.42.
    p.Poly({-0.42f, 0.25f, 0.42f, 0.25f, 0.62f, 0.65f, -0.62f, 0.65f}, kViolet);
    p.Disc(0.1f, 0.45f, 0.08f, kLine);
  } else if (kind == "emp") {
    p.Ring(0, 0, 0.8f, 0.1f, kCyan);
    p.Ring(0, 0, 0.5f, 0.08f, Scaled(kCyan, 0.7f));
    p.Poly({0.15f, -0.7f, -0.3f, 0.05f, 0, 0.05f, -0.15f, 0.7f, 0.3f, -0.05f, 0, -0.05f}, kAmber);
  } else if (kind == "gravity") {
    // Three arcs of 200 degrees, each turned 120 degrees from the one before, with radii 0.3, 0.52
    // and 0.74. The last runs from 240 to 440 and so passes through the zero direction.
    for (int k = 0; k < 3; ++k) p.Arc(0, 0, 0.3f + 0.22f * k, 0.1f, 120 * k, 120 * k + 200, k == 0 ? kAmber : kLine);
    p.Disc(0, 0, 0.14f, kViolet);
  } else if (kind == "tesseract") {
    p.BoxOutline(-0.75f, -0.75f, 0.35f, 0.35f, 0.02f, 0.09f, kLine);
    p.BoxOutline(-0.35f, -0.35f, 0.75f, 0.75f, 0.02f, 0.09f, kCyan);
    // The two squares are the same size and 0.4 units apart on both axes. These four lines join
    // matching corners, so their ends must be moved along with the squares.
    p.Lines({-0.75f, -0.75f, -0.35f, -0.35f}, 0.07f, kLine);
    p.Lines({0.35f, -0.75f, 0.75f, -0.35f}, 0.07f, kLine);
    p.Lines({-0.75f, 0.35f, -0.35f, 0.75f}, 0.07f, kLine);
    p.Lines({0.35f, 0.35f, 0.75f, 0.75f}, 0.07f, kLine);
  }
}

// Stat symbols of the upgrade icons.
void Stat(const Pen& p, const std::string& s) {
  // Selected by exact name like Module, and likewise silent when the name is unknown. Some symbols
  // serve twice, plain and with the upgrade badge, such as damage, pointdefence and hull.
  if (s == "damage") {
    p.Poly({0, -0.85f, 0.2f, -0.25f, 0.8f, -0.3f, 0.3f, 0.1f, 0.5f, 0.75f, 0, 0.35f, -0.5f, 0.75f, -0.3f, 0.1f, -0.8f, -0.3f, -0.2f, -0.25f}, kAmber);
    p.Disc(0, 0, 0.18f, kLine);
  } else if (s == "rate") {
    for (int k = 0; k < 3; ++k) p.Lines({-0.6f + k * 0.4f, -0.5f, -0.25f + k * 0.4f, 0, -0.6f + k * 0.4f, 0.5f}, kW, k == 2 ? kAmber : kLine);
  } else if (s == "range") {
    // The three arcs share the centre (-0.6, 0.6) and sweep from up to right, so the picture grows
    // out of the lower left corner. The widest, radius 1.3, reaches as far as 0.7 on x and -0.7 on
    // y.
    p.Arc(-0.6f, 0.6f, 0.5f, 0.1f, 270, 360, kLine);
    p.Arc(-0.6f, 0.6f, 0.9f, 0.1f, 270, 360, kLine);
    p.Arc(-0.6f, 0.6f, 1.3f, 0.1f, 275, 355, kAmber);
    p.Disc(-0.6f, 0.6f, 0.15f, kCyan);
  } else if (s == "tracking") {
    Crosshair(p, kLine);
    p.Arc(0, 0, 0.8f, 0.1f, 200, 320, kAmber);
  } else if (s == "armour") {
    p.Poly({-0.7f, -0.6f, 0.7f, -0.6f, 0.7f, 0.2f, 0, 0.85f, -0.7f, 0.2f}, kDeep);
    for (int k = 0; k < 3; ++k) p.Line(-0.55f, -0.35f + k * 0.35f, 0.55f, -0.35f + k * 0.35f, 0.1f, kLine);
    // The outline goes last because the lowest bar, at y = 0.35, ends at 0.55 where the slanting
    // side has already narrowed to about 0.54. The outline covers that overlap.
    p.PolyOutline({-0.7f, -0.6f, 0.7f, -0.6f, 0.7f, 0.2f, 0, 0.85f, -0.7f, 0.2f}, kW, kLine);
  } else if (s == "repair") {
    p.Line(-0.6f, 0.6f, 0.3f, -0.3f, 0.22f, kLine);
    p.Ring(0.45f, -0.45f, 0.32f, 0.16f, kLine);
    p.Disc(-0.6f, 0.6f, 0.12f, kAmber);
  } else if (s == "power") {
    Module(p, "reactor");
  } else if (s == "efficiency") {
    p.Ring(0, 0.1f, 0.6f, kW, kLine);
    p.Line(0, 0.1f, 0.4f, -0.3f, kW, kAmber);
    p.Disc(0, 0.1f, 0.12f, kAmber);
    p.Line(-0.6f, 0.75f, 0.6f, 0.75f, kW, kCyan);
  } else if (s == "capacity") {
    p.Box(-0.45f, -0.75f, 0.45f, 0.85f, 0.1f, kDeep);
    p.BoxOutline(-0.45f, -0.75f, 0.45f, 0.85f, 0.1f, kW, kLine);
    // The cells stack upwards from the bottom, since y grows downwards: k = 0 spans 0.45 to 0.7
    // and k = 2 spans -0.35 to -0.1. The top one is amber.
    for (int k = 0; k < 3; ++k) p.Box(-0.3f, 0.45f - k * 0.4f, 0.3f, 0.7f - k * 0.4f, 0.04f, k == 2 ? kAmber : kCyan);
    p.Line(-0.2f, -0.9f, 0.2f, -0.9f, 0.12f, kLine);
  } else if (s == "recharge") {
    p.Arc(0, 0, 0.65f, kW, 30, 320, kCyan);
    // The arrow starts where the arc begins: radius 0.65 at 30 degrees is about (0.56, 0.33). A
    // change to the arc's radius or start angle has to be carried over here.
    Arrow(p, 0.56f, 0.33f, 0.5f, 0.5f, 0.3f, 0.05f, kCyan);
    p.Poly({0.1f, -0.45f, -0.2f, 0.05f, 0, 0.05f, -0.1f, 0.45f, 0.2f, -0.05f, 0, -0.05f}, kAmber);
  } else if (s == "production") {
    Gear(p, 0.45f, kLine);
    Arrow(p, 0.5f, 0.7f, 0.5f, -0.8f, 0.3f, 0.1f, kAmber);
  } else if (s == "salvage") {
    p.Ring(0, 0, 0.7f, kW, kLine);
    p.Line(0, -0.45f, 0, 0.45f, 0.1f, kAmber);
    // The two arcs form an S. The upper one goes round the left and top and is open at the lower
    // right; the lower one goes round the right and bottom and is open at the upper left. Its end
    // is written as 540, not 180, so that it stays above the start.
    p.Arc(0, -0.15f, 0.22f, 0.1f, 120, 360, kAmber);
    p.Arc(0, 0.15f, 0.22f, 0.1f, 300, 540, kAmber);
  } else if (s == "mining") {
    p.Poly({-0.75f, 0.3f, -0.3f, -0.3f, 0.3f, -0.2f, 0.7f, 0.4f, 0.2f, 0.8f, -0.4f, 0.75f}, kDeep);
    p.PolyOutline({-0.75f, 0.3f, -0.3f, -0.3f, 0.3f, -0.2f, 0.7f, 0.4f, 0.2f, 0.8f, -0.4f, 0.75f}, 0.1f, kLine);
    p.Line(0.7f, -0.9f, 0.05f, 0.25f, 0.1f, kAmber);
    p.Halo(0.05f, 0.25f, 0.15f, Rgb255(255, 178, 56, 0.9f));
  } else if (s == "warhead") {
    p.Poly({0, -0.9f, 0.3f, -0.4f, 0.3f, 0.6f, -0.3f, 0.6f, -0.3f, -0.4f}, kLine);
    p.Poly({0, -0.9f, 0.3f, -0.4f, -0.3f, -0.4f}, kAmber);
    p.Poly({-0.3f, 0.3f, -0.55f, 0.8f, -0.3f, 0.6f}, kCyan);
    p.Poly({0.3f, 0.3f, 0.55f, 0.8f, 0.3f, 0.6f}, kCyan);
  } else if (s == "pointdefence") {
    ShieldShape(p, 0.9f, kDeep, kLine);
    // The dots zigzag: odd ones sit 0.2 lower, giving y = -0.1, 0.1, -0.1, 0.1, -0.1.
    for (int k = 0; k < 5; ++k) p.Disc(-0.4f + k * 0.2f, -0.1f + ((k % 2) ? 0.2f : 0), 0.08f, kAmber);
  } else if (s == "strength") {
    ShieldShape(p, 1.0f, kDeep, kCyan);
    p.Line(0, -0.5f, 0, 0.4f, 0.16f, kLine);
    p.Line(-0.35f, -0.1f, 0.35f, -0.1f, 0.16f, kLine);
  } else if (s == "speed") {
    for (int k = 0; k < 3; ++k) p.Line(-0.85f + k * 0.15f, -0.4f + k * 0.4f, 0.1f, -0.4f + k * 0.4f, 0.1f, kCyan);
    Arrow(p, -0.1f, 0, 0.9f, 0, 0.4f, 0.16f, kLine);
  } else if (s == "level") {
    // The chevrons climb as k grows, so the amber one, k = 2, is at the top with its point at
    // -0.8.
    for (int k = 0; k < 3; ++k) p.Lines({-0.6f, 0.7f - k * 0.5f, 0, 0.2f - k * 0.5f, 0.6f, 0.7f - k * 0.5f}, 0.16f, k == 2 ? kAmber : kLine);
  } else if (s == "hull") {
    p.Poly({-0.8f, -0.2f, -0.4f, -0.7f, 0.4f, -0.7f, 0.8f, -0.2f, 0.8f, 0.5f, 0.4f, 0.8f, -0.4f, 0.8f, -0.8f, 0.5f}, kDeep);
    p.PolyOutline({-0.8f, -0.2f, -0.4f, -0.7f, 0.4f, -0.7f, 0.8f, -0.2f, 0.8f, 0.5f, 0.4f, 0.8f, -0.4f, 0.8f, -0.8f, 0.5f}, kW, kLine);
    // Rivets mark it as an armour plate.
    for (float x : {-0.45f, 0.45f})
      for (float y : {-0.3f, 0.4f}) p.Disc(x, y, 0.1f, kAmber);
    // Runs between the centres of two opposite rivets and is drawn over them, so it shares their
    // coordinates.
    p.Line(-0.45f, -0.3f, 0.45f, 0.4f, 0.08f, kCyan);
  }
}

using IconFn = std::function<void(const Pen&)>;

// Builds the table from icon name to drawing; nothing is painted until DrawIcon calls an entry.
// The entries outlive this function, so a lambda that captures something must do so by value.
// Names must be unique, because a second assignment silently replaces the first. The prefixes
// module_ and up_ keep names such as production and up_production apart.
std::map<std::string, IconFn> MakeIcons() {
  std::map<std::string, IconFn> m;
  // General interface.
  m["ok"] = [](const Pen& p) { p.Lines({-0.7f, 0.05f, -0.2f, 0.55f, 0.75f, -0.6f}, 0.24f, kGreen); };
  m["cancel"] = [](const Pen& p) {
    p.Line(-0.6f, -0.6f, 0.6f, 0.6f, 0.24f, kRed);
    p.Line(0.6f, -0.6f, -0.6f, 0.6f, 0.24f, kRed);
  };
  m["folder"] = [](const Pen& p) {
    p.Poly({-0.85f, -0.6f, -0.3f, -0.6f, -0.15f, -0.4f, 0.85f, -0.4f, 0.85f, 0.7f, -0.85f, 0.7f}, kAmber);
    // The paler front panel covers the lower part of the back, leaving the tab and a strip of the
    // back visible above y = -0.15.
    p.Poly({-0.85f, -0.15f, 0.85f, -0.15f, 0.85f, 0.7f, -0.85f, 0.7f}, Rgb255(255, 210, 120));
  };
  m["file"] = [](const Pen& p) {
    p.Poly({-0.55f, -0.85f, 0.25f, -0.85f, 0.6f, -0.5f, 0.6f, 0.85f, -0.55f, 0.85f}, kLine);
    // The folded corner shares the two points of the page's cut corner, which must be moved
    // together.
    p.Poly({0.25f, -0.85f, 0.6f, -0.5f, 0.25f, -0.5f}, kCyan);
    for (int k = 0; k < 3; ++k) p.Line(-0.35f, -0.1f + k * 0.3f, 0.4f, -0.1f + k * 0.3f, 0.09f, kDeep);
  };
  m["options"] = [](const Pen& p) {
    Gear(p, 0.62f, kLine);
    p.Disc(0, 0, 0.16f, kAmber);
  };
  m["cease"] = [](const Pen& p) { p.Box(-0.6f, -0.6f, 0.6f, 0.6f, 0.12f, kRed); };
  m["pause"] = [](const Pen& p) {
    p.Box(-0.55f, -0.65f, -0.15f, 0.65f, 0.06f, kAmber);
    p.Box(0.15f, -0.65f, 0.55f, 0.65f, 0.06f, kAmber);
  };
  m["auto"] = [](const Pen& p) {
    p.Arc(0, 0, 0.6f, 0.16f, 200, 340, kCyan);
    p.Arc(0, 0, 0.6f, 0.16f, 20, 160, kCyan);
    // The second arrowhead is this one mirrored through the centre, just as the two arcs lie
    // opposite each other.
    p.Poly({0.75f, -0.35f, 0.3f, -0.3f, 0.7f, 0.05f}, kCyan);
    p.Poly({-0.75f, 0.35f, -0.3f, 0.3f, -0.7f, -0.05f}, kCyan);
    p.Disc(0, 0, 0.16f, kAmber);
  };
  m["dot"] = [](const Pen& p) { p.Disc(0, 0, 0.45f, Rgb255(255, 255, 255)); };
  m["rewind"] = [](const Pen& p) {
    p.Poly({-0.05f, -0.55f, -0.05f, 0.55f, -0.7f, 0}, kAmber);
    p.Poly({0.65f, -0.55f, 0.65f, 0.55f, 0, 0}, kAmber);
  };
  m["next"] = [](const Pen& p) {
    // Play and step on: the tutorial's next page, the Shipyard's sound preview.
    p.Poly({-0.6f, -0.65f, 0.35f, 0, -0.6f, 0.65f}, kAmber);
    p.Box(0.45f, -0.65f, 0.7f, 0.65f, 0.06f, kLine);
  };
  m["removeupgrade"] = [](const Pen& p) {
    p.Lines({-0.5f, -0.6f, 0, -0.1f, 0.5f, -0.6f}, 0.18f, kLine);
    p.Line(-0.55f, 0.5f, 0.55f, 0.5f, 0.2f, kRed);
  };
  m["minus"] = [](const Pen& p) { p.Line(-0.6f, 0, 0.6f, 0, 0.26f, kLine); };
  m["plus"] = [](const Pen& p) {
    p.Line(-0.6f, 0, 0.6f, 0, 0.26f, kLine);
    p.Line(0, -0.6f, 0, 0.6f, 0.26f, kLine);
  };
  m["terran"] = [](const Pen& p) {
    // The Imperium's eagle wings over a bar.
    p.Poly({0, -0.3f, -0.95f, -0.65f, -0.55f, 0.05f, -0.9f, 0.05f, -0.3f, 0.45f, 0, 0.2f, 0.3f, 0.45f, 0.9f, 0.05f, 0.55f, 0.05f, 0.95f, -0.65f}, Rgb255(120, 170, 255));
    p.Poly({0, -0.75f, 0.18f, -0.2f, 0, 0.85f, -0.18f, -0.2f}, kLine);
  };
  // Pen has no method for a subtracted shape, so the crescent is built straight on the canvas and
  // its coordinates are put through X, Y and W by hand.
  m["velari"] = [](const Pen& p) {
    // The Empire's crescent and star.
    Fill(*p.c, Subtract(Circle(p.X(0), p.Y(0), p.W(0.85f)), Circle(p.X(0.35f), p.Y(-0.2f), p.W(0.7f))),
         Rgb255(120, 230, 210));
    // A four-pointed star centred at (0.35, -0.25), its points 0.5 out and its notches 0.1 out on
    // each axis. It sits in the hollow that the subtracted circle leaves.
    p.Poly({0.35f, -0.75f, 0.45f, -0.35f, 0.85f, -0.25f, 0.45f, -0.15f, 0.35f, 0.25f, 0.25f, -0.15f, -0.15f, -0.25f, 0.25f, -0.35f},
           kLine);
  };
  m["arcalian"] = [](const Pen& p) {
    // The Hegemony's heavy triangle and eye.
    p.Poly({0, -0.9f, 0.9f, 0.75f, -0.9f, 0.75f}, Rgb255(255, 110, 70));
    p.Poly({0, -0.35f, 0.45f, 0.45f, -0.45f, 0.45f}, kDeep);
    p.Disc(0, 0.2f, 0.14f, kAmber);
  };
  m["damage"] = [](const Pen& p) { Stat(p, "damage"); };
  m["weaponprops"] = [](const Pen& p) {
    p.Box(-0.8f, -0.15f, 0.4f, 0.15f, 0.05f, kLine);
    p.Box(-0.3f, -0.45f, 0.1f, 0.45f, 0.08f, kLine);
    p.Halo(0.65f, 0, 0.15f, Rgb255(255, 178, 56, 0.9f));
    p.Disc(0.62f, 0, 0.1f, kAmber);
  };
  // Capturing k by value gives each entry its own class number. A reference would point to a loop
  // variable that is gone by the time the icon is drawn.
  for (int k = 1; k <= 6; ++k) m["class" + std::to_string(k)] = [k](const Pen& p) { Ship(p, k, kLine); };
  m["pointdefence"] = [](const Pen& p) { Stat(p, "pointdefence"); };
  m["shielded"] = [](const Pen& p) {
    ShieldShape(p, 0.95f, kDeep, kCyan);
    p.Disc(0, -0.1f, 0.2f, kLine);
  };
  m["massed"] = [](const Pen& p) {
    const float pts[][2] = {{-0.5f, -0.4f}, {0.1f, -0.55f}, {0.55f, -0.1f}, {-0.2f, 0.05f}, {0.3f, 0.45f}, {-0.55f, 0.5f}};
    for (auto& q : pts) p.Poly({q[0], q[1] - 0.22f, q[0] + 0.17f, q[1] + 0.17f, q[0] - 0.17f, q[1] + 0.17f}, kLine);
    p.Ring(0, 0, 0.92f, 0.07f, kAmber);
  };
  m["heaviest"] = [](const Pen& p) {
    Ship(p, 4, kLine);
    p.Line(-0.55f, 0.95f, 0.55f, 0.95f, 0.12f, kAmber);
  };
  m["autotarget"] = [](const Pen& p) {
    Crosshair(p, kLine);
    // Ends at 400, that is 40 degrees, near (0.65, 0.55), where the triangle below forms the
    // arrowhead.
    p.Arc(0, 0, 0.85f, 0.1f, 300, 400, kAmber);
    p.Poly({0.85f, 0.55f, 0.55f, 0.45f, 0.8f, 0.2f}, kAmber);
  };
  m["exit"] = [](const Pen& p) {
    p.Lines({0.1f, -0.8f, -0.7f, -0.8f, -0.7f, 0.8f, 0.1f, 0.8f}, kW, kLine);
    Arrow(p, -0.3f, 0, 0.85f, 0, 0.45f, 0.18f, kAmber);
  };
  m["hullstrength"] = [](const Pen& p) { Stat(p, "hull"); };
  m["turretprops"] = [](const Pen& p) { Module(p, "turret"); };
  m["projectile"] = [](const Pen& p) {
    p.Halo(0.35f, -0.35f, 0.25f, Rgb255(70, 200, 255, 0.9f));
    p.Line(-0.7f, 0.7f, 0.35f, -0.35f, 0.14f, kCyan);
    p.Disc(0.35f, -0.35f, 0.2f, kLine);
  };
  // Ordnance.
  m["missile"] = [](const Pen& p) {
    p.Poly({0.75f, -0.75f, 0.5f, -0.1f, -0.35f, 0.75f, -0.75f, 0.35f, 0.1f, -0.5f}, kLine);
    // The nose reuses three corners of the body and is painted over it, so the two lists must
    // change together. The heavy missile and ordnance icons are built the same way.
    p.Poly({0.75f, -0.75f, 0.5f, -0.1f, 0.1f, -0.5f}, kAmber);
    p.Halo(-0.6f, 0.6f, 0.1f, Rgb255(255, 140, 40, 0.9f));
  };
  m["heavymissile"] = [](const Pen& p) {
    p.Poly({0.8f, -0.8f, 0.55f, 0.05f, -0.25f, 0.85f, -0.85f, 0.25f, -0.05f, -0.55f}, kLine);
    p.Poly({0.8f, -0.8f, 0.55f, 0.05f, -0.05f, -0.55f}, kRed);
    p.Line(-0.35f, 0.05f, 0.05f, 0.45f, 0.1f, kDeep);
  };
  m["torpedo"] = [](const Pen& p) {
    p.Disc(0.15f, -0.15f, 0.5f, kCyan);
    p.Halo(0.15f, -0.15f, 0.5f, Rgb255(70, 200, 255, 0.6f));
    p.Disc(0.15f, -0.15f, 0.25f, kLine);
    p.Line(-0.3f, 0.3f, -0.85f, 0.85f, 0.14f, Scaled(kCyan, 0.8f));
  };
  m["plasmatorpedo"] = [](const Pen& p) {
    p.Disc(0.15f, -0.15f, 0.5f, kViolet);
    p.Halo(0.15f, -0.15f, 0.55f, Rgb255(190, 120, 255, 0.6f));
    p.Disc(0.15f, -0.15f, 0.25f, kLine);
    p.Line(-0.3f, 0.3f, -0.85f, 0.85f, 0.14f, kViolet);
  };
  m["drone"] = [](const Pen& p) {
    p.Poly({0, -0.75f, 0.75f, 0.55f, 0, 0.25f, -0.75f, 0.55f}, kLine);
    p.Disc(0, 0.05f, 0.16f, kAmber);
    p.Ring(0, 0, 0.95f, 0.06f, kCyan);
  };
  m["ancientdrone"] = [](const Pen& p) {
    p.Poly({0, -0.85f, 0.8f, 0.6f, -0.8f, 0.6f}, kAmber);
    p.Poly({0, -0.3f, 0.4f, 0.4f, -0.4f, 0.4f}, kDeep);
    p.Disc(0, 0.15f, 0.12f, kLine);
  };
  m["mine"] = [](const Pen& p) {
    // The spikes start at the centre, but the red disc drawn after them hides everything inside
    // 0.45.
    for (int k = 0; k < 8; ++k) {
      const float a = k * kPi / 4;
      p.Line(0, 0, std::cos(a) * 0.8f, std::sin(a) * 0.8f, 0.1f, kLine);
    }
    p.Disc(0, 0, 0.45f, kRed);
    p.Disc(0, 0, 0.15f, kAmber);
  };
  m["singularity"] = [](const Pen& p) {
    p.Halo(0, 0, 0.5f, Rgb255(190, 120, 255, 0.8f));
    p.Ring(0, 0, 0.55f, 0.14f, kViolet);
    // Drawn after the halo, so that the centre stays dark instead of being lit by it.
    p.Disc(0, 0, 0.35f, Rgb255(12, 6, 24));
    p.Arc(0, 0, 0.8f, 0.07f, 200, 300, kLine);
  };
  // Command bar.
  m["attack"] = [](const Pen& p) {
    // Same geometry as Crosshair, written out because that helper takes a single colour for ring
    // and ticks and here they differ.
    p.Ring(0, 0, 0.55f, kW, kRed);
    p.Line(0, -0.95f, 0, -0.3f, kW, kLine);
    p.Line(0, 0.3f, 0, 0.95f, kW, kLine);
    p.Line(-0.95f, 0, -0.3f, 0, kW, kLine);
    p.Line(0.3f, 0, 0.95f, 0, kW, kLine);
    p.Disc(0, 0, 0.12f, kAmber);
  };
  m["targeting"] = [](const Pen& p) {
    p.Ring(-0.2f, -0.2f, 0.45f, kW, kLine);
    p.Disc(-0.2f, -0.2f, 0.1f, kRed);
    for (int k = 0; k < 3; ++k) {
      p.Line(0.35f, 0.3f + k * 0.25f, 0.9f, 0.3f + k * 0.25f, 0.08f, kCyan);
      p.Disc(0.5f + 0.15f * k, 0.3f + k * 0.25f, 0.09f, kAmber);
    }
  };
  m["salvagecmd"] = [](const Pen& p) {
    p.Arc(0, 0, 0.65f, 0.15f, 30, 330, kLine);
    p.Poly({0.72f, -0.55f, 0.72f, 0.05f, 0.2f, -0.2f}, kLine);
    p.Line(0, -0.4f, 0, 0.4f, 0.1f, kAmber);
    p.Arc(0, -0.12f, 0.18f, 0.1f, 120, 360, kAmber);
    p.Arc(0, 0.12f, 0.18f, 0.1f, 300, 540, kAmber);
  };
  m["ordnance"] = [](const Pen& p) {
    p.Poly({0.6f, -0.8f, 0.4f, -0.2f, -0.2f, 0.4f, -0.5f, 0.1f, 0.1f, -0.5f}, kLine);
    p.Poly({0.6f, -0.8f, 0.4f, -0.2f, 0.1f, -0.5f}, kAmber);
    for (int k = 0; k < 3; ++k) p.Line(-0.85f + k * 0.3f, 0.85f, -0.85f + k * 0.3f, 0.55f, 0.14f, kCyan);
  };
  m["production"] = [](const Pen& p) {
    p.Poly({-0.9f, 0.8f, -0.9f, -0.1f, -0.45f, 0.2f, -0.45f, -0.1f, 0, 0.2f, 0, -0.1f, 0.45f, 0.2f, 0.45f, -0.7f, 0.85f, -0.7f, 0.85f, 0.8f}, kLine);
    p.Box(-0.65f, 0.35f, -0.35f, 0.6f, 0.03f, kAmber);
    p.Box(-0.15f, 0.35f, 0.15f, 0.6f, 0.03f, kAmber);
    p.Box(0.55f, -0.5f, 0.7f, -0.9f, 0.02f, kCyan);
  };
  m["cancelcmd"] = [](const Pen& p) {
    p.Ring(0, 0, 0.72f, kW, kAmber);
    p.Line(-0.38f, -0.38f, 0.38f, 0.38f, 0.18f, kLine);
    p.Line(0.38f, -0.38f, -0.38f, 0.38f, 0.18f, kLine);
  };
  m["toggleactive"] = [](const Pen& p) {
    // Sweeps 300 degrees from 300 to 600, leaving a gap between 240 and 300 degrees. The gap is
    // centred on straight up, where the line below passes through.
    p.Arc(0, 0.05f, 0.65f, 0.17f, 300, 600, kGreen);
    p.Line(0, -0.85f, 0, -0.1f, 0.17f, kLine);
  };
  // Returns a drawing that keeps its own copy of bars. The three bars share the base line y = 0.7
  // and have heights 0.42, 0.84 and 1.26. Those from index bars upwards are drawn dark, not left
  // out, so the three priorities keep one silhouette: with bars = 2 the first two are amber and
  // the tallest is dark.
  auto priority = [](int bars) {
    return [bars](const Pen& p) {
      for (int k = 0; k < 3; ++k)
        p.Box(-0.65f + k * 0.48f, 0.7f - (k + 1) * 0.42f, -0.3f + k * 0.48f, 0.7f, 0.05f, k < bars ? kAmber : kDeep);
      p.Line(-0.85f, 0.85f, 0.85f, 0.85f, 0.08f, kLine);
    };
  };
  m["priorityhigh"] = priority(3);
  m["prioritymedium"] = priority(2);
  m["prioritylow"] = priority(1);
  m["shieldarc"] = [](const Pen& p) {
    p.Ring(0, 0, 0.7f, 0.08f, Scaled(kCyan, 0.5f));
    // Lies over the dimmed full ring, so the bright upper part must come second.
    p.Arc(0, 0, 0.7f, 0.22f, 200, 340, kCyan);
    p.Disc(0, 0, 0.2f, kLine);
    p.Line(0, 0, 0.75f, 0.55f, 0.07f, kAmber);
  };
  m["devicesettings"] = [](const Pen& p) {
    Module(p, "science");
    p.Disc(0.55f, 0.55f, 0.38f, kDeep);
    // A nested pen: the centre is converted to pixels first and the scale is cut to 0.35. In the
    // outer pen's units the teeth reach 0.9 * 1.12 * 0.35, about 0.35, which stays within the dark
    // disc of 0.38 drawn just before.
    Gear(Pen{p.c, p.X(0.55f), p.Y(0.55f), p.half * 0.35f}, 0.9f, kAmber);
  };
  m["empdischarge"] = [](const Pen& p) {
    p.Halo(0, 0, 0.4f, Rgb255(70, 200, 255, 0.8f));
    p.Ring(0, 0, 0.85f, 0.08f, kCyan);
    p.Poly({0.15f, -0.75f, -0.3f, 0.05f, 0, 0.05f, -0.15f, 0.75f, 0.3f, -0.05f, 0, -0.05f}, kLine);
  };
  m["gravitytarget"] = [](const Pen& p) {
    for (int k = 0; k < 3; ++k) p.Arc(0, 0, 0.3f + 0.22f * k, 0.1f, 120 * k, 120 * k + 200, kViolet);
    p.Disc(0, 0, 0.14f, kLine);
    p.Ring(0, 0, 0.95f, 0.06f, kRed);
  };
  m["tesseractdischarge"] = [](const Pen& p) {
    Module(p, "tesseract");
    p.Halo(0, 0, 0.2f, Rgb255(255, 178, 56, 0.8f));
  };
  // These names must match the branches of Module exactly. A misspelt one would still be
  // registered, and DrawIcon would return true while drawing nothing. The lambda keeps its own
  // string, which is what Module takes.
  for (const char* kind : {"tower", "turret", "beam", "launcher", "reactor", "shield", "engineering", "science", "emp",
                           "gravity", "tesseract"})
    m[std::string("module_") + kind] = [k = std::string(kind)](const Pen& p) { Module(p, k); };
  // The same rule applies to these names and the branches of Stat. The badge comes second because
  // it covers a corner of the symbol.
  for (const char* stat : {"damage", "rate", "range", "tracking", "armour", "repair", "power", "efficiency", "capacity",
                           "recharge", "production", "salvage", "mining", "warhead", "pointdefence", "strength",
                           "speed", "level", "hull"})
    m[std::string("up_") + stat] = [s = std::string(stat)](const Pen& p) {
      Stat(p, s);
      UpBadge(p);
    };
  return m;
}

}  // namespace

bool DrawIcon(Canvas& c, const std::string& name, float x, float y, float size) {
  // Built once, on the first call, and kept for the rest of the run.
  static const std::map<std::string, IconFn> icons = MakeIcons();
  const auto it = icons.find(name);
  if (it == icons.end()) return false;
  // Icons keep a margin so neighbouring cells never bleed into each other under filtering.
  const Pen pen{&c, x + size / 2, y + size / 2, size * 0.42f};
  it->second(pen);
  return true;
}
