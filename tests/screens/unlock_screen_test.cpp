// The technology-unlocked screen: each reward's scene, the showcase station, the camera views, the
// page, the preview of the unlocked technology, the emblem, and Esc back to mission select.
#include <cstring>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
constexpr int kEsc = 1;

// Each test enters the screen through Show and then reads what the screen left behind: the global
// state (Scene, Station, SavedViews, the GUI lists) or the recorded draw and music calls. Show may
// be called repeatedly within one test, and the loops over items rely on each call replacing the
// last item's scene, page and records.
class UnlockScreenTest : public ScreensTest {
 protected:
  // The screen for item as command 106 builds it: SelectedMission is the sector just completed.
  void Show(Integer item) {
    SelectedMission = item;
    // Both brightnesses start at zero, so the target of 1 that the page test finds can only have
    // been set by entering the screen.
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    // Clearing here leaves only this item's calls on record. Without it, a title drawn for an
    // earlier item would still be found, and the count of one music call would fail from the
    // second item on.
    ClearRecords();
    ShowTechnologyUnlocked(item);
  }

  // Finds the first text drawn on surface 3, the slot of window 700, that matches in full, or null
  // if there is none. The pointer leads into calls2D, so use it before the records are cleared or
  // added to.
  const Draw2DCall* PageText(const std::string& text) const {
    for (const Draw2DCall& c : calls2D)
      if (c.kind == Draw2DCall::Text && c.surface == 3 && c.text == text) return &c;
    return nullptr;
  }
};

// The classes count from 0 and Scene.Stars from 1, so star i is compared with classes[i - 1]. The
// seventh star is the sun.
struct StarClasses {
  Integer item;
  Integer classes[7];
};

TEST_F(UnlockScreenTest, EachRewardStandsInItsOwnScene) {
  // Items 1 and 3 share their first six stars, as do 2 and 4; within each pair only the sun's
  // class differs, 5 against 1 and 6 against 7.
  const StarClasses stars[] = {
      {1, {2, 5, 2, 1, 1, 5, 5}}, {2, {6, 5, 6, 7, 7, 5, 6}}, {3, {2, 5, 2, 1, 1, 5, 1}}, {4, {6, 5, 6, 7, 7, 5, 7}}};
  const Integer skyboxes[] = {1, 2, 3, 1};
  struct PlanetLook {
    Long type;
    Single tilt;
    VBool rings;
  };
  // Rows go by item and columns by planet. The second planet is the same for every item, and the
  // third changes only its type, for item 4.
  const PlanetLook planets[4][3] = {
      {{1, 20, kFalse}, {3, 20, kFalse}, {3, 20, kFalse}},
      {{8, 30, kTrue}, {3, 20, kFalse}, {3, 20, kFalse}},
      {{5, 30, kTrue}, {3, 20, kFalse}, {3, 20, kFalse}},
      {{4, 30, kFalse}, {3, 20, kFalse}, {4, 20, kFalse}},
  };
  // One row per planet, the same for all items: two angles and a distance for AnglesToDirection,
  // then the number handed to AddPlanet as its second argument.
  const Single planetPlaces[3][4] = {{115, -16, 125, 3}, {85, -10, 225, 1}, {90, -35, 125, 1}};
  for (const StarClasses& s : stars) {
    const std::string what = "item " + std::to_string(s.item);
    const auto k = static_cast<size_t>(s.item - 1);
    Show(s.item);
    EXPECT_EQ(Scene.SkyboxSet, skyboxes[k]) << what;
    ASSERT_EQ(Scene.Stars.Upper(), 7) << what;
    for (Long i = 1; i <= 7; ++i) {
      EXPECT_EQ(Scene.Stars[i].Class, s.classes[i - 1]) << what << " star " << i;
      EXPECT_EQ(IsTrue(Scene.Stars[i].IsSun), i == 7) << what << " star " << i;
    }
    // The planets as the backdrop builds them from the table's rows.
    const List<Planet> built = Scene.Planets;
    // The sun's position, the extras and the jump points are copied out now because the rebuild
    // below works in the same Scene. The copied sun then goes to AddPlanet, so the expected
    // planets are built for the same light.
    const D3DVECTOR sun = Scene.Stars[7].Position;
    const std::vector<bool> extras = {!Scene.Asteroids.Empty(), !Scene.NebulaClouds.Empty(),
                                      Scene.BlackHoles.Upper() == 1};
    const List<JumpPoint> jumps = Scene.JumpPoints;
    // Starts the scene afresh, so the three planets added below land at indices 1 to 3, matching
    // those in the copy.
    InitTerrain(1);
    ASSERT_EQ(built.Upper(), 3) << what;
    for (size_t p = 0; p < 3; ++p) {
      const PlanetLook& look = planets[k][p];
      AddPlanet(AnglesToDirection(planetPlaces[p][0], planetPlaces[p][1], planetPlaces[p][2]),
                static_cast<Long>(planetPlaces[p][3]), look.type, sun, look.tilt, 1, kTrue, look.rings);
      const Planet& got = built[static_cast<Long>(p + 1)];
      const Planet& expected = Scene.Planets[static_cast<Long>(p + 1)];
      EXPECT_EQ(got.Type, look.type) << what << " planet " << p + 1;
      EXPECT_EQ(got.HasRings, look.rings) << what << " planet " << p + 1;
      EXPECT_TRUE(IsTrue(got.Flag2)) << what;
      // The matrices must agree bit for bit. This works because both sides come from the same
      // AddPlanet call with the same arguments; a change in how either is rounded fails here.
      EXPECT_EQ(std::memcmp(&got.World, &expected.World, sizeof got.World), 0) << what << " planet " << p + 1;
    }
    // In order: asteroids for items 2 and 3, nebula clouds for item 3 alone, one black hole for
    // item 4 alone.
    EXPECT_EQ(extras, (std::vector<bool>{s.item == 2 || s.item == 3, s.item == 3, s.item == 4})) << what;
    ASSERT_EQ(jumps.Upper(), 1) << what;
    EXPECT_EQ(jumps[1].Type, 1) << what;
    const D3DVECTOR gate = AnglesToDirection(0, 0, 52.5f);
    EXPECT_EQ(std::memcmp(&jumps[1].Position, &gate, sizeof gate), 0) << what;
  }
}

