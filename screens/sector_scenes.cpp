// The scenes of the four campaign sectors (Gemini also holds the tutorial) and the start of their
// mission: the sky, the far stars and suns, the sector's bodies, the jump points by difficulty,
// the comets, the station, and the camera with its three saved views.
//
// One shape builds every sector; the sectors differ only in the tables below, which read row for
// row like the game's design. Every far object stands at AnglesToDirection(yaw, pitch, distance)
// from the origin. The last star appended is the sun that the planets and comets circle (in Omega
// the comets circle the last black hole instead). Appending order fixes the list indexes.
#include <array>
#include <span>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Single kFarStarDistance = 512, kSunDistance = 5000, kBlackHoleDistance = 5000;
constexpr Single kJumpPointRadius = 52.5f;  // the edge of the proximity grid

struct FarStar {
  Single Yaw, Pitch;
  Long Size;
  Integer Class;
};

// The 23 far stars of every sector, in the classes of Gemini and Orion.
constexpr FarStar kFarStars[] = {
    {10, -15, 6, 3},   {15, -20, 12, 4}, {35, 2, 10, 1},    {75, -6, 6, 2},    {91, -18, 14, 5},  {98, 0, 12, 2},
    {103, -10, 14, 1}, {107, -8, 6, 1},  {128, -19, 14, 5}, {150, 0, 14, 2},   {165, -20, 10, 2}, {170, -15, 6, 1},
    {195, 0, 6, 3},    {198, -6, 14, 4}, {208, -18, 8, 2},  {245, -10, 14, 5}, {260, -22, 10, 2}, {268, -18, 6, 3},
    {280, -2, 14, 4},  {305, -20, 6, 5}, {310, -25, 14, 4}, {325, -15, 8, 5},  {350, -5, 14, 5},
};

// The class a far star is drawn in, by its table class (index 1 .. 7).
using ClassMap = std::array<Integer, 8>;
constexpr ClassMap kSameClasses = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr ClassMap kVelaClasses = {0, 7, 6, 3, 4, 5, 6, 7};
constexpr ClassMap kOmegaClasses = {0, 7, 6, 5, 4, 5, 6, 7};

struct PlanetRow {
  Single Yaw, Pitch, Distance;
  Long Size, Type;
  Single Tilt;
  Integer SpinSign;
  VBool FirstFlag, SecondFlag;
};

struct BeltRow {
  Integer AroundPlanet;  // Scene.Planets index of the centre; 0 the sun
  Single CentreAngle, Arc, Tilt, Radius, Thickness, Density, LargestSize;
};

struct NebulaRow {
  Single Yaw, Pitch, Distance, Radius;
  Long Style;
  Single Density;
};

struct BlackHoleRow {
  Single Yaw, Pitch;  // at kBlackHoleDistance
  Long Size;
  Single Tilt;
  Integer SpinSign;
};

struct CometRow {
  Integer Type;
  Single Speed, SemiAxisA, SemiAxisB, Eccentricity, Yaw, Tilt;
};

// A jump-point row of the difficulty table: Count points, the first at the sector's start angle +
// Start, each further one Step degrees on.
struct JumpRow {
  Integer Count;
  Single Start, Step;
};

struct FixedJumpPoint {
  Single Yaw;
  Long Type;
};

enum class Bodies { Planets, Belts, Nebulae, BlackHoles };

struct SectorScene {
  Integer Skybox;
  Single SunLight;
  std::span<const FarStar> Suns;
  const ClassMap& FarClasses;
  std::span<const Bodies> Order;
  std::span<const PlanetRow> Planets;
  std::span<const BeltRow> Belts;
  std::span<const NebulaRow> Nebulae;
  std::span<const BlackHoleRow> BlackHoles;
  std::span<const FixedJumpPoint> FixedJumpPoints;
  Single JumpStart;
  const std::array<JumpRow, 5>& JumpRows;  // by difficulty 0 .. 4
  std::span<const CometRow> Comets;
  bool CometsCircleBlackHole;
  Single StationRotation;
  Single CameraYaw, CameraDistance;
};

