// The enemy hulls: six classes per race, each race with its own silhouette language.
//
//   Terran Imperium: naval and angular. Flat-shaded wedge hulls with flat bottoms, stepped
//   superstructure, boxy pods and straight delta wings.
//   Velari Empire: sleek and curved. Smooth needle bodies, forward-swept crescent blades, rings.
//   Arcalian Hegemony: heavy and segmented. Hexagonal sections with gaps, forward prongs, spikes.
//
// Hulls point their nose along -z and sit centred on the origin, so ScaleZ (the half length) is
// the size measure the game spaces formations with. World units throughout: a fighter is about
// 0.7 long, a command ship over 5. Mount positions are on the hull surface, for the designs.
#include <cmath>
#include <map>

#include "models.h"
#include "parts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A builder fills all three parts in the same hull coordinates. Mirror reflects mesh only, so
// mounts and engines on both sides have to be added separately, through MountPair or two Engine
// calls. The order of mounts is the order of the push_back calls, and ShipMounts returns them in
// that order.
struct Ship {
  Mesh mesh;
  std::vector<Mount> mounts;
  std::vector<EnginePoint> engines;
};

// Takes a part modelled for one side and adds it together with its reflection in x. The reflection
// works on a copy, so the caller's part stays as it was. A part that crosses x = 0 would overlap
// its own reflection.
void Mirror(Mesh& into, const Mesh& half) {
  Append(into, half);
  Mesh other = half;
  MirrorX(other);
  Append(into, other);
}

// Adds the -x mount first, then the one at p. Reflecting in x reverses yaw and roll but not pitch,
// so {0, 45, 0} at x = 0.3 is paired with {0, -45, 0} at x = -0.3. Use it off the centre line
// only, as x = 0 would put two mounts in one place.
void MountPair(Ship& s, Vec3 p, Vec3 rotation = {}) {
  s.mounts.push_back({{-p.x, p.y, p.z}, {rotation.x, -rotation.y, -rotation.z}});
  s.mounts.push_back({p, rotation});
}

void Engine(Ship& s, Vec3 p, double radius, double size, int sides = 8) {
  Append(s.mesh, CylinderZ(radius, p.z - radius * 1.6, p.z, sides, p.x, p.y));
  Append(s.mesh, ConeZ(radius * 1.05, radius * 0.8, p.z, p.z + radius * 0.5, sides, p.x, p.y));
  s.engines.push_back({{p.x, p.y, p.z + radius * 0.55}, size});
}

// ---- Terran Imperium -------------------------------------------------------------------------

const std::vector<Point2> kTerranProfile = {{0.7, -1}, {1, -0.2}, {0.6, 1}, {-0.6, 1}, {-1, -0.2}, {-0.7, -1}};

Ship TerranFighter() {
  Ship s;
  // Each loft station is z, half width, half height, then an optional x and y offset of the
  // section's centre. The stations run from nose to tail in rising z.
  Append(s.mesh, Loft(kTerranProfile, {{-0.35, 0.015, 0.012, 0, -0.005}, {-0.15, 0.06, 0.045}, {0.1, 0.08, 0.055},
                                       {0.3, 0.07, 0.05}, {0.34, 0.06, 0.045}}));
  // The wing root at x = 0.05 lies inside the fuselage, which is 0.06 to 0.08 wide on each side
  // here, so no gap shows at the joint.
  Mirror(s.mesh, Plate({{0.05, -0.04}, {0.33, 0.24}, {0.33, 0.31}, {0.05, 0.29}}, -0.015, 0.014));
  Mirror(s.mesh, Fin({{0.16, 0.03}, {0.33, 0.03}, {0.34, 0.15}, {0.27, 0.15}}, 0.055, 0.01));
  Append(s.mesh, Loft(kTerranProfile, {{-0.14, 0.01, 0.01, 0, 0.05}, {-0.06, 0.035, 0.03, 0, 0.06}, {0.05, 0.03, 0.02, 0, 0.055}}));
  Engine(s, {0, 0, 0.38}, 0.04, 1.8);
  // The heights given to mounts are only approximate, because SnapMounts replaces y once the hull
  // is complete. This one is written at -0.02 but, having no roll, ends on the upper skin. What
  // must be right is x and z, which choose the part it lands on.
  s.mounts.push_back({{0, -0.02, -0.28}, {}});
  MountPair(s, {0.2, -0.008, 0.2});
  return s;
}

Ship TerranGunship() {
  Ship s;
  Append(s.mesh, Loft(kTerranProfile, {{-0.6, 0.03, 0.025, 0, -0.01}, {-0.35, 0.12, 0.08}, {0.0, 0.16, 0.1},
                                       {0.45, 0.15, 0.09}, {0.58, 0.12, 0.08}}));
  Mirror(s.mesh, Box({0.25, 0, 0.12}, {0.06, 0.055, 0.26}));
  // The stub wing is what joins the pod to the hull: the hull reaches x = 0.16 at its widest and
  // the pod begins at 0.19. The plate runs from 0.1 to 0.25, so both of its ends are buried.
  Mirror(s.mesh, Plate({{0.1, -0.05}, {0.25, 0.0}, {0.25, 0.3}, {0.1, 0.35}}, 0, 0.02));
  Append(s.mesh, Fin({{0.2, 0.08}, {0.55, 0.08}, {0.58, 0.24}, {0.45, 0.24}}, 0, 0.02));
  Append(s.mesh, Box({0, 0.12, -0.15}, {0.07, 0.04, 0.12}));
  Engine(s, {0.25, 0, 0.48}, 0.05, 1.6);
  Engine(s, {-0.25, 0, 0.48}, 0.05, 1.6);
  Engine(s, {0, 0, 0.62}, 0.06, 2.0);
  s.mounts.push_back({{0, 0.1, -0.02}, {}});
  MountPair(s, {0.25, 0.05, -0.1});
  // A roll of 180 hangs the pair under the pods. SnapMounts reads the size of the roll, so the
  // mirrored -180 counts as hung too.
  MountPair(s, {0.25, -0.055, 0.2}, {0, 0, 180});
  return s;
}

