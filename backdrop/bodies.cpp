// The generators of the still backdrop: stars and suns, planets, black holes, asteroids and their
// belts, nebulae and their clouds. The order of the random draws is part of each generator's
// contract: it decides the layout a given random sequence produces.
#include <array>

#include "backdrop/backdrop.h"
#include "backdrop/backdrop_internal.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"

namespace {

// Hue and saturation (value 1) of a sun's light by star class 1 .. 7.
struct SunColour {
  Integer Hue;
  Single Saturation;
};
constexpr std::array<SunColour, 8> kSunColours = {{
    {0, 0}, {230, 0.2f}, {230, 0.1f}, {230, 0.05f}, {50, 0.1f}, {50, 0.2f}, {40, 0.2f}, {10, 0.2f},
}};

// Glow and ring colours by planet type 1 .. 9; another type gets black for both.
struct PlanetColours {
  Single Glow[3];
  Single Ring[3];
};
constexpr std::array<PlanetColours, 10> kPlanetColours = {{
    {{0, 0, 0}, {0, 0, 0}},
    {{0.7f, 0.85f, 1.0f}, {0.27f, 0.3f, 0.25f}},
    {{0.9f, 0.9f, 1.0f}, {0.3f, 0.3f, 0.33f}},
    {{0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f}},
    {{0.5f, 0.45f, 0.35f}, {0.2f, 0.18f, 0.15f}},
    {{1.0f, 0.7f, 0.5f}, {0.25f, 0.25f, 0.25f}},
    {{0.8f, 0.65f, 0.45f}, {0.2f, 0.18f, 0.15f}},
    {{1.0f, 0.85f, 0.5f}, {0.8f, 0.75f, 0.58f}},
    {{0.45f, 0.8f, 0.65f}, {0.1f, 0.1f, 0.1f}},
    {{0.7f, 0.7f, 1.0f}, {0.1f, 0.1f, 0.15f}},
}};

constexpr Long kMaxSceneLights = 8;  // suns add lights only while fewer exist
constexpr Single kFarStarRadius = 46080;

// AddNebula's two colours keep their values from one call to the next: a band or style that
// GetNebulaColours leaves alone shows the colours of the previous cloud.
NebulaColour NebulaDim, NebulaBright;

// The low 16 bits of a 32-bit kind argument, as the 16-bit fields store it.
Integer Low16(Long value) { return static_cast<Integer>(static_cast<uint16_t>(value)); }

Single Times(double a, double b) { return static_cast<Single>(a * b); }

}  // namespace

void ResetNebulaColours() { NebulaDim = NebulaBright = NebulaColour{}; }

void AddStar(const D3DVECTOR& position, Long size, Integer starClass, VBool isSun) {
  Star star;
  star.Class = starClass;
  star.Active = kTrue;
  star.Size = static_cast<Single>(size);
  star.IsSun = isSun;
  Single length;
  star.Position = IsTrue(isSun) ? position : VecScale(VecNormalize(position, length), kFarStarRadius);
  star.TwinklePhase = RandomSingle(0, 1);
  star.SpinPhase = RandomSingle(0, 1);
  star.SpinSpeed = 0.0002f;
  star.TwinkleDirection = 1;
  Scene.Stars.Append(star);

  if (IsTrue(isSun) && Scene.SceneLights.Upper() < kMaxSceneLights) {
    Single r = 0, g = 0, b = 0;
    if (starClass >= 1 && starClass <= 7)
      HSVToRGB(kSunColours[starClass].Hue, kSunColours[starClass].Saturation, 1.0f, r, g, b);
    AddLight(position, 3, RoundInt(2.0 * VecLength(position)), r, g, b, SunLightIntensity, 1.0f, 5.0f, 10.0f, 1.0f);
  }
}

