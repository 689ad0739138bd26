// The scene record and its lights. Scene light i is device light i: AddLight sets it on the
// device, the render passes switch it on near their point, and a display restart sets it again.
#include "backdrop/backdrop.h"

#include "backdrop/backdrop_internal.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"

SceneRec Scene;
Single SunLightIntensity = 1.0f;

namespace {

// What reaches the device: the colour times the intensity.
void SetSceneLight(Integer index, const SceneLight& light) {
  const double i = light.Intensity;
  SetLight(index, light.Position, light.Direction, light.Type, static_cast<Single>(i * light.Red),
           static_cast<Single>(i * light.Green), static_cast<Single>(i * light.Blue), light.Range,
           light.Attenuation0, light.Attenuation1, light.Attenuation2, light.Specular);
}

}  // namespace

void InitTerrain(Integer skyboxSet) {
  // Whatever was registered in the grid is discarded with the record.
  Scene = SceneRec{};
  DisableAllLights();
  Scene.SkyboxSet = skyboxSet;
}

void AddLight(const D3DVECTOR& position, Integer type, Integer range, Single red, Single green, Single blue,
              Single intensity, Single attenuation0, Single attenuation1, Single attenuation2, Single specular) {
  SceneLight light;
  light.Position = position;
  Single length;
  light.Direction = VecNormalize(VecScale(position, -1), length);
  light.Type = type;
  light.Range = range;
  light.Red = red;
  light.Green = green;
  light.Blue = blue;
  light.Intensity = intensity;
  light.Specular = specular;
  light.Attenuation0 = attenuation0;
  light.Attenuation1 = attenuation1;
  light.Attenuation2 = attenuation2;
  const double i = intensity;
  light.Colour = RGB24(static_cast<Single>(i * red), static_cast<Single>(i * green), static_cast<Single>(i * blue));
  const Long n = Scene.SceneLights.Append(light);
  SetSceneLight(static_cast<Integer>(n), light);
}

void EnableLightsNear(const D3DVECTOR& point) {
  for (Long i = 1; i <= Scene.SceneLights.Upper(); ++i) {
    const SceneLight& light = Scene.SceneLights[i];
    bool reaches = true;
    if (light.Type == 1) {
      const D3DVECTOR& p = light.Position;
      const Single r = light.Range;
      // Strictly inside the cube: a point on a face is out of reach.
      reaches = point.x > p.x - r && point.x < p.x + r && point.y > p.y - r && point.y < p.y + r &&
                point.z > p.z - r && point.z < p.z + r;
    }
    if (reaches) EnableDeviceLight(static_cast<Integer>(i), true);
  }
}

void DisableAllLights() {
  for (Long i = 1; i <= Lights.Upper(); ++i) EnableDeviceLight(static_cast<Integer>(i), false);
}

void ReapplySceneLights() {
  for (Long i = 1; i <= Scene.SceneLights.Upper(); ++i) SetSceneLight(static_cast<Integer>(i), Scene.SceneLights[i]);
}

void ResetBackdropState() {
  Scene = SceneRec{};
  SunLightIntensity = 1.0f;
  ResetNebulaColours();
}