Ship TerranDestroyer() {
  Ship s;
  Append(s.mesh, Loft(kTerranProfile, {{-1.0, 0.04, 0.03, 0, -0.02}, {-0.7, 0.18, 0.1}, {-0.2, 0.28, 0.14},
                                       {0.6, 0.3, 0.15}, {0.98, 0.26, 0.13}}));
  // The tiers overlap in height so that no slit opens between them: 0.13 to 0.25, then 0.24 to
  // 0.34, then 0.32 to 0.40. If one is moved, keep its bottom below the top of the tier under it.
  Append(s.mesh, Box({0, 0.19, 0.2}, {0.14, 0.06, 0.38}));
  Append(s.mesh, Box({0, 0.29, 0.38}, {0.08, 0.05, 0.14}));
  Append(s.mesh, Box({0, 0.36, 0.42}, {0.03, 0.04, 0.03}));
  Mirror(s.mesh, Box({0.28, 0.03, 0.45}, {0.05, 0.05, 0.3}));
  Engine(s, {0.15, -0.02, 1.05}, 0.08, 2.2);
  Engine(s, {-0.15, -0.02, 1.05}, 0.08, 2.2);
  Engine(s, {0, 0.1, 1.05}, 0.07, 2.0);
  s.mounts.push_back({{0, 0.13, -0.45}, {}});
  s.mounts.push_back({{0, 0.25, -0.12}, {}});
  MountPair(s, {0.3, 0.08, 0.3}, {0, 45, 0});
  // At z = 0.3 this lands on the second tier, which starts at z = 0.24, and stays ahead of the
  // mast, which starts at 0.39. Moved back under the mast, it would snap to the mast's top.
  s.mounts.push_back({{0, 0.34, 0.3}, {0, 180, 0}});
  return s;
}

Ship TerranCruiser() {
  Ship s;
  Append(s.mesh, Loft(kTerranProfile, {{-1.5, 0.06, 0.04, 0, -0.03}, {-1.1, 0.3, 0.14}, {-0.4, 0.45, 0.2},
                                       {0.9, 0.45, 0.2}, {1.45, 0.38, 0.18}}));
  // The side hull is placed by the x offset of 0.55 in its stations, so the reflection lands at
  // -0.55 without a separate translation.
  Mirror(s.mesh, Loft(kTerranProfile, {{-0.9, 0.03, 0.03, 0.55, 0}, {-0.6, 0.12, 0.09, 0.55, 0}, {0.9, 0.13, 0.1, 0.55, 0},
                                       {1.2, 0.1, 0.08, 0.55, 0}}));
  Append(s.mesh, Box({0, 0.27, 0.1}, {0.25, 0.08, 0.7}));
  Append(s.mesh, Box({0, 0.4, 0.35}, {0.16, 0.06, 0.35}));
  Append(s.mesh, Box({0, 0.5, 0.45}, {0.09, 0.05, 0.15}));
  Append(s.mesh, Box({0, 0.6, 0.48}, {0.02, 0.06, 0.02}));
  Engine(s, {0.2, 0, 1.52}, 0.1, 2.2);
  Engine(s, {-0.2, 0, 1.52}, 0.1, 2.2);
  Engine(s, {0.55, 0, 1.27}, 0.08, 1.8);
  Engine(s, {-0.55, 0, 1.27}, 0.08, 1.8);
  s.mounts.push_back({{0, 0.18, -0.8}, {}});
  s.mounts.push_back({{0, 0.35, -0.45}, {}});
  MountPair(s, {0.55, 0.09, -0.4}, {0, 20, 0});
  MountPair(s, {0.55, 0.1, 0.6}, {0, 90, 0});
  s.mounts.push_back({{0, 0.46, 0.1}, {0, 180, 0}});
  // x = 0.2 is outside the second tier, which is 0.16 wide on each side, but inside the first at
  // 0.25, so the pair drops to the first tier's top at 0.35.
  MountPair(s, {0.2, 0.35, 0.7}, {0, 150, 0});
  return s;
}

