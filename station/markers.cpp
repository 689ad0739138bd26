// The mission screen's world overlays: pulsing red rings under the ordered targets and the pick
// cursor, spinning rings around the selected slots or ship with the ship's hull and shield bars,
// and the ring of 36 shield sectors coloured by the generator covering each, with the arc the
// player is placing.
//
// Each overlay collects its quads (and lines) in lists that keep their storage between frames and
// draws them in a few calls. A marker whose sphere lies outside the view makes no vertices. A
// focus left past the end of the selection reads as the whole selection.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "screens/screens.h"
#include "station/station_internal.h"

namespace {

constexpr Long kFar = 512;
constexpr Integer kSectors = 36;
constexpr Single kRingRadius = 6.25f;
constexpr Single kRingReach = 8.5f;  // the ring's tiles and boundary lines lie within this of the centre

// Ship indices, not copies of ships. DrawTargetMarkers refills the list through CollectTargetShips
// on each call, so nothing in it is carried over to the next frame.
List<Integer> TargetShips;
// Shared by DrawTargetMarkers and DrawSelectionMarkers. Each clears it before filling it and draws
// it before returning, so neither can rely on what the other left there.
LVertexList MarkerQuads = NewVertexList<D3DLVERTEX>();
LVertexList BarBacks = NewVertexList<D3DLVERTEX>();
LVertexList Bars = NewVertexList<D3DLVERTEX>();
LVertexList SectorTiles = NewVertexList<D3DLVERTEX>();
LVertexList BoundaryLines = NewVertexList<D3DLVERTEX>();

// The ring's fixed geometry in the station's frame, built at the first use.
struct RingGeometry {
  // A non-empty base also serves as the flag that the geometry has been built. The two arrays are
  // indexed by sector number, 1 to 36, and their element 0 is unused.
  LVertexList base = NewVertexList<D3DLVERTEX>();
  std::array<D3DVECTOR, kSectors + 1> tileCentre;
  std::array<D3DMATRIX, kSectors + 1> tileCorners;
};
RingGeometry Ring;

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

// A tutorial lesson shows the ships' bars whatever TacticalMode says.
bool InTacticalView() { return TacticalMode || IsTrue(Mission.TutorialState.TutorialMode); }

Integer TextureOfRow(Long row) { return Geometry.Valid(row) ? Geometry[row].Texture1 : Integer{0}; }

// Twice the ScaleZ of the ship's model: its marker's size and visibility radius.
Single ShipMarkerSize(const EnemyShip& ship) {
  const Integer model = Geometry.Valid(ship.Info.Model) ? Geometry[ship.Info.Model].Model1 : Integer{0};
  // A ship without a valid geometry row or model gets size 0 instead of an out-of-range read.
  return Models.Valid(model) ? static_cast<Single>(2.0 * Models[model].ScaleZ) : 0.0f;
}

// The device state of the marker passes; the shield ring darkens instead of adding light.
void SetMarkerPass(Long srcBlend, Long destBlend, Long cull) {
  SetRenderStates(LastViewMatrix, srcBlend, destBlend, true, false, ColorHSV(-1, 1, 1, 1), D3DVECTOR{}, false, false,
                  false, false, 1.0f, 3, cull, false, true, false, 4, false, ColorARGBValue{}, 0.004f);
}

// Changes just the two blend factors, so a list can be drawn differently within a pass that
// SetMarkerPass has already set up.
void SetBlend(Long src, Long dest) {
  SetRenderState(RenderStateId::SrcBlend, static_cast<double>(src));
  SetRenderState(RenderStateId::DestBlend, static_cast<double>(dest));
}

void DrawList(const LVertexList& list, Long primitive) {
  if (VertexUpper(list) > 0) DrawLVertices(list, VertexUpper(list), primitive, 0);
}

// Four corner rows (x, y) in billboard space, x slowest as in QuadCorners.
D3DMATRIX BarRows(Single x0, Single y0, Single x1, Single y1) {
  D3DMATRIX rows;
  const Single xy[4][2] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
  for (int r = 0; r < 4; ++r) {
    rows.m[r][0] = xy[r][0];
    rows.m[r][1] = xy[r][1];
  }
  // The rows are laid out flat first and then turned by the billboard matrix, so the bar faces the
  // camera and its x and y run along the screen.
  return MatrixMultiply(rows, BillboardMatrix);
}

D3DMATRIX ScaledRows(const D3DMATRIX& corners, Single sx, Single sz) {
  D3DMATRIX m = corners;
  for (int r = 0; r < 4; ++r) {
    m.m[r][0] *= sx;
    // Clearing y keeps the quad flat in the XZ plane whatever the source corners held; the fourth
    // column is copied unchanged.
    m.m[r][1] = 0;
    m.m[r][2] *= sz;
  }
  return m;
}

// The ships whose rings are drawn: the selected modules' own targets while the command bar offers
// module targeting (the focused slot's alone while there is a focus), else the station's.
void CollectTargetShips() {
  TargetShips.Clear();
  const SelectionState& s = Selected();
  auto addFrom = [](const List<TargetCandidate>& list) {
    for (Long t = 1; t <= list.Upper(); ++t) {
      const Integer ship = list[t].Index;
      bool present = false;
      // Several slots may aim at the same ship. These markers add light, so a ship listed twice
      // would get a ring of double brightness.
      for (Long k = 1; k <= TargetShips.Upper() && !present; ++k) present = TargetShips[k] == ship;
      if (!present) TargetShips.Append(ship);
    }
  };
  if (!ModuleTargetingOffered()) {
    addFrom(Station.Targets);
    return;
  }
  // With another kind of selection the list stays empty, and DrawTargetMarkers then has at most
  // the pick cursor to draw.
  if (s.SelectionKind != ObjectStation) return;
  const Integer focus = FocusedEntry();
  // One loop serves both cases: focus 3 runs from 3 to 3, while focus 0 runs from 1 to the end of
  // the selection.
  for (Long i = focus > 0 ? focus : 1; i <= (focus > 0 ? focus : s.Selection.Upper()); ++i)
    if (Station.Hardpoints.Valid(s.Selection[i])) addFrom(Station.Hardpoints[s.Selection[i]].Targets);
}

void BuildRingGeometry() {
  // Later calls return here, so a change to the sizes or the radius has no effect once the ring is
  // built.
  if (VertexUpper(Ring.base) > 0) return;
  const D3DMATRIX baseCorners = ScaledRows(QuadCornersXZ, 1.0f, 0.5f);
  const D3DMATRIX tileCorners = ScaledRows(QuadCornersXZ, 1.2f, 0.5f);
  for (Integer k = 1; k <= kSectors; ++k) {
    // Sector k is centred 10 * k degrees round from the -z axis: sector 9 at 90 degrees, and
    // sector 36 at 360, back on the axis itself. The boundary angles in DrawShieldArcs depend on
    // this numbering.
    const Single angle = static_cast<Single>(10 * k);
    const D3DVECTOR centre = VecRotateY(D3DVECTOR{0, 0, -kRingRadius}, angle);
    AddBillboard(Ring.base, RotateMatrixY(baseCorners, angle), centre, D3DVECTOR{0.5f, 0.5f, 0.5f},
                 ColorARGB(0.5f, 0.5f, 0.5f, 1), 0, 0, 1, 1);
    Ring.tileCentre[k] = centre;
    Ring.tileCorners[k] = RotateMatrixY(tileCorners, angle);
  }
}

Integer WrapSector(Long k) {
  // Brings any sector number into 1 to 36: 37 gives 1 and 0 gives 36. Adding kSectors is needed
  // because the remainder of a negative number is negative in C++: for -1, -2 + 36 = 34, which
  // gives 35.
  const Long wrapped = ((k - 1) % kSectors + kSectors) % kSectors + 1;
  return static_cast<Integer>(wrapped);
}

// The shield generator whose sectors light pale: the focused (or first) selected slot's.
Integer SelectedGenerator() {
  const SelectionState& s = Selected();
  if (s.SelectionKind != ObjectStation || s.Selection.Empty()) return 0;
  const Integer focus = FocusedEntry();
  const Integer hp = s.Selection[focus > 0 ? focus : 1];
  if (!Station.Hardpoints.Valid(hp) || Station.Hardpoints[hp].Kind != ModuleShield) return 0;
  // FamilyIndex is compared with the owners in ShieldSector, so both must number the generators
  // alike; 0 stands for no generator.
  return Station.Hardpoints[hp].FamilyIndex;
}

ColorARGBValue SectorColour(Integer owner, Integer selected, bool inArc) {
  // The arc being placed hides the owner's colour, so this test comes first.
  if (inArc) return ColorARGB(1, 0.5f, 0.4f, 1);
  const List<ShieldModule>& shields = Station.Shielding.Shields;
  // This must precede the comparison with selected: an unguarded sector has owner 0, which would
  // otherwise match a selection without a generator, also 0.
  if (!shields.Valid(owner)) return ColorARGB(0.025f, 0.025f, 0.025f, 1);
  // A drained or collapsed generator, with its charge at or below zero, turns its sectors red,
  // brighter when it is the selected one.
  const bool charged = shields[owner].Charge > 0;
  if (owner == selected) return charged ? ColorARGB(0.8f, 0.9f, 1, 1) : ColorARGB(0.8f, 0.2f, 0.2f, 1);
  return charged ? ColorARGB(0.3f, 0.5f, 1, 1) : ColorARGB(0.25f, 0.025f, 0.025f, 1);
}

}  // namespace

