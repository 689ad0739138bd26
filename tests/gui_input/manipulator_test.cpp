// The 3D manipulator: drag sign tables and their tie rules, picking a handle by depth, drags by
// the dominant mouse axis, rotation wrap, scale published on release, and the drawing order.
#include <cmath>
#include <string>

#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "core/settings.h"
#include "tests/gui_input/input_fixture.h"

namespace {
// A Direct3D-style perspective (45 degrees, 4 : 3): the camera sits at the origin looking along
// +z with +x to the right and +y up, the view matrix being the identity.
D3DMATRIX Perspective() {
  const double h = 1 / std::tan(M_PI / 8), w = h * 0.75, nearZ = 0.01, farZ = 512, q = farZ / (farZ - nearZ);
  D3DMATRIX m;
  m.m[0][0] = static_cast<Single>(w);
  m.m[1][1] = static_cast<Single>(h);
  m.m[2][2] = static_cast<Single>(q);
  m.m[2][3] = 1;
  m.m[3][2] = static_cast<Single>(-q * nearZ);
  return m;
}

// The tool over the whole screen; the pointer at its centre (512, 384) looks straight along +z.
void Create(Integer mode, const D3DVECTOR& position, const D3DVECTOR& rotation = MakeVector(0, 0, 0),
            const D3DVECTOR& scale = MakeVector(1, 1, 1), const D3DVECTOR& codes = MakeVector(401, 402, 403),
            Integer handle4Code = 0, Single sensitivity = 0.5f) {
  CreateManipulator(mode, handle4Code, codes, position, rotation, scale, 0, 0, 1024, 768, 1, IdentityMatrix(),
                    Perspective(), sensitivity, 1);
}

bool SameAxis(const ManipulatorAxis& a, const ManipulatorAxis& b) {
  return a.SignLeft == b.SignLeft && a.SignUp == b.SignUp && a.SignRight == b.SignRight && a.SignDown == b.SignDown;
}
std::string Describe(const ManipulatorAxis& a) {
  return std::to_string(a.SignLeft) + " " + std::to_string(a.SignUp) + " " + std::to_string(a.SignRight) + " " +
         std::to_string(a.SignDown);
}
}  // namespace

class ManipulatorTest : public GUIInputTest {
 protected:
  // A drag of handle mode already running: the pointer resting at (500, 400), then the left button
  // going down without motion.
  void BeginDrag(Integer mode) {
    left = false;
    FrameAt(500, 400);
    ManipulatorDragMode = mode;
    left = true;
    Frame();
  }
};

TEST_F(GUIInputTest, TheAxisSignTablesFollowTheProjectedAxes) {
  struct Case {
    const char* name;
    D3DVECTOR position, rotation;
    ManipulatorAxis x, y, z;
  };
  const Case cases[] = {
      // Straight ahead: x points right, y up; z points into the screen onto the centre (a tie:
      // up and left).
      {"ahead", MakeVector(0, 0, 10), MakeVector(0, 0, 0), {-1, 1, 1, -1}, {1, 1, -1, -1}, {1, 1, -1, -1}},
      // Turned half round about y: x points left (z comes out toward the eye, not checked here).
      {"turned", MakeVector(0, 0, 10), MakeVector(0, 180, 0), {1, 1, -1, -1}, {1, 1, -1, -1}, {}},
      // Up and to the right of the view: the far end of z is pulled toward the centre of the screen.
      {"off centre", MakeVector(3, 2, 10), MakeVector(0, 0, 0), {-1, 1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}},
  };
  for (const Case& c : cases) {
    Create(0, c.position, c.rotation);
    const ManipulatorAxis* axes = Manipulator.Axes;
    EXPECT_TRUE(SameAxis(axes[1], c.x)) << c.name << ": " << Describe(axes[1]);
    EXPECT_TRUE(SameAxis(axes[2], c.y)) << c.name << ": " << Describe(axes[2]);
    if (c.z.SignLeft != 0) {
      EXPECT_TRUE(SameAxis(axes[3], c.z)) << c.name << ": " << Describe(axes[3]);
    }
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(SameAxis(Manipulator.AxesAtStart[n], axes[n])) << c.name;
    EXPECT_TRUE(IsTrue(Manipulator.Active));
    EXPECT_EQ(ManipulatorDragMode, 0);
  }
}