// ---- Gemini ----
constexpr FarStar kGeminiSuns[] = {{120, 1, 12, 5}};
constexpr Bodies kGeminiOrder[] = {Bodies::Planets, Bodies::Belts};
constexpr PlanetRow kGeminiPlanets[] = {
    {30, -10, 100, 3, 1, 20, 1, kTrue, kFalse},
    {50, -5, 175, 1, 3, 0, 1, kTrue, kFalse},
    {200, 0, 200, 5, 6, -10, 1, kTrue, kFalse},
    {270, 6, 600, 4, 7, -15, 1, kTrue, kTrue},
};
constexpr BeltRow kGeminiBelts[] = {{3, 200, 360, 5, 125, 17.5f, 1.0f, 8}};
constexpr CometRow kGeminiComets[] = {
    {1, 1.0f, 100, 50, 0.15f, 0, 10},
    {0, 0.8f, 100, 50, 0.15f, 120, 25},
    {0, 1.2f, 100, 50, 0.15f, 240, -10},
};

// ---- Vela ----
constexpr FarStar kVelaSuns[] = {{120, 1, 14, 6}};
constexpr Bodies kVelaOrder[] = {Bodies::Belts, Bodies::Planets};
constexpr PlanetRow kVelaPlanets[] = {
    {30, -10, 100, 4, 8, 75, 1, kTrue, kTrue},   {60, -5, 325, 3, 3, 20, 1, kTrue, kFalse},
    {80, 5, 175, 1, 3, 0, 1, kTrue, kFalse},     {160, -8, 500, 5, 9, 30, 1, kTrue, kTrue},
    {195, -8, 225, 1, 3, 5, 1, kTrue, kFalse},   {210, 6, 250, 5, 2, -15, 1, kTrue, kFalse},
};
constexpr BeltRow kVelaBelts[] = {
    {0, 120, 360, 10, 2000, 100, 0.02f, 50},
    {0, 120, 120, 0, 5500, 400, 0.01f, 50},
};
constexpr CometRow kVelaComets[] = {
    {1, 1.0f, 100, 50, 0.15f, 0, 10},
    {1, 1.2f, 100, 50, 0.15f, 150, 25},
};

// ---- Orion ----
constexpr FarStar kOrionSuns[] = {{80, -3, 6, 7}, {130, 1, 14, 1}, {160, -10, 10, 7}};
constexpr Bodies kOrionOrder[] = {Bodies::Planets, Bodies::Belts, Bodies::Nebulae};
constexpr PlanetRow kOrionPlanets[] = {
    {20, 6, 200, 4, 5, -15, 1, kTrue, kTrue},   {200, 1, 500, 1, 4, -5, 1, kTrue, kFalse},
    {210, 3, 500, 3, 4, 10, 1, kTrue, kFalse},  {220, 0, 300, 5, 6, -10, 1, kTrue, kFalse},
    {232, -8, 200, 1, 4, 20, 1, kTrue, kFalse}, {245, -5, 600, 1, 4, 0, 1, kTrue, kFalse},
};
constexpr BeltRow kOrionBelts[] = {{1, 20, 360, -15, 125, 12.5f, 1.0f, 8}};
constexpr NebulaRow kOrionNebulae[] = {
    {340, 0, 750, 400, 2, 1.0f},   {50, 0, 750, 575, 2, 1.0f},   {180, -5, 2500, 900, 1, 1.0f},
    {200, 0, 2500, 1250, 1, 1.0f}, {270, 0, 250, 250, 2, 1.0f},
};
constexpr CometRow kOrionComets[] = {
    {1, 1.2f, 100, 50, 0.15f, 230, 10},
    {1, 1.0f, 100, 50, 0.15f, 150, 25},
};

