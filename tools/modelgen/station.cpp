// The player's station: the hull, whose decks carry every slot of both layouts, and the module
// models of the hardpoint rows.
//
// The hull is built in station units (the slot layout's own numbers) and scaled by
// kStationScale, which is also its ScaleZ: the game multiplies the layout by that value, so the
// slots land on the decks. Module models are drawn at scale 0.2 on their slots: one model unit is
// a fifth of a world unit, and a base of radius about 1 fills its slot plate. Heads and barrels sit
// at the heights the station drawing gives by their row: 5 at 2.0; 10 at 1.15 (barrel 1.65);
// 12-17 at 1.0 (barrel 1.5); 18-25 at 0.8 (barrels 1.6, or 1.7 for 22, 23, 25); 26-29 at 0.6.
#include <cmath>

#include "models.h"
#include "parts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Vec3 Direction(double yawDeg, double radius) {
  double a = yawDeg * kPi / 180;
  return {std::sin(a) * radius, 0, -std::cos(a) * radius};
}

// ---- The hull ------------------------------------------------------------------------------

// An arm built along +z from the hub outward, then turned to its yaw.
struct ArmStation {
  double r, halfWidth, top, bottom;
};
Mesh Arm(const std::vector<Point2>& profile, const std::vector<ArmStation>& s, double yaw) {
  std::vector<LoftStation> st;
  for (const ArmStation& a : s) st.push_back({a.r, a.halfWidth, (a.top - a.bottom) / 2, 0, (a.top + a.bottom) / 2});
  Mesh m = Loft(profile, st);
  RotateY(m, yaw + 180);  // +z goes to the yaw's direction (yaw 0 is -z)
  return m;
}

Mesh StationHull() {
  Mesh hull;
  // Hub: the keel below, the ring deck on top (inner slots at radius 0.18, height 0.174) and the
  // tower's pedestal (0.26).
  Append(hull, Lathe({{0, -0.42}, {0.06, -0.40}, {0.16, -0.31}, {0.26, -0.18}, {0.31, -0.06}, {0.325, 0.10},
                      {0.295, 0.174}, {0.118, 0.174}, {0.10, 0.26}, {0, 0.26}},
                     24, false, 7.5));
  // A collar round the hub's waist.
  Append(hull, Lathe({{0.31, -0.05}, {0.345, -0.04}, {0.345, 0.0}, {0.325, 0.01}, {0.31, -0.05}}, 24, false, 7.5,
                     false));
  // Main arms at 30, 150, 270: the middle ring's slots (0.5, 0.55, 0.624 at height 0.047), then
  // down onto the outer ring.
  const std::vector<Point2> armProfile = {{1, -1}, {1, 0.5}, {0.8, 1}, {-0.8, 1}, {-1, 0.5}, {-1, -1}};
  for (double yaw : {30.0, 150.0, 270.0}) {
    Append(hull, Arm(armProfile,
                     {{0.22, 0.095, 0.047, -0.10}, {0.70, 0.10, 0.047, -0.09}, {0.78, 0.13, 0.0, -0.10},
                      {0.875, 0.17, -0.026, -0.11}},
                     yaw));
    // A hangar pod under the arm and a docking boom.
    Mesh pod = Box({0, -0.15, 0.56}, {0.055, 0.05, 0.13});
    Append(pod, Box({0, -0.13, 0.40}, {0.02, 0.03, 0.05}));
    RotateY(pod, yaw + 180);
    Append(hull, pod);
  }
  // Spokes at 90, 210, 330 with the pads of their slots (radius 0.562, 10 degrees either side,
  // height 0.023), and radiator fins under them.
  const std::vector<Point2> padProfile = {{1, -1}, {1, 0.6}, {0.94, 1}, {-0.94, 1}, {-1, 0.6}, {-1, -1}};
  for (double yaw : {90.0, 210.0, 330.0}) {
    Append(hull, Arm(padProfile,
                     {{0.22, 0.05, 0.0, -0.07}, {0.44, 0.05, 0.0, -0.07}, {0.455, 0.175, 0.023, -0.08},
                      {0.675, 0.175, 0.023, -0.08}, {0.69, 0.05, 0.0, -0.07}, {0.875, 0.05, -0.03, -0.10}},
                     yaw));
    Mesh fins;
    for (double x : {-0.12, -0.06, 0.0, 0.06, 0.12}) Append(fins, Box({x, -0.125, 0.565}, {0.004, 0.045, 0.085}));
    RotateY(fins, yaw + 180);
    Append(hull, fins);
  }
  // The outer ring: a flat band (slots at radius 0.91 - 0.92, height -0.026).
  Append(hull, Lathe({{0.86, -0.11}, {0.985, -0.11}, {0.997, -0.065}, {0.982, -0.026}, {0.862, -0.026},
                      {0.852, -0.07}, {0.86, -0.11}},
                     48, false, 3.75, false));
  // An antenna under the keel.
  Append(hull, CylinderY(0.012, -0.46, -0.40, 6));
  Append(hull, Lathe({{0, -0.47}, {0.05, -0.455}, {0.012, -0.45}, {0, -0.45}}, 12));
  MapBox(hull, 0.3);  // a tile of panels every 1.35 world units
  ScaleMesh(hull, {kStationScale, kStationScale, kStationScale});
  return hull;
}