Ship TerranCarrier() {
  Ship s;
  const std::vector<Point2> flat = {{0.85, -1}, {1, -0.1}, {0.9, 1}, {-0.9, 1}, {-1, -0.1}, {-0.85, -1}};
  Append(s.mesh, Loft(flat, {{-2.2, 0.2, 0.06, 0, -0.05}, {-1.8, 0.6, 0.18}, {-0.8, 0.8, 0.22}, {1.6, 0.8, 0.22},
                             {2.15, 0.65, 0.2}}));
  Append(s.mesh, Box({0, 0.25, -0.1}, {0.62, 0.03, 1.95}));          // flight deck
  // The island stands on the +x side only and is therefore appended without Mirror. Its base at
  // 0.27 is just under the deck's top at 0.28, and its roof at 0.57 carries the single mount at x
  // = 0.62.
  Append(s.mesh, Box({0.62, 0.42, 0.4}, {0.1, 0.15, 0.45}));         // island
  Append(s.mesh, Box({0.62, 0.62, 0.5}, {0.06, 0.06, 0.2}));
  Mirror(s.mesh, Box({0.45, -0.05, -1.75}, {0.2, 0.12, 0.06}));       // hangar mouths
  for (double x : {-0.45, -0.15, 0.15, 0.45}) Engine(s, {x, 0, 2.2}, 0.12, 2.4);
  s.mounts.push_back({{0, 0.2, -1.75}, {}});
  MountPair(s, {0.74, 0.1, -1.0}, {0, 45, 0});
  MountPair(s, {0.74, 0.1, 0.9}, {0, 120, 0});
  s.mounts.push_back({{0.62, 0.57, 0.0}, {}});
  MountPair(s, {0.4, 0.28, 1.7}, {0, 180, 0});
  return s;
}

Ship TerranCommand() {
  Ship s;
  Append(s.mesh, Loft(kTerranProfile, {{-2.8, 0.1, 0.06, 0, -0.05}, {-2.1, 0.6, 0.22}, {-0.8, 0.95, 0.32},
                                       {1.8, 1.0, 0.34}, {2.75, 0.85, 0.3}}));
  Append(s.mesh, Box({0, 0.42, -0.2}, {0.55, 0.1, 1.6}));
  Append(s.mesh, Box({0, 0.6, 0.3}, {0.38, 0.09, 1.0}));
  Append(s.mesh, Box({0, 0.78, 0.7}, {0.22, 0.09, 0.45}));
  Append(s.mesh, Box({0, 0.95, 0.85}, {0.12, 0.08, 0.18}));
  Append(s.mesh, Box({0, 1.1, 0.9}, {0.02, 0.08, 0.02}));
  Mirror(s.mesh, Loft(kTerranProfile, {{-1.2, 0.05, 0.04, 1.05, 0}, {-0.9, 0.2, 0.13, 1.05, 0}, {1.4, 0.22, 0.14, 1.05, 0},
                                       {1.9, 0.18, 0.12, 1.05, 0}}));
  Mirror(s.mesh, Box({0.9, 0, 0.2}, {0.12, 0.06, 0.6}));
  for (double x : {-0.5, 0.0, 0.5}) Engine(s, {x, 0.05, 2.85}, 0.16, 2.6);
  Engine(s, {1.05, 0, 1.98}, 0.11, 2.0);
  Engine(s, {-1.05, 0, 1.98}, 0.11, 2.0);
  Engine(s, {0, 0.45, 2.4}, 0.12, 2.0);
  s.mounts.push_back({{0, 0.3, -1.9}, {}});
  s.mounts.push_back({{0, 0.52, -1.3}, {}});
  MountPair(s, {0.5, 0.52, -0.9}, {0, 30, 0});
  MountPair(s, {1.05, 0.14, -0.8}, {0, 45, 0});
  MountPair(s, {1.05, 0.15, 0.8}, {0, 90, 0});
  // The top tier spans z 0.67 to 1.03 and the mast on it 0.88 to 0.92. At 0.75 the mount rests on
  // the tier's roof, clear of the mast.
  s.mounts.push_back({{0, 1.03, 0.75}, {}});
  MountPair(s, {0.35, 0.69, 1.3}, {0, 160, 0});
  return s;
}

// ---- Velari Empire ---------------------------------------------------------------------------

const std::vector<Point2> kOval = SuperEllipse(10, 2);

// A crescent blade along an arc in the horizontal plane, from `from` swept toward `to`, bulging
// outward by `bulge`; chord half-width `chord` at the root tapering to a point.
Mesh Crescent(Vec3 from, Vec3 to, double bulge, double chord, double thickness, int steps = 8) {
  std::vector<SweepPoint> path;
  // The bulge direction is horizontal and at right angles to the line between the ends. The ends
  // must differ in x or z, or the cross product is zero and gives no direction. For the fighter's
  // right blade the line is (0.26, 0, -0.32), so this is about (-0.78, 0, -0.63).
  Vec3 side = Normalize(Cross({0, 1, 0}, to - from));
  // Both ends are included, giving steps + 1 points. steps must be at least 1, as zero would
  // divide zero by zero below.
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    // The sine is zero at both ends and one in the middle, so the blade starts and finishes on the
    // given points and is displaced by the full bulge halfway along.
    Vec3 p = from + (to - from) * t + side * (std::sin(t * kPi) * bulge);
    // The chord shrinks faster than the thickness. Halfway the chord is at 55% and the thickness
    // at 73%; at the tip they are at 10% and 46%, so the last section still has some area.
    double taper = 1 - 0.9 * t;
    path.push_back({p, chord * taper, thickness * (0.4 + 0.6 * taper)});
  }
  return Sweep(kOval, path, {0, 1, 0});
}

// Five stations give a fine nose at 8% of the radius, the widest section slightly aft of the
// middle and a tail at 35% that leaves room for an engine. A length of 0.66 runs from z -0.33 to
// 0.33 and is widest at 0.033. The sections are a little flatter than they are wide, and zShift, x
// and y place the body without a later translation.
Mesh Needle(double length, double radius, double zShift = 0, double x = 0, double y = 0) {
  const double h = length / 2;
  return Loft(kOval, {{-h + zShift, radius * 0.08, radius * 0.08, x, y}, {-h * 0.55 + zShift, radius * 0.75, radius * 0.7, x, y},
                      {0.1 * h + zShift, radius, radius * 0.9, x, y}, {h * 0.8 + zShift, radius * 0.7, radius * 0.6, x, y},
                      {h + zShift, radius * 0.35, radius * 0.3, x, y}},
              true);
}

