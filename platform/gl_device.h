// The 3D device in place of Direct3D 7: the viewport, colour, material and light records, the
// state record that the engine keeps as its shadow of every device state, and the draw and clear
// calls that apply that shadow to GL. (The GL side of lights, material, transforms, fog and model
// buffers lives in platform/gl3d.h.)
//
// The engine sets fields of a DeviceState and hands it to every draw; the draw applies what of
// the record changed since the last draw. Screen vertices join the frame's 2D batch (everything
// drawn on the frame in 2D, drawn in call order in as few draws as the states allow); the batch
// is drawn before any world draw, clear, frame read or present.
// Codes are Direct3D's: blend factors 1..10, Z functions 1..8, cull modes 1 none / 2 clockwise /
// 3 counter-clockwise, fill modes 1 point / 2 wireframe / 3 solid, filters 1 point / 2 linear /
// 3 and 5 anisotropic.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "platform/gl_images.h"

struct D3DVIEWPORT7 {
  Long X = 0, Y = 0, Width = 0, Height = 0;
  Single MinZ = 0, MaxZ = 1;
};

struct D3DCOLORVALUE {
  Single r = 0, g = 0, b = 0, a = 0;
};
struct D3DMATERIAL7 {
  D3DCOLORVALUE diffuse, ambient, specular, emissive;
  Single power = 0;
};
struct D3DLIGHT7 {
  Long Type = 0;  // 1 point, 2 spot, 3 directional
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  Single Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

constexpr int kDeviceLights = 8;  // device lights 1..8 reach GL (GL_LIGHT0 + i - 1)

// A screen vertex as it lies in memory (32 bytes): sx, sy, sz, rhw (floats), colour and specular
// (ARGB words, B, G, R, A in memory), tu, tv (floats): the engine's D3DTLVERTEX.
constexpr int kScreenVertexBytes = 32;

// Every device state the game sets, with Direct3D's start values.
struct DeviceState {
  D3DMATRIX World, View, Projection;  // identity after ResetDeviceState
  D3DVIEWPORT7 Viewport{0, 0, 1024, 768, 0, 1};
  Long SrcBlend = 2, DestBlend = 1;
  bool AlphaBlend = false;
  bool ColorKey = false;
  Long ZEnable = 1, ZWrite = 1, ZFunc = 4;
  Long CullMode = 3, FillMode = 3, ShadeMode = 2;
  bool Dither = false;
  bool Lighting = true;
  bool Specular = false;
  bool NormalizeNormals = false;
  bool ZVisible = false;
  uint32_t Ambient = 0;
  bool Fog = false;
  uint32_t FogColour = 0;
  Single FogDensity = 1;
  Long FogVertexMode = 0;
  uint32_t TextureFactor = 0xFFFFFFFF;
  Long AlphaOp = 2;  // stage 0: 2 texture alpha, 3 vertex alpha, 4 both multiplied
  Long MagFilter = 1, MinFilter = 1;
  ImageId Texture = 0;  // stage 0; 0 = no texture (draws untextured, white)
  bool LightOn[kDeviceLights + 1] = {};  // device lights switched on; index 0 unused
  D3DLIGHT7 Light[kDeviceLights + 1];    // the lights set on the device; index 0 unused
  D3DMATERIAL7 Material;
};

void ResetDeviceState(DeviceState& state);  // Direct3D's start values, identity transforms
// World x view x projection of the state (row vectors), in double: what the platform's own clip
// and cull tests measure positions with.
void WorldViewProjection(const DeviceState& state, double m[4][4]);
// The alpha-test reference that the colour key applies to a textured draw with the state: 0, or
// 0.5 under linear filtering when the blend does not read the source alpha; -1 with the key off.
Single ColourKeyAlphaReference(const DeviceState& state);

// Draws pre-transformed screen vertices (sx, sy in pixels of the 1024 x 768 frame, sz the depth
// 0..1) with the state. Primitive types: 1 points, 2 lines, 3 line strip, 4 triangles,
// 5 triangle strip, 6 triangle fan. Screen vertices are never lit or fogged.
void DrawScreenVertices(const DeviceState& state, const void* verts, int count, int primitiveType);

// The vertex records of the world draws as they lie in memory (32 bytes each): model vertices
// x, y, z, nx, ny, nz, tu, tv; lit vertices x, y, z, reserved, colour, specular, tu, tv.
enum class WorldVertexKind { Model, Lit };
constexpr int kWorldVertexBytes = 32;
// Draws count world vertices from index first of verts (client memory), through the state's
// world, view and projection, lit and fogged as the state says. Primitive types as for the screen
// vertices. (Model parts are drawn from their buffer objects: platform/gl3d.h.)
void DrawWorldVertices(const DeviceState& state, WorldVertexKind kind, const void* verts, int first, int count,
                       int primitiveType);
// A long triangle list that reaches past the view volume goes as runs of draws, the triangles
// wholly inside apart from those that cross its border (same pixels, fewer clipped draws); off, as
// one draw (tests compare the two).
void SetClipRuns(bool on);
// A world draw whose texture is opaque white in every texel, where the texture's alpha is not
// read alone, samples none (same fragments, less work per pixel); off, it samples it (tests
// compare the two).
void SetWhiteTexturesUnsampled(bool on);
// A world draw from memory blended by the source alpha and its inverse whose fragments all have
// alpha 1 (vertex colours of alpha 255, unlit, the alpha from no sampled texture) goes unblended
// (same pixels, no frame read per pixel); off, blended (tests compare the two).
void SetOpaqueBlendsUnblended(bool on);
// An unlit world draw from memory whose vertices all carry the same colour and specular goes flat
// shaded (same pixels, no colour interpolated); off, as the state says (tests compare the two).
void SetOneColourListsFlat(bool on);
// A long one-colour triangle list of alpha 255 that replaces the frame's pixels (unlit, unfogged,
// untextured, unblended, no depth test, nothing culled) draws its pairs of triangles that form
// rectangles on the frame, away from pixel centres, as square points of whole pixels through the
// screen batch (same pixels, one point instead of two tiny triangles); off, as triangles (tests
// compare the two).
void SetOneColourSquaresAsPoints(bool on);
long SquaresDrawnAsPoints();  // the rectangles drawn as points so far
// A model draw whose fragments all have alpha 1 (its texture without a black texel, lit by a
// material of diffuse alpha 1 or unlit) goes without the colour key's alpha test and unblended
// where blended by the source alpha and its inverse (same pixels, no frame read per pixel); off,
// as the state says (tests compare the two).
void SetOpaqueModelsUnkeyed(bool on);
// Off, a depth clear of part of the frame is done at once (tests compare the two).
void SetDeferredDepthClears(bool on);

// Solid model draws between these two may be drawn in another order where their boxes on the
// screen cannot meet (the same pixels, fewer changes of the rasteriser's fragment state when
// parts alternate between two passes). Anything else that reaches GL draws them first; only
// world states and model draws belong in between.
void BeginHeldModelDraws();
void EndHeldModelDraws();
// Off, every model draw goes at once in call order (tests compare the two).
void SetModelDrawsHeld(bool on);
// A model draw whose part lies wholly beyond one plane of the view volume is not sent to GL (GL
// would clip it all away: the same pixels); off, it is sent (tests compare the two).
void SetOutsideModelDrawsSkipped(bool on);

// Clears a rectangle of the frame (top-left origin), as a Direct3D clear does: it ignores the
// viewport and the depth write state. A clear of the depth alone of part of the frame is owed
// until a draw that tests depth can reach it (same pixels, less for the rasteriser to clear).
void ClearFrame(int x, int y, int width, int height, bool colour, uint32_t argb, bool depth, Single z);