TEST_F(UnlockScreenTest, TheShowcaseStationCarriesTheRewardWithItsTurretsSwitchedOff) {
  for (Integer item = 1; item <= 4; ++item) {
    const std::string what = "item " + std::to_string(item);
    Show(item);
    EXPECT_EQ(Screen, 5);
    EXPECT_EQ(Mission.Sector, 0) << what;
    EXPECT_EQ(Mission.Difficulty, 4) << what;
    // Unit scale, a turn of -30 degrees about the second angle, and a position 1.25 below the
    // origin, compared bit for bit.
    const D3DMATRIX turned = BuildWorldMatrix(1, 1, 1, 0, -30, 0, 0, -1.25f, 0, 0, 0, 0);
    EXPECT_EQ(std::memcmp(&Station.World, &turned, sizeof turned), 0) << what;
    EXPECT_EQ(Mission.PointerState.ClickAction, -1) << what;
    EXPECT_EQ(Station.TechLevel, 12) << what;
    EXPECT_EQ(Mission.WaveState.Waves.Upper(), 1) << what << ": the single showcase wave";
    auto tech = [](Integer hp) { return Station.Hardpoints[hp].TechId; };
    // A slot shows the last technology its build applied; the five reactor upgrade pairs counted.
    for (Integer hp : {2, 4, 6}) {
      EXPECT_EQ(tech(hp), 754) << what << " reactor " << hp;
      // FindUpgradeLevel gives 0 when the hardpoint lacks the upgrade, so the result is checked
      // before it serves as an index.
      const Integer pair = FindUpgradeLevel(hp, 752);
      ASSERT_NE(pair, 0) << what;
      EXPECT_EQ(Station.Hardpoints[hp].UpgradeLevels[pair].Level, 5) << what;
    }
    // The reward takes hardpoint 3 for item 4 and hardpoint 7 otherwise. The two shields fill 5
    // and whichever of those two is left.
    const std::vector<Integer> shields = item == 4 ? std::vector<Integer>{5, 7} : std::vector<Integer>{3, 5};
    for (Integer hp : shields) EXPECT_EQ(tech(hp), 764) << what << " shield " << hp;
    // The 36 sectors are split into halves: 1 to 18 belong to the first generator, 19 to 36 to the
    // second.
    for (Integer s = 1; s <= 36; ++s)
      EXPECT_EQ(Station.Shielding.ShieldSector[static_cast<size_t>(s)], s <= 18 ? 1 : 2) << what << " sector " << s;
    // The reward on its module; the other reward's slot holds a shield or the lab stays away.
    EXPECT_EQ(tech(item == 4 ? 3 : 7), item == 4 ? 746 : 783 + item) << what;
    if (item == 4) {
      EXPECT_NE(FindUpgradeLevel(3, 741), 0) << what << ": the drone bay on the torpedo launcher";
    }
    for (Integer hp : {8, 9, 10}) {
      EXPECT_EQ(tech(hp), 770) << what << " engineering " << hp;
      EXPECT_NE(FindUpgradeLevel(hp, 774), 0) << what << " engineering " << hp;
    }
    // The twelve turrets are of two kinds, 724 on hardpoints 11 to 16 and 721 on 17 to 22, and a
    // PowerPriority of -1 marks each as switched off.
    for (Integer hp = 11; hp <= 22; ++hp) {
      EXPECT_EQ(tech(hp), hp <= 16 ? 724 : 721) << what << " turret " << hp;
      EXPECT_EQ(Station.Hardpoints[hp].PowerPriority, -1) << what << " turret " << hp;
    }
  }
}

