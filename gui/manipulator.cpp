// The 3D manipulator's state and input: creating it, the drag signs of its three axes, picking a
// handle with the pointer and dragging it.
//
// The axis handles lie at local (Scale.x, 0, 0), (0, Scale.y, 0) and (0, 0, -Scale.z); the z
// handle sits on the negative axis. Each axis keeps the sign with which mouse motion left, up,
// right or down changes its value, taken from where the axis' positive end projects on the screen
// relative to the centre. The z signs come from the positive end, and the scale rule for z is
// mirrored to match, so dragging any handle toward the side it is drawn on moves toward it.
#include <cmath>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "gui/gui.h"
#include "gui/input_internal.h"
#include "core/settings.h"

using namespace gui_input;

D3DMATRIX ManipulatorWorld, ManipulatorView, ManipulatorProjection;

namespace {
constexpr double kPickLength = 511.99;
constexpr Single kNoDepth = 10000;

Single& Component(D3DVECTOR& v, Integer n) { return n == 1 ? v.x : (n == 2 ? v.y : v.z); }
Single ComponentOf(const D3DVECTOR& v, Integer n) { return n == 1 ? v.x : (n == 2 ? v.y : v.z); }

// The local point of axis n's positive end (the sign tables) and of handle n (picking).
D3DVECTOR AxisEnd(Integer n) {
  const D3DVECTOR& s = Manipulator.Scale;
  return n == 1 ? MakeVector(s.x, 0, 0) : (n == 2 ? MakeVector(0, s.y, 0) : MakeVector(0, 0, s.z));
}
D3DVECTOR HandlePoint(Integer n) {
  const D3DVECTOR& s = Manipulator.Scale;
  switch (n) {
    case 1: return MakeVector(s.x, 0, 0);
    case 2: return MakeVector(0, s.y, 0);
    case 3: return MakeVector(0, 0, -s.z);
    default: return MakeVector(0, 0, 0);
  }
}

// The sign table of axis n. A tie counts as up and left when tieKeeps is false; otherwise the
// entry keeps its previous value.
void ComputeAxisSigns(Integer n, bool tieKeeps) {
  Single depth = 0;
  const D3DVECTOR c =
      ProjectPoint(MakeVector(0, 0, 0), ManipulatorProjection, ManipulatorView, ManipulatorWorld, depth);
  const D3DVECTOR e = ProjectPoint(AxisEnd(n), ManipulatorProjection, ManipulatorView, ManipulatorWorld, depth);
  ManipulatorAxis& a = Manipulator.Axes[n];
  if (e.y < c.y || (e.y == c.y && !tieKeeps)) {
    a.SignUp = 1;
    a.SignDown = -1;
  } else if (e.y > c.y) {
    a.SignUp = -1;
    a.SignDown = 1;
  }
  if (e.x < c.x || (e.x == c.x && !tieKeeps)) {
    a.SignLeft = 1;
    a.SignRight = -1;
  } else if (e.x > c.x) {
    a.SignLeft = -1;
    a.SignRight = 1;
  }
}

D3DMATRIX BuildManipulatorMatrix(Single scale, bool objectOrder) {
  const D3DVECTOR& r = Manipulator.Rotation;
  const D3DVECTOR& p = Manipulator.Position;
  if (objectOrder) return BuildObjectMatrix(scale, scale, scale, r.x, r.y, r.z, p.x, p.y, p.z);
  return BuildWorldMatrix(scale, scale, scale, r.x, r.y, r.z, p.x, p.y, p.z, 0, 0, 0);
}

D3DVIEWPORT7 ManipulatorViewport() {
  D3DVIEWPORT7 v;
  v.X = Manipulator.View.X;
  v.Y = Manipulator.View.Y;
  v.Width = Manipulator.View.Width;
  v.Height = Manipulator.View.Height;
  v.MinZ = Manipulator.View.MinZ;
  v.MaxZ = Manipulator.View.MaxZ;
  return v;
}

// The code published for drag mode 1..3 (an axis) or 4 (the centre).
Integer HandleCode(Integer mode) {
  if (mode == 4) return Manipulator.Handle4Code;
  return RoundInt(ComponentOf(Manipulator.EventCodes, mode));
}

// This frame's step: only the dominant mouse direction counts; on an axis it takes that
// direction's sign.
Integer DragStep(Integer mode) {
  const double dx = MouseDX, dy = MouseDY;
  const bool horizontal = std::fabs(dy) <= std::fabs(dx);
  if (mode == 4) return RoundInt(horizontal ? dx : dy);
  const ManipulatorAxis& a = Manipulator.Axes[mode];
  if (horizontal) return RoundInt(std::fabs(dx) * (dx > 0 ? a.SignRight : a.SignLeft));
  return RoundInt(std::fabs(dy) * (dy > 0 ? a.SignDown : a.SignUp));
}

// Scale component c grown for d > 0, shrunk for d < 0, by the factor 1 + |d| x k.
void ScaleBy(Single& c, Integer d, double k) {
  if (d < 0) c = static_cast<Single>(c / (1 - d * k));
  if (d > 0) c = static_cast<Single>((1 + d * k) * c);
}

void ApplyStep(Integer mode, Integer d) {
  const double k = static_cast<Single>(MenuScroll * Manipulator.Sensitivity);
  switch (Manipulator.Mode) {
    case 0:  // move
      if (mode != 4) {
        Single& p = Component(Manipulator.Position, mode);
        p = static_cast<Single>(p + 2.0 * d * k);
      }
      ManipulatorEvent = HandleCode(mode);
      break;
    case 1:  // scale: x ignores the sensitivity; z is mirrored like its handle
      if (mode == 1) {
        ScaleBy(Manipulator.Scale.x, d, MenuScroll);
      } else if (mode == 2) {
        ScaleBy(Manipulator.Scale.y, d, k);
      } else if (mode == 3) {
        Single& z = Manipulator.Scale.z;
        if (d < 0) z = static_cast<Single>(z / (1 + d * k));
        if (d > 0) z = static_cast<Single>((1 - d * k) * z);
      } else {
        ScaleBy(Manipulator.Scale.x, d, k);
        ScaleBy(Manipulator.Scale.y, d, k);
        ScaleBy(Manipulator.Scale.z, d, k);
      }
      break;
    case 2:  // rotate
      if (mode == 4) break;
      {
        Single& angle = Component(Manipulator.Rotation, mode);
        angle = static_cast<Single>(angle + 90.0 * d * k);
        WrapAngle(angle);
      }
      ManipulatorEvent = HandleCode(mode);
      break;
    default:
      break;
  }
}
}  // namespace