void DrawTargetMarkers() {
  CollectTargetShips();
  if (TargetShips.Empty() && CursorMode != 1) return;
  const D3DMATRIX view = ViewMatrix;
  const double r = Station.RotationPhase;
  // A triangle wave between 0.2 and 1: r = 0 gives 0.2, 0.25 gives 0.6, 0.5 gives 1 and 0.75 gives
  // 0.6 again. It returns to 0.2 at r = 1, so the brightness does not jump when the phase starts
  // over.
  const Single p = static_cast<Single>(r < 0.5 ? r / 0.5 * 0.8 + 0.2 : 1 - (r - 0.5) / 0.5 * 0.8);
  // Turning the flat quad by the camera's yaw keeps the ring's picture at a steady angle to the
  // viewer as the camera circles.
  const D3DMATRIX turned = RotateMatrixY(QuadCornersXZ, -Camera.Angles.y);
  ClearVertexList(MarkerQuads);
  if (CursorMode == 1) {
    const SelectionState& s = Selected();
    const D3DVECTOR& at = Mission.PointerState.CursorPoint;
    const ColorARGBValue colour = ColorHSV(-1, 1, p, 1);
    // With the science lab as the first selected slot the cursor has a fixed size and its own part
    // of the texture. The test against 0 keeps a station without a lab from matching.
    const bool lab = s.SelectionKind == ObjectStation && !s.Selection.Empty() && Station.ScienceLabHp != 0 &&
                     s.Selection[1] == Station.ScienceLabHp;
    if (lab) {
      if (SphereInView(at, 3.0f, view, kFar))
        AddBillboard(MarkerQuads, QuadCornersXZ, at, D3DVECTOR{3, 3, 3}, colour, 0.5f, 0, 1, 0.5f);
    } else {
      // The cursor grows with the camera's distance so that it stays readable from afar: distance
      // 100 gives 2, and below 25 the minimum of 0.5 holds.
      const Single size = std::max(static_cast<Single>(Camera.Distance * 0.02), 0.5f);
      if (SphereInView(at, size, view, kFar))
        AddBillboard(MarkerQuads, turned, at, D3DVECTOR{size, size, size}, colour, 0, 0.5f, 0.5f, 1);
    }
  }
  const ColorARGBValue red = ColorHSV(0, 0.7f, p, 1);
  for (Long t = 1; t <= TargetShips.Upper(); ++t) {
    if (!EnemyShips.Valid(TargetShips[t])) continue;
    const EnemyShip& ship = EnemyShips[TargetShips[t]];
    const Single q = ShipMarkerSize(ship);
    // The ring lies an eighth of its size below the ship's centre, so a size of 4 puts it 0.5
    // lower.
    const D3DVECTOR centre{ship.Position.x, static_cast<Single>(ship.Position.y - q * 0.125), ship.Position.z};
    if (SphereInView(centre, q, view, kFar))
      AddBillboard(MarkerQuads, turned, centre, D3DVECTOR{q, q, q}, red, 0, 0.5f, 0.5f, 1);
  }
  if (VertexUpper(MarkerQuads) == 0) return;
  SetMarkerPass(3, 2, 3);
  // The corners were already placed in world space, so no further transform may apply.
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(TextureOfRow(GeomGUIInterface));
  DrawList(MarkerQuads, 4);
}