// ---- Omega ----
constexpr FarStar kOmegaSuns[] = {{120, 1, 14, 7}, {175, -5, 6, 6}};
constexpr Bodies kOmegaOrder[] = {Bodies::Planets, Bodies::BlackHoles};
constexpr PlanetRow kOmegaPlanets[] = {
    {40, -10, 100, 3, 4, 20, 1, kTrue, kFalse},  {60, -5, 175, 1, 3, 0, 1, kTrue, kFalse},
    {85, 5, 100, 1, 4, 0, 1, kTrue, kFalse},     {200, 6, 600, 5, 4, -15, 1, kTrue, kFalse},
    {240, 0, 200, 5, 4, -10, 1, kTrue, kFalse},
};
constexpr BlackHoleRow kOmegaBlackHoles[] = {{0, 0, 5, 50, 1}, {148, -10, 7, 50, 1}, {215, -5, 3, 50, 1}};
constexpr FixedJumpPoint kOmegaFixedJumpPoints[] = {{315, 2}};
constexpr CometRow kOmegaComets[] = {
    {0, 2.2f, 100, 50, 0.15f, 0, 10},
    {0, 2.0f, 100, 50, 0.15f, 120, 25},
    {0, 1.5f, 100, 50, 0.15f, 240, -10},
};

// Jump points by difficulty (Practise .. Very Hard).
constexpr std::array<JumpRow, 5> kCommonJumpRows = {{{1, 0, 360}, {2, 0, 120}, {3, 0, 120}, {4, 0, 90}, {5, 0, 72}}};
constexpr std::array<JumpRow, 5> kOmegaJumpRows = {{{0, 0, 0}, {1, 135, 180}, {2, 75, 120}, {3, 60, 75}, {4, 45, 60}}};

// The sector table, sectors 1 .. 4.
const SectorScene kSectors[] = {
    {1, 1.0f, kGeminiSuns, kSameClasses, kGeminiOrder, kGeminiPlanets, kGeminiBelts, {}, {}, {}, 90, kCommonJumpRows,
     kGeminiComets, false, 180, 70, 35},
    {2, 1.0f, kVelaSuns, kVelaClasses, kVelaOrder, kVelaPlanets, kVelaBelts, {}, {}, {}, 135, kCommonJumpRows,
     kVelaComets, false, -15, 43, 35},
    {3, 0.5f, kOrionSuns, kSameClasses, kOrionOrder, kOrionPlanets, kOrionBelts, kOrionNebulae, {}, {}, 30,
     kCommonJumpRows, kOrionComets, false, 0, 170, 35},
    {1, 0.5f, kOmegaSuns, kOmegaClasses, kOmegaOrder, kOmegaPlanets, {}, {}, kOmegaBlackHoles, kOmegaFixedJumpPoints, 0,
     kOmegaJumpRows, kOmegaComets, true, 105, 190, 50},
};

// The tutorial's four differences from a Gemini mission.
constexpr Single kTutorialJumpStart = 180, kTutorialRotation = -30;
constexpr Single kTutorialCameraYaw = -15, kTutorialCameraDistance = 25;

D3DVECTOR LastStarPosition() { return Scene.Stars[Scene.Stars.Upper()].Position; }

void AddBodies(const SectorScene& s, Bodies which, const D3DVECTOR& sun) {
  switch (which) {
    case Bodies::Planets:
      for (const PlanetRow& p : s.Planets)
        AddPlanet(AnglesToDirection(p.Yaw, p.Pitch, p.Distance), p.Size, p.Type, sun, p.Tilt, p.SpinSign, p.FirstFlag,
                  p.SecondFlag);
      break;
    case Bodies::Belts:
      for (const BeltRow& b : s.Belts) {
        const D3DVECTOR centre = b.AroundPlanet == 0 ? sun : Scene.Planets[b.AroundPlanet].Position;
        AddAsteroidBelt(centre, b.CentreAngle, b.Arc, b.Tilt, b.Radius, b.Thickness, b.Density, b.LargestSize);
      }
      break;
    case Bodies::Nebulae:
      for (const NebulaRow& n : s.Nebulae)
        AddNebula(AnglesToDirection(n.Yaw, n.Pitch, n.Distance), n.Radius, n.Style, n.Density);
      break;
    case Bodies::BlackHoles:
      for (const BlackHoleRow& h : s.BlackHoles)
        AddBlackHole(AnglesToDirection(h.Yaw, h.Pitch, kBlackHoleDistance), h.Size, h.Tilt, h.SpinSign);
      break;
  }
}

