// A Vela mission played through the world view, in-process through the end-to-end driver: the
// first frames show the far backdrop from view 1 and the station from view 2; wave 1 arrives 30 s
// after the start and its ships are drawn; clicks at the screen points the engine's projection
// gives select hardpoints and order an arriving ship as their target, and the next frame shows the
// selection rings and the red target ring there; a shield arc is dragged over the ring with the
// mouse; the pause freezes the ships.
//
// Every click is planned in the hook of the frame before it, from that frame's own view and
// positions: the next frame's input sees the world as that frame drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/mission.h"
#include "enemies/enemies.h"
#include "core/references.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/game_driver.h"

namespace {
constexpr int kPause = 197, kLeftShift = 42;
constexpr Long kFrameMs = 50;

// What the test keeps of one 3D draw: the state it was drawn with and, for the marker passes, its
// vertices.
struct DrawSeen {
  Integer texture = 0;
  Draw3DCall::VertexRecord record = Draw3DCall::ModelVertex;
  Long primitive = 0, srcBlend = 0, destBlend = 0;
  D3DMATRIX world, view, projection;
  D3DVIEWPORT7 viewport;
  LVertexList lit;
};
struct FrameDraws {
  std::vector<DrawSeen> draws;
  long zClearAt = -1;  // draws before it are the far backdrop's
};
FrameDraws Seen;
Integer MarkerTexture = 0, NullTexture = 0;

void Record(const Draw3DCall& call) {
  if (call.kind == Draw3DCall::Clear && call.clearZ && !call.clearColour && Seen.zClearAt < 0) {
    Seen.zClearAt = static_cast<long>(Seen.draws.size());
    return;
  }
  if (call.kind != Draw3DCall::Draw) return;
  DrawSeen d;
  d.texture = call.texture;
  d.record = call.record;
  d.primitive = call.primitiveType;
  d.srcBlend = call.state.SrcBlend;
  d.destBlend = call.state.DestBlend;
  d.world = call.state.World;
  d.view = call.state.View;
  d.projection = call.state.Projection;
  d.viewport = call.state.Viewport;
  if (call.record == Draw3DCall::LitVertex && (call.texture == MarkerTexture || call.texture == NullTexture))
    d.lit = call.litVertices;
  Seen.draws.push_back(std::move(d));
}

bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-4f * std::max(1.0f, std::fabs(b.m[r][c]))) return false;
  return true;
}

double Distance(const D3DVECTOR& a, const D3DVECTOR& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The world view of the frame: the view, projection and viewport the station's hull was drawn with.
struct WorldView {
  D3DMATRIX view, projection;
  D3DVIEWPORT7 viewport;
  bool found = false;
};
WorldView StationView() {
  WorldView v;
  const Integer hull = Geometry[GeomStationModel].Texture1;
  for (const DrawSeen& d : Seen.draws)
    if (d.texture == hull && SameMatrix(d.world, Station.World)) {
      v.view = d.view;
      v.projection = d.projection;
      v.viewport = d.viewport;
      v.found = true;
      break;
    }
  return v;
}

D3DVECTOR OnScreen(const WorldView& v, const D3DVECTOR& world) {
  Single viewZ;
  return WorldToScreen(world, v.viewport, v.projection, v.view, IdentityMatrix(), viewZ);
}

D3DVECTOR SlotWorld(Integer hp) { return ObjectPosition(Station.Hardpoints[hp].Position, ObjectStation, 1, 0); }

// Inside the world view and clear of the HUD windows along the bottom.
bool Clickable(const D3DVECTOR& p) { return p.x > 60 && p.x < 964 && p.y > 60 && p.y < 520; }

// The centres of the quads (six vertices each) of the frame's marker draws, with their colours:
// the rings' additive pass, or the shield ring's sector tiles (added over its darkened base).
struct Quad {
  D3DVECTOR centre;
  uint32_t colour;
};
std::vector<Quad> MarkerQuads(Integer texture, Long srcBlend = 3, Long destBlend = 2) {
  std::vector<Quad> quads;
  for (const DrawSeen& d : Seen.draws) {
    if (d.texture != texture || d.record != Draw3DCall::LitVertex || d.primitive != 4) continue;
    if (d.srcBlend != srcBlend || d.destBlend != destBlend) continue;
    const size_t n = d.lit.size() / 6;
    for (size_t q = 0; q < n; ++q) {
      const D3DLVERTEX* v = &d.lit[q * 6];
      const D3DLVERTEX* corners[4] = {&v[0], &v[1], &v[2], &v[4]};
      D3DVECTOR c{};
      for (const D3DLVERTEX* k : corners) {
        c.x += k->x / 4;
        c.y += k->y / 4;
        c.z += k->z / 4;
      }
      // The shield ring's tiles lie in the station's frame.
      if (!SameMatrix(d.world, IdentityMatrix())) c = VecTransform(c, d.world);
      quads.push_back(Quad{c, v[0].color.value & 0xFFFFFFu});
    }
  }
  return quads;
}

bool QuadAt(const std::vector<Quad>& quads, const D3DVECTOR& at, double tolerance = 0.01) {
  return std::any_of(quads.begin(), quads.end(), [&](const Quad& q) { return Distance(q.centre, at) < tolerance; });
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 255); }

