// The large bodies of the far pass: planets (lit spheres with atmosphere, sun-side halo and ring),
// black holes (a tilted spinning disc round a black core), asteroids and nebula clouds.
//
// Sheets: row GeomPlanets holds the ring (top left), atmosphere (top right) and halo (bottom right)
// quarters; rows GeomPlanets + Type the planets' own textures and spheres (Model1 coarse, Model2
// fine); row GeomBlackHole the disc, glow, ring and core cells; row GeomNebulae the cloud in its
// top-left quarter. Planets, rings and asteroids are one draw each; black holes and clouds are
// batched. The vertex lists are emptied, never re-allocated, from frame to frame.
#include "backdrop/draw_internal.h"

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/projection.h"

namespace {

LVertexList PlanetGlow = NewVertexList<D3DLVERTEX>();
LVertexList PlanetRing = NewVertexList<D3DLVERTEX>();
LVertexList HoleDiscs = NewVertexList<D3DLVERTEX>();
LVertexList HoleCores = NewVertexList<D3DLVERTEX>();
LVertexList BrightClouds = NewVertexList<D3DLVERTEX>();
LVertexList DarkClouds = NewVertexList<D3DLVERTEX>();

ColorARGBValue ScaledRGB(double f, Single red, Single green, Single blue) {
  return RGB24(static_cast<Single>(f * red), static_cast<Single>(f * green), static_cast<Single>(f * blue));
}

}  // namespace

void DrawPlanets() {
  for (Long i = 1; i <= Scene.Planets.Upper(); ++i) {
    Planet& planet = Scene.Planets[i];
    if (!SimulationHalted) AdvancePhaseBothWays(planet.Phase, planet.SpinSign * double(planet.SpinSpeed) * FrameMs);
    // The planet turns about its own axis before its tilt and its turn toward the sun.
    const D3DMATRIX world = MatrixMultiply(RotateMatrixY(IdentityMatrix(), static_cast<Single>(planet.Phase * 360.0)), planet.World);
    DrawPlanet(planet.Position, planet.Type, planet.Scale, world, planet.SunDirection, planet.Flag2, planet.GlowRed,
               planet.GlowGreen, planet.GlowBlue, planet.HasRings, planet.RingRed, planet.RingGreen, planet.RingBlue,
               planet.RingColour);
  }
}

void DrawPlanet(const D3DVECTOR& position, Integer type, Single scale, const D3DMATRIX& world,
                const D3DVECTOR& sunDirection, VBool flag2, Single glowRed, Single glowGreen, Single glowBlue,
                VBool hasRings, Single ringRed, Single ringGreen, Single ringBlue, ColorARGBValue ringColour) {
  const Single r = static_cast<Single>(scale * 50.0);
  if (SphereInView(position, r, CullMatrix, 2560)) {
    ClearVertexList(PlanetGlow);
    // The glow is shared by the view: seen along the sun direction it is all atmosphere, seen
    // across it all sun-side halo.
    double f = 0;
    if (TerrainDetail == 3) {
      Single facing = 0;
      const D3DMATRIX corners = BuildStretchMatrix(position, sunDirection, QuadCorners, Camera.Eye, 1, facing);
      f = 1 - double(facing);
      AddBillboard(PlanetGlow, corners, position, Cube(r), ScaledRGB(f, glowRed, glowGreen, glowBlue), 0.5f, 0.5f, 1,
                   1);
    }
    if (TerrainDetail >= 2) {
      SetBackdropPass(LastViewMatrix, kBlendOne, kBlendOne, {.ambient = kAmbientBlack, .lightPoint = position});
      SetRowTexture(GeomPlanets);
      f = 1 - f;
      AddBillboard(PlanetGlow, BillboardCorners, position, Cube(r), ScaledRGB(f, glowRed, glowGreen, glowBlue), 0.5f, 0,
                   1, 0.5f);
      DrawLVertices(PlanetGlow, VertexUpper(PlanetGlow), kTriangleList, 0);
    }
    SetBackdropPass(LastViewMatrix, kBlendOne, kBlendZero,
                    {.blending = false, .ambient = RGB24(0.05f, 0.05f, 0.05f), .lighting = true, .lightsNear = true,
                     .lightPoint = position, .normalize = true, .zWrite = true});
    const Long row = GeomPlanets + type;
    SetRowTexture(row);
    Model* coarse = RowModel(row, false);
    Model* sphere = TerrainDetail == 1 ? coarse : RowModel(row, true);
    if (coarse && sphere) {
      // The material is the coarse model's whichever sphere is drawn.
      WorldMatrix = world;
      SetWorldTransform(world);
      SetMaterial(coarse->Material);
      ModelObject& part = sphere->Objects[1];
      DrawVertices(part, static_cast<Long>(part.Vertices.size()), kTriangleList, 0);
    }
  }
  // The ring reaches beyond the sphere: it has its own, larger test.
  const Single r2 = static_cast<Single>(scale * 30.0 + 110);
  if (IsTrue(hasRings) && SphereInView(position, r2, CullMatrix, 2560)) {
    SetBackdropPass(LastViewMatrix, kBlendOne, kBlendInvSrcColour,
                    {.ambient = kAmbientBlack, .lightPoint = position, .cull = kCullNone});
    WorldMatrix = world;
    SetWorldTransform(world);
    SetRowTexture(GeomPlanets);
    ClearVertexList(PlanetRing);
    AddBillboard(PlanetRing, QuadCornersXZ, D3DVECTOR{}, Cube(r2), ringColour, 0, 0, 0.5f, 0.5f);
    DrawLVertices(PlanetRing, VertexUpper(PlanetRing), kTriangleList, 0);
  }
}

