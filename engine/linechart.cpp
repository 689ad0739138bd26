// DrawLineChart: a value chart painted on a surface with background, grid, axis labels, a
// polyline coloured by value or position, and two marker lines.
#include <algorithm>

#include "core/format.h"
#include "engine/graphics.h"

namespace {

// A colour from three components 0..255, each rounded and clamped (points outside the chart's
// ranges would give components beyond them).
SurfaceColor Colour(double red, double green, double blue) {
  return RGB(RoundLong(red), RoundLong(green), RoundLong(blue));
}

// The caller passes t as the segment start's fraction of the y range and s as its fraction of the
// x range, so only mode 5 colours by horizontal position. The r, g and b parameters are fractions
// where 1 stands for full intensity, since they are multiplied by 255.
SurfaceColor SegmentColour(Integer mode, double t, double s, Single r1, Single g1, Single b1, Single r2, Single g2,
                           Single b2, SurfaceColor previous) {
  switch (mode) {
    case 0: return Colour(255.0 * r1, 255.0 * g1, 255.0 * b1);
    // The base of 10 keeps low segments from going fully black: a component of 1 runs from 10 at t
    // = 0 to 255 at t = 1, while a component of 0 stays at 10.
    case 1: return Colour(245 * t * r1 + 10, 245 * t * g1 + 10, 245 * t * b1 + 10);
    case 2:
      return Colour(255 * ((1 - t) * r1 + t * r2), 255 * ((1 - t) * g1 + t * g2), 255 * ((1 - t) * b1 + t * b2));
    case 3:
      // Red at the bottom through yellow to green at the top: t = 0.2 gives (255, 102, 0) and t =
      // 0.8 gives (102, 255, 0). Mode 4 runs the same ramp the other way.
      if (t < 0.5) return Colour(255, 510 * t, 0);
      if (t == 0.5) return Colour(255, 255, 0);
      return Colour(255 * (2 - 2 * t), 255, 0);
    case 4:
      if (t < 0.5) return Colour(510 * t, 255, 0);
      if (t == 0.5) return Colour(255, 255, 0);
      return Colour(255, 255 * (2 - 2 * t), 0);
    // Five bands, each 0.2 of the width, whose end colours meet: black, (255, 0, 0), (128, 0,
    // 255), (0, 255, 128), (100, 128, 255) and black again. The squared term bends the two fades
    // to black, so s = 0.1 already gives a red of about 191.
    case 5: {
      if (s < 0.2) {
        double u = 1 - 5 * s, w = 1 - u * u;
        return Colour(255 * w, 0, 0);
      }
      if (s <= 0.4) {
        double u = 5 * (s - 0.2);
        return Colour(127 * (1 - u) + 128, 0, 255 * u);
      }
      if (s <= 0.6) {
        double u = 5 * (s - 0.4);
        return Colour(128 * (1 - u), 255 * u, 127 * (1 - u) + 128);
      }
      if (s <= 0.8) {
        double u = 5 * (s - 0.6);
        return Colour(100 * u, 127 * (1 - u) + 128, 127 * u + 128);
      }
      double u = 5 * (s - 0.8), w = 1 - u * u;
      return Colour(100 * w, 128 * w, 255 * w);
    }
    // An unknown mode keeps the colour handed in, which for the whole polyline is the grid's grey,
    // or black when no grid was drawn.
    default: return previous;
  }
}

}  // namespace

// From 1000 up the label is in thousands with no suffix, so 2500 reads "2.5". Negative values of
// any size take the first branch.
std::string FormatChartLabel(Single value) {
  if (value < 1000) return FormatNumber(value, "0");
  return FormatNumber(double(value) / 1000, "0.0");
}