void DrawSelectionMarkers() {
  SelectionState& s = Selected();
  if (!SimulationHalted) {
    // FrameMs * 0.00005 makes one cycle last 20,000 ms. Subtracting 1 instead of resetting to 0
    // keeps the fraction past the end, so the spin stays even. The pulse stands still while the
    // simulation is halted, and advances even with nothing selected.
    s.SelectionPulse = static_cast<Single>(s.SelectionPulse + FrameMs * 0.00005);
    if (s.SelectionPulse > 1) s.SelectionPulse -= 1;
  }
  if (s.Selection.Empty()) return;
  const D3DMATRIX view = ViewMatrix;
  const double pulse = s.SelectionPulse;
  const Integer focus = FocusedEntry();
  ClearVertexList(MarkerQuads);
  ClearVertexList(BarBacks);
  ClearVertexList(Bars);
  const D3DMATRIX flat = RotateMatrixY(QuadCornersXZ, static_cast<Single>(-360 * pulse));
  for (Long i = 1; i <= s.Selection.Upper(); ++i) {
    const Integer id = s.Selection[i];
    if (s.SelectionKind == ObjectStation) {
      if (!Station.Hardpoints.Valid(id)) continue;
      D3DVECTOR centre = ObjectPosition(Station.Hardpoints[id].Position, ObjectStation, 1, 0);
      centre.y = static_cast<Single>(centre.y + 0.05);
      if (!SphereInView(centre, 2.5f, view, kFar)) continue;
      // Without a focus each ring is bright; with one, the other slots' rings are dimmed.
      const Single grey = focus == 0 || focus == i ? 0.7f : 0.4f;
      AddBillboard(MarkerQuads, flat, centre, D3DVECTOR{0.7f, 0.7f, 0.7f}, ColorARGB(grey, grey, grey, 1), 0, 0, 0.5f,
                   0.5f);
    } else if (s.SelectionKind == ObjectShip) {
      if (!EnemyShips.Valid(id)) continue;
      const EnemyShip& ship = EnemyShips[id];
      const Single size = ShipMarkerSize(ship);
      if (!SphereInView(ship.Position, size, view, kFar)) continue;
      const Single inner = static_cast<Single>(0.6 * size);
      // The outer ring turns once per pulse cycle and the inner one three times. Both must make
      // whole turns, or they would jump when the pulse wraps. The spin is applied before the
      // billboard matrix, so it stays in the plane of the screen.
      AddBillboard(MarkerQuads,
                   MatrixMultiply(RotateMatrixZ(QuadCorners, static_cast<Single>(360 * pulse)), BillboardMatrix),
                   ship.Position, D3DVECTOR{size, size, size}, ColorARGB(0.4f, 0.4f, 0.4f, 1), 0, 0, 0.5f, 0.5f);
      AddBillboard(MarkerQuads,
                   MatrixMultiply(RotateMatrixZ(QuadCorners, static_cast<Single>(1080 * pulse)), BillboardMatrix),
                   ship.Position, D3DVECTOR{inner, inner, inner}, ColorARGB(0.7f, 0.7f, 0.7f, 1), 0, 0, 0.5f, 0.5f);
      if (!InTacticalView()) continue;
      const D3DVECTOR barSize{inner, inner, inner};
      const ColorARGBValue back = ColorHSV(-1, 1, 0.5f, 1);
      // Maps the hull fraction to the bar's right end between -1 and 1: 0.75 gives 0.5. The colour
      // follows the same value, from red at -1 through yellow at 0 to green at 1; a fraction of
      // 0.25 gives -0.5 and so red 1, green 0.5.
      const Single f = static_cast<Single>(2.0 * ship.HullFraction - 1);
      AddBillboard(BarBacks, BarRows(-1, -0.9f, 1, -0.7f), ship.Position, barSize, back, 0, 0, 1, 1);
      AddBillboard(Bars, BarRows(-1, -0.9f, f, -0.7f), ship.Position, barSize,
                   f < 0 ? ColorARGB(1, static_cast<Single>(1.0 + f), 0, 1) : ColorARGB(static_cast<Single>(1.0 - f), 1, 0, 1),
                   0, 0, 1, 1);
      // A ship without shield capacity gets no second bar, not an empty one. The shield bar sits
      // just below the hull bar.
      if (ship.ShieldMax > 0) {
        const Single g = static_cast<Single>(2.0 * ship.ShieldFraction - 1);
        AddBillboard(BarBacks, BarRows(-1, -1.2f, 1, -1.0f), ship.Position, barSize, back, 0, 0, 1, 1);
        AddBillboard(Bars, BarRows(-1, -1.2f, g, -1.0f), ship.Position, barSize, ColorARGB(0.3f, 0.5f, 1, 1), 0, 0, 1,
                     1);
      }
    }
  }
  // Bars are added only after their ship's rings, so an empty marker list means there are no bars
  // either.
  if (VertexUpper(MarkerQuads) == 0) return;
  SetMarkerPass(3, 2, 3);
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(TextureOfRow(GeomGUIInterface));
  DrawList(MarkerQuads, 4);
  if (VertexUpper(Bars) == 0) return;
  SetDeviceTexture(TextureOfRow(GeomGUINull));
  // The backs go first with the darkening blend the shield ring uses; the bars then add their
  // light on top. The other order would darken the bars.
  SetBlend(1, 4);
  DrawList(BarBacks, 4);
  SetBlend(2, 2);
  DrawList(Bars, 4);
}