void CreateManipulator(Integer Mode, Integer Handle4Code, const D3DVECTOR& EventCodes, const D3DVECTOR& Position,
                       const D3DVECTOR& Rotation, const D3DVECTOR& Scale, Integer X1, Integer Y1, Integer X2,
                       Integer Y2, Single DisplayScale, const D3DMATRIX& View, const D3DMATRIX& Projection,
                       Single Sensitivity, Single PickDepth) {
  GUIManipulator& m = Manipulator;
  m.Mode = Mode;
  m.Active = kTrue;
  m.Handle4Code = Handle4Code;
  m.EventCodes = EventCodes;
  m.Position = Position;
  m.Rotation = Rotation;
  m.Scale = Scale;
  m.Sensitivity = Sensitivity;
  m.PickDepth = PickDepth;
  m.DisplayScale = DisplayScale;
  m.View = GUIViewRect{X1, Y1, Long{X2} - X1, Long{Y2} - Y1, 0, 1};
  m.CameraTarget = Camera.Target;
  ManipulatorDragMode = 0;
  ManipulatorView = View;
  ManipulatorProjection = Projection;
  ManipulatorWorld = BuildManipulatorMatrix(DisplayScale, false);
  for (Integer n = 1; n <= 3; ++n) {
    ComputeAxisSigns(n, false);
    m.AxesAtStart[n] = m.Axes[n];
  }
}

void UpdateManipulator(bool ResetOrientation, bool ObjectOrder) {
  GUIManipulator& m = Manipulator;
  if (!IsTrue(m.Active)) return;
  if (ResetOrientation) {
    m.Rotation = MakeVector(0, 0, 0);
    m.Scale = MakeVector(1, 1, 1);
    ManipulatorDragMode = 0;
    ManipulatorWorld = BuildManipulatorMatrix(m.DisplayScale, ObjectOrder);
  }
  for (Integer n = 1; n <= 3; ++n) {
    m.AxesAtStart[n] = m.Axes[n];
    ComputeAxisSigns(n, true);
  }
}

void HandleManipulatorPick() {
  GUIManipulator& m = Manipulator;
  if (!IsTrue(m.Active) || IsTrue(GUIHandled) || MouseHeldFrames[1] != 1) return;
  D3DVECTOR origin, dir;
  const Long x2 = m.View.X + m.View.Width, y2 = m.View.Y + m.View.Height;
  if (!GetPickRay(MouseX, MouseY, ClampToInteger(m.View.X), ClampToInteger(m.View.Y), ClampToInteger(x2),
                  ClampToInteger(y2), ManipulatorView, origin, dir, m.PickDepth))
    return;
  const D3DVECTOR end = VecAdd(origin, VecScale(dir, static_cast<Single>(kPickLength)));

  struct Handle {
    Integer number;
    Single length;
    bool pickable;
  };
  const Handle handles[] = {
      {4, m.Scale.x, m.Handle4Code > 0},
      {1, m.Scale.x, m.EventCodes.x > 0},
      {2, m.Scale.y, m.EventCodes.y > 0},
      {3, m.Scale.z, m.EventCodes.z > 0},
  };
  const D3DVIEWPORT7 viewport = ManipulatorViewport();
  Single best = kNoDepth;
  Integer picked = 0;
  for (const Handle& h : handles) {
    if (!h.pickable) continue;
    const D3DVECTOR local = HandlePoint(h.number);
    const D3DVECTOR centre = VecTransform(local, ManipulatorWorld);
    const Single radius = static_cast<Single>(double{h.length} * m.DisplayScale * 0.2);
    D3DVECTOR hit1, hit2;
    if (RaySphereHit(origin, end, centre, radius, hit1, hit2, false) == 0) continue;
    // The nearest handle wins; on equal depth the earlier one keeps it.
    Single depth = 0;
    WorldToScreen(local, viewport, ManipulatorProjection, ManipulatorView, ManipulatorWorld, depth);
    if (depth < best) {
      best = depth;
      picked = h.number;
    }
  }
  if (picked == 0) return;
  ManipulatorDragMode = picked;
  Click();
  GUIHandled = kTrue;
  UpdateManipulator(false, false);
}

void DragManipulator() {
  if (!IsTrue(Manipulator.Active) || ManipulatorDragMode < 1 || ManipulatorDragMode > 4) {
    ManipulatorDragMode = 0;
    return;
  }
  GUIHandled = kTrue;
  const Integer mode = ManipulatorDragMode;
  if (!Held()) {
    ManipulatorEvent = HandleCode(mode);
    ManipulatorDragMode = 0;
    Click();
    return;
  }
  if (!IsTrue(MouseMoved)) return;
  ApplyStep(mode, DragStep(mode));
}
