// Stand-ins for the scene's lights, which the backdrop module owns (engine/display_needs.h).
// Delete this file when the backdrop defines them.
#include "engine/display_needs.h"
#include "engine/renderstate.h"

// The backdrop's scene has no lights yet.
void EnableLightsNear(const D3DVECTOR&) {}
void DisableAllLights() {
  for (Long i = 1; i <= Lights.Upper(); ++i) EnableDeviceLight(static_cast<Integer>(i), false);
}
void ReapplySceneLights() {}