// The heavy set-up counts as one millisecond for the first step of the showcase battle.
TEST_F(UnlockScreenTest, TheSetUpLeavesAOneMillisecondFrame) {
  // Starts away from 1, so the value found afterwards must come from the set-up.
  FrameMs = 50;
  SetupUnlockBackdrop(3);
  EXPECT_EQ(FrameMs, 1.0);
}

TEST_F(UnlockScreenTest, TheCameraWatchesFromFixedViewsAndNeverTurns) {
  Show(2);
  for (Integer slot : {1, 2}) {
    const SavedView& v = SavedViews[static_cast<size_t>(slot)];
    EXPECT_EQ(v.Angles.x, 22) << slot;
    EXPECT_EQ(v.Angles.y, 75) << slot;
    EXPECT_EQ(v.Distance, 13) << slot;
    EXPECT_EQ(v.Mode, 3) << slot;
  }
  // The third view belongs to the preview and draws into a square of 440 by 440 pixels, from (510,
  // 190) to (950, 630).
  const SavedView& preview = SavedViews[3];
  EXPECT_EQ(preview.Angles.x, 15);
  EXPECT_EQ(preview.Angles.y, 200);
  EXPECT_EQ(preview.Distance, 5);
  EXPECT_EQ(preview.X1, 510);
  EXPECT_EQ(preview.Y1, 190);
  EXPECT_EQ(preview.X2, 950);
  EXPECT_EQ(preview.Y2, 630);
  EXPECT_FALSE(IsTrue(Camera.UserControl));
  FrameMs = 50;
  // The cursor moves 10 pixels a frame with the right button down on every second frame, input of
  // the kind that turns the camera in a mission. Here the angles and distance must stay as saved.
  for (int frame = 0; frame < 10; ++frame) {
    InputFrame(600 + 10 * frame, 300, false, {}, frame % 2 == 1);
    UpdateCamera();
    DrawUnlockFrame();
  }
  EXPECT_EQ(Camera.Angles.x, 22);
  EXPECT_EQ(Camera.Angles.y, 75);
  EXPECT_EQ(Camera.Distance, 13);
}