void AddPlanet(const D3DVECTOR& position, Long size, Long type, const D3DVECTOR& sunPosition, Single tiltDeg,
               Integer spinSign, VBool flag2, VBool hasRings) {
  Planet planet;
  planet.Type = Low16(type);
  planet.Active = kTrue;
  planet.Scale = Times(size, 0.2);
  planet.Position = position;
  Single length, yaw, pitch;
  planet.SunDirection = VecNormalize(VecSubtract(sunPosition, position), length);
  DirectionToAngles(yaw, pitch, planet.SunDirection);
  // Row vectors: the scale acts first, then the tilt, then the turn toward the sun.
  planet.World = RotateMatrixY(RotateMatrixX(ScaleMatrix(planet.Scale, planet.Scale, planet.Scale), tiltDeg), yaw);
  planet.World.m[3][0] = position.x;
  planet.World.m[3][1] = position.y;
  planet.World.m[3][2] = position.z;
  planet.Phase = RandomSingle(0, 1);
  planet.SpinSpeed = 5e-6f;
  planet.SpinSign = spinSign;
  planet.Flag2 = flag2;
  planet.HasRings = hasRings;
  const PlanetColours& colours = kPlanetColours[type >= 1 && type <= 9 ? type : 0];
  planet.RingRed = colours.Ring[0];
  planet.RingGreen = colours.Ring[1];
  planet.RingBlue = colours.Ring[2];
  planet.RingColour = RGB24(planet.RingRed, planet.RingGreen, planet.RingBlue);
  planet.GlowRed = colours.Glow[0];
  planet.GlowGreen = colours.Glow[1];
  planet.GlowBlue = colours.Glow[2];
  planet.GlowColour = RGB24(planet.GlowRed, planet.GlowGreen, planet.GlowBlue);
  Scene.Planets.Append(planet);
}

void AddBlackHole(const D3DVECTOR& position, Long size, Single tiltDeg, Integer spinSign) {
  BlackHole hole;
  hole.Active = kTrue;
  hole.Size = static_cast<Single>(size);
  hole.Position = position;
  hole.TiltDeg = tiltDeg;
  hole.Phase = RandomSingle(0, 1);
  hole.SpinSpeed = 4e-5f;
  hole.SpinSign = spinSign;
  Scene.BlackHoles.Append(hole);
}

void AddAsteroid(const D3DVECTOR& position, Single size) {
  Asteroid rock;
  rock.Scale = Times(size, 0.2);
  rock.DetailClass = RandomInteger(0, 3);
  rock.Position = position;
  rock.SpinSpeed = 0.0002f;
  rock.SpinDirection = 1;
  rock.Angles.x = RandomSingle(0, 360);
  rock.Angles.y = RandomSingle(0, 360);
  rock.Angles.z = RandomSingle(0, 360);
  Scene.Asteroids.Append(rock);
}

void AddAsteroidBelt(const D3DVECTOR& centre, Single centreAngle, Single arcDeg, Single tiltDeg, Single radius,
                     Single thickness, Single density, Single maxSize) {
  const Single arcLength = static_cast<Single>(double(radius) * 6.28318530717958 * (double(arcDeg) / 360) / 5);
  // The belt grows denser with its radius.
  const Integer count = RoundInt((double(radius) / 1000 * 9 + 1) * arcLength * density);
  const Single step = static_cast<Single>(1.0 / count);
  // t is a Single that accumulates step: the belt gets count + 1 asteroids when the sum lands at
  // or below 1 at the end, count when it passes 1.
  for (Single t = 0; t <= 1; t = t + step) {
    const Single angle = static_cast<Single>(double(centreAngle) - double(arcDeg) * 0.5 + double(t) * arcDeg + 180);
    const D3DVECTOR onArc = VecAdd(VecRotateX(AnglesToDirectionExact(angle, 0, radius), tiltDeg), centre);
    const Single s = RandomSingle(0.1f, 1.0f);
    const Single yaw = RandomSingle(0, 360);
    const Single pitch = RandomSingle(0, 360);
    // 0.2 at the ends of the arc, 1.2 in its middle.
    const Single taper = static_cast<Single>(t <= 0.5f ? (double(t) + 0.1) / 0.5 : (1.1 - t) / 0.5);
    const D3DVECTOR offset = AnglesToDirection(yaw, pitch, static_cast<Single>(double(taper) * s * thickness));
    // A rock far from the belt's line is small, one near it large.
    AddAsteroid(VecAdd(onArc, offset), static_cast<Single>((1.1 - s) * maxSize * taper));
    if (!(step > 0)) break;  // a count below 1 would never reach the end of the arc
  }
}