ModelSource StationModel() {
  ModelSource m;
  m.name = "Station";
  m.comment = "Station - the player's station hull; slot decks for both layouts";
  m.mesh = StationHull();
  m.material = MakeMaterial({0.78, 0.80, 0.84}, 0.35, 24);
  const double s = kStationScale;
  m.scale = {s, s, s};
  m.hull = {s * 0.75, s * 0.25, s * 0.75};
  m.shield = {s * 1.09, s * 0.47, s * 1.09};
  m.sections = QuarterSections({{-s, -0.45 * s, -s}, {s, 0.3 * s, s}});
  // Fire and smoke: round the hub, on the arms and on the outer ring.
  for (int k = 0; k < 6; ++k) {
    double yaw = k * 60.0 + 15;
    Vec3 p = Direction(yaw, 0.32 * s);
    p.y = 0.05 * s;
    m.damage.push_back({p, {10, yaw, 0}, k % 5 + 1, 5});
  }
  for (int k = 0; k < 3; ++k) {
    double yaw = 30 + 120.0 * k;
    Vec3 p = Direction(yaw + 3, 0.40 * s);
    p.y = 0.047 * s;
    m.damage.push_back({p, {70, yaw, 0}, 5 - k, 6});
    Vec3 q = Direction(yaw + 60, 0.93 * s);
    q.y = -0.05 * s;
    m.damage.push_back({q, {20, yaw + 60, 0}, k + 1, 4});
  }
  // The slot layout, as attachment records: x and z in world units, then the slot number, its
  // group, its yaw and its height in thousandths of a station unit.
  int n = 0;
  for (const SlotPlace& slot : StationSlots(true)) {
    HardpointRecord h;
    h.a = slot.p.x * s;
    h.b = slot.p.z * s;
    h.i[0] = ++n;
    h.i[1] = slot.group;
    h.i[2] = static_cast<int>(std::lrint(slot.yaw));
    h.i[3] = static_cast<int>(std::lrint(slot.p.y * 1000));
    m.hardpoints.push_back(h);
  }
  return m;
}

// ---- Module models ----------------------------------------------------------------------------

Material ModuleMaterial() { return MakeMaterial({0.8, 0.82, 0.86}, 0.5, 30); }

ModelSource Module(const std::string& name, const std::string& comment, Mesh mesh) {
  MapBox(mesh, 1.0);
  return MakeModel(name, comment, std::move(mesh), ModuleMaterial());
}

// A plinth every base stands on: octagonal, radius 1.05, its top at `top`.
Mesh Plinth(double top, int sides = 8) {
  return Lathe({{0, 0}, {1.05, 0}, {1.05, top * 0.5}, {0.92, top}, {0, top}}, sides, false, 180.0 / sides);
}

Mesh TowerBase() {
  Mesh m = Lathe({{0, 0}, {1.0, 0}, {1.0, 0.25}, {0.8, 0.45}, {0.62, 0.6}, {0.55, 1.45}, {0.78, 1.6}, {0.78, 1.85},
                  {0.5, 2.0}, {0, 2.0}},
                 8, false, 22.5);
  for (int k = 0; k < 4; ++k) {
    Mesh b = Prism({{-0.08, -0.95}, {0.08, -0.95}, {0.08, -0.55}, {-0.08, -0.55}}, 0, 0.9);
    RotateY(b, 45 + 90.0 * k);
    Append(m, b);
  }
  return m;
}