Ship VelariFighter() {
  Ship s;
  Append(s.mesh, Needle(0.66, 0.055));
  Append(s.mesh, Crescent({0.04, 0, 0.08}, {0.3, 0, -0.24}, 0.06, 0.05, 0.012));
  // The left blade negates the bulge as well as x. Crescent's side vector comes from a cross
  // product and does not reflect with the end points, so with the same sign the two blades would
  // bow in opposite senses fore and aft.
  Append(s.mesh, Crescent({-0.04, 0, 0.08}, {-0.3, 0, -0.24}, -0.06, 0.05, 0.012));
  Engine(s, {0, 0, 0.34}, 0.025, 1.6, 10);
  s.mounts.push_back({{0, -0.03, -0.2}, {}});
  MountPair(s, {0.1, 0.005, -0.08});
  return s;
}

Ship VelariGunship() {
  Ship s;
  Append(s.mesh, Needle(1.1, 0.12));
  Mesh ring = Torus(0.32, 0.035, 20, 5);
  // The order of these steps matters. The ring is first stood up to face along z, then squashed in
  // y, which now lowers its height from 0.32 to 0.192 instead of thinning the tube, and moved aft
  // last. The mount pair at x = 0.32, z = 0.12 sits at its widest points.
  RotateX(ring, 90);
  ScaleMesh(ring, {1, 0.6, 1});
  Translate(ring, {0, 0, 0.12});
  Append(s.mesh, ring);
  Append(s.mesh, Crescent({0.08, 0, 0.25}, {0.36, 0, -0.3}, 0.08, 0.08, 0.02));
  Append(s.mesh, Crescent({-0.08, 0, 0.25}, {-0.36, 0, -0.3}, -0.08, 0.08, 0.02));
  Engine(s, {0, 0, 0.57}, 0.05, 1.8, 10);
  s.mounts.push_back({{0, 0.1, -0.15}, {}});
  MountPair(s, {0.32, 0, 0.12}, {0, 30, 0});
  s.mounts.push_back({{0, -0.1, 0.1}, {0, 180, 180}});
  return s;
}

Ship VelariDestroyer() {
  Ship s;
  Append(s.mesh, Needle(2.0, 0.2));
  Append(s.mesh, Crescent({0.15, 0, 0.75}, {0.45, 0, -0.55}, 0.22, 0.14, 0.04, 10));
  Append(s.mesh, Crescent({-0.15, 0, 0.75}, {-0.45, 0, -0.55}, -0.22, 0.14, 0.04, 10));
  // The line runs straight forward along -z, so the side vector is -x and the bulge goes that way.
  // The turn about z swings it upward, and only then is the fin raised by 0.15; raised first, that
  // offset would be turned sideways.
  Mesh fin = Crescent({0, 0, 0.8}, {0, 0, -0.2}, 0.25, 0.1, 0.02);
  RotateZ(fin, -90);  // the blade stands up as a dorsal fin
  Translate(fin, {0, 0.15, 0});
  Append(s.mesh, fin);
  Engine(s, {0, 0, 1.02}, 0.07, 2.2, 10);
  Engine(s, {0.24, 0, 0.86}, 0.05, 1.6, 10);
  Engine(s, {-0.24, 0, 0.86}, 0.05, 1.6, 10);
  s.mounts.push_back({{0, 0.14, -0.45}, {}});
  s.mounts.push_back({{0, 0.17, 0.0}, {}});
  MountPair(s, {0.27, 0.03, -0.32}, {0, 30, 0});
  s.mounts.push_back({{0, -0.17, 0.2}, {0, 180, 180}});
  return s;
}

Ship VelariCruiser() {
  Ship s;
  Append(s.mesh, Needle(3.0, 0.28));
  // The 0.3 shift puts this side hull between z -0.65 and 1.25, where its engine at 1.26 can bury
  // its barrel. The inner blades end on the side hulls and the outer blades start from them, so
  // the x of 0.75 is shared by all of these.
  Append(s.mesh, Needle(1.9, 0.14, 0.3, 0.75, 0));
  Append(s.mesh, Needle(1.9, 0.14, 0.3, -0.75, 0));
  Append(s.mesh, Crescent({0.2, 0, 0.9}, {0.75, 0, -0.4}, 0.25, 0.22, 0.04, 10));
  Append(s.mesh, Crescent({-0.2, 0, 0.9}, {-0.75, 0, -0.4}, -0.25, 0.22, 0.04, 10));
  Append(s.mesh, Crescent({0.75, 0, 1.2}, {1.3, 0, 0.1}, 0.15, 0.12, 0.03));
  Append(s.mesh, Crescent({-0.75, 0, 1.2}, {-1.3, 0, 0.1}, -0.15, 0.12, 0.03));
  Engine(s, {0, 0, 1.52}, 0.1, 2.4, 10);
  Engine(s, {0.75, 0, 1.26}, 0.06, 1.8, 10);
  Engine(s, {-0.75, 0, 1.26}, 0.06, 1.8, 10);
  s.mounts.push_back({{0, 0.22, -0.7}, {}});
  s.mounts.push_back({{0, 0.25, -0.1}, {}});
  MountPair(s, {0.75, 0.12, -0.3});
  MountPair(s, {0.75, 0.12, 0.5}, {0, 60, 0});
  s.mounts.push_back({{0, -0.24, 0.3}, {0, 180, 180}});
  s.mounts.push_back({{0, 0.2, 0.8}, {0, 180, 0}});
  return s;
}