TEST_F(UnlockScreenTest, ThePageNamesTheRewardAboveItsDescription) {
  const char* titles[] = {"ELECTROMAGNETIC PULSE", "GRAVITY WELL GENERATOR", "TESSERACT FIELD", "ANCIENT DRONE WEAPON"};
  for (Integer item = 1; item <= 4; ++item) {
    const std::string what = "item " + std::to_string(item);
    Show(item);
    const Integer w = FindWindowIndex(700);
    ASSERT_NE(w, 0) << what;
    EXPECT_EQ(GUIWindows[w].X, 112);
    EXPECT_EQ(GUIWindows[w].Y, 134);
    EXPECT_EQ(GUIWindows[w].Width, 800);
    EXPECT_EQ(GUIWindows[w].Height, 500);
    EXPECT_EQ(GUIWindows[w].Kind, 1700);
    EXPECT_EQ(GUIWindows[w].SurfaceSlot, 3);
    const Draw2DCall* heading = PageText("NEW TECHNOLOGY UNLOCKED!");
    ASSERT_NE(heading, nullptr) << what;
    EXPECT_EQ(heading->font, 1);
    EXPECT_EQ(heading->size, 20);
    EXPECT_EQ(heading->x1, 30);
    EXPECT_EQ(heading->y1, 30);
    // All four titles are looked up for each item, so a title left on the page from another reward
    // fails as surely as a missing one.
    for (Integer other = 1; other <= 4; ++other) {
      const Draw2DCall* title = PageText(titles[other - 1]);
      ASSERT_EQ(title != nullptr, other == item) << what << " " << titles[other - 1];
      if (!title) continue;
      EXPECT_EQ(title->font, 1);
      EXPECT_EQ(title->size, 12);
      EXPECT_EQ(title->x1, 30);
      EXPECT_EQ(title->y1, 330);
    }
    ASSERT_GE(GUITextPanels.Upper(), 1);
    // The window, the text panel and the button all carry ID 700, each in its own list. The
    // description is expected as the last panel added, with records 101 to 104 for items 1 to 4.
    const GUITextPanel& panel = GUITextPanels[GUITextPanels.Upper()];
    EXPECT_EQ(panel.ID, 700);
    EXPECT_EQ(panel.ParentIndex, w);
    EXPECT_EQ(panel.X, 30);
    EXPECT_EQ(panel.Y, 350);
    EXPECT_EQ(panel.RecordNo, 100 + item) << what;
    const GUIButton& b = GUIButtons[FindButtonIndex(700)];
    EXPECT_EQ(b.Command, kMissionSelectCommand);
    EXPECT_EQ(b.Hotkey, kEsc);
    EXPECT_EQ(b.X, 670);
    EXPECT_EQ(b.Y, 440);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "Unlock.mp3");
    EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << "entered in the dark, it fades in";
  }
}

TEST_F(UnlockScreenTest, ThePreviewTurnsTheUnlockedTechnologyOncePerTwentySeconds) {
  // The expected size below is read from the model's ScaleX, so the models have to be loaded
  // first.
  ASSERT_TRUE(LoadModels());
  for (Integer item : {1, 4}) {
    const std::string what = "item " + std::to_string(item);
    Show(item);
    // One turn takes 20000 ms, so a 40 ms frame adds 0.002 and the clock reads 0.252, an angle of
    // 90.72 degrees.
    ScreenClock = 0.25f;
    FrameMs = 40;
    DrawUnlockFrame();
    EXPECT_FLOAT_EQ(ScreenClock, 0.252f) << what;
    ASSERT_EQ(ModulePreviews.size(), 1u) << what;
    const Integer hp = item == 4 ? 3 : 7;
    const ModulePreviewCall& call = ModulePreviews[0];
    EXPECT_EQ(call.TechId, Station.Hardpoints[hp].TechId) << what;
    Integer index = 0;
    const TechCommon& common = GetTechCommon(index, call.TechId);
    // The scale shrinks as the module grows. With a ScaleX of 1, item 1 has size 1.5, scale 0.8
    // and a drop of 0.525; item 4 has size 2, scale 0.6 and a drop of 0.7.
    const double size = Models[Geometry[GeomHardpoints + common.BaseModel].Model1].ScaleX * (item == 4 ? 2 : 1.5);
    EXPECT_FLOAT_EQ(call.Scale, static_cast<Single>(1.2 / size)) << what;
    const D3DMATRIX world = BuildWorldMatrix(1.15f, 1.15f, 1.15f, 0, static_cast<Single>(0.252f * 360.0), 0, 0,
                                             static_cast<Single>(-0.35 * size), 0, 0, 0, 0);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(call.World.m[r][c], world.m[r][c], 1e-5) << what;
    // The glow is held only to a range, so the test does not depend on its exact value in this
    // frame.
    EXPECT_GE(call.Glow, 0.65f);
    EXPECT_LE(call.Glow, 0.85f);
  }
}

struct EmblemCase {
  Integer item;
  std::vector<Single> values;  // one white or half-bright quad each
  Single u0, v0;
};