void DrawBlackHoles() {
  ClearVertexList(HoleDiscs);
  ClearVertexList(HoleCores);
  const ColorARGBValue white = ColorHSV(-1, 1, 1, 1);
  for (Long i = 1; i <= Scene.BlackHoles.Upper(); ++i) {
    BlackHole& hole = Scene.BlackHoles[i];
    if (!SimulationHalted) AdvancePhaseBothWays(hole.Phase, hole.SpinSign * double(hole.SpinSpeed) * FrameMs);
    // The disc spins about its axis and is tilted before it is turned toward the eye.
    const Single disc = static_cast<Single>(hole.Size * 750.0);
    if (SphereInView(hole.Position, disc, CullMatrix, 51200)) {
      const D3DMATRIX corners =
          BuildAimMatrix(hole.Position, RotateMatrixX(RotateMatrixZ(QuadCorners, static_cast<Single>(hole.Phase * -360.0)), -hole.TiltDeg),
                         Camera.Eye, Camera.Up);
      AddBillboard(HoleDiscs, corners, hole.Position, Cube(disc / 2), ColorHSV(50, 1, 1, 1), 0.75f, 0.25f, 1, 0.5f);
      AddBillboard(HoleDiscs, corners, hole.Position, Cube(disc), ColorHSV(30, 1, 1, 1), 0.75f, 0.25f, 1, 0.5f);
    }
    const Single core = static_cast<Single>(hole.Size * 300.0);
    if (SphereInView(hole.Position, core, CullMatrix, 51200)) {
      const D3DMATRIX corners = BuildAimMatrix(hole.Position, QuadCorners, Camera.Eye, Camera.Up);
      if (TerrainDetail >= 2)  // flickers: a new brightness every frame
        AddBillboard(HoleDiscs, corners, hole.Position, Cube(core), ColorHSV(50, 0.5f, RandomSingle(0.8f, 1.0f), 1),
                     0.5f, 0.25f, 0.75f, 0.5f);
      AddBillboard(HoleDiscs, corners, hole.Position, Cube(hole.Size * 175.0), white, 0.75f, 0.125f, 0.875f, 0.25f);
      AddBillboard(HoleCores, corners, hole.Position, Cube(hole.Size * 68.0), white, 0.875f, 0.125f, 1, 0.25f);
    }
  }
  if (VertexUpper(HoleDiscs) > 0 || VertexUpper(HoleCores) > 0) DrawBlackHoleBatches(HoleDiscs, HoleCores);
}

