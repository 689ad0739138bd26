// The render-state call of the drawing passes, the device light table and the draw calls. The
// states land in the shadow record RenderState; the platform applies it at each draw.
#include "engine/renderstate.h"

#include <algorithm>
#include <cmath>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/graphics_internal.h"
#include "engine/math.h"

DeviceState RenderState;
D3DMATRIX WorldMatrix;
List<D3DLIGHT7> Lights;
// Keeps the index as it was asked for, while RenderState.Texture holds the surface found for it;
// draw records report this index.
Integer DeviceTexture = 0;

void ResetRenderState() {
  // Goes first so that nothing later in the reset can reach a recorder. The default second
  // argument also turns vertex copying back on.
  SetDraw3DRecorder(nullptr);
  ResetDeviceState(RenderState);
  // Copied from the shadow, so it must follow ResetDeviceState.
  WorldMatrix = RenderState.World;
  Lights.Clear();
  DeviceTexture = 0;
}

void SetRenderStates(const D3DMATRIX& view, Long srcBlend, Long destBlend, bool alphaBlend, bool colourKey,
                     ColorARGBValue ambient, const D3DVECTOR& lightPoint, bool sceneLights, bool lighting,
                     bool lightsOn, bool specular, Single alpha, Long fillMode, Long cullMode, bool normalize,
                     bool zEnable, bool zWrite, Long zFunc, bool fog, ColorARGBValue fogColour, Single fogDensity) {
  // Every pass starts from the identity, so a world transform set earlier does not carry over. A
  // pass that needs its own must set it after this call.
  WorldMatrix = IdentityMatrix();
  SetWorldTransform(WorldMatrix);
  SetRenderState(RenderStateId::AlphaBlend, alphaBlend);
  SetRenderState(RenderStateId::SrcBlend, srcBlend);
  SetRenderState(RenderStateId::DestBlend, destBlend);
  SetRenderState(RenderStateId::ColorKey, colourKey);
  // Mode 3 has a different number for each filter, 5 for magnifying and 3 for minifying; other
  // modes go to both unchanged.
  SetRenderState(RenderStateId::MagFilter, FilterMode == 3 ? 5 : FilterMode);
  SetRenderState(RenderStateId::MinFilter, FilterMode == 3 ? 3 : FilterMode);
  SetRenderState(RenderStateId::TextureFactor, ColorARGB(1, 1, 1, alpha).value);
  SetRenderState(RenderStateId::AlphaOp, 3);
  SetRenderState(RenderStateId::Ambient, ambient.value);
  SetRenderState(RenderStateId::Lighting, lighting);
  SetRenderState(RenderStateId::Specular, specular);
  SetRenderState(RenderStateId::NormalizeNormals, normalize);
  // With sceneLights the lights are chosen around lightPoint, or all go off. Without it lightPoint
  // is ignored and lightsOn switches the whole table, from 1 because element 0 holds no light.
  if (sceneLights) {
    if (lightsOn) EnableLightsNear(lightPoint);
    else DisableAllLights();
  } else {
    for (Long i = 1; i <= Lights.Upper(); ++i) EnableDeviceLight(static_cast<Integer>(i), lightsOn);
  }
  SetRenderState(RenderStateId::ZEnable, zEnable ? 1 : 0);
  SetRenderState(RenderStateId::ZWrite, zWrite ? 1 : 0);
  SetRenderState(RenderStateId::ZFunc, zFunc);
  SetRenderState(RenderStateId::ZVisible, 1);
  SetViewTransform(view);
  SetRenderState(RenderStateId::CullMode, cullMode);
  SetRenderState(RenderStateId::FillMode, fillMode);
  SetRenderState(RenderStateId::Fog, fog);
  SetRenderState(RenderStateId::FogColour, fogColour.value);
  SetRenderState(RenderStateId::FogDensity, fogDensity);
  SetRenderState(RenderStateId::FogVertexMode, 1);  // exponential
}