Ship VelariCarrier() {
  Ship s;
  // The crescent moon: a thick blade curving round the spine, horns forward.
  std::vector<SweepPoint> arc;
  // Seventeen points sweep from -100 to 100 degrees. The middle, at 0 degrees, lies aft at z =
  // 0.6, and the ends reach about x = 1.43, z = -1.28, which leaves the open side facing forward.
  // One sweep covers both halves, so no mirroring is needed.
  for (int i = 0; i <= 16; ++i) {
    double a = (-100 + 200.0 * i / 16) * kPi / 180;
    // The half width falls evenly from 0.55 at the middle to 0.2 at the horns.
    double w = 0.55 - 0.35 * std::fabs(a) / (100 * kPi / 180);
    arc.push_back({{1.45 * std::sin(a), 0, -1.0 + 1.6 * std::cos(a)}, w, w * 0.5});
  }
  Append(s.mesh, Sweep(kOval, arc, {0, 1, 0}));
  Append(s.mesh, Needle(4.2, 0.4, 0.1));
  Mirror(s.mesh, Box({1.36, 0, -1.18}, {0.08, 0.07, 0.1}));  // launch bays at the horns
  Engine(s, {0, 0, 2.22}, 0.14, 2.8, 10);
  Engine(s, {0.5, 0, 1.2}, 0.1, 2.0, 10);
  Engine(s, {-0.5, 0, 1.2}, 0.1, 2.0, 10);
  s.mounts.push_back({{0, 0.32, -1.2}, {}});
  s.mounts.push_back({{0, 0.38, 0.2}, {}});
  MountPair(s, {1.25, 0.2, -0.2}, {0, 30, 0});
  MountPair(s, {0.9, 0.24, 0.25}, {0, 120, 0});
  s.mounts.push_back({{0, -0.36, 0.0}, {0, 180, 180}});
  return s;
}

Ship VelariCommand() {
  Ship s;
  Append(s.mesh, Needle(5.4, 0.55));
  Mesh halo = Torus(1.5, 0.12, 28, 6);
  // Stretching z makes the ring an ellipse 1.5 wide and 1.8 long on each side of z = 0.3. The
  // mounts further down follow it: at 45 degrees, x is 1.5 * 0.707 = 1.06 and z is 0.3 - 1.27 =
  // -0.97 in front or 1.57 behind. Change the halo and those numbers must change with it.
  ScaleMesh(halo, {1, 0.8, 1.2});
  Translate(halo, {0, 0, 0.3});
  Append(s.mesh, halo);
  Mesh inner = Torus(0.9, 0.07, 24, 5);
  RotateX(inner, 90);
  Translate(inner, {0, 0, 1.2});
  Append(s.mesh, inner);
  for (int k = 0; k < 4; ++k) {
    Mesh c = Crescent({0.3, 0, 1.0}, {1.5, 0, -0.9}, 0.3, 0.25, 0.05, 10);
    // The four blades are copies turned about the long axis to 45, 135, 225 and 315 degrees. Each
    // is built afresh because RotateZ changes the mesh in place.
    RotateZ(c, 45 + 90.0 * k);
    Append(s.mesh, c);
  }
  Engine(s, {0, 0, 2.72}, 0.2, 3.0, 10);
  for (int k = 0; k < 4; ++k) {
    double a = (45 + 90.0 * k) * kPi / 180;
    // These engines use the blades' angles and the inner ring's radius of 0.9. Their barrels begin
    // at z 1.256, just within the ring's tube, which reaches 1.27, so they stay attached to it.
    Engine(s, {0.9 * std::cos(a), 0.9 * std::sin(a), 1.4}, 0.09, 2.0, 10);
  }
  s.mounts.push_back({{0, 0.42, -1.8}, {}});
  s.mounts.push_back({{0, 0.52, -0.7}, {}});
  s.mounts.push_back({{0, 0.52, 0.6}, {}});
  MountPair(s, {1.5, 0.1, 0.3}, {0, 90, 0});
  MountPair(s, {1.06, 0.06, -0.97}, {0, 30, 0});
  MountPair(s, {1.06, 0.06, 1.57}, {0, 150, 0});
  s.mounts.push_back({{0, -0.5, 0.0}, {0, 180, 180}});
  return s;
}

// ---- Arcalian Hegemony -----------------------------------------------------------------------

const std::vector<Point2> kHex = RegularPolygon(6, 1, 30);

// A hexagonal segment from z0 to z1 with bevelled ends.
Mesh Segment(double z0, double z1, double rx, double ry, double x = 0, double y = 0) {
  // Each bevel takes 18% of the length, so z0 must be below z1 for the stations to run in rising
  // z. For -0.2 to 0.28 the bevel is 0.086, and the full section lasts from about -0.114 to 0.194.
  double b = (z1 - z0) * 0.18;
  return Loft(kHex, {{z0, rx * 0.7, ry * 0.7, x, y}, {z0 + b, rx, ry, x, y}, {z1 - b, rx, ry, x, y}, {z1, rx * 0.75, ry * 0.75, x, y}});
}