TEST_F(GUIInputTest, AnUpdateKeepsTheSignsOfATie) {
  Create(0, MakeVector(0, 0, 10));
  Manipulator.Axes[3] = ManipulatorAxis{-1, -1, 1, 1};  // z ties on both screen axes
  Manipulator.Axes[1] = ManipulatorAxis{1, -1, -1, 1};  // x: left/right decided, up/down a tie
  UpdateManipulator(false, false);
  EXPECT_TRUE(SameAxis(Manipulator.Axes[3], ManipulatorAxis{-1, -1, 1, 1})) << Describe(Manipulator.Axes[3]);
  EXPECT_TRUE(SameAxis(Manipulator.Axes[1], ManipulatorAxis{-1, -1, 1, 1})) << Describe(Manipulator.Axes[1]);
  EXPECT_TRUE(SameAxis(Manipulator.AxesAtStart[1], ManipulatorAxis{1, -1, -1, 1}));

  Manipulator.Rotation = MakeVector(10, 20, 30);
  Manipulator.Scale = MakeVector(2, 3, 4);
  ManipulatorDragMode = 2;
  UpdateManipulator(true, false);
  EXPECT_EQ(Manipulator.Rotation.y, 0);
  EXPECT_EQ(Manipulator.Scale.z, 1);
  EXPECT_EQ(ManipulatorDragMode, 0);

  ResetManipulator();
  Manipulator.Axes[1] = ManipulatorAxis{};
  UpdateManipulator(false, false);  // inactive: nothing
  EXPECT_TRUE(SameAxis(Manipulator.Axes[1], ManipulatorAxis{}));
}

TEST_F(GUIInputTest, APressPicksTheNearestHandle) {
  struct Case {
    const char* name;
    D3DVECTOR position, rotation, codes;
    Integer handle4Code;
    Integer picked;
  };
  // The x handle is 10 long (its sphere has radius 2); turned about y its axis runs along the line
  // of sight, with the short y handle (radius 0.2) on that line as well.
  const Case cases[] = {
      {"y in front", MakeVector(0, -1, 10), MakeVector(0, 90, 0), MakeVector(401, 402, 403), 0, 2},
      {"x in front", MakeVector(0, -1, 30), MakeVector(0, -90, 0), MakeVector(401, 402, 403), 0, 1},
      {"y not pickable", MakeVector(0, -1, 10), MakeVector(0, 90, 0), MakeVector(401, 0, 403), 0, 1},
      {"no pickable handle", MakeVector(0, -1, 10), MakeVector(0, 90, 0), MakeVector(0, 0, 403), 0, 0},
  };
  for (const Case& c : cases) {
    InitGUI();
    Create(0, c.position, c.rotation, MakeVector(10, 1, 1), c.codes, c.handle4Code);
    sounds.clear();
    left = false;
    FrameAt(512, 384);
    left = true;
    Frame();
    EXPECT_EQ(ManipulatorDragMode, c.picked) << c.name;
    EXPECT_EQ(IsTrue(GUIHandled), c.picked != 0) << c.name;
    EXPECT_EQ(Clicks(), c.picked != 0 ? 1 : 0) << c.name;
    left = false;
    Frame();
  }
}

TEST_F(GUIInputTest, TheCentreHandleIsPickedOnlyWithItsCode) {
  // Turned so that no axis handle lies on the line of sight through the centre.
  Create(0, MakeVector(0, 0, 10), MakeVector(45, 45, 0), MakeVector(1, 1, 1), MakeVector(403, 403, 403), 0);
  At(512, 384);
  left = true;
  Frame();
  EXPECT_EQ(ManipulatorDragMode, 0);
  EXPECT_FALSE(IsTrue(GUIHandled));
  left = false;
  Frame();
  Manipulator.Handle4Code = 7;
  left = true;
  Frame();
  EXPECT_EQ(ManipulatorDragMode, 4);
}

TEST_F(GUIInputTest, APressOutsideTheViewNeverStartsADrag) {
  CreateManipulator(0, 0, MakeVector(401, 402, 403), MakeVector(0, -1, 10), MakeVector(0, 90, 0),
                    MakeVector(10, 1, 1), 600, 0, 1024, 768, 1, IdentityMatrix(), Perspective(), 1, 1);
  At(512, 384);
  left = true;
  Frame();
  EXPECT_EQ(ManipulatorDragMode, 0);
  EXPECT_FALSE(IsTrue(GUIHandled));
}