void AddJumpPoints(const SectorScene& s, Single start, Integer difficulty) {
  for (const FixedJumpPoint& j : s.FixedJumpPoints)
    AddJumpPoint(AnglesToDirection(j.Yaw, 0, kJumpPointRadius), j.Type);
  const JumpRow& row = s.JumpRows[static_cast<size_t>(difficulty)];
  for (Integer i = 1; i <= row.Count; ++i)
    AddJumpPoint(AnglesToDirection(static_cast<Single>(start + row.Start + (i - 1) * double{row.Step}), 0,
                                   kJumpPointRadius),
                 1);
}

// The orbit camera of the mission: the backdrop's view 1 lies 30 degrees below the world's view 2;
// view 3 is the HUD centre panel's preview, whose viewport the set-up leaves current.
void SetMissionViews(Single yaw, Single distance) {
  SetCameraControls(kTrue, kTrue, ToVBool(!TacticalMode), kTrue, kTrue, 8, 64);
  SetCameraMode(0, 0, 3);
  // The views are saved with the full screen whatever the screen before left current.
  SetViewport(0, 0, 1024, 768);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{10, yaw, 0}, D3DVECTOR{}, distance, 0, kTrue);
  SaveView(1);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{40, yaw, 0}, D3DVECTOR{}, distance, 0, kTrue);
  SaveView(2);
  SetupPlaneMatrices(1.2f);
  SetViewport(257, 600, 396, 739);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 200, 0}, D3DVECTOR{}, 5, 0, kTrue);
  SaveView(3);
}

void SetupSector(Integer sector, Integer mission, Integer difficulty) {
  const SectorScene& s = kSectors[sector - 1];
  const bool tutorial = sector == 1 && IsTrue(Mission.TutorialState.TutorialMode);
  // A difficulty outside the table builds the scene on Practise's row; StartMission refuses it.
  const Integer row = difficulty >= 0 && difficulty <= 4 ? difficulty : Integer{0};

  InitTerrain(s.Skybox);
  SunLightIntensity = s.SunLight;
  for (const FarStar& f : kFarStars)
    AddStar(AnglesToDirection(f.Yaw, f.Pitch, kFarStarDistance), f.Size, s.FarClasses[static_cast<size_t>(f.Class)],
            kFalse);
  for (const FarStar& sun : s.Suns)
    AddStar(AnglesToDirection(sun.Yaw, sun.Pitch, kSunDistance), sun.Size, sun.Class, kTrue);
  const D3DVECTOR sun = LastStarPosition();
  for (Bodies which : s.Order) AddBodies(s, which, sun);

  AddJumpPoints(s, tutorial ? kTutorialJumpStart : s.JumpStart, row);
  if (!tutorial) {
    const D3DVECTOR centre = s.CometsCircleBlackHole ? Scene.BlackHoles[Scene.BlackHoles.Upper()].Position : sun;
    for (const CometRow& c : s.Comets)
      AddComet(D3DVECTOR{}, centre, c.Type, c.Speed, c.SemiAxisA, c.SemiAxisB, c.Eccentricity, c.Yaw, c.Tilt);
  }

  StartMission(D3DVECTOR{}, mission, difficulty, tutorial ? kTutorialRotation : s.StationRotation);
  Mission.PointerState.ClickAction = 0;
  SetMissionViews(tutorial ? kTutorialCameraYaw : s.CameraYaw, tutorial ? kTutorialCameraDistance : s.CameraDistance);
}
}  // namespace

void SetupMissionGemini(Integer mission, Integer difficulty) { SetupSector(1, mission, difficulty); }
void SetupMissionVela(Integer mission, Integer difficulty) { SetupSector(2, mission, difficulty); }
void SetupMissionOrion(Integer mission, Integer difficulty) { SetupSector(3, mission, difficulty); }
void SetupMissionOmega(Integer mission, Integer difficulty) { SetupSector(4, mission, difficulty); }