// A prong pointing forward (-z) from `root`, `length` long.
Mesh Prong(Vec3 root, double length, double radius, double splay = 0) {
  // The stations start at the tip to keep z rising. The splay moves the tip sideways in full and
  // the middle by 30%, while the root stays put. The fighter's prong, rooted at x 0.07, z -0.14
  // with length 0.16 and splay 0.01, has its tip at x 0.08, z -0.30; Mirror turns the splay
  // outward on the other side too.
  return Loft(RegularPolygon(4, 1, 45), {{root.z - length, radius * 0.1, radius * 0.1, root.x + splay, root.y},
                                        {root.z - length * 0.4, radius * 0.8, radius * 0.8, root.x + splay * 0.3, root.y},
                                        {root.z, radius, radius, root.x, root.y}});
}

// The cone is turned about the y axis at the origin and then moved, so it points straight up
// wherever it stands. Callers put the base on or inside the hull.
Mesh Spike(Vec3 base, double height, double radius) {
  Mesh m = Lathe({{0, 0}, {radius, 0}, {0, height}}, 6);
  Translate(m, base);
  return m;
}

Ship ArcalianFighter() {
  Ship s;
  Append(s.mesh, Segment(-0.2, 0.28, 0.12, 0.09));
  Mirror(s.mesh, Prong({0.07, 0, -0.14}, 0.16, 0.03, 0.01));
  Mirror(s.mesh, Plate({{0.08, 0.05}, {0.2, 0.15}, {0.18, 0.28}, {0.08, 0.25}}, 0, 0.02));
  Engine(s, {0, 0, 0.3}, 0.05, 1.8, 6);
  s.mounts.push_back({{0, 0.08, -0.05}, {}});
  MountPair(s, {0.16, 0.01, 0.12});
  return s;
}

Ship ArcalianGunship() {
  Ship s;
  // The three segments leave gaps of 0.03 between them, so it is the thin spine that holds the
  // hull together. It must span all of them, here from -0.5 to 0.48.
  Append(s.mesh, Segment(-0.5, -0.15, 0.16, 0.12));
  Append(s.mesh, Segment(-0.12, 0.2, 0.2, 0.14));
  Append(s.mesh, Segment(0.23, 0.48, 0.16, 0.12));
  Append(s.mesh, Loft(kHex, {{-0.5, 0.08, 0.06}, {0.48, 0.08, 0.06}}));  // spine through the gaps
  Mirror(s.mesh, Prong({0.1, 0, -0.45}, 0.2, 0.04, 0.02));
  Mirror(s.mesh, Spike({0.18, 0, 0.04}, 0.2, 0.04));
  Mirror(s.mesh, Box({0.26, 0, 0.05}, {0.06, 0.05, 0.14}));
  Engine(s, {0.09, 0, 0.5}, 0.05, 1.6, 6);
  Engine(s, {-0.09, 0, 0.5}, 0.05, 1.6, 6);
  s.mounts.push_back({{0, 0.12, -0.3}, {}});
  s.mounts.push_back({{0, 0.14, 0.05}, {}});
  MountPair(s, {0.3, 0.05, -0.05}, {0, 30, 0});
  return s;
}

Ship ArcalianDestroyer() {
  Ship s;
  Append(s.mesh, Segment(-0.95, -0.5, 0.3, 0.22));
  Append(s.mesh, Segment(-0.45, 0.2, 0.38, 0.26));
  Append(s.mesh, Segment(0.25, 0.9, 0.32, 0.22));
  Append(s.mesh, Loft(kHex, {{-0.9, 0.15, 0.12}, {0.9, 0.15, 0.12}}));
  Mirror(s.mesh, Prong({0.18, 0, -0.9}, 0.35, 0.07, 0.03));
  Append(s.mesh, Box({0, 0.0, -0.98}, {0.22, 0.16, 0.06}));  // the ram
  for (double z : {-0.3, 0.0, 0.45}) Append(s.mesh, Spike({0, 0.24, z}, 0.25, 0.05));
  Mirror(s.mesh, Box({0.4, 0.0, -0.1}, {0.05, 0.18, 0.25}));  // armour slabs
  Engine(s, {0.15, 0, 0.95}, 0.09, 2.2, 6);
  Engine(s, {-0.15, 0, 0.95}, 0.09, 2.2, 6);
  s.mounts.push_back({{0, 0.2, -0.7}, {}});
  // The mount goes between the spikes at z -0.3 and 0.0. SnapMounts picks the topmost surface, so
  // a mount placed over a spike would end up on its slope or tip.
  s.mounts.push_back({{0, 0.26, -0.15}, {}});
  MountPair(s, {0.4, 0.18, -0.1}, {0, 60, 0});
  s.mounts.push_back({{0, 0.19, 0.7}, {0, 180, 0}});
  return s;
}