TEST_F(ManipulatorTest, AMoveDragTakesTheDominantMouseAxis) {
  Create(0, MakeVector(0, 0, 10));  // x axis points right, its up/down a tie (up)
  MenuScroll = 2;
  const double k = 2 * 0.5;
  struct Case {
    int dx, dy;
    double moved;
  };
  const Case cases[] = {{10, -3, 2 * 10 * k}, {-10, -3, -2 * 10 * k}, {3, -10, 2 * 10 * k}, {3, 10, -2 * 10 * k},
                        {5, 5, 2 * 5 * k}};
  for (const Case& c : cases) {
    Manipulator.Position = MakeVector(0, 0, 10);
    BeginDrag(1);
    FrameAt(500 + c.dx, 400 + c.dy);
    EXPECT_FLOAT_EQ(Manipulator.Position.x, static_cast<float>(c.moved)) << c.dx << "," << c.dy;
    EXPECT_EQ(ManipulatorEvent, 401);  // every frame in which the point moves
    EXPECT_TRUE(IsTrue(GUIHandled));
    Frame();  // no motion: no step, no event
    EXPECT_EQ(ManipulatorEvent, 0);
    left = false;
    sounds.clear();
    Frame();
    EXPECT_EQ(ManipulatorEvent, 401);
    EXPECT_EQ(ManipulatorDragMode, 0);
    EXPECT_EQ(Clicks(), 1);
  }
}

TEST_F(ManipulatorTest, TheZHandleMovesTowardTheSideItIsDrawnOn) {
  Create(0, MakeVector(3, 2, 10));  // z's far end is drawn toward the screen centre: down and left
  BeginDrag(3);
  FrameAt(510, 400);  // right, away from the far end: toward the z handle on the near side
  EXPECT_LT(Manipulator.Position.z, 10);
}

TEST_F(ManipulatorTest, ADragOnTheCentreHandleMovesNothingAndPublishesItsCode) {
  Create(0, MakeVector(0, 0, 10), MakeVector(0, 0, 0), MakeVector(1, 1, 1), MakeVector(401, 402, 403), 9);
  MakeButton(1, 0, 480, 380, 100, 40);
  BeginDrag(4);
  FrameAt(520, 400);
  EXPECT_EQ(Manipulator.Position.x, 0);
  EXPECT_EQ(ManipulatorEvent, 9);
  left = false;
  Frame();
  EXPECT_EQ(ButtonEvent, 0);  // the drag took the release
  EXPECT_EQ(ManipulatorEvent, 9);
}

TEST_F(ManipulatorTest, RotationWrapsIntoAFullTurn) {
  Create(2, MakeVector(0, 0, 10), MakeVector(0, 5, 0), MakeVector(1, 1, 1), MakeVector(401, 402, 403), 0, 0.1f);
  BeginDrag(2);  // y: its right/left a tie (left +1, right -1)
  FrameAt(501, 400);  // d = -1: 5 - 90 x 0.1 = -4
  EXPECT_NEAR(Manipulator.Rotation.y, 356, 1e-4);
  EXPECT_EQ(ManipulatorEvent, 402);
  FrameAt(491, 400);  // d = +10: 356 + 90 wraps to 86
  EXPECT_NEAR(Manipulator.Rotation.y, 86, 1e-3);
}

TEST_F(ManipulatorTest, AScaleDragPublishesOnlyOnRelease) {
  Create(1, MakeVector(0, 0, 10), MakeVector(0, 0, 0), MakeVector(1, 1, 1), MakeVector(401, 402, 403), 0, 0.5f);
  MenuScroll = 0.1f;
  BeginDrag(1);
  FrameAt(510, 400);  // x: d = +10, x 1 + 10 x MenuScroll (no sensitivity)
  EXPECT_FLOAT_EQ(Manipulator.Scale.x, 2);
  EXPECT_EQ(ManipulatorEvent, 0);
  FrameAt(500, 400);  // d = -10: divided by 1 + 10 x 0.1
  EXPECT_FLOAT_EQ(Manipulator.Scale.x, 1);
  EXPECT_EQ(ManipulatorEvent, 0);
  left = false;
  Frame();
  EXPECT_EQ(ManipulatorEvent, 401);
  Frame();
  EXPECT_EQ(ManipulatorEvent, 0);

  Manipulator.Axes[3] = ManipulatorAxis{-1, 1, 1, -1};
  BeginDrag(3);  // z is mirrored: d = +10 shrinks by 1 - 10 x k
  FrameAt(510, 400);
  EXPECT_FLOAT_EQ(Manipulator.Scale.z, 0.5f);
}