Mesh RadarHead() {
  Mesh m = CylinderY(0.08, 0, 0.4, 6);
  // A dish tilted up, facing -z.
  Mesh dish = Lathe({{0, 0}, {0.12, 0.02}, {0.5, 0.16}, {0.46, 0.18}, {0.1, 0.05}, {0, 0.04}}, 16);
  RotateX(dish, -70);
  Translate(dish, {0, 0.5, 0});
  Append(m, dish);
  Append(m, CylinderZ(0.03, -0.45, 0, 4, 0, 0.5));
  return m;
}

Mesh TurretBase() {
  Mesh m = Plinth(0.3);
  Append(m, Lathe({{0, 0.3}, {0.78, 0.3}, {0.55, 0.75}, {0.5, 0.95}, {0, 0.95}}, 8, false, 22.5));
  return m;
}

Mesh BeamBase() {
  Mesh m = Plinth(0.28, 6);
  Append(m, Lathe({{0, 0.28}, {0.75, 0.28}, {0.48, 0.62}, {0.42, 0.78}, {0, 0.78}}, 6, false, 30));
  for (int k = 0; k < 3; ++k) {
    Mesh c = Box({0, 0.45, -0.6}, {0.12, 0.17, 0.1});  // capacitor banks
    RotateY(c, 60 + 120.0 * k);
    Append(m, c);
  }
  return m;
}

Mesh LauncherBase() {
  Mesh m = Plinth(0.25, 4);
  Append(m, Box({0, 0.5, 0}, {0.55, 0.28, 0.55}));
  Append(m, Box({0.62, 0.35, 0}, {0.1, 0.13, 0.4}));   // magazines
  Append(m, Box({-0.62, 0.35, 0}, {0.1, 0.13, 0.4}));
  return m;
}

Mesh ReactorBase() {
  Mesh m = Lathe({{0, 0}, {0.95, 0}, {0.95, 0.15}, {0.7, 0.25}, {0.68, 1.1}, {0.85, 1.2}, {0.85, 1.35}, {0.5, 1.5},
                  {0, 1.6}},
                 16, false, 11.25);
  for (int k = 0; k < 8; ++k) {
    Mesh fin = Box({0, 0.65, -0.8}, {0.03, 0.42, 0.14});
    RotateY(fin, 22.5 + 45.0 * k);
    Append(m, fin);
  }
  return m;
}

Mesh FusionReactorBase() {
  Mesh m = Plinth(0.25, 12);
  Mesh core = Sphere(0.62, 12, 8);
  Translate(core, {0, 0.95, 0});
  Append(m, core);
  for (int k = 0; k < 4; ++k) {
    Mesh post = Box({0, 0.85, -0.8}, {0.07, 0.6, 0.07});
    Append(post, Box({0, 1.45, -0.55}, {0.06, 0.05, 0.28}));
    RotateY(post, 45 + 90.0 * k);
    Append(m, post);
  }
  Mesh ring = Torus(0.8, 0.05, 16, 4);
  Translate(ring, {0, 0.3, 0});
  Append(m, ring);
  return m;
}

Mesh ShieldBase() {
  Mesh m = Plinth(0.22, 12);
  Append(m, CylinderY(0.22, 0.22, 0.9, 8));
  Mesh bowl = Lathe({{0.05, 0.85}, {0.6, 1.05}, {0.68, 1.2}, {0.6, 1.16}, {0.05, 0.95}}, 16, false, 0, true);
  Append(m, bowl);
  for (int k = 0; k < 3; ++k) {
    Mesh prong = Loft(RegularPolygon(4, 1, 45), {{0, 0.09, 0.09, 0, 0}, {0.75, 0.03, 0.03, 0, 0.3}});
    RotateX(prong, -90);  // +z goes up, the lean goes out toward -z
    Translate(prong, {0, 0.25, -0.7});
    RotateY(prong, 120.0 * k);
    Append(m, prong);
  }
  return m;
}