// Pixels of a square around a screen point that rose in every channel (grey) or in red alone
// between two frames.
struct Rise {
  long grey = 0, red = 0;
};
Rise RiseAround(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, const D3DVECTOR& at,
                int half) {
  Rise r;
  for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
    for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= 1024 || y >= 768) continue;
      const uint32_t a = before[size_t(y) * 1024 + size_t(x)], b = after[size_t(y) * 1024 + size_t(x)];
      const int dr = Channel(b, 16) - Channel(a, 16), dg = Channel(b, 8) - Channel(a, 8), db = Channel(b, 0) - Channel(a, 0);
      if (dr >= 40 && dg >= 40 && db >= 40) ++r.grey;
      if (dr >= 40 && dr > dg + 30 && dr > db + 30) ++r.red;
    }
  return r;
}

// Pixels per world unit at a point's depth in the view.
double PixelsPerUnit(const WorldView& v, const D3DVECTOR& at) {
  const D3DVECTOR a = OnScreen(v, at), b = OnScreen(v, VecAdd(at, D3DVECTOR{0, 1, 0}));
  return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

Single ShipRadius(const EnemyShip& s) {
  const Integer model = Geometry.Valid(s.Info.Model) ? Geometry[s.Info.Model].Model1 : Integer{0};
  return Models.Valid(model) ? Models[model].ScaleZ : 0.0f;
}

bool ShipDrawn(const EnemyShip& s) {
  const Integer texture = Geometry.Valid(s.Info.Model) ? Geometry[s.Info.Model].Texture1 : Integer{0};
  return std::any_of(Seen.draws.begin(), Seen.draws.end(), [&](const DrawSeen& d) {
    return d.texture == texture && SameMatrix(d.world, s.World) && long(&d - &Seen.draws[0]) > Seen.zClearAt;
  });
}

std::vector<D3DVECTOR> ShipPositions() {
  std::vector<D3DVECTOR> at;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) at.push_back(EnemyShips[s].Position);
  return at;
}