void AddNebulaCloud(const D3DVECTOR& position, Single size, const NebulaColour& colour1, const NebulaColour& colour2,
                    VBool dark) {
  NebulaCloud cloud;
  cloud.Size = size;
  cloud.DetailClass = RandomInteger(0, 3);
  cloud.Position = position;
  cloud.Dark = dark;
  cloud.Colour1 = colour1;
  cloud.Colour2 = colour2;
  cloud.BlendPhase = RandomSingle(0, 1);
  cloud.SpinPhase = RandomSingle(0, 1);
  cloud.SpinSpeed = 0.0002f;
  cloud.BlendDirection = Rnd() < 0.5f ? 1 : -1;
  Scene.NebulaClouds.Append(cloud);
}

void GetNebulaColours(Long style, NebulaColour& colour1, NebulaColour& colour2, Single t) {
  auto set = [&](Integer hue, double saturation, double value1, double value2) {
    HSVToRGB(hue, static_cast<Single>(saturation), static_cast<Single>(value1), colour1.Red, colour1.Green,
             colour1.Blue);
    HSVToRGB(hue, static_cast<Single>(saturation), static_cast<Single>(value2), colour2.Red, colour2.Green,
             colour2.Blue);
  };
  // The band limits are Singles; from 0.33 up to below 0.333 nothing changes.
  const bool inner = t < 0.33f, middle = t >= 0.333f && t <= 0.666f, outer = t > 0.666f;
  const double u1 = (double(t) - 0.333) / 0.333, u2 = (double(t) - 0.666) / 0.333;
  switch (style) {
    case 0:
      set(-1, 1, 0.11, 0.55);
      break;
    case 1:  // blue: hue 210 through 250
      if (inner) set(210, 0.2 + 0.8 * t / 0.333, 0.5, 1.0);
      else if (middle) set(RoundInt(210 + 40 * u1), 1, 0.25, 0.75);
      else if (outer) set(250, 1, (1.1 - u2) * 0.1, (1.1 - u2) * 0.5);
      break;
    case 2:  // red: hue 360 down to 260
      if (inner) set(0, t / 0.333, 0.5, 1.0);
      else if (middle) set(RoundInt(360 - 100 * u1), 1, 0.5, 1.0);
      else if (outer) set(260, 1, (1.1 - u2) * 0.1, (1.1 - u2) * 0.5);
      break;
    default:
      break;
  }
}

void AddNebula(const D3DVECTOR& centre, Single radius, Long style, Single density) {
  const Integer perRing = RoundInt(double(density) * 35);
  // t is a Single that accumulates 0.1: it passes 1.0 after 0.9, so there are nine rings.
  for (Single t = 0.1f; t <= 1.0f; t = t + 0.1f) {
    for (Integer i = 1; i <= perRing; ++i) {
      const Single yaw = RandomSingle(0, 360);
      const Single pitch = RandomSingle(0, 360);
      D3DVECTOR p = VecRotateZ(AnglesToDirection(yaw, pitch, static_cast<Single>(double(t) * radius)), 90);
      p = VecTransform(p, BillboardMatrix);  // faces the camera of the moment
      GetNebulaColours(style, NebulaDim, NebulaBright, t);
      AddNebulaCloud(VecAdd(centre, p), static_cast<Single>((double(t) + 1) * radius * 0.1), NebulaDim, NebulaBright,
                     style == 0 ? kTrue : kFalse);
    }
  }
}