Mesh DeflectorArrayBase() {
  Mesh m = Plinth(0.2, 8);
  Append(m, Lathe({{0, 0.2}, {0.5, 0.2}, {0.45, 0.5}, {0.2, 0.68}, {0, 0.7}}, 12, true));
  for (int k = 0; k < 4; ++k) {
    Mesh spike = Lathe({{0, 0.2}, {0.1, 0.2}, {0.07, 1.0}, {0, 1.3}}, 6);
    Translate(spike, {0, 0, -0.72});
    RotateY(spike, 45 + 90.0 * k);
    Append(m, spike);
  }
  return m;
}

Mesh AegisBase() {
  Mesh m = Plinth(0.2, 8);
  for (int k = 0; k < 3; ++k) {
    Mesh post = CylinderY(0.07, 0.2, 0.95, 6, 0, -0.7);
    RotateY(post, 120.0 * k);
    Append(m, post);
  }
  Mesh ring = Torus(0.72, 0.08, 20, 6);
  Translate(ring, {0, 1.0, 0});
  Append(m, ring);
  Mesh orb = Sphere(0.28, 12, 8);
  Translate(orb, {0, 0.62, 0});
  Append(m, orb);
  return m;
}

Mesh EngineeringBase() {
  Mesh m = Plinth(0.22, 4);
  Append(m, Box({0, 0.45, 0.15}, {0.7, 0.25, 0.45}));   // workshop
  Append(m, Box({0, 0.78, 0.3}, {0.45, 0.08, 0.3}));
  Append(m, CylinderY(0.13, 0.2, 1.1, 8, -0.45, -0.45));  // stacks
  Append(m, CylinderY(0.13, 0.2, 1.1, 8, 0.45, -0.45));
  Append(m, Box({0.55, 1.0, 0.45}, {0.04, 0.04, 0.35}));  // crane
  Append(m, CylinderY(0.05, 0.2, 1.0, 6, 0.55, 0.1));
  return m;
}

Mesh LabBase() {
  Mesh m = Plinth(0.18, 6);
  Append(m, Lathe({{0, 0.18}, {0.82, 0.18}, {0.8, 0.3}, {0.7, 0.42}, {0.5, 0.53}, {0.25, 0.59}, {0, 0.6}}, 16, true));
  Append(m, Box({0, 0.2, 0.85}, {0.25, 0.12, 0.12}));  // airlock
  return m;
}

Mesh MiningHead() {
  Mesh m = Lathe({{0, 0}, {0.45, 0}, {0.42, 0.3}, {0.2, 0.5}, {0, 0.5}}, 8, false, 22.5);
  Append(m, Box({0.3, 0.45, 0}, {0.05, 0.15, 0.12}));
  Append(m, Box({-0.3, 0.45, 0}, {0.05, 0.15, 0.12}));
  return m;
}

Mesh MiningEmitter() {
  Mesh m = CylinderZ(0.1, -0.7, 0.15, 8);
  Append(m, ConeZ(0.22, 0.1, -1.0, -0.7, 8));
  Mesh lens = Torus(0.18, 0.03, 12, 4);
  RotateX(lens, 90);  // stood up to face -z
  Translate(lens, {0, 0, -0.75});
  Append(m, lens);
  return m;
}

Mesh Dome(double radius, double height, int sides) {
  return Lathe({{0, 0}, {radius, 0}, {radius * 0.95, height * 0.5}, {radius * 0.7, height * 0.85}, {0, height}}, sides);
}

// Turret heads and barrels, rows 12 - 17.
Mesh GunHead(double width, double length) {
  Mesh m = Dome(width, 0.35, 8);
  Append(m, Box({0, 0.4, 0.05}, {width * 0.75, 0.18, length}));
  return m;
}

// Guns along -z from the pivot; the muzzles are returned as light points.
Mesh Guns(const std::vector<Vec3>& axes, double radius, double length, std::vector<LightPoint>& lights, int sides = 8) {
  Mesh m;
  for (const Vec3& a : axes) {
    Append(m, CylinderZ(radius, -length, 0.25, sides, a.x, a.y));
    Append(m, CylinderZ(radius * 1.35, -length - 0.08, -length + 0.12, sides, a.x, a.y));  // muzzle brake
    lights.push_back({{a.x, a.y, -length - 0.1}, 1});
  }
  Append(m, Box({0, 0, 0.2}, {0.2 + std::fabs(axes.back().x), 0.16, 0.18}));  // breech
  return m;
}

