// Stand-ins for what the display needs of the main loop, the 3D and backdrop modules, input and
// the GUI (engine/display_needs.h). Delete each part when its module defines it.
#include "engine/display_needs.h"
#include "engine/renderstate.h"

// Main loop.
Double FrameMs = 16;

// Camera and saved views.
void SetCameraMode(Integer, Integer, Integer) {}
void InitCamera(Single) {}
void ResetSavedViews() {}

// Quad corners: the unit quad in the XY plane, one corner per row.
D3DMATRIX QuadCorners;
void InitQuadCorners() {
  QuadCorners = D3DMATRIX{};
  const Single corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int row = 0; row < 4; ++row) {
    QuadCorners.m[row][0] = corners[row][0];
    QuadCorners.m[row][1] = corners[row][1];
  }
}

// Scene lights: the backdrop's scene has none yet.
void EnableLightsNear(const D3DVECTOR&) {}
void DisableAllLights() {
  for (Long i = 1; i <= Lights.Upper(); ++i) EnableDeviceLight(static_cast<Integer>(i), false);
}
void ReapplySceneLights() {}

// Mouse and tooltip.
Integer MouseX = 0, MouseY = 0;
VBool MouseMoved = kFalse;
std::string TooltipText;
void ResetButtonHoverTimers() {}
