// The sky: the skybox around the eye, the far stars and the suns with their lens flares.
//
// The skybox is drawn with the sky view (the camera's turn without its position), so it never
// comes nearer; the stars lie on a sphere of radius 46080 and are drawn in the far pass's
// projection (far 51200). The star sheet (row GeomSuns) holds four quarters: glow (top left),
// flare shapes (top right), star (bottom left) and sun disc (bottom right). The vertex lists are
// emptied, never re-allocated, from frame to frame.
#include "backdrop/draw_internal.h"

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/projection.h"

namespace {

LVertexList SkyFaces = NewVertexList<D3DLVERTEX>();
LVertexList StarField = NewVertexList<D3DLVERTEX>();
LVertexList StarSprites = NewVertexList<D3DLVERTEX>();
TLVertexList FlareSprites = NewVertexList<D3DTLVERTEX>();

constexpr Single kSkyHalf = 512;

// One face of the box: where its centre lies, its size (a negative component mirrors the
// texture), its corner set and the offset of its texture row within the set.
struct SkyFace {
  D3DVECTOR centre, size;
  const D3DMATRIX* corners;
  Integer row;
};

// The colour of a star or sun class; another class is white.
ColorARGBValue StarClassColour(Integer starClass) {
  struct Tint { Integer hue; Single saturation; };
  static constexpr Tint kTints[8] = {{-1, 0}, {230, 0.45f}, {230, 0.27f}, {230, 0.1f}, {50, 0.25f},
                                     {50, 0.75f}, {40, 0.65f}, {20, 0.6f}};
  if (starClass < 1 || starClass > 7) return ColorHSV(-1, 1, 1, 1);
  return ColorHSV(kTints[starClass].hue, kTints[starClass].saturation, 0.65f, 1);
}

// The seventeen flare sprites: place on the line from the sun (-1) through the centre (0) to the
// mirror point (1), size, colour and the cell of the star sheet.
struct FlareSprite {
  Single f, k;
  Integer hue;
  Single saturation, value;
  Single u0, v0, u1, v1;
};
constexpr FlareSprite kFlare[17] = {
    {-1.3f, 30, -1, 1, 0.5f, 0.75f, 0.25f, 1, 0.5f},       {-1.6f, 70, -1, 1, 0.2f, 0.5f, 0.25f, 0.75f, 0.5f},
    {-2.0f, 15, -1, 1, 0.2f, 0.5f, 0.25f, 0.75f, 0.5f},    {-0.1f, 5, -1, 1, 0.8f, 0.5f, 0, 0.75f, 0.25f},
    {0.1f, 5, -1, 1, 0.8f, 0.5f, 0, 0.75f, 0.25f},         {-0.25f, 15, 40, 1, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f},
    {-0.75f, 20, 40, 1, 0.5f, 0.75f, 0.25f, 1, 0.5f},      {0.25f, 15, 40, 1, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f},
    {0.3f, 45, 40, 1, 0.5f, 0.75f, 0.25f, 1, 0.5f},        {0.35f, 30, 40, 1, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f},
    {-0.5f, 30, 220, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f}, {-0.55f, 45, 220, 0.5f, 0.5f, 0.75f, 0.25f, 1, 0.5f},
    {-0.6f, 15, 220, 0.5f, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f}, {1.0f, 150, 220, 0.2f, 0.7f, 0.75f, 0, 1, 0.25f},
    {0.5f, 15, 240, 1, 0.8f, 0.5f, 0, 0.75f, 0.25f},       {0.48f, 20, 180, 1, 0.5f, 0.5f, 0.25f, 0.75f, 0.5f},
    {0.75f, 75, 70, 0.6f, 0.5f, 0.75f, 0.25f, 1, 0.5f},
};

}  // namespace