struct HeadAndBarrel {
  Mesh head, barrel;
  std::vector<LightPoint> lights;
};

HeadAndBarrel Turret(int row) {
  HeadAndBarrel t;
  switch (row) {
    case 12:  // light turret
      t.head = GunHead(0.55, 0.35);
      t.barrel = Guns({{0, 0, 0}}, 0.07, 1.2, t.lights);
      break;
    case 13:  // twin turret
      t.head = GunHead(0.62, 0.42);
      t.barrel = Guns({{-0.16, 0, 0}, {0.16, 0, 0}}, 0.065, 1.2, t.lights);
      break;
    case 14:  // autocannon
      t.head = GunHead(0.6, 0.4);
      t.barrel = Guns({{-0.2, 0, 0}, {0, 0, 0}, {0.2, 0, 0}}, 0.05, 1.0, t.lights, 6);
      break;
    case 15: {  // rotary point-defence cannon: its barrel cluster spins about z
      t.head = GunHead(0.55, 0.35);
      std::vector<Vec3> axes;
      for (int k = 0; k < 6; ++k) axes.push_back({0.13 * std::sin(k * kPi / 3), 0.13 * std::cos(k * kPi / 3), 0});
      for (const Vec3& a : axes) {
        Append(t.barrel, CylinderZ(0.035, -1.1, 0.2, 5, a.x, a.y));
        t.lights.push_back({{a.x, a.y, -1.15}, 1});
      }
      Append(t.barrel, CylinderZ(0.2, -0.95, -0.85, 8));
      Append(t.barrel, CylinderZ(0.2, 0.0, 0.3, 8));
      break;
    }
    case 16:  // heavy cannon
      t.head = GunHead(0.72, 0.5);
      t.barrel = Guns({{0, 0, 0}}, 0.12, 1.5, t.lights);
      break;
    default:  // 17: mass driver: two rails, the shot leaves between them
      t.head = GunHead(0.66, 0.45);
      Append(t.barrel, Box({-0.12, 0, -0.6}, {0.04, 0.1, 0.85}));
      Append(t.barrel, Box({0.12, 0, -0.6}, {0.04, 0.1, 0.85}));
      Append(t.barrel, Box({0, 0, 0.15}, {0.2, 0.14, 0.2}));
      for (double z : {-1.2, -0.8, -0.4}) Append(t.barrel, Box({0, -0.09, z}, {0.16, 0.02, 0.03}));
      t.lights.push_back({{0, 0, -1.5}, 1});
      break;
  }
  return t;
}

// Beam heads and emitters, rows 18 - 21; the beam leaves from light point 1.
HeadAndBarrel Beam(int row) {
  HeadAndBarrel t;
  t.head = Dome(0.5, 0.45, 6);
  Append(t.head, Box({0.34, 0.5, 0}, {0.06, 0.22, 0.14}));
  Append(t.head, Box({-0.34, 0.5, 0}, {0.06, 0.22, 0.14}));
  double length = 0.9 + 0.15 * (row - 18);
  Append(t.barrel, CylinderZ(0.14, -length, 0.25, 8));
  Append(t.barrel, ConeZ(0.08, 0.2, -length - 0.2, -length, 8));
  if (row >= 19)
    for (double z : {-0.3, -0.55}) Append(t.barrel, CylinderZ(0.21, z - 0.05, z + 0.05, 8));
  if (row == 20)
    for (int k = 0; k < 4; ++k) {
      Mesh fin = Box({0, 0.22, -length * 0.5}, {0.015, 0.09, length * 0.35});
      RotateZ(fin, 45 + 90.0 * k);
      Append(t.barrel, fin);
    }
  if (row == 21) Append(t.barrel, ConeZ(0.38, 0.12, -length - 0.05, -length + 0.2, 12));  // focusing horn
  t.lights.push_back({{0, 0, -length - 0.22}, 1});
  return t;
}

