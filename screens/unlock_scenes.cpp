// The technology-unlocked screen's scene: per reward (item = the sector 1 .. 4) its sky, the small
// star field in the item's colours, three planets and the item's extras, then one jump point, the
// showcase battle of sector 0 with its station, and the camera views (1 and 2 the scene, 3 the
// preview of the unlocked technology).
//
// The tables read row for row like the game's design. Every far object stands at
// AnglesToDirection(yaw, pitch, distance) from the origin; the last star appended is the sun the
// planets (and in the second item the asteroid belt) circle.
#include <array>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Single kFarStarDistance = 512, kSunDistance = 5000, kBlackHoleDistance = 5000;
constexpr Single kJumpPointRadius = 52.5f;
constexpr Integer kItems = 4;

struct StarRow {
  Single Yaw, Pitch;
  Long Size;
  std::array<Integer, kItems> Class;  // by item
};
// Six far stars, then the sun.
constexpr StarRow kStars[] = {
    {85, -6, 6, {2, 6, 2, 6}},   {88, -18, 14, {5, 5, 5, 5}}, {98, -39, 12, {2, 6, 2, 6}},
    {103, -10, 14, {1, 7, 1, 7}}, {107, -38, 6, {1, 7, 1, 7}}, {128, -23, 14, {5, 5, 5, 5}},
};
constexpr StarRow kSun = {120, -7, 14, {5, 6, 1, 7}};

struct PlanetLook {
  Long Type;
  Single Tilt;
  VBool ThirdFlag;
};
struct PlanetRow {
  Single Yaw, Pitch, Distance;
  Long Size;
  std::array<PlanetLook, kItems> Look;  // by item
};
constexpr PlanetRow kPlanets[] = {
    {115, -16, 125, 3, {{{1, 20, kFalse}, {8, 30, kTrue}, {5, 30, kTrue}, {4, 30, kFalse}}}},
    {85, -10, 225, 1, {{{3, 20, kFalse}, {3, 20, kFalse}, {3, 20, kFalse}, {3, 20, kFalse}}}},
    {90, -35, 125, 1, {{{3, 20, kFalse}, {3, 20, kFalse}, {3, 20, kFalse}, {4, 20, kFalse}}}},
};

constexpr std::array<Integer, kItems> kSkyboxSets = {1, 2, 3, 1};

// The items' own objects.
void AddItemExtras(Integer item, const D3DVECTOR& sun) {
  switch (item) {
    case 2: AddAsteroidBelt(sun, 75, 360, 5, 1500, 250, 0.02f, 100); break;
    case 3:
      AddAsteroidBelt(Scene.Planets[1].Position, 120, 360, 0, 50, 12.5f, 2, 8);
      AddNebula(AnglesToDirection(125, -35, 250), 150, 2, 1.0f);
      AddNebula(AnglesToDirection(78, -22, 500), 300, 2, 1.0f);
      break;
    case 4: AddBlackHole(AnglesToDirection(97, -21, kBlackHoleDistance), 7, 50, 1); break;
    default: break;
  }
}

void BuildItemScene(Integer item) {
  if (item < 1 || item > kItems) return;
  const auto k = static_cast<size_t>(item - 1);
  InitTerrain(kSkyboxSets[k]);
  SunLightIntensity = 1.0f;
  for (const StarRow& s : kStars) AddStar(AnglesToDirection(s.Yaw, s.Pitch, kFarStarDistance), s.Size, s.Class[k], kFalse);
  AddStar(AnglesToDirection(kSun.Yaw, kSun.Pitch, kSunDistance), kSun.Size, kSun.Class[k], kTrue);
  const D3DVECTOR sun = Scene.Stars[Scene.Stars.Upper()].Position;
  for (const PlanetRow& p : kPlanets) {
    const PlanetLook& look = p.Look[k];
    AddPlanet(AnglesToDirection(p.Yaw, p.Pitch, p.Distance), p.Size, look.Type, sun, look.Tilt, 1, kTrue,
              look.ThirdFlag);
  }
  AddItemExtras(item, sun);
}

// The showcase station, group by group; its turrets are switched off once built (they stay
// silent: the showcase is the reward's).
constexpr StationBuild kReactors = {{2, 4, 6}, {750, 751, 752, 751, 752, 751, 752, 751, 752, 751, 752, 754}};
constexpr StationBuild kEngineering = {{8, 9, 10}, {770, 774, 772, 773, 772, 773, 772, 773, 772, 773, 772, 773}};
constexpr StationBuild kTurrets[] = {
    {{11, 12, 13, 14, 15, 16}, {720, 724}},
    {{17, 18, 19, 20, 21, 22}, {720, 721}},
};

// The reward on its module: the three lab devices on hardpoint 7, the drone launcher on 3.
struct RewardBuild {
  Integer Hardpoint;
  std::array<Integer, 3> Techs;  // 0 ends the list
  std::array<Integer, 2> Shields;  // the two generators' hardpoints
};
constexpr std::array<RewardBuild, kItems> kRewards = {{
    {7, {780, 784, 0}, {3, 5}},
    {7, {780, 785, 0}, {3, 5}},
    {7, {780, 786, 0}, {3, 5}},
    {3, {740, 741, 746}, {5, 7}},
}};

// A build touches only its own hardpoints, so each is switched off once the group is built.
void BuildSwitchedOff(const StationBuild& build) {
  ApplyStationBuild(build);
  for (Integer hp : build.Hardpoints) {
    if (hp == 0) break;
    Station.Hardpoints[hp].PowerPriority = -1;
  }
}

void BuildShowcaseStation(Integer item) {
  const bool known = item >= 1 && item <= kItems;
  ApplyStationBuild(kReactors);
  // Item 4's launcher takes hardpoint 3, so its generators move one pair on.
  const RewardBuild& reward = kRewards[static_cast<size_t>(known ? item - 1 : 0)];
  for (Integer hp : reward.Shields) {
    ApplyTech(hp, 760, false, false);
    ApplyTech(hp, 764, false, false);
  }
  auto& sectors = Station.Shielding.ShieldSector;
  for (Integer s = 1; s <= 36; ++s) sectors[static_cast<size_t>(s)] = s <= 18 ? Integer{1} : Integer{2};
  if (known)
    for (Integer tech : reward.Techs)
      if (tech != 0) ApplyTech(reward.Hardpoint, tech, false, false);
  ApplyStationBuild(kEngineering);
  for (const StationBuild& t : kTurrets) BuildSwitchedOff(t);
}

void SetUnlockViews() {
  SaveBackdropViews(D3DVECTOR{22, 75, 0}, 13, 510, 190, 950, 630);
  RestoreView(1);
}
}  // namespace

void SetupUnlockBackdrop(Integer item) {
  BuildItemScene(item);
  AddJumpPoint(AnglesToDirection(0, 0, kJumpPointRadius), 1);
  StartBackdropBattle(MakeVector(0, -1.25f, 0), 4, -30);
  Mission.PointerState.ClickAction = -1;  // a world click does nothing on this screen
  Station.TechLevel = 12;
  FrameMs = 1.0;  // the first simulation step after this heavy set-up advances by 1 ms only
  BuildShowcaseStation(item);
  SetUnlockViews();
}