bool SamePositions(const std::vector<D3DVECTOR>& a, const std::vector<D3DVECTOR>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

// The shield ring's tiles by the sector their centre lies in.
std::map<Integer, uint32_t> SectorTiles() {
  std::map<Integer, uint32_t> tiles;
  for (const Quad& q : MarkerQuads(NullTexture, 2, 2))
    tiles[AngleToSector(WorldToObject(q.centre, ObjectStation, 1, 0), D3DVECTOR{1, 1, 1}, 36)] = q.colour;
  return tiles;
}

// The world point of the playing plane over shield sector k's tile (yaw 10 k in the station's
// frame, on the ring of radius 6.25).
D3DVECTOR SectorPoint(Integer k) {
  D3DVECTOR p = ObjectPosition(VecRotateY(D3DVECTOR{0, 0, -6.25f}, static_cast<Single>(10 * k)), ObjectStation, 1, 0);
  p.y = 0;
  return p;
}

// A colour of the 0 .. 1 components ColorARGB makes, as 0xRRGGBB.
uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return uint32_t(std::lround(v * 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}
bool NearColour(uint32_t a, uint32_t b) {
  return std::abs(Channel(a, 16) - Channel(b, 16)) <= 2 && std::abs(Channel(a, 8) - Channel(b, 8)) <= 2 &&
         std::abs(Channel(a, 0) - Channel(b, 0)) <= 2;
}
}  // namespace

TEST(MissionBattle, ClicksMarkersAndWaveOneInAVelaMission) {
  GameDriver driver;
  driver.record3D = false;  // the test keeps only what it reads of the 3D calls
  driver.frameLimit = 1500;
  driver.script = IntoVelaAtNormal();
  auto at = [&](int frame, const D3DVECTOR& p, bool left, bool right, std::set<int> keys = {}) {
    driver.script.push_back(ScriptFrame{frame, RoundInt(p.x), RoundInt(p.y), left, right, std::move(keys)});
  };

  enum class Step {
    Start, SelectOne, SelectTwo, SeeTwo, AwaitShip, SeeTarget, SelectGenerator, SeeArc, ArcSet, Pause,
    Paused, Resumed, Done
  };
  Step step = Step::Start;
  int missionFrame = 0, waveFrame = 0, stepFrame = 0;
  bool backdropFromViewOne = false, stationFromViewTwo = false;
  bool waveOneShipsDrawn = false;
  long waveOneShips = 0;
  Integer slotA = 0, slotB = 0, generator = 0, target = 0;
  std::vector<uint32_t> previous;  // the pixels of the frame before a click
  // Findings, checked after the run.
  std::vector<Integer> oneSelected, twoSelected;
  bool oneRing = false, twoRings = false, targetRing = false;
  Rise oneRise, oneControl, twoRiseA, twoRiseB, shipRise;
  std::vector<Integer> ordered[2];
  bool targetSeen = false;
  bool generatorAlone = false, clearedByEmptyClick = false;
  Integer arcStart = 0, arcEnd = 0, arcDirection = 0;
  std::map<Integer, uint32_t> arcTiles;       // sector tile colours while the arc is dragged
  std::vector<Integer> sectorsSet;            // sectors of the generator once the arc is set
  std::map<Integer, uint32_t> setTiles;
  bool pausedShown = false, frozen = true, movedAgain = false;
  std::vector<D3DVECTOR> pausedAt;
  Single timerAtPause = 0;
  int pausedFrames = 0;

  WorldView world;  // the projection and viewport of the world view, read from a drawn frame
  // A click at c: the press in frame c, the release in c + 1. A step plans its click two frames
  // ahead, clear of the release of the click before it, and looks at the outcome in the hook of
  // frame c, whose draws it records when it needs them.
  auto click = [&](int c, const D3DVECTOR& p, bool left, bool right, std::set<int> keys = {}) {
    at(c, p, left, right, keys);
    at(c + 1, p, false, false);
    stepFrame = c;
  };
  bool needDraws = false;

  driver.onFrame = [&](FrameCapture& f) {
    if (Screen == 6 && missionFrame == 0) {
      missionFrame = f.frame;
      MarkerTexture = Geometry[GeomGUIInterface].Texture1;
      NullTexture = Geometry[GeomGUINull].Texture1;
      stepFrame = missionFrame + 40;  // settled after the fade
      needDraws = true;
    }
    // The menu's backdrop battle runs waves of its own: only the mission's count.
    if (missionFrame != 0 && waveFrame == 0 && Mission.WaveState.CurrentWave >= 1) waveFrame = f.frame;
    if (waveFrame != 0) waveOneShips = std::max<long>(waveOneShips, EnemyShips.Upper());
    world.view = ViewMatrix;  // the frame ends in the world view
    const WorldView& view = world;
    const int c = f.frame + 2;

    if (missionFrame == 0 || f.frame < stepFrame) {
      // Nothing to do in this frame.
    } else switch (step) {
      case Step::Start: {
        // The backdrop before the Z clear from view 1, the station after it from view 2.
        const WorldView drawn = StationView();
        if (!drawn.found) {
          ADD_FAILURE() << "no station drawn in frame " << f.frame;
          step = Step::Done;
          GameDriver::CloseWindow();
          break;
        }
        world = drawn;
        // The sky is drawn with the view's turn alone, the far bodies with the whole view.
        RestoreView(1);
        const D3DMATRIX one = ViewMatrix, oneSky = SkyViewMatrix;
        RestoreView(2);
        const D3DMATRIX two = ViewMatrix;
        backdropFromViewOne = Seen.zClearAt > 0 &&
                              std::all_of(Seen.draws.begin(), Seen.draws.begin() + Seen.zClearAt, [&](const DrawSeen& d) {
                                return SameMatrix(d.view, one) || SameMatrix(d.view, oneSky);
                              });
        stationFromViewTwo = SameMatrix(drawn.view, two) && !SameMatrix(one, two);
        // Three slots that lie clear of each other on screen.
        for (Integer hp = 2; hp <= Station.Hardpoints.Upper() && generator == 0; ++hp) {
          const D3DVECTOR p = OnScreen(view, SlotWorld(hp));
          bool apart = Clickable(p);
          for (Integer other = 1; other <= Station.Hardpoints.Upper() && apart; ++other) {
            const D3DVECTOR q = OnScreen(view, SlotWorld(other));
            if (other != hp) apart = std::hypot(double(p.x - q.x), double(p.y - q.y)) > 24;
          }
          if (!apart) continue;
          (slotA == 0 ? slotA : slotB == 0 ? slotB : generator) = hp;
        }
        if (generator == 0) {
          ADD_FAILURE() << "no three slots clear of each other on screen";
          step = Step::Done;
          GameDriver::CloseWindow();
          break;
        }
        previous = f.Pixels();
        click(f.frame + 1, OnScreen(view, SlotWorld(slotA)), true, false);  // a left click on an empty slot
        step = Step::SelectOne;
        needDraws = true;
        break;
      }

      case Step::SelectOne: {
        const SelectionState& sel = Mission.PointerState.SelectionState;
        for (Long i = 1; i <= sel.Selection.Upper(); ++i) oneSelected.push_back(sel.Selection[i]);
        D3DVECTOR ring = SlotWorld(slotA);
        ring.y += 0.05f;
        oneRing = QuadAt(MarkerQuads(MarkerTexture), ring);
        const int half = int(PixelsPerUnit(view, ring) * 0.75);
        oneRise = RiseAround(previous, f.Pixels(), OnScreen(view, ring), half);
        oneControl = RiseAround(previous, f.Pixels(), OnScreen(view, SlotWorld(slotB)), half);
        // Two turrets and a shield generator stand built, as finished orders leave them.
        ApplyTech(slotA, 720, false, false);
        ApplyTech(slotB, 720, false, false);
        ApplyTech(generator, 760, false, false);
        click(c, D3DVECTOR{200, 150, 0}, true, false);  // a click on the empty plane
        step = Step::SelectTwo;
        break;
      }

      case Step::SelectTwo:
        clearedByEmptyClick = Mission.PointerState.SelectionState.Selection.Empty();
        previous = f.Pixels();
        // A plain click on one turret, then Shift held from the frame before the click on the other.
        click(c, OnScreen(view, SlotWorld(slotA)), true, false);
        at(c + 2, OnScreen(view, SlotWorld(slotB)), false, false, {kLeftShift});
        click(c + 3, OnScreen(view, SlotWorld(slotB)), true, false, {kLeftShift});
        step = Step::SeeTwo;
        needDraws = true;
        break;

      case Step::SeeTwo: {
        const SelectionState& sel = Mission.PointerState.SelectionState;
        for (Long i = 1; i <= sel.Selection.Upper(); ++i) twoSelected.push_back(sel.Selection[i]);
        const std::vector<Quad> quads = MarkerQuads(MarkerTexture);
        D3DVECTOR a = SlotWorld(slotA), b = SlotWorld(slotB);
        a.y += 0.05f;
        b.y += 0.05f;
        twoRings = QuadAt(quads, a) && QuadAt(quads, b);
        const int half = int(PixelsPerUnit(view, a) * 0.75);
        twoRiseA = RiseAround(previous, f.Pixels(), OnScreen(view, a), half);
        twoRiseB = RiseAround(previous, f.Pixels(), OnScreen(view, b), half);
        step = Step::AwaitShip;
        stepFrame = f.frame + 2;
        break;
      }

      case Step::AwaitShip: {
        // A wave-1 ship in clear view, away from every slot, clicked in the next frame while the
        // target ring's pulse is bright.
        if (waveFrame == 0) break;
        const double phase = std::fmod(Station.RotationPhase + Station.RotationSpeed * kFrameMs, 1.0);
        if (phase < 0.35 || phase > 0.6) break;
        for (Long s = 1; s <= EnemyShips.Upper() && target == 0; ++s) {
          const EnemyShip& ship = EnemyShips[s];
          if (!IsTrue(ship.Info.Alive) || ship.AIState == AIStateWarpRun) continue;
          const D3DVECTOR p = OnScreen(view, ship.Position);
          if (!Clickable(p) || Distance(ship.Position, Station.Position) < 12) continue;
          bool clear = true;  // the pick ray must miss every slot, which is picked first
          for (Integer hp = 1; hp <= Station.Hardpoints.Upper() && clear; ++hp) {
            const D3DVECTOR q = OnScreen(view, SlotWorld(hp));
            clear = std::hypot(double(p.x - q.x), double(p.y - q.y)) > 30;
          }
          if (!clear) continue;
          target = static_cast<Integer>(s);
          previous = f.Pixels();
          click(f.frame + 1, p, false, true);  // a right click on the ship
          step = Step::SeeTarget;
          needDraws = true;
        }
        break;
      }

      case Step::SeeTarget: {
        targetSeen = true;
        for (int k = 0; k < 2; ++k) {
          const Hardpoint& slot = Station.Hardpoints[k == 0 ? slotA : slotB];
          for (Long t = 1; t <= slot.Targets.Upper(); ++t) ordered[k].push_back(slot.Targets[t].Index);
        }
        const EnemyShip& ship = EnemyShips[target];
        waveOneShipsDrawn = ShipDrawn(ship);
        const Single q = static_cast<Single>(2.0 * ShipRadius(ship));
        const D3DVECTOR centre{ship.Position.x, static_cast<Single>(ship.Position.y - q * 0.125), ship.Position.z};
        targetRing = QuadAt(MarkerQuads(MarkerTexture), centre, 0.02);
        shipRise = RiseAround(previous, f.Pixels(), OnScreen(view, centre), int(PixelsPerUnit(view, centre) * q));
        click(c, OnScreen(view, SlotWorld(generator)), true, false);  // the generator alone
        step = Step::SelectGenerator;
        break;
      }

      case Step::SelectGenerator:
        generatorAlone = Mission.PointerState.SelectionState.Selection.Upper() == 1 &&
                         Mission.PointerState.SelectionState.Selection[1] == generator;
        // The shield-arc order, as its button leaves the placement: waiting for the first click.
        CursorMode = 2;
        Mission.PointerState.ClickAction = 0;
        ShieldArcStart = ShieldArcEnd = ShieldArcPhase = ShieldArcDirection = 0;
        click(c, OnScreen(view, SectorPoint(34)), true, false);  // the arc starts at sector 34
        at(c + 2, OnScreen(view, SectorPoint(35)), false, false);
        at(c + 3, OnScreen(view, SectorPoint(36)), false, false);
        at(c + 4, OnScreen(view, SectorPoint(1)), false, false);
        at(c + 5, OnScreen(view, SectorPoint(2)), false, false);
        stepFrame = c + 5;
        step = Step::SeeArc;
        needDraws = true;
        break;

      case Step::SeeArc:
        arcStart = ShieldArcStart;
        arcEnd = ShieldArcEnd;
        arcDirection = ShieldArcDirection;
        arcTiles = SectorTiles();
        click(c, OnScreen(view, SectorPoint(2)), true, false);  // the second click sets it
        step = Step::ArcSet;
        needDraws = true;
        break;

      case Step::ArcSet: {
        const Integer shield = Station.Hardpoints[generator].FamilyIndex;
        for (Integer k = 1; k <= 36; ++k)
          if (Station.Shielding.ShieldSector[static_cast<size_t>(k)] == shield) sectorsSet.push_back(k);
        setTiles = SectorTiles();
        click(c, OnScreen(view, SectorPoint(2)), false, false, {kPause});
        step = Step::Pause;
        break;
      }

      case Step::Pause:
        pausedShown = std::any_of(f.calls2D.begin(), f.calls2D.end(),
                                  [](const Draw2DCall& d) { return d.kind == Draw2DCall::Text && d.text == "PAUSED"; });
        pausedAt = ShipPositions();
        timerAtPause = Mission.WaveState.WaveTimer;
        step = Step::Paused;
        break;

      case Step::Paused:
        if (!SamePositions(ShipPositions(), pausedAt)) frozen = false;
        if (++pausedFrames < 20) break;
        click(c, OnScreen(view, SectorPoint(2)), false, false, {kPause});
        stepFrame = c + 3;
        step = Step::Resumed;
        break;

      case Step::Resumed:
        movedAgain = !SimulationHalted && Mission.WaveState.WaveTimer != timerAtPause &&
                     !SamePositions(ShipPositions(), pausedAt);
        step = Step::Done;
        GameDriver::CloseWindow();
        break;

      default: break;
    }
    Seen = FrameDraws{};
    // The recorder copies every vertex list: on only for the frame a step looks at.
    const bool record = needDraws && stepFrame == f.frame + 1;
    SetDraw3DRecorder(record ? std::function<void(const Draw3DCall&)>(Record) : nullptr);
    if (record) needDraws = false;
  };

  EXPECT_EQ(driver.Run(), 0);
  SetDraw3DRecorder(nullptr);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(step, Step::Done) << "the run ended at frame " << driver.frames;
  EXPECT_TRUE(backdropFromViewOne) << "the far backdrop is drawn from view 1";
  EXPECT_TRUE(stationFromViewTwo) << "the station is drawn from view 2";

  // Wave 1: 30 s of 50-ms frames after the start, its ships spawned and drawn.
  ASSERT_GT(missionFrame, 0);
  EXPECT_NEAR(waveFrame - missionFrame, 30000 / kFrameMs, 3);
  EXPECT_GT(waveOneShips, 0);
  EXPECT_TRUE(waveOneShipsDrawn);

  // One empty slot selected; its ring in the next frame.
  EXPECT_EQ(oneSelected, std::vector<Integer>{slotA});
  EXPECT_TRUE(oneRing) << "a selection ring at slot " << slotA;
  EXPECT_GT(oneRise.grey, 20) << "the ring lit the frame";
  EXPECT_LT(oneControl.grey, 5) << "nothing lit at an unselected slot";

  EXPECT_TRUE(clearedByEmptyClick) << "a click on nothing cleared the selection";
  // Two turrets, the second Shift-clicked; both rings.
  EXPECT_EQ(twoSelected, (std::vector<Integer>{slotA, slotB}));
  EXPECT_TRUE(twoRings);
  EXPECT_GT(twoRiseA.grey, 20);
  EXPECT_GT(twoRiseB.grey, 20);

  // A right click on the arriving ship orders it as both turrets' target; the red ring under it.
  ASSERT_TRUE(targetSeen) << "no wave-1 ship came into clear view";
  EXPECT_EQ(ordered[0], std::vector<Integer>{target});
  EXPECT_EQ(ordered[1], std::vector<Integer>{target});
  EXPECT_TRUE(targetRing);
  // A thin ring under a moving, firing ship: a dozen clearly reddened pixels are its mark.
  EXPECT_GT(shipRise.red, 10) << "the red ring lit the frame";

  EXPECT_TRUE(generatorAlone) << "a plain click on the generator selects it alone";
  // The arc dragged from sector 34 forward over sector 1 to sector 2, drawn in the arc colour.
  EXPECT_EQ(arcStart, 34);
  EXPECT_EQ(arcEnd, 2);
  EXPECT_EQ(arcDirection, 1);
  ASSERT_EQ(arcTiles.size(), 36u);
  for (const auto& [k, colour] : arcTiles)
    EXPECT_EQ(NearColour(colour, Rgb(1, 0.5, 0.4)), k >= 34 || k <= 2) << "sector " << k << std::hex << " " << colour;
  // Set: the generator covers those five sectors, lit as the selected generator's.
  EXPECT_EQ(sectorsSet, (std::vector<Integer>{1, 2, 34, 35, 36}));
  for (Integer k : {34, 35, 36, 1, 2}) {
    ASSERT_TRUE(setTiles.count(k));
    EXPECT_TRUE(NearColour(setTiles[k], Rgb(0.8, 0.9, 1)) || NearColour(setTiles[k], Rgb(0.8, 0.2, 0.2)))
        << "sector " << k << std::hex << " " << setTiles[k];
  }

  // Pause shows "PAUSED" and holds the ships still for 20 frames; pause again lets them move on.
  EXPECT_TRUE(pausedShown);
  EXPECT_TRUE(frozen);
  EXPECT_TRUE(movedAgain);
}