// Launcher heads and tube blocks, rows 22 - 25; the tubes are the light points.
HeadAndBarrel Launcher(int row) {
  HeadAndBarrel t;
  t.head = Lathe({{0, 0}, {0.5, 0}, {0.5, 0.3}, {0, 0.3}}, 8, false, 22.5);
  Append(t.head, Box({0, 0.55, 0.1}, {0.18, 0.3, 0.18}));  // the pylon that carries the tube block
  std::vector<Vec3> tubes;
  double tube = 0.1, depth = 0.9;
  if (row == 22) tubes = {{-0.13, 0.13, 0}, {0.13, 0.13, 0}, {-0.13, -0.13, 0}, {0.13, -0.13, 0}};
  if (row == 23) tubes = {{-0.2, 0, 0}, {0.2, 0, 0}}, tube = 0.17, depth = 1.2;
  if (row == 24) tubes = {{-0.26, 0.12, 0}, {0, 0.12, 0}, {0.26, 0.12, 0}, {-0.26, -0.12, 0}, {0, -0.12, 0}, {0.26, -0.12, 0}};
  if (row == 25) tubes = {{-0.22, 0, 0}, {0.22, 0, 0}}, tube = 0.15, depth = 1.0;
  double hw = 0, hh = 0;
  for (const Vec3& p : tubes) hw = std::max(hw, std::fabs(p.x)), hh = std::max(hh, std::fabs(p.y));
  if (row == 25) {
    // The drone bay: a rounded pod with two hatches.
    Append(t.barrel, Loft(SuperEllipse(16, 3), {{-depth, 0.35, 0.22}, {-depth + 0.15, 0.5, 0.3}, {0.2, 0.5, 0.3},
                                                 {0.3, 0.4, 0.24}},
                          true));
  } else {
    Append(t.barrel, Box({0, 0, -depth / 2 + 0.15}, {hw + tube * 1.5, hh + tube * 1.5, depth / 2}));
  }
  for (const Vec3& p : tubes) {
    Append(t.barrel, CylinderZ(tube, -depth - 0.04, -depth + 0.3, 8, p.x, p.y));
    t.lights.push_back({{p.x, p.y, -depth - 0.06}, 1});
  }
  return t;
}

Mesh EmpDevice() {
  Mesh m = CylinderY(0.12, 0, 1.1, 8);
  for (int k = 0; k < 4; ++k) {
    Mesh ring = Torus(0.32 - 0.04 * k, 0.05, 12, 4);
    Translate(ring, {0, 0.3 + 0.2 * k, 0});
    Append(m, ring);
  }
  Mesh top = Sphere(0.2, 10, 6);
  Translate(top, {0, 1.2, 0});
  Append(m, top);
  return m;
}

Mesh GravityDevice() {
  Mesh m = Lathe({{0, 0}, {0.35, 0}, {0.2, 0.35}, {0, 0.4}}, 8);
  Mesh ring = Torus(0.45, 0.07, 16, 5);
  RotateX(ring, 90);
  Translate(ring, {0, 0.75, 0});
  Append(m, ring);
  Mesh spike = Lathe({{0, 0.3}, {0.08, 0.3}, {0, 1.2}}, 6);
  Append(m, spike);
  return m;
}

Mesh TesseractDevice() {
  Mesh m;
  // Two nested cube frames: the outer one turned 45 degrees.
  auto frame = [&](double h, double bar, double yaw) {
    Mesh f;
    for (int a = 0; a < 3; ++a)
      for (int i = 0; i < 4; ++i) {
        double s1 = (i & 1) ? h : -h, s2 = (i & 2) ? h : -h;
        Vec3 c = a == 0 ? Vec3{0, s1, s2} : a == 1 ? Vec3{s1, 0, s2} : Vec3{s1, s2, 0};
        Vec3 half = a == 0 ? Vec3{h, bar, bar} : a == 1 ? Vec3{bar, h, bar} : Vec3{bar, bar, h};
        Append(f, Box(c, half));
      }
    RotateY(f, yaw);
    Translate(f, {0, 0.55, 0});
    Append(m, f);
  };
  frame(0.45, 0.04, 45);
  frame(0.25, 0.035, 0);
  Append(m, CylinderY(0.08, 0, 0.12, 6));
  return m;
}

Mesh LabSensor() {
  Mesh m = CylinderY(0.05, 0, 0.35, 6);
  Mesh dish = Lathe({{0, 0}, {0.3, 0.1}, {0.27, 0.12}, {0, 0.03}}, 12);
  RotateX(dish, -60);
  Translate(dish, {0, 0.38, 0});
  Append(m, dish);
  return m;
}

}  // namespace

