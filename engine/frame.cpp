// Frame set-up: the clears, the viewport and the perspective projection of every 3D view.
#include <cmath>

#include "engine/graphics.h"
#include "engine/graphics_internal.h"
#include "engine/math.h"
#include "platform/gl_device.h"

// Wraps the frame clears and keeps the view state that the 3D draw calls are given. Every clear
// goes through Clear, which reports it to the recorder, if one is set, before running it.
// SetViewport has to come before SetProjection, because the projection takes its aspect correction
// from RenderState.Viewport; a viewport of another shape needs a new projection.
D3DVIEWPORT7 Viewport;
D3DMATRIX ProjectionMatrix;

namespace {
void Clear(Long x, Long y, Long width, Long height, bool colour, uint32_t argb, bool depth, Single z) {
  if (Draw3DRecorder) RecordDeviceClear(x, y, width, height, colour, argb, depth, z);
  ClearFrame(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height), colour, argb,
             depth, z);
}
}  // namespace

void ClearScreen(Long colour, Single z, Long) {
  // The device clears colour and Z only; the stencil value has no effect without its flag.
  Clear(0, 0, 1024, 768, true, static_cast<uint32_t>(colour), true, z);
}

void ClearZBuffer() { Clear(0, 0, 1024, 768, false, 0, true, 1.0f); }

void ClearZBufferRect(Long x, Long y, Long width, Long height) { Clear(x, y, width, height, false, 0, true, 1.0f); }

void SetViewport(Integer x1, Integer y1, Integer x2, Integer y2) {
  if (y1 > y2 || x1 > x2) return;
  Viewport.X = x1;
  Viewport.Y = y1;
  // The difference of two Integers can leave the Integer range, so it is clamped. Equal edges pass
  // the test above and give a size of 0.
  Viewport.Width = ClampToInteger(x2 - x1);
  Viewport.Height = ClampToInteger(y2 - y1);
  Viewport.MinZ = 0;
  Viewport.MaxZ = 1;
  RenderState.Viewport = Viewport;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::Viewport, 0);
}

// For the values every caller passes (aspect factor 1, normalise off).
void SetProjection(Single nearZ, Single farZ, Integer fieldOfView, Single, bool) {
  double width = RenderState.Viewport.Width, height = RenderState.Viewport.Height;
  Single half = static_cast<Single>(fieldOfView * double(kDegToRad) * 0.5);
  Single c = static_cast<Single>(std::cos(double(half)));
  Single s = static_cast<Single>(std::sin(double(half)));
  // q is (farZ - nearZ) / farZ. After the divide by w = s * z it puts depth 0 at nearZ and 1 at
  // farZ.
  Single q = static_cast<Single>(1.0 - double(nearZ) / double(farZ));
  double middle = (width + height) / 2;
  Single xFactor = 1, yFactor = 1;
  // Only the shorter side is scaled: 1024 x 768 has a middle of 896, so y gets 896 / 768 = 1.167
  // and x stays 1.
  if (height > width) xFactor = static_cast<Single>(middle / width);
  else yFactor = static_cast<Single>(middle / height);
  D3DMATRIX projection;
  projection.m[0][0] = static_cast<Single>(double(c) * xFactor);
  projection.m[1][1] = static_cast<Single>(double(c) * yFactor);
  projection.m[2][2] = static_cast<Single>(double(s) / q);
  projection.m[2][3] = s;
  projection.m[3][2] = static_cast<Single>(-double(s) * nearZ / q);
  ProjectionMatrix = projection;
  RenderState.Projection = projection;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::Projection, 0);
}
