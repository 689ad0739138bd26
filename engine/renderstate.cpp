// The render-state call of the drawing passes, the device light table and the draw calls. The
// states land in the shadow record RenderState; the platform applies it at each draw.
#include "engine/renderstate.h"

#include <algorithm>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"

DeviceState RenderState;
D3DMATRIX WorldMatrix;
List<D3DLIGHT7> Lights;

void SetRenderStates(const D3DMATRIX& view, Long srcBlend, Long destBlend, bool alphaBlend, bool colourKey,
                     ColorARGBValue ambient, const D3DVECTOR& lightPoint, bool sceneLights, bool lighting,
                     bool lightsOn, bool specular, Single alpha, Long fillMode, Long cullMode, bool normalize,
                     bool zEnable, bool zWrite, Long zFunc, bool fog, ColorARGBValue fogColour, Single fogDensity) {
  WorldMatrix = IdentityMatrix();
  RenderState.World = WorldMatrix;
  RenderState.AlphaBlend = alphaBlend;
  RenderState.SrcBlend = srcBlend;
  RenderState.DestBlend = destBlend;
  RenderState.ColorKey = colourKey;
  if (FilterMode == 3) {
    RenderState.MagFilter = 5;
    RenderState.MinFilter = 3;
  } else {
    RenderState.MagFilter = FilterMode;
    RenderState.MinFilter = FilterMode;
  }
  RenderState.TextureFactor = ColorARGB(1, 1, 1, alpha).value;
  RenderState.AlphaOp = 3;
  RenderState.Ambient = ambient.value;
  RenderState.Lighting = lighting;
  RenderState.Specular = specular;
  RenderState.NormalizeNormals = normalize;
  if (sceneLights) {
    if (lightsOn) EnableLightsNear(lightPoint);
    else DisableAllLights();
  } else {
    for (Long i = 1; i <= Lights.Upper(); ++i) EnableDeviceLight(static_cast<Integer>(i), lightsOn);
  }
  RenderState.ZEnable = zEnable ? 1 : 0;
  RenderState.ZWrite = zWrite ? 1 : 0;
  RenderState.ZFunc = zFunc;
  RenderState.ZVisible = true;
  RenderState.View = view;
  RenderState.CullMode = cullMode;
  RenderState.FillMode = fillMode;
  RenderState.Fog = fog;
  RenderState.FogColour = fogColour.value;
  RenderState.FogDensity = fogDensity;
  RenderState.FogVertexMode = 1;  // exponential
}

void SetLight(Integer index, const D3DVECTOR& position, const D3DVECTOR& direction, Integer type, Single r, Single g,
              Single b, Single range, Single attenuation0, Single attenuation1, Single attenuation2, Single specular) {
  if (index < 1) return;
  if (index > Lights.Upper()) Lights.Resize(index);
  D3DLIGHT7& light = Lights[index];
  light.Position = position;
  light.Direction = direction;
  light.Diffuse = D3DCOLORVALUE{r, g, b, 0};
  light.Specular = D3DCOLORVALUE{static_cast<Single>(double(r) * specular), static_cast<Single>(double(g) * specular),
                                 static_cast<Single>(double(b) * specular), 1};
  light.Range = range;
  light.Type = type;
  if (type == 1) {
    // The callers give the attenuation per unit of range.
    light.Attenuation0 = attenuation0;
    light.Attenuation1 = static_cast<Single>(double(attenuation1) / range);
    light.Attenuation2 = static_cast<Single>(double(attenuation2) / (double(range) * range));
  } else if (type == 2) {
    light.Attenuation0 = 1;
    light.Phi = 1.0471976f;
    light.Theta = 0.61086524f;
    light.Falloff = 1;
  }
  if (index <= kDeviceLights) RenderState.Light[index] = light;
  EnableDeviceLight(index, true);
}

void EnableDeviceLight(Integer index, bool on) {
  if (index >= 1 && index <= kDeviceLights) RenderState.LightOn[index] = on;
}

void SetDeviceTexture(Integer texture) {
  RenderState.Texture = texture >= 0 && texture <= Textures.Upper() ? Textures[texture].Surface : 0;
}

void DrawTLVertices(const D3DTLVERTEX* verts, Long count, Long primitiveType, Integer first) {
  DrawScreenVertices(RenderState, verts + first, count, primitiveType);
}

void DrawTLVertices(const std::vector<D3DTLVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  if (first < 0 || static_cast<size_t>(first) + static_cast<size_t>(std::max<Long>(count, 0)) > verts.size()) return;
  DrawTLVertices(verts.data(), count, primitiveType, first);
}