void DrawShieldArcs() {
  const D3DMATRIX view = ViewMatrix;
  const D3DVECTOR centre = VecTransform(D3DVECTOR{}, Station.World);
  if (!SphereInView(centre, kRingReach, view, kFar)) return;
  // Built after the view test, so the work waits until the ring is first seen.
  BuildRingGeometry();
  ClearVertexList(SectorTiles);
  ClearVertexList(BoundaryLines);
  const auto& sector = Station.Shielding.ShieldSector;
  const Integer selected = SelectedGenerator();
  // A direction of 0 counts as forward, so the walk below always moves.
  const Integer d = ShieldArcDirection < 0 ? Integer{-1} : Integer{1};
  const bool placing = ShieldArcStart > 0 && CursorMode == 2;
  bool inArc = placing;
  // Placing starts the walk at the arc's first sector, since inArc is true from the first step.
  // Otherwise the start does not matter: 36 steps of one sector visit the whole ring.
  Integer k = placing ? WrapSector(ShieldArcStart) : WrapSector(d);
  const D3DVECTOR inner{0, 0, -5};
  for (Integer step = 0; step < kSectors; ++step) {
    const Integer owner = sector[static_cast<size_t>(k)];
    AddBillboard(SectorTiles, Ring.tileCorners[static_cast<size_t>(k)], Ring.tileCentre[static_cast<size_t>(k)],
                 D3DVECTOR{0.35f, 0.35f, 0.35f}, SectorColour(owner, selected, inArc), 0, 0, 1, 1);
    // Compares with the sector just left in the walking direction, so each border is tested once,
    // including the one behind the starting sector.
    if (sector[static_cast<size_t>(WrapSector(k - d))] != owner) {
      // The border lies half a sector back from the centre at 10 * k degrees: k = 3 gives 25
      // degrees walking forward and 35 walking backward.
      const D3DVECTOR from = VecRotateY(inner, static_cast<Single>((2 * k - d) * 5));
      AddLine(BoundaryLines, from, RGB24(0, 0, 0), VecScale(from, 1.35f), RGB24(0.35f, 0.35f, 0.35f));
    }
    // Cleared after the tile is added, so the end sector belongs to the arc: from 35 forward to 2
    // lights 35, 36, 1 and 2. ShieldArcEnd must lie within 1 to 36, or it never matches and the
    // whole ring is lit.
    if (k == ShieldArcEnd) inArc = false;
    k = WrapSector(k + d);
  }
  SetMarkerPass(1, 4, 1);
  // Tiles and lines are in the station's frame, so this matrix alone makes them follow the station
  // and the fixed geometry need not be rebuilt.
  SetWorldTransform(Station.World);
  SetDeviceTexture(TextureOfRow(GeomGUINull));
  // The base darkens the background first, so the tiles and lines added after it stand out against
  // a bright scene.
  DrawList(Ring.base, 4);
  SetBlend(2, 2);
  DrawList(SectorTiles, 4);
  DrawList(BoundaryLines, 2);
}