Ship ArcalianCruiser() {
  Ship s;
  Append(s.mesh, Box({0, 0, -1.2}, {0.75, 0.22, 0.2}));  // the hammerhead
  Mirror(s.mesh, Box({0.62, 0, -1.42}, {0.12, 0.14, 0.06}));
  Append(s.mesh, Segment(-1.0, -0.3, 0.4, 0.3));
  Append(s.mesh, Segment(-0.25, 0.55, 0.48, 0.34));
  Append(s.mesh, Segment(0.6, 1.35, 0.4, 0.28));
  Append(s.mesh, Loft(kHex, {{-1.0, 0.2, 0.15}, {1.35, 0.2, 0.15}}));
  for (double z : {-0.6, 0.15, 0.95}) Append(s.mesh, Spike({0, 0.3, z}, 0.32, 0.07));
  Mirror(s.mesh, Spike({0.4, 0, 0.15}, 0.3, 0.06));
  Engine(s, {0.2, 0.0, 1.42}, 0.11, 2.4, 6);
  Engine(s, {-0.2, 0.0, 1.42}, 0.11, 2.4, 6);
  Engine(s, {0, 0.15, 1.42}, 0.08, 1.8, 6);
  // The hammerhead is a box 0.22 high on each side of the centre, so this pair and the middle
  // mount all settle at y = 0.22.
  MountPair(s, {0.55, 0.22, -1.2});
  s.mounts.push_back({{0, 0.23, -1.2}, {}});
  s.mounts.push_back({{0, 0.3, -0.2}, {}});
  MountPair(s, {0.2, 0.3, 0.3}, {0, 75, 0});
  s.mounts.push_back({{0, 0.24, 0.8}, {0, 180, 0}});
  MountPair(s, {0.15, -0.24, 0.9}, {0, 150, 180});
  return s;
}

Ship ArcalianCarrier() {
  Ship s;
  Append(s.mesh, Segment(-2.0, -1.1, 0.75, 0.4));
  Append(s.mesh, Segment(-1.05, 0.0, 0.9, 0.45));
  Append(s.mesh, Segment(0.05, 1.1, 0.9, 0.45));
  Append(s.mesh, Segment(1.15, 1.95, 0.7, 0.38));
  Append(s.mesh, Loft(kHex, {{-2.0, 0.35, 0.25}, {1.95, 0.35, 0.25}}));
  Mirror(s.mesh, Box({0.4, -0.05, -2.02}, {0.18, 0.12, 0.04}));  // hive mouths
  for (double z : {-1.5, -0.5, 0.55, 1.5}) Mirror(s.mesh, Spike({0.45, 0.3, z}, 0.35, 0.08));
  Mirror(s.mesh, Prong({0.55, 0, -1.95}, 0.5, 0.1, 0.06));
  for (double x : {-0.4, 0.0, 0.4}) Engine(s, {x, 0, 2.0}, 0.13, 2.6, 6);
  s.mounts.push_back({{0, 0.38, -1.5}, {}});
  s.mounts.push_back({{0, 0.45, -0.5}, {}});
  MountPair(s, {0.85, 0.1, -0.5}, {0, 60, 0});
  MountPair(s, {0.85, 0.1, 0.55}, {0, 110, 0});
  s.mounts.push_back({{0, 0.45, 0.55}, {0, 180, 0}});
  s.mounts.push_back({{0, -0.39, -0.4}, {0, 0, 180}});
  return s;
}

Ship ArcalianCommand() {
  Ship s;
  Append(s.mesh, Segment(-2.6, -1.5, 0.8, 0.5));
  Append(s.mesh, Segment(-1.45, 0.3, 1.1, 0.62));
  Append(s.mesh, Segment(0.35, 2.6, 0.95, 0.55));
  Append(s.mesh, Loft(kHex, {{-2.6, 0.4, 0.3}, {2.6, 0.4, 0.3}}));
  // Each tower is a short hexagonal block centred at height 0.75. Its underside at about 0.5 is
  // sunk in the middle or rear segment, and the spike's base at 0.98 is sunk in its roof.
  for (double z : {-0.9, 0.9}) {
    Append(s.mesh, Loft(kHex, {{z - 0.3, 0.25, 0.25, 0, 0.75}, {z + 0.3, 0.25, 0.25, 0, 0.75}}));  // towers
    Append(s.mesh, Spike({0, 0.98, z}, 0.5, 0.1));
  }
  Mirror(s.mesh, Prong({0.5, 0, -2.5}, 0.8, 0.14, 0.1));
  Mirror(s.mesh, Prong({0.25, -0.25, -2.5}, 0.55, 0.09, 0.05));
  for (double z : {-1.0, 0.0, 1.0, 2.0}) Mirror(s.mesh, Spike({0.65, 0.38, z}, 0.45, 0.1));
  Mirror(s.mesh, Box({1.15, 0, -0.5}, {0.08, 0.3, 0.6}));
  for (double x : {-0.55, 0.0, 0.55}) Engine(s, {x, 0.0, 2.65}, 0.17, 3.0, 6);
  Engine(s, {0.3, 0.35, 2.65}, 0.1, 2.0, 6);
  Engine(s, {-0.3, 0.35, 2.65}, 0.1, 2.0, 6);
  s.mounts.push_back({{0, 0.43, -2.0}, {}});
  MountPair(s, {0.3, 0.43, -1.75});
  // The front tower covers z -1.2 to -0.6 and its spike -1.0 to -0.8, so -0.65 leaves the mount on
  // the roof behind the spike. The rear tower's mount at 1.15 follows the same rule.
  s.mounts.push_back({{0, 0.97, -0.65}, {}});
  MountPair(s, {1.15, 0.3, -0.5}, {0, 80, 0});
  s.mounts.push_back({{0, 0.97, 1.15}, {0, 180, 0}});
  MountPair(s, {0.83, 0.12, 1.3}, {0, 110, 0});
  MountPair(s, {0.45, -0.53, -0.3}, {0, 90, 180});
  return s;
}