namespace {
std::vector<std::string> drawn;
D3DMATRIX lastHandleWorld[8];
int handleCount = 0;
}  // namespace

TEST_F(GUIInputTest, TheManipulatorIsDrawnInItsOwnViewportZXYWithGhosts) {
  drawn.clear();
  handleCount = 0;
  ManipulatorDraw = ManipulatorDrawDevice{
      [] { drawn.push_back("get"); return GUIViewRect{0, 0, 1024, 768, 0, 1}; },
      [](const GUIViewRect& v) { drawn.push_back("viewport " + std::to_string(v.X) + " " + std::to_string(v.Width)); },
      [](const GUIViewRect& v) { drawn.push_back("clear " + std::to_string(v.X)); },
      [](const D3DMATRIX&, Integer, Integer) { drawn.push_back("begin"); },
      [](const D3DMATRIX&, const D3DVECTOR*, Long count) { drawn.push_back("lines " + std::to_string(count)); },
      [](Integer row, const D3DMATRIX& world, Single r, Single g, Single b, bool ghost) {
        lastHandleWorld[handleCount++] = world;
        drawn.push_back("handle " + std::to_string(row) + (ghost ? " ghost" : "") + " " + std::to_string(r) + " " +
                        std::to_string(g) + " " + std::to_string(b));
      },
      [] { drawn.push_back("end"); }};
  CreateManipulator(2, 0, MakeVector(401, 0, 403), MakeVector(1, 2, 3), MakeVector(0, 0, 0), MakeVector(2, 3, 4),
                    100, 50, 300, 250, 1, IdentityMatrix(), Perspective(), 1, 1);
  DrawManipulator(1.5f, true, true, false);
  const std::string rotate = std::to_string(GeomGUI3DHandle + 2), centre = std::to_string(GeomGUI3DHandle + 1);
  const std::vector<std::string> expected = {
      "get",
      "viewport 100 200",
      "clear 100",
      "begin",
      "lines 6",
      "handle " + centre + " 0.300000 0.300000 0.000000",
      "handle " + rotate + " 0.000000 0.000000 0.300000",
      "handle " + rotate + " 0.300000 0.000000 0.000000",
      "handle " + rotate + " ghost 0.000000 0.000000 0.000000",
      "viewport 0 1024",
      "end",
  };
  EXPECT_EQ(drawn, expected);
  // The z handle stands at local (0, 0, -4) x 1.5 + position.
  EXPECT_FLOAT_EQ(lastHandleWorld[1].m[3][0], 1);
  EXPECT_FLOAT_EQ(lastHandleWorld[1].m[3][2], 3 - 6);
  EXPECT_FLOAT_EQ(lastHandleWorld[2].m[3][0], 1 + 3);  // x at (2 x 1.5, 0, 0)

  drawn.clear();
  ResetManipulator();
  DrawManipulator(1, true, true, false);
  EXPECT_TRUE(drawn.empty());
  UseEngineManipulatorDevice();
}

TEST_F(GUIInputTest, OnTheEngineDeviceTheDrawingLeavesTheViewportAndStatesAsItFoundThem) {
  UseEngineManipulatorDevice();
  SetViewport(0, 0, 1024, 768);
  Create(0, MakeVector(0, 0, 10));
  DrawManipulator(1, true, true, false);
  EXPECT_EQ(Viewport.X, 0);
  EXPECT_EQ(Viewport.Width, 1024);
  EXPECT_EQ(Viewport.Height, 768);
  EXPECT_EQ(RenderState.CullMode, 3);
  EXPECT_FALSE(RenderState.NormalizeNormals);
  EXPECT_FALSE(RenderState.AlphaBlend);
  EXPECT_EQ(RenderState.FillMode, 3);
}
