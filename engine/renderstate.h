// The device's render state: the shadow record of every state the game sets, the one call that
// puts the device into a complete known state for a drawing pass, the transforms, material and
// texture that a pass sets between its draws, the device light table, and the three draw calls
// (one per vertex record). Every draw applies the shadow (platform/gl_device.h); nothing reads
// state back from GL. Each draw call is one whole vertex list in one device call.
//
// Lights is 1-based like the device's lights: element 0 exists and holds no light. Device lights
// 1 .. 8 reach GL; the table may hold more.
//
// Tests watch the device through the draw recorder at the end: every call that sets a state,
// draws, clears or flips reports itself while one is set.
#pragma once

#include <functional>
#include <vector>

#include "core/types.h"
#include "engine/models.h"
#include "engine/vertices.h"
#include "platform/gl_device.h"

static_assert(sizeof(D3DTLVERTEX) == kScreenVertexBytes, "screen vertices reach GL as they lie in memory");

extern DeviceState RenderState;  // the shadow: what the device holds
extern D3DMATRIX WorldMatrix;    // world transform for pre-transformed geometry
extern List<D3DLIGHT7> Lights;   // the device light table

// Puts the device into the state of one drawing pass (21 states, in the order the passes pass
// them). Blend factors 1 zero, 2 one, 3 source colour, 4 inverse source colour, 5 source alpha,
// 6 inverse source alpha, 7..10 destination alpha and colour; fill 1 point, 2 wireframe,
// 3 solid; cull 1 none, 2 clockwise, 3 counter-clockwise; Z function 1 never .. 8 always.
void SetRenderStates(const D3DMATRIX& view, Long srcBlend, Long destBlend, bool alphaBlend, bool colourKey,
                     ColorARGBValue ambient, const D3DVECTOR& lightPoint, bool sceneLights, bool lighting,
                     bool lightsOn, bool specular, Single alpha, Long fillMode, Long cullMode, bool normalize,
                     bool zEnable, bool zWrite, Long zFunc, bool fog, ColorARGBValue fogColour, Single fogDensity);

// Stores light index (1 or more) in Lights, growing it, sets it on the device and enables it.
// Types: 1 point, 2 spot, 3 directional. Point-light attenuations are per unit of range.
void SetLight(Integer index, const D3DVECTOR& position, const D3DVECTOR& direction, Integer type, Single r, Single g,
              Single b, Single range, Single attenuation0, Single attenuation1, Single attenuation2, Single specular);
// Switches device light index (1 .. upper bound of Lights) on or off.
void EnableDeviceLight(Integer index, bool on);

// The single states of the device, as its callers name them: the render states (in the order
// SetRenderStates sets them), the stage-0 texture states (filters, alpha operation), and the
// transforms, viewport, material, texture, lights and present interval, which have calls of
// their own. Booleans are 1 / 0, colours ARGB words, FogDensity a Single.
enum class RenderStateId : Integer {
  World, AlphaBlend, SrcBlend, DestBlend, ColorKey, MagFilter, MinFilter, TextureFactor, AlphaOp, Ambient,
  Lighting, Specular, NormalizeNormals, LightEnable, ZEnable, ZWrite, ZFunc, ZVisible, View, CullMode, FillMode,
  Fog, FogColour, FogDensity, FogVertexMode, Dither, ShadeMode, Projection, Viewport, Material, Texture, Light,
  PresentInterval,
};
// Sets one scalar state in the shadow: AlphaBlend to FogVertexMode (but LightEnable and View,
// which have calls of their own), Dither and ShadeMode; another id changes nothing.
void SetRenderState(RenderStateId state, double value);

// Stage 0 takes Textures(texture) (engine/graphics.h); an index without a loaded texture draws
// untextured (white).
void SetDeviceTexture(Integer texture);

// The device's transforms, material and stage-0 texture between the draws of a pass.
void SetWorldTransform(const D3DMATRIX& world);
void SetViewTransform(const D3DMATRIX& view);
void SetMaterial(const D3DMATERIAL7& material);

// The draw calls: count vertices from index first (the upper bound of a vertex list built by the
// appenders, or the upper bound plus 1 for a model part), one device call each. Primitive types:
// 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 triangle strip, 6 triangle fan.
// A range outside the list draws nothing.
void DrawVertices(const std::vector<D3DVERTEX>& verts, Long count, Long primitiveType, Integer first);
// A model part: its vertices go to a buffer object at the first draw and are drawn from there.
void DrawVertices(ModelObject& part, Long count, Long primitiveType, Integer first);
void DrawLVertices(const std::vector<D3DLVERTEX>& verts, Long count, Long primitiveType, Integer first);
// Screen vertices.
void DrawTLVertices(const D3DTLVERTEX* verts, Long count, Long primitiveType, Integer first);
void DrawTLVertices(const std::vector<D3DTLVERTEX>& verts, Long count, Long primitiveType, Integer first);

// ---- Test seam: the 3D draw recorder ------------------------------------------------------------

// One call of the 3D device. While a recorder is set every call reports one record, in call
// order, and then does its work unchanged; with no display open the records still come and
// nothing reaches GL. A draw of no vertices, or of a range outside its list, reaches no device
// and reports nothing. The device binds no texture on stage 1, so texture1 stays 0.
struct Draw3DCall {
  enum Kind { Draw, State, Clear, Flip } kind = Draw;
  // Draw: the primitive type (1 .. 6), the vertex count and first index, and the vertices drawn
  // (count of them, from first) in the list of the call's vertex record.
  enum VertexRecord { ModelVertex, LitVertex, ScreenVertex } record = ModelVertex;  // D3D(L, TL)VERTEX
  Long primitiveType = 0, count = 0;
  Integer first = 0;
  VertexList modelVertices;
  LVertexList litVertices;
  TLVertexList screenVertices;
  // The Textures indexes last bound at stages 0 and 1 (0 none), loaded or not (a slot without a
  // texture draws white), so that a test without a display sees them too.
  Integer texture = 0, texture1 = 0;
  Single alphaTest = -1;  // the colour key's alpha-test reference; -1 no alpha test
  // Draw: the shadow as the draw applies it (world, view and projection, viewport, material,
  // ambient, the enabled lights, every render state). State: the shadow after the call.
  DeviceState state;
  // State: which state and its value (scalar states; the texture index; on / off for
  // LightEnable); index is the light of Light and LightEnable; light is the light set.
  RenderStateId which = RenderStateId::World;
  double value = 0;
  Integer index = 0;
  D3DLIGHT7 light;
  // Clear: the rectangle (frame pixels, top-left origin) and what it clears.
  Long x = 0, y = 0, width = 0, height = 0;
  bool clearColour = false, clearZ = false;
  uint32_t colour = 0;  // ARGB
  Single z = 0;
};
// nullptr stops. Without vertices the draw records leave their vertex lists empty (count and first
// stay): long headless runs that only count the calls skip copying every model's vertices.
void SetDraw3DRecorder(std::function<void(const Draw3DCall&)> recorder, bool withVertices = true);

// Tests: the shadow, the world matrix, the light table and the stage-0 texture back to their
// start, and no recorder.
void ResetRenderState();