// ---- Assembly ----------------------------------------------------------------------------------

const char* kRaceNames[3] = {"Terran", "Velari", "Arcalian"};
// Both name lists must keep the order of the builder table in BuildShip, since HullModels joins
// them by index alone.
const char* kClassNames[6] = {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command"};

// Race runs from 1 to 3 and class from 1 to 6. Both are reduced by one to index the table without
// a range check, so callers must stay in range. Race 2, class 4 gives VelariCruiser.
Ship BuildShip(int race, int shipClass) {
  using Builder = Ship (*)();
  static const Builder builders[3][6] = {
      {TerranFighter, TerranGunship, TerranDestroyer, TerranCruiser, TerranCarrier, TerranCommand},
      {VelariFighter, VelariGunship, VelariDestroyer, VelariCruiser, VelariCarrier, VelariCommand},
      {ArcalianFighter, ArcalianGunship, ArcalianDestroyer, ArcalianCruiser, ArcalianCarrier, ArcalianCommand}};
  return builders[race - 1][shipClass - 1]();
}

Material RaceMaterial(int race) {
  if (race == 1) return MakeMaterial({0.78, 0.80, 0.84}, 0.45, 24);
  if (race == 2) return MakeMaterial({0.82, 0.8, 0.9}, 0.8, 40);
  return MakeMaterial({0.85, 0.75, 0.62}, 0.25, 12);
}

// Mounts sit on the hull: each is dropped onto the topmost surface under it (or raised onto the
// lowest above it, for a mount hung upside down).
// A mount that has no hull under it moves to the nearest point of the hull's outline first.
void SnapMounts(Ship& s) {
  for (Mount& m : s.mounts) {
    // Only the size of the roll decides which side the mount belongs to, so 180 and -180 both
    // select the underside. Pitch and yaw play no part.
    bool below = std::fabs(m.rotation.z) > 90;
    double y;
    // A false result means that the vertical line through the mount misses the hull, which is when
    // the search for a nearby point begins.
    if (!SurfaceHeight(s.mesh, m.p.x, m.p.z, !below, y)) {
      Vec3 best = m.p;
      double bestDistance = 1e30;
      // Every three consecutive vertices form one triangle, so the search walks the list in threes
      // and offers three candidate points per triangle.
      for (size_t i = 0; i + 2 < s.mesh.v.size(); i += 3) {
        // The triangle's centre pulled a little toward each corner keeps the point inside it.
        Vec3 centre = (s.mesh.v[i].p + s.mesh.v[i + 1].p + s.mesh.v[i + 2].p) * (1.0 / 3);
        for (int k = 0; k < 3; ++k) {
          // The factor 0.9 gives the near corner a weight of about 0.933 and the others 0.033
          // each. A point on the corner itself would lie on the hull's edge, where the second
          // height query could miss.
          Vec3 q = centre + (s.mesh.v[i + k].p - centre) * 0.9;
          // Distance is measured from above, ignoring y, because the height is looked up again
          // after the move.
          double d = std::hypot(q.x - m.p.x, q.z - m.p.z);
          if (d < bestDistance) bestDistance = d, best = q;
        }
      }
      m.p.x = best.x, m.p.z = best.z;
    }
    // The query is repeated because x and z may have changed. If it still finds nothing, as with
    // an empty mesh, the mount keeps the height its builder wrote.
    if (SurfaceHeight(s.mesh, m.p.x, m.p.z, !below, y)) m.p.y = y;
  }
}

// Snapping has to wait for the finished hull, because parts appended later can cover a mount's
// position and change its topmost surface.
Ship BuildSnapped(int race, int shipClass) {
  Ship s = BuildShip(race, shipClass);
  SnapMounts(s);
  return s;
}

}  // namespace

// Builds the whole hull again to obtain its mounts, since HullModels does not copy them into the
// models. Both go through BuildSnapped, so the positions agree with the same hull shape.
std::vector<Mount> ShipMounts(int race, int shipClass) { return BuildSnapped(race, shipClass).mounts; }

// Returns 18 models, race by race and by class within a race, so a hull is at index (race - 1) * 6
// + class - 1; the Velari cruiser is at 9. Each is built and snapped, given texture coordinates,
// turned into a model, then given its sections, engine points and damage points.
std::vector<ModelSource> HullModels() {
  std::vector<ModelSource> out;
  // Damage points per hull, indexed by class from fighter to command ship.
  const int damageCount[6] = {3, 4, 6, 8, 10, 12};
  for (int race = 1; race <= 3; ++race)
    for (int c = 1; c <= 6; ++c) {
      Ship ship = BuildSnapped(race, c);
      // Tiling: one texture tile per 0.5 world units; the race textures carry panels and windows.
      MapBox(ship.mesh, 0.5, 0.13 * c, 0.29 * race);
      std::string name = std::string(kRaceNames[race - 1]) + kClassNames[c - 1];
      ModelSource m = MakeModel(name, name + " - " + kRaceNames[race - 1] + " " + kClassNames[c - 1] + " hull",
                                ship.mesh, RaceMaterial(race));
      m.sections = QuarterSections(MeshBounds(m.mesh));
      m.engines = ship.engines;
      // The last argument is different for each hull, for example 2004 for race 2, class 4, and
      // the same on each run.
      m.damage = SpreadDamage(m.mesh, damageCount[c - 1], 10, 1000 * race + c);
      out.push_back(m);
    }
  return out;
}
