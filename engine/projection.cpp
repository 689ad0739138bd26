// Projection and picking. The aspect factors mirror the projection's viewport correction, which
// stretches one axis by (width + height) / 2 over the other; tan 22.5 degrees comes from row 225
// of the 0.1-degree table like everywhere else.
#include "engine/projection.h"

#include "engine/math.h"
#include "engine/math_inline.h"

namespace {
constexpr int kHalfFieldOfViewRow = 225;  // 22.5 degrees
Single TanHalfFieldOfView() { return TrigTable[kHalfFieldOfViewRow].Tan; }
}  // namespace

D3DVECTOR ProjectPoint(const D3DVECTOR& point, const D3DMATRIX& proj, const D3DMATRIX& view,
                       const D3DMATRIX& world, Single& viewZ) {
  // viewZ is taken before projecting because the division by w replaces view-space depth with
  // projected z.
  D3DVECTOR b = VecTransform(VecTransform(point, world), view);
  viewZ = b.z;
  Single rhw;
  D3DVECTOR c = VecProject(b, proj, rhw);
  return D3DVECTOR{c.x, -c.y, c.z};
}

D3DVECTOR WorldToScreen(const D3DVECTOR& point, const D3DVIEWPORT7& viewport, const D3DMATRIX& proj,
                        const D3DMATRIX& view, const D3DMATRIX& world, Single& viewZ) {
  // Halves are rounded to even, so a width of 1025 gives 512, not 513, and the centre falls on a
  // whole pixel.
  Single hw = static_cast<Single>(RoundHalfEven(viewport.Width / 2.0));
  Single hh = static_cast<Single>(RoundHalfEven(viewport.Height / 2.0));
  D3DVECTOR b = VecTransform(VecTransform(point, world), view);
  viewZ = b.z;
  Single rhw;
  D3DVECTOR c = VecProject(b, proj, rhw);
  // The negative y scale turns y up into y down, and row 3 moves the centre into the viewport. At
  // 640 x 480 from (0, 0), a projected (0.5, 0.5) lands on (480, 120).
  D3DMATRIX screen = ScaleMatrix(hw, -hh, 1);
  screen.m[3][0] = static_cast<Single>(viewport.X + double(hw));
  screen.m[3][1] = static_cast<Single>(viewport.Y + double(hh));
  screen.m[3][2] = 0;
  screen.m[3][3] = 1;
  return VecTransform(c, screen);
}

bool SphereInView(const D3DVECTOR& centre, Single radius, const D3DMATRIX& view, Long far) {
  D3DVECTOR c = fast::VecTransform(centre, view);
  // The frustum's half width at the centre's depth, widened by the radius: z 10 and radius 1 give
  // about 5.14. When w is zero or less, no x can pass the next test.
  Single w = static_cast<Single>(double(c.z) * TanHalfFieldOfView() + radius);
  if (-w >= c.x || c.x >= w || -w >= c.y || c.y >= w) return false;
  // Rejects a sphere that ends at or before 0.01 or starts at or beyond far. With radius 2 and far
  // 100, the centre's z must lie between -1.99 and 102.
  if (0.01 - radius >= c.z || double(radius) + far <= c.z) return false;
  return true;
}

bool GetPickRay(Integer mouseX, Integer mouseY, Integer x1, Integer y1, Integer x2, Integer y2,
                const D3DMATRIX& view, D3DVECTOR& origin, D3DVECTOR& dir, Single aspectBlend) {
  Long w = ClampToInteger(Long(x2) - x1), h = ClampToInteger(Long(y2) - y1);
  if (w <= 0 || h <= 0) return false;  // an empty view has no ray
  double half = (double(w) + h) / 2;
  Single a = 1, b = 1;
  // Only the shorter axis gets a factor above 1. A 640 x 480 view has half 560, so a stays 1 and b
  // is about 1.167.
  if (h > w) a = static_cast<Single>(half / w);
  else b = static_cast<Single>(half / h);
  // A blend of 1 keeps the correction whole, and one outside 0 to 2 drops it. In between, one
  // factor shrinks: 1.5 halves a, 0.5 halves b.
  if (aspectBlend <= 0 || aspectBlend >= 2) {
    a = b = 1;
  } else if (aspectBlend > 1) {
    a = static_cast<Single>(double(a) * (2 - double(aspectBlend)));
  } else if (aspectBlend < 1) {
    b = static_cast<Single>(double(b) * aspectBlend);
  }
  Long dx = ClampToInteger(2 * (Long(mouseX) - x1)), dy = ClampToInteger(2 * (Long(mouseY) - y1));
  // The doubled offset maps the view's left edge to -1, its middle to 0 and its right edge to 1,
  // before the aspect factor divides it.
  Single x = static_cast<Single>((double(dx) / w - 1) / a);
  if (std::fabs(x) > 1) return false;
  Single y = static_cast<Single>((1 - double(dy) / h) / b);
  if (std::fabs(y) > 1) return false;
  Single tangent = TanHalfFieldOfView();
  x = static_cast<Single>(double(x) * tangent);
  y = static_cast<Single>(double(y) * tangent);
  // Multiplying the slopes by each depth puts both points on one line through the eye; at x = 1
  // they are about 0.0041 and 212 to the side.
  D3DVECTOR nearPoint{static_cast<Single>(0.01 * x), static_cast<Single>(0.01 * y), 0.01f};
  D3DVECTOR farPoint{static_cast<Single>(512.0 * x), static_cast<Single>(512.0 * y), 512.0f};
  Single determinant, rhw, length;
  D3DMATRIX inverse = InvertMatrix(view, determinant);
  D3DVECTOR n = VecProject(nearPoint, inverse, rhw);
  D3DVECTOR f = VecProject(farPoint, inverse, rhw);
  // The outputs are written only after every rejection, which keeps them untouched on false. The
  // origin is the near point, not the eye.
  origin = n;
  dir = VecNormalize(VecSubtract(f, n), length);
  return true;
}
