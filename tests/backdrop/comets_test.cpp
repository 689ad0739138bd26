// Comets on their orbits: the phase's rate and wrap, and where the orbit lies for the two extreme
// eccentricities.
#include "core/mainloop.h"
#include "tests/backdrop/backdrop_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

class CometTest : public BackdropTest {
 protected:
  // A comet whose random fields are pinned afterwards: direction +1, phase as given.
  Comet& AddTestComet(const D3DVECTOR& centre, Single speed, Single semiA, Single semiB, Single eccentricity,
                      Single yaw, Single tilt, Single phase) {
    ScriptedDraws draws;
    AddComet(centre, D3DVECTOR{1000, 0, 0}, 0, speed, semiA, semiB, eccentricity, yaw, tilt);
    Comet& c = Scene.Comets[Scene.Comets.Upper()];
    c.Direction = 1;
    c.Phase = phase;
    return c;
  }
};

}  // namespace

TEST_F(CometTest, ThePhaseAdvancesByTheSpeedTimesThreeMinusTwiceItsMagnitude) {
  // Speed argument 10 is stored as 1e-4 per ms; at phase 0.99 the factor is 3 - 1.98 = 1.02.
  AddTestComet(D3DVECTOR{}, 10, 20, 10, 0.5f, 0, 0, 0.99f);
  FrameMs = 1;
  UpdateTerrain();
  EXPECT_NEAR(Scene.Comets[1].Phase - 0.99, 1.02e-4, 1e-7);
  // Backwards from phase 0, three times the plain speed, over 20 ms.
  Scene.Comets[1].Phase = 0;
  Scene.Comets[1].Direction = -1;
  FrameMs = 20;
  UpdateComets();
  EXPECT_NEAR(Scene.Comets[1].Phase, -3 * 1e-4 * 20, 1e-8);
}

TEST_F(CometTest, APhasePastEitherEndWrapsIntoMinusOneToOne) {
  AddTestComet(D3DVECTOR{}, 0, 20, 10, 0.5f, 0, 0, 1.0000001f);
  AddTestComet(D3DVECTOR{}, 0, 20, 10, 0.5f, 0, 0, -1.0000001f);
  AddTestComet(D3DVECTOR{}, 0, 20, 10, 0.5f, 0, 0, 1.0f);
  UpdateComets();
  EXPECT_EQ(Scene.Comets[1].Phase, -0.9999999f);
  EXPECT_EQ(Scene.Comets[2].Phase, 0.9999999f);
  EXPECT_EQ(Scene.Comets[3].Phase, 1.0f) << "1 itself stays";
}

TEST_F(CometTest, EccentricityOneIsAnEllipseCentredOnTheOrbitCentre) {
  const D3DVECTOR centre{30, -4, 12};
  Comet& c = AddTestComet(centre, 0, 20, 8, 1, 0, 0, 0);
  // Unturned: semi-axis A along z, B along x, phase 0 at -z.
  for (Single phase : {0.0f, 0.25f, 0.5f, -0.5f, 1.0f}) {
    Scene.Comets[1].Phase = phase;
    UpdateComets();
    const D3DVECTOR local = AnglesToDirection(phase * 180, 0, 1);
    ExpectVector(Scene.Comets[1].Position, D3DVECTOR{centre.x + 8 * local.x, centre.y, centre.z + 20 * local.z}, 1e-4);
  }
  // Tilted and turned: opposite phases still lie symmetric about the centre.
  c.YawDeg = 35;
  c.TiltDeg = 20;
  for (Single phase : {-0.8f, -0.3f, 0.0f, 0.45f}) {
    Scene.Comets[1].Phase = phase;
    UpdateComets();
    const D3DVECTOR a = Scene.Comets[1].Position;
    Scene.Comets[1].Phase = phase + 1;
    UpdateComets();
    const D3DVECTOR b = Scene.Comets[1].Position;
    ExpectVector(D3DVECTOR{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, centre, 1e-4);
  }
}

TEST_F(CometTest, EccentricityZeroPutsPhaseZeroOneUnitBeforeTheCentreWhateverTheOrbit) {
  const D3DVECTOR centre{-50, 7, 20};
  struct Orbit {
    Single semiA, semiB, yaw, tilt;
  } orbits[] = {{20, 10, 0, 0}, {100, 3, 75, 30}, {5, 40, 310, -15}};
  for (const Orbit& o : orbits) {
    AddTestComet(centre, 0, o.semiA, o.semiB, 0, o.yaw, o.tilt, 0);
  }
  UpdateComets();
  for (Long i = 1; i <= 3; ++i) ExpectVector(Scene.Comets[i].Position, D3DVECTOR{-50, 7, 19}, 1e-4);
}