void SetRenderState(RenderStateId state, double value) {
  DeviceState& s = RenderState;
  // The one double is read three ways, and the switch picks the reading its state needs: a flag, a
  // truncated number or a colour word. The word passes through a signed 64-bit integer because
  // converting a negative double straight to unsigned is undefined; -16777216 becomes 0xFF000000,
  // and a value that is not finite becomes 0.
  bool on = value != 0;
  Long code = TruncLong(value);
  // Colours arrive as ARGB words, a negative Long included.
  uint32_t word = std::isfinite(value) ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
  switch (state) {
    case RenderStateId::AlphaBlend: s.AlphaBlend = on; break;
    case RenderStateId::SrcBlend: s.SrcBlend = code; break;
    case RenderStateId::DestBlend: s.DestBlend = code; break;
    case RenderStateId::ColorKey: s.ColorKey = on; break;
    case RenderStateId::MagFilter: s.MagFilter = code; break;
    case RenderStateId::MinFilter: s.MinFilter = code; break;
    case RenderStateId::TextureFactor: s.TextureFactor = word; break;
    case RenderStateId::AlphaOp: s.AlphaOp = code; break;
    case RenderStateId::Ambient: s.Ambient = word; break;
    case RenderStateId::Lighting: s.Lighting = on; break;
    case RenderStateId::Specular: s.Specular = on; break;
    case RenderStateId::NormalizeNormals: s.NormalizeNormals = on; break;
    case RenderStateId::ZEnable: s.ZEnable = code; break;
    case RenderStateId::ZWrite: s.ZWrite = code; break;
    case RenderStateId::ZFunc: s.ZFunc = code; break;
    case RenderStateId::ZVisible: s.ZVisible = on; break;
    case RenderStateId::CullMode: s.CullMode = code; break;
    case RenderStateId::FillMode: s.FillMode = code; break;
    case RenderStateId::Fog: s.Fog = on; break;
    case RenderStateId::FogColour: s.FogColour = word; break;
    case RenderStateId::FogDensity: s.FogDensity = static_cast<Single>(value); break;
    case RenderStateId::FogVertexMode: s.FogVertexMode = code; break;
    case RenderStateId::Dither: s.Dither = on; break;
    case RenderStateId::ShadeMode: s.ShadeMode = code; break;
    // Leaves before the report, so an id that is not handled here changes nothing and records
    // nothing.
    default: return;
  }
  // Reported after the store, because the record copies the shadow and must show the new value.
  if (Draw3DRecorder) RecordDeviceState(state, value);
}

void SetLight(Integer index, const D3DVECTOR& position, const D3DVECTOR& direction, Integer type, Single r, Single g,
              Single b, Single range, Single attenuation0, Single attenuation1, Single attenuation2, Single specular) {
  if (index < 1) return;
  // The table only grows here; setting light 5 when the upper bound is 2 also creates 3 and 4. The
  // reference below is taken after the resize, which may move the elements.
  if (index > Lights.Upper()) Lights.Resize(index);
  D3DLIGHT7& light = Lights[index];
  light.Position = position;
  light.Direction = direction;
  light.Diffuse = D3DCOLORVALUE{r, g, b, 0};
  // The highlight is the diffuse colour scaled by specular: r 0.8 with specular 0.5 gives 0.4.
  light.Specular = D3DCOLORVALUE{static_cast<Single>(double(r) * specular), static_cast<Single>(double(g) * specular),
                                 static_cast<Single>(double(b) * specular), 1};
  light.Range = range;
  light.Type = type;
  if (type == 1) {
    // The callers give the attenuation per unit of range.
    light.Attenuation0 = attenuation0;
    // Dividing by the range, and by its square below, makes each term reach its given value at the
    // range itself. With range 100, factors of 1 become 0.01 and 0.0001. A point light therefore
    // needs a range other than 0.
    light.Attenuation1 = static_cast<Single>(double(attenuation1) / range);
    light.Attenuation2 = static_cast<Single>(double(attenuation2) / (double(range) * range));
  } else if (type == 2) {
    light.Attenuation0 = 1;
    // The cone angles are in radians: 60 degrees for the outer cone and 35 for the inner.
    light.Phi = 1.0471976f;
    light.Theta = 0.61086524f;
    light.Falloff = 1;
  }
  // Must precede the report, whose record copies the shadow. A light above kDeviceLights stays in
  // the table alone.
  if (index <= kDeviceLights) RenderState.Light[index] = light;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::Light, 0, index);
  // Setting a light always switches it on, so a recorder sees Light and then LightEnable.
  EnableDeviceLight(index, true);
}

void EnableDeviceLight(Integer index, bool on) {
  if (index < 1) return;
  // An index above kDeviceLights changes no shadow entry, yet the call is still reported.
  if (index <= kDeviceLights) RenderState.LightOn[index] = on;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::LightEnable, on, index);
}

void SetDeviceTexture(Integer texture) {
  // The bounds are tested before Textures is read; an index outside them gives surface 0.
  RenderState.Texture = texture >= 0 && texture <= Textures.Upper() ? Textures[texture].Surface : 0;
  DeviceTexture = texture;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::Texture, texture);
}

// This overload cannot know the list's length, so its caller must ensure that first and count lie
// within it.
void DrawTLVertices(const D3DTLVERTEX* verts, Long count, Long primitiveType, Integer first) {
  if (count <= 0) return;
  // The recorder gets the unshifted pointer because it adds first itself; the draw below gets the
  // shifted one.
  if (Draw3DRecorder) RecordDeviceDraw(verts, count, primitiveType, first);
  DrawScreenVertices(RenderState, verts + first, count, primitiveType);
}

void DrawTLVertices(const std::vector<D3DTLVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  // A negative first is refused before the cast could turn it into a huge number, and the sum is
  // made in size_t so that it does not overflow a Long. Of 6 vertices, first 4 with count 2 draws
  // and with count 3 does not. A negative count is taken as 0 here and dropped by the other
  // overload.
  if (first < 0 || static_cast<size_t>(first) + static_cast<size_t>(std::max<Long>(count, 0)) > verts.size()) return;
  DrawTLVertices(verts.data(), count, primitiveType, first);
}