std::vector<SlotPlace> StationSlots(bool full) {
  std::vector<SlotPlace> s;
  auto add = [&](double offsetYaw, double baseYaw, double radius, double height, int group) {
    Vec3 p = Direction(offsetYaw, radius);
    p.y = height;
    s.push_back({p, baseYaw, group});
  };
  s.push_back({{0, 0.26, 0}, 30, 1});
  for (int i = 1; i <= 6; ++i) add(60.0 * i - 30, 60.0 * i - 30, 0.18, 0.174, 2);
  for (int i = 1; i <= 3; ++i) {
    double base = 120.0 * i + 30;
    if (full) {
      add(base, base, 0.5, 0.047, 3);
      add(base, base, 0.624, 0.047, 3);
    } else {
      add(base, base, 0.55, 0.047, 3);
    }
  }
  for (int i = 1; i <= 3; ++i) {
    double base = 120.0 * i - 30;
    add(base - 10, base, 0.562, 0.023, 4);
    add(base + 10, base, 0.562, 0.023, 4);
  }
  for (int i = 1; i <= 3; ++i) {
    double base = 120.0 * i + 30;
    if (full) {
      add(base - 12, base, 0.91, -0.026, 5);
      add(base, base, 0.92, -0.026, 5);
      add(base + 12, base, 0.91, -0.026, 5);
    } else {
      add(base - 8, base, 0.92, -0.026, 5);
      add(base + 8, base, 0.92, -0.026, 5);
    }
  }
  return s;
}

std::vector<ModelSource> StationModels() {
  std::vector<ModelSource> out;
  out.push_back(StationModel());
  out.push_back(Module("ModTower", "ModTower - command tower base", TowerBase()));
  out.push_back(Module("ModTurretBase", "ModTurretBase - weapons turret platform", TurretBase()));
  out.push_back(Module("ModReactor", "ModReactor - reactor", ReactorBase()));
  out.push_back(Module("ModShield", "ModShield - shield generator", ShieldBase()));
  out.push_back(Module("ModRadar", "ModRadar - command tower radar head", RadarHead()));
  ModelSource engineering = Module("ModEngineering", "ModEngineering - engineering works", EngineeringBase());
  // The stack tops: exhaust rises from the light points of an engineering base.
  engineering.lights = {{{-0.45, 1.12, -0.45}, 1}, {{0.45, 1.12, -0.45}, 1}};
  out.push_back(engineering);
  out.push_back(Module("ModLab", "ModLab - science lab", LabBase()));
  out.push_back(Module("ModBeamBase", "ModBeamBase - beam turret platform", BeamBase()));
  out.push_back(Module("ModLauncherBase", "ModLauncherBase - missile turret platform", LauncherBase()));
  out.push_back(Module("ModMiningHead", "ModMiningHead - mining laser mount", MiningHead()));
  ModelSource emitter = Module("ModMiningEmitter", "ModMiningEmitter - mining laser; the beam leaves light 1",
                               MiningEmitter());
  emitter.lights = {{{0, 0, -1.05}, 1}};
  out.push_back(emitter);
  for (int row = 12; row <= 25; ++row) {
    HeadAndBarrel t = row <= 17 ? Turret(row) : row <= 21 ? Beam(row) : Launcher(row);
    std::string n = std::to_string(row);
    out.push_back(Module("ModHead" + n, "ModHead" + n + " - weapon head of hardpoint row " + n, t.head));
    ModelSource barrel = Module("ModBarrel" + n, "ModBarrel" + n + " - barrel of hardpoint row " + n + "; muzzles",
                                t.barrel);
    barrel.lights = t.lights;
    out.push_back(barrel);
  }
  out.push_back(Module("ModEmp", "ModEmp - EMP generator", EmpDevice()));
  out.push_back(Module("ModGravity", "ModGravity - gravity well generator", GravityDevice()));
  out.push_back(Module("ModTesseract", "ModTesseract - tesseract field projector", TesseractDevice()));
  out.push_back(Module("ModLabSensor", "ModLabSensor - science lab sensor", LabSensor()));
  out.push_back(Module("ModFusion", "ModFusion - fusion reactor", FusionReactorBase()));
  out.push_back(Module("ModDeflector", "ModDeflector - deflector array", DeflectorArrayBase()));
  out.push_back(Module("ModAegis", "ModAegis - aegis projector", AegisBase()));
  return out;
}