void DrawSkybox(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 1536, 45, 1.0f, false);

  // The face corners are turned once: the tables never change after start-up.
  static const D3DMATRIX sideCorners = RotateMatrixX(QuadCornersYZ, -90);
  static const D3DMATRIX bottomCorners = RotateMatrixY(QuadCornersXZ, -90);
  const SkyFace faces[6] = {
      {{kSkyHalf, 0, 0}, {kSkyHalf, -kSkyHalf, kSkyHalf}, &sideCorners, 1},
      {{-kSkyHalf, 0, 0}, {kSkyHalf, -kSkyHalf, -kSkyHalf}, &sideCorners, 3},
      {{0, 0, kSkyHalf}, {-kSkyHalf, kSkyHalf, kSkyHalf}, &QuadCorners, 2},
      {{0, 0, -kSkyHalf}, {kSkyHalf, kSkyHalf, kSkyHalf}, &QuadCorners, 4},
      {{0, kSkyHalf, 0}, {kSkyHalf, kSkyHalf, kSkyHalf}, &QuadCornersXZ, 5},
      {{0, -kSkyHalf, 0}, {-kSkyHalf, kSkyHalf, kSkyHalf}, &bottomCorners, 6},
  };
  const ColorARGBValue white = ColorHSV(-1, 1, 1, 1);
  SetBackdropPass(SkyViewMatrix, kBlendOne, kBlendSrcColour, {.zEnable = false, .cull = kCullNone});
  const Long setBase = GeomStars + 6L * (Scene.SkyboxSet - 1);
  for (const SkyFace& face : faces) {
    ClearVertexList(SkyFaces);
    AddBillboard(SkyFaces, *face.corners, face.centre, face.size, white, 0.002f, 0.002f, 0.998f, 0.998f);
    SetRowTexture(setBase + face.row);
    DrawLVertices(SkyFaces, VertexUpper(SkyFaces), kTriangleList, 0);
  }

  // The star field repeats five times across every face.
  const D3DVECTOR size{kSkyHalf, kSkyHalf, kSkyHalf};
  ClearVertexList(StarField);
  AddBillboard(StarField, QuadCorners, D3DVECTOR{0, 0, kSkyHalf}, size, white, 0, 0, 5, 5);
  AddBillboard(StarField, QuadCorners, D3DVECTOR{0, 0, -kSkyHalf}, size, white, 0, 0, 5, 5);
  AddBillboard(StarField, QuadCornersXZ, D3DVECTOR{0, kSkyHalf, 0}, size, white, 0, 0, 5, 5);
  AddBillboard(StarField, QuadCornersXZ, D3DVECTOR{0, -kSkyHalf, 0}, size, white, 0, 0, 5, 5);
  AddBillboard(StarField, QuadCornersYZ, D3DVECTOR{kSkyHalf, 0, 0}, size, white, 0, 0, 5, 5);
  AddBillboard(StarField, QuadCornersYZ, D3DVECTOR{-kSkyHalf, 0, 0}, size, white, 0, 0, 5, 5);
  SetBackdropPass(SkyViewMatrix, kBlendSrcColour, kBlendOne, {.zEnable = false, .cull = kCullNone});
  SetRowTexture(GeomStars);
  DrawLVertices(StarField, VertexUpper(StarField), kTriangleList, 0);
}