void DrawLineChart(Integer surface, const std::vector<ChartPoint>& points, Integer x, Integer y, Integer width,
                   Integer height, Single xMin, Single xMax, Single yMin, Single yMax, bool background,
                   Integer xLabels, Integer yLabels, Integer gridSpacing, Single markerX, Single markerY,
                   SurfaceColor markerColour, Integer colourMode, Single r1, Single g1, Single b1, Single r2,
                   Single g2, Single b2) {
  double xRange = double(xMax) - xMin, yRange = double(yMax) - yMin;
  if (xRange == 0 || yRange == 0) return;  // nothing can be placed on an empty range
  if (background) DrawBox2D(surface, x, y, x + width, y + height, RGB(6, 6, 6), RGB(6, 6, 6), 1, 0);
  SurfaceColor colour = RGB(0, 0, 0);
  if (gridSpacing > 0) {
    colour = RGB(50, 50, 50);
    // Whole-number division, after which the lines are spread over the full width: width 100 with
    // spacing 30 gives 3 columns and lines about 33 and 67 from the left. A spacing wider than the
    // chart gives 0 columns, and the loop never reaches the division.
    int columns = width / gridSpacing;
    for (int i = 1; i <= columns - 1; ++i) {
      Long gx = RoundLong(x + double(width) / columns * i);
      DrawLine2D(surface, ClampToInteger(gx), y, ClampToInteger(gx), ClampToInteger(y + height), colour, 1);
    }
    int rows = height / gridSpacing;
    for (int i = 1; i <= rows - 1; ++i) {
      Long gy = RoundLong(y + double(height) / rows * i);
      DrawLine2D(surface, x, ClampToInteger(gy), ClampToInteger(x + width), ClampToInteger(gy), colour, 1);
    }
  }
  SurfaceColor white = RGB(255, 255, 255);
  if (xLabels == 1) {
    std::string label = FormatChartLabel(xMax);
    // Text is placed as if each character were 5 pixels wide, so 2.5 per character centres the
    // label on the right edge.
    DrawText2D(surface, ClampToInteger(RoundLong(x + width - 2.5 * label.size())), ClampToInteger(y + height), label,
               0, 7, white, false);
  } else if (xLabels > 1) {
    for (int i = 0; i < xLabels; ++i) {
      std::string label = FormatChartLabel(static_cast<Single>(xMin + i * (xRange / (xLabels - 1))));
      Long lx = RoundLong(x + double(width) * i / (xLabels - 1) - 2.5 * label.size());
      DrawText2D(surface, ClampToInteger(lx), ClampToInteger(y + height), label, 0, 7, white, false);
    }
  }
  if (yLabels == 1) {
    std::string label = FormatChartLabel(yMax);
    DrawText2D(surface, ClampToInteger(x - 5 * Long(label.size()) + 2), ClampToInteger(y - 2), label, 0, 7, white, false);
  } else if (yLabels > 1) {
    for (int i = 0; i < yLabels; ++i) {
      std::string label = FormatChartLabel(static_cast<Single>(yMin + i * (yRange / (yLabels - 1))));
      // The lowest label sits at y + height - 8 and the highest at y - 3, with the others evenly
      // between.
      Long ly = RoundLong(y + height - 8 - (double(i) / (yLabels - 1)) * (height - 5));
      DrawText2D(surface, ClampToInteger(x - 5 * Long(label.size()) - 2), ClampToInteger(ly), label, 0, 7, white,
                 false);
    }
  }
  auto px = [&](size_t j) { return ClampToInteger(RoundLong(x + (points[j].X - double(xMin)) / xRange * width)); };
  // Subtracted from the bottom edge because screen y grows downward: 50 on a 0 to 200 range with
  // height 100 lands at y + 75.
  auto py = [&](size_t j) {
    return ClampToInteger(RoundLong(y + height - (points[j].Y - double(yMin)) / yRange * height));
  };
  // Writing i + 1 < size() keeps an empty list from wrapping the unsigned size; a single point
  // draws nothing.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    double t = (points[i].Y - double(yMin)) / yRange;
    // The negated test also skips a NaN height. Only the start is tested, so a segment may still
    // end below the chart.
    if (!(t > 0)) continue;  // a segment starting at or below the bottom is left out
    double s = (points[i].X - double(xMin)) / xRange;
    colour = SegmentColour(colourMode, t, s, r1, g1, b1, r2, g2, b2, colour);
    DrawLine2D(surface, px(i), py(i), px(i + 1), py(i + 1), colour, 1);
  }
  // Strict comparisons: a marker on or beyond either limit is not drawn.
  if (xMin < markerX && markerX < xMax) {
    Integer mx = ClampToInteger(RoundLong(x + (markerX - double(xMin)) / xRange * width));
    DrawLine2D(surface, mx, y, mx, ClampToInteger(y + height), markerColour, 1);
  }
  if (yMin < markerY && markerY < yMax) {
    Integer my = ClampToInteger(RoundLong(y + height - (markerY - double(yMin)) / yRange * height));
    DrawLine2D(surface, x, my, ClampToInteger(x + width), my, markerColour, 1);
  }
}
