// The menu backdrop scene: the fixed star field with its sun, planets and asteroid belt, the
// display station in its battle, and the four camera views the menu screens use (1 and 2 the
// backdrop, 3 the engineering database's module preview, 4 the intelligence database's ship
// preview). Built once each time the main menu is entered fresh.
//
// Every position is AnglesToDirection(yaw, pitch, distance) from the origin.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
struct FarStar {
  Single Yaw, Pitch;
  Long Size;
  Integer Class;
};

// The far stars at distance 512, then the sun at 5000.
constexpr FarStar kMenuStars[] = {
    {10, -15, 6, 3},   {15, -20, 12, 4}, {35, 2, 10, 1},    {75, -6, 6, 2},    {91, -18, 14, 5},  {98, 0, 12, 2},
    {103, -10, 14, 1}, {107, -8, 6, 1},  {128, -19, 14, 5}, {150, 0, 14, 2},   {165, -20, 10, 2}, {170, -15, 6, 1},
    {195, 0, 6, 3},    {198, -6, 14, 4}, {208, -18, 8, 2},  {245, -10, 14, 5}, {260, -22, 10, 2}, {268, -18, 6, 3},
    {280, -2, 14, 4},  {305, -20, 6, 5}, {310, -25, 14, 4}, {325, -15, 8, 5},  {350, -5, 14, 5},
};
constexpr FarStar kMenuSun = {120, 1, 12, 5};
constexpr Single kFarStarDistance = 512, kSunDistance = 5000;

struct MenuPlanet {
  Single Yaw, Pitch, Distance;
  Long Size, Type;
  Single Tilt;
  Integer SpinSign;
  VBool Flag2, HasRings;
};

constexpr MenuPlanet kMenuPlanets[] = {
    {30, -10, 100, 3, 1, 20, 1, kTrue, kFalse},
    {50, -5, 175, 1, 3, 0, 1, kTrue, kFalse},
    {200, 0, 200, 5, 6, -10, 1, kTrue, kFalse},
    {270, 6, 600, 4, 7, -15, 1, kTrue, kTrue},
};
constexpr Long kBeltPlanet = 3;

constexpr Single kJumpPointYaws[] = {90, 160, 310};
constexpr Single kJumpPointRadius = 52.5f;

void BuildMenuScene() {
  InitTerrain(1);
  SunLightIntensity = 1.0f;
  for (const FarStar& s : kMenuStars)
    AddStar(AnglesToDirection(s.Yaw, s.Pitch, kFarStarDistance), s.Size, s.Class, kFalse);
  AddStar(AnglesToDirection(kMenuSun.Yaw, kMenuSun.Pitch, kSunDistance), kMenuSun.Size, kMenuSun.Class, kTrue);
  const D3DVECTOR sun = Scene.Stars[Scene.Stars.Upper()].Position;
  for (const MenuPlanet& p : kMenuPlanets)
    AddPlanet(AnglesToDirection(p.Yaw, p.Pitch, p.Distance), p.Size, p.Type, sun, p.Tilt, p.SpinSign, p.Flag2,
              p.HasRings);
  AddAsteroidBelt(Scene.Planets[kBeltPlanet].Position, 200, 360, 5, 125, 17.5f, 1.0f, 8);
  for (Single yaw : kJumpPointYaws) AddJumpPoint(AnglesToDirection(yaw, 0, kJumpPointRadius), 0);
}

void SetMenuViews() {
  SaveBackdropViews(D3DVECTOR{10, 45, 0}, 12, 540, 215, 780, 455);
  SetViewport(355, 160, 695, 500);
  SaveView(4);
  RestoreView(1);
}
}  // namespace

void SaveBackdropViews(const D3DVECTOR& angles, Single distance, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  SetCameraControls(kFalse, kFalse, kFalse, kFalse, kTrue, 8, 256);
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, angles, D3DVECTOR{}, distance, 0, kTrue);
  SaveView(1);
  SaveView(2);
  SetViewport(X1, Y1, X2, Y2);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{15, 200, 0}, D3DVECTOR{}, 5, 0, kFalse);
  SaveView(3);
}

void SetupMenuBackdrop() {
  BuildMenuScene();
  StartBackdropBattle(MakeVector(0, -1.25f, 0), 4, -30);
  Mission.PointerState.ClickAction = -1;  // a world click does nothing behind the menus
  FrameMs = 1.0;  // the first simulation step after this heavy set-up advances by 1 ms only
  BuildDisplayStation();
  SetMenuViews();
}