void DrawBlackHoleBatches(const LVertexList& discs, const LVertexList& cores) {
  SetRowTexture(GeomBlackHole);
  const Long discCount = VertexUpper(discs), coreCount = VertexUpper(cores);
  if (discCount > 0 && TerrainDetail == 3) {
    // Lit with no light on, a pre-lit vertex shows the ambient grey times the material's ambient
    // colour: a plain white material makes the disc darken what lies behind it by half its
    // texture's brightness, whatever material was set before.
    SetBackdropPass(LastViewMatrix, kBlendZero, kBlendInvSrcColour,
                    {.ambient = ColorARGB(0.5f, 0.5f, 0.5f, 1), .lighting = true});
    static const D3DMATERIAL7 white = MakeMaterial(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    SetMaterial(white);
    DrawLVertices(discs, discCount, kTriangleList, 0);
  }
  if (discCount > 0) {
    SetBackdropPass(LastViewMatrix, kBlendSrcColour, kBlendOne, {});
    DrawLVertices(discs, discCount, kTriangleList, 0);
  }
  if (coreCount > 0) {
    // The white core blacks out what lies behind it.
    SetBackdropPass(LastViewMatrix, kBlendZero, kBlendInvSrcColour, {.zWrite = true});
    DrawLVertices(cores, coreCount, kTriangleList, 0);
  }
}

void DrawAsteroids() {
  if (Scene.Asteroids.Empty()) return;
  SetRowTexture(GeomAsteroid);
  SetBackdropPass(LastViewMatrix, kBlendSrcAlpha, kBlendInvSrcAlpha,
                  {.blending = false, .ambient = RGB24(0.2f, 0.2f, 0.2f), .lighting = true, .lightsNear = true,
                   .normalize = true, .zWrite = true});
  Model* rock = RowModel(GeomAsteroid, false);
  for (Long i = 1; i <= Scene.Asteroids.Upper(); ++i) {
    Asteroid& asteroid = Scene.Asteroids[i];
    if (!SimulationHalted) AdvancePhase(asteroid.Phase, asteroid.SpinSpeed * FrameMs);
    if (!rock || asteroid.DetailClass > TerrainDetail) continue;
    const Single radius = static_cast<Single>(double(rock->ScaleX) * asteroid.Scale);
    if (!SphereInView(asteroid.Position, radius, CullMatrix, 51200)) continue;
    const Single s = asteroid.Scale;
    DrawRowModel(*rock, BuildWorldMatrix(s, s, s, static_cast<Single>(asteroid.Phase * 360.0 + asteroid.Angles.x),
                                         asteroid.Angles.y, asteroid.Angles.z, asteroid.Position.x,
                                         asteroid.Position.y, asteroid.Position.z, 0, 0, 0));
  }
}

void DrawNebulae() {
  ClearVertexList(BrightClouds);
  ClearVertexList(DarkClouds);
  for (Long i = 1; i <= Scene.NebulaClouds.Upper(); ++i) {
    NebulaCloud& cloud = Scene.NebulaClouds[i];
    if (!SimulationHalted) {
      SwingPhase(cloud.BlendPhase, cloud.BlendDirection, cloud.SpinSpeed * FrameMs);
      AdvancePhase(cloud.SpinPhase, cloud.SpinSpeed * 0.1 * FrameMs);
    }
    if (cloud.DetailClass > TerrainDetail || !SphereInView(cloud.Position, cloud.Size, CullMatrix, 51200)) continue;
    const double t = cloud.BlendPhase;
    const ColorARGBValue colour = RGB24(static_cast<Single>(t * cloud.Colour1.Red + (1 - t) * cloud.Colour2.Red),
                                        static_cast<Single>(t * cloud.Colour1.Green + (1 - t) * cloud.Colour2.Green),
                                        static_cast<Single>(t * cloud.Colour1.Blue + (1 - t) * cloud.Colour2.Blue));
    // The cloud faces the view direction and turns about it.
    const D3DMATRIX corners = MatrixMultiply(RotateMatrixZ(QuadCorners, static_cast<Single>(cloud.SpinPhase * 360.0)), BillboardMatrix);
    AddBillboard(IsTrue(cloud.Dark) ? DarkClouds : BrightClouds, corners, cloud.Position, Cube(cloud.Size), colour, 0,
                 0, 0.5f, 0.5f);
  }
  const Long bright = VertexUpper(BrightClouds), dark = VertexUpper(DarkClouds);
  if (bright == 0 && dark == 0) return;
  SetRowTexture(GeomNebulae);
  if (bright > 0) {
    SetBackdropPass(LastViewMatrix, kBlendSrcColour, kBlendOne, {.cull = kCullNone});
    DrawLVertices(BrightClouds, bright, kTriangleList, 0);
  }
  if (dark > 0) {
    SetBackdropPass(LastViewMatrix, kBlendZero, kBlendInvSrcColour, {});
    DrawLVertices(DarkClouds, dark, kTriangleList, 0);
  }
}