TEST_F(UnlockScreenTest, TheEmblemIsTheRewardsCellAddedUpOnceTwiceOrHalfAgain) {
  // The texture holds two by two cells, each half its width and height, and u0, v0 is a cell's
  // upper left corner. The brightnesses add up to 1, 1.5, 1 and 2 for items 1 to 4.
  const EmblemCase cases[] = {
      {1, {1}, 0, 0}, {2, {1, 0.5f}, 0.5f, 0}, {3, {1}, 0, 0.5f}, {4, {1, 1}, 0.5f, 0.5f}};
  for (const EmblemCase& c : cases) {
    const std::string what = "item " + std::to_string(c.item);
    Show(c.item);
    // Drops the calls made while the screen was being set up, so exactly one emblem draw is
    // expected from the single frame below.
    ClearRecords();
    DrawUnlockFrame();
    std::vector<Draw3DCall> emblem;
    for (const Draw3DCall& d : ScreenDraws())
      if (d.texture == RowTexture(GeomGUIBasic + 4)) emblem.push_back(d);
    ASSERT_EQ(emblem.size(), 1u) << what;
    const Draw3DCall& e = emblem[0];
    EXPECT_EQ(e.state.SrcBlend, 3);
    EXPECT_EQ(e.state.DestBlend, 2);
    EXPECT_TRUE(e.state.AlphaBlend);
    EXPECT_TRUE(e.state.ColorKey);
    EXPECT_EQ(e.state.CullMode, 1);
    TLVertexList expected = NewVertexList<D3DTLVERTEX>();
    // The quads share one place and one cell and differ only in brightness, so a second quad
    // brightens the emblem without changing its outline.
    for (Single v : c.values)
      AddScreenQuad(expected, QuadCorners, D3DVECTOR{325, 330, 0}, D3DVECTOR{160, 160, 0}, ColorHSV(-1, 1, v, 1),
                    c.u0, c.v0, c.u0 + 0.5f, c.v0 + 0.5f);
    // Checked before the vertices are compared, so a draw of another length ends the test rather
    // than being indexed by the wrong count.
    ASSERT_EQ(e.count, VertexUpper(expected)) << what;
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
      const D3DTLVERTEX& got = e.screenVertices[i];
      EXPECT_EQ(got.sx, expected[i].sx) << what;
      EXPECT_EQ(got.sy, expected[i].sy) << what;
      EXPECT_EQ(got.color.value, expected[i].color.value) << what;
      EXPECT_EQ(got.tu, expected[i].tu) << what;
      EXPECT_EQ(got.tv, expected[i].tv) << what;
    }
    // The emblem lies over the GUI: the last screen draw of the frame.
    EXPECT_EQ(ScreenDraws().back().texture, RowTexture(GeomGUIBasic + 4)) << what;
  }
}

TEST_F(UnlockScreenTest, EscFadesBackToMissionSelectWithTheSectorStillChosen) {
  Show(4);
  // Puts the screen in its settled, fully lit state with no fade under way, so the fade seen
  // afterwards is the one Esc starts.
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Gamma.Fading = Gamma.FadeFinished = kFalse;
  InputFrame(512, 300, false, {kEsc});
  InputFrame(512, 300);
  EXPECT_EQ(Screen, 5) << "not before the fade";
  EXPECT_EQ(Gamma.PendingCommand, kMissionSelectCommand);
  // The test stands in for the end of the fade: it darkens the screen by hand and runs the command
  // that was waiting for it.
  Gamma.Current.Brightness = 0;
  RunCommand(Gamma.PendingCommand);
  EXPECT_EQ(Screen, 2);
  EXPECT_EQ(SelectedMission, 4);
  EXPECT_NE(GUIButtons[FindButtonIndex(304)].State, 0) << "Omega shown chosen";
}

// Another item builds only the common part of the scene and shows no title.
TEST_F(UnlockScreenTest, AnUnknownItemBuildsTheCommonPartOnly) {
  // Item 0 has no row of its own, so there are no stars, while the jump point, the station and the
  // heading still appear.
  Show(0);
  EXPECT_EQ(Screen, 5);
  EXPECT_EQ(Scene.Stars.Upper(), 0);
  EXPECT_EQ(Scene.JumpPoints.Upper(), 1);
  EXPECT_EQ(Station.TechLevel, 12);
  EXPECT_NE(PageText("NEW TECHNOLOGY UNLOCKED!"), nullptr);
  for (const char* title : {"ELECTROMAGNETIC PULSE", "GRAVITY WELL GENERATOR", "TESSERACT FIELD", "ANCIENT DRONE WEAPON"})
    EXPECT_EQ(PageText(title), nullptr) << title;
}
}  // namespace