void DrawStars() {
  ClearVertexList(StarSprites);
  ClearVertexList(FlareSprites);
  const ColorARGBValue white = ColorHSV(-1, 1, 1, 1);
  for (Long i = 1; i <= Scene.Stars.Upper(); ++i) {
    Star& star = Scene.Stars[i];
    const bool sun = IsTrue(star.IsSun);
    if (!SimulationHalted) {
      // A sun turns once in about 333 s; the twinkle swings 0 .. 1 in 5 s each way.
      if (sun) {
        AdvancePhase(star.SpinPhase, star.SpinSpeed * 0.015 * FrameMs);
      }
      SwingPhase(star.TwinklePhase, star.TwinkleDirection, star.SpinSpeed * FrameMs);
    }
    const Single s = static_cast<Single>(star.Size * (sun ? 750.0 : 1500.0) * (star.TwinklePhase * 0.02 + 0.1));
    if (!SphereInView(star.Position, s, CullMatrix, 51200)) continue;
    const ColorARGBValue colour = StarClassColour(star.Class);
    if (!sun) {
      const D3DMATRIX corners = BuildAimMatrix(star.Position, QuadCorners, Camera.Eye, Camera.Up);
      AddBillboard(StarSprites, corners, star.Position, Cube(0.35 * s), white, 0, 0.5f, 0.5f, 1);
      AddBillboard(StarSprites, corners, star.Position, Cube(s), colour, 0, 0.5f, 0.5f, 1);
      continue;
    }
    // Disc, glow and corona turn about the line of sight at their own rates.
    auto turned = [&](double degrees) {
      return BuildAimMatrix(star.Position, RotateMatrixZ(QuadCorners, static_cast<Single>(degrees)), Camera.Eye,
                            Camera.Up);
    };
    AddBillboard(StarSprites, turned(star.SpinPhase * -720.0), star.Position, Cube(0.55 * s), white, 0.5f, 0.5f, 1, 1);
    AddBillboard(StarSprites, turned(star.SpinPhase * -360.0), star.Position, Cube(1.5 * s), colour, 0, 0, 0.5f, 0.5f);
    AddBillboard(StarSprites, turned(star.SpinPhase * 1080.0), star.Position, Cube(s), colour, 0.5f, 0.5f, 1, 1);
    if (TerrainDetail >= 2) {
      // Every sun starts from the same intensity: the faded value comes back in a fresh variable.
      Single intensity = 0.85f;
      DrawLensFlare(FlareSprites, star.Position, 1.0f, intensity);
    }
  }
  if (VertexUpper(StarSprites) > 0) DrawStarSprites(StarSprites);
  // The flares keep the stars' pass and texture.
  if (VertexUpper(FlareSprites) > 0) DrawTLVertices(FlareSprites, VertexUpper(FlareSprites), kTriangleList, 0);
}

void DrawLensFlare(TLVertexList& flares, const D3DVECTOR& sunPosition, Single scale, Single& intensity) {
  WorldMatrix = IdentityMatrix();
  const D3DVECTOR centre{static_cast<Single>(Viewport.X + Viewport.Width * 0.5),
                         static_cast<Single>(Viewport.Y + Viewport.Height * 0.5), 0};
  Single depth = 0;
  D3DVECTOR sun = WorldToScreen(sunPosition, Viewport, ProjectionMatrix, LastViewMatrix, WorldMatrix, depth);
  if (!(sun.x >= Viewport.X && sun.x <= Viewport.X + Viewport.Width && sun.y >= Viewport.Y &&
        sun.y <= Viewport.Y + Viewport.Height && depth >= 0))
    return;
  sun.z = 0;
  Single length = 0;
  const D3DVECTOR toCentre = VecNormalize(VecSubtract(centre, sun), length);
  // Brightest with the sun at the centre, gone at half the viewport's width from it.
  const double r = length / (Viewport.Width * 0.5);
  intensity = static_cast<Single>((1 - r * r) * intensity);
  for (const FlareSprite& sprite : kFlare) {
    const D3DVECTOR at = VecAdd(centre, VecScale(toCentre, static_cast<Single>(double(length) * sprite.f)));
    const Single k = static_cast<Single>(double(sprite.k) * scale);
    AddScreenQuad(flares, QuadCorners, at, D3DVECTOR{k, k, 0},
                  ColorHSV(sprite.hue, sprite.saturation, static_cast<Single>(double(intensity) * sprite.value), 1),
                  sprite.u0, sprite.v0, sprite.u1, sprite.v1);
  }
}

void DrawStarSprites(const LVertexList& sprites) {
  SetBackdropPass(LastViewMatrix, kBlendSrcColour, kBlendOne, {});
  SetRowTexture(GeomSuns);
  DrawLVertices(sprites, VertexUpper(sprites), kTriangleList, 0);
}
