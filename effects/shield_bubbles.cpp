// Shield bubbles: a shield that takes a hit glows (its ShieldGlow set to 1 by the hit) and fades
// over 1250 ms of simulation time. The bubble is one of four shield looks, run through in turn by
// ShieldShimmer, drawn additively with all lights off, so its emissive colour alone lights it.
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "screens/screens.h"
#include "station/station.h"

Single ShieldShimmer = 0;

namespace {
constexpr Single kShieldMeshRadius = 36;  // the shield looks' spheres
constexpr double kGlowDecay = 0.0008;     // per ms
constexpr double kShimmerRate = 0.0065;   // looks per ms
}  // namespace

void DrawShieldHits() {
  if (!SimulationHalted) ShieldShimmer = static_cast<Single>(ShieldShimmer + kShimmerRate * FrameMs);
  if (ShieldShimmer >= 4) ShieldShimmer -= 4;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    EnemyShip& ship = EnemyShips[s];
    const Model& model = GeometryModel(ship.Info.Model);
    DrawShieldBubble(ship.World, model.ShieldExtents, ship.ShieldGlow,
                     static_cast<Single>(10.0 / (double(ship.Info.EmpTimer) + 10)), ship.Info.Class > 2);
  }
  const Model& station = GeometryModel(GeomStationModel);
  DrawShieldBubble(Station.World, station.ShieldExtents, Station.Shielding.ShieldGlow,
                   static_cast<Single>(10.0 / (double(Station.EmpTimer) + 10)), true);
}

void DrawShieldBubble(const D3DMATRIX& world, const D3DVECTOR& shieldExtent, Single& glow, Single chance,
                      bool detailed) {
  if (!SimulationHalted) glow = static_cast<Single>(glow - kGlowDecay * FrameMs);
  if (!(glow > 0)) glow = 0;
  if (glow > 1) glow = 1;
  if (glow == 0) return;
  if (Rnd() > chance) return;  // a disrupted shield flickers
  const Long row = Long(GeomEffectsShield) + TruncInt(ShieldShimmer);
  if (GeomEffectsShield < 1 || !Geometry.Valid(row)) return;
  const D3DVECTOR centre{world.m[3][0], world.m[3][1], world.m[3][2]};
  if (!SphereInView(centre, shieldExtent.z, CullMatrix, 512)) return;
  const GeometryRec& look = Geometry[row];
  const Integer meshSlot = detailed && EffectsDetail >= 2 ? look.Model2 : look.Model1;
  if (!Models.Valid(meshSlot) || !Models.Valid(look.Model1) || Models[meshSlot].Objects.Upper() < 1) return;
  const D3DMATRIX bubble =
      MatrixMultiply(ScaleMatrix(shieldExtent.x / kShieldMeshRadius, shieldExtent.y / kShieldMeshRadius,
                                 shieldExtent.z / kShieldMeshRadius),
                     world);
  SetRenderStates(LastViewMatrix, 3, 2, true, false, ColorARGBValue{}, D3DVECTOR{}, false, true, false, false, 1.0f, 3,
                  3, false, true, false, 4, false, ColorARGBValue{}, 0.004f);
  SetDeviceTexture(look.Texture1);
  SetWorldTransform(bubble);
  D3DMATERIAL7 material = Models[look.Model1].Material;
  const double e = double(RandomSingle(0.85f, 1)) * glow;
  material.emissive.r = static_cast<Single>(0.4 * e);
  material.emissive.g = static_cast<Single>(0.6 * e);
  material.emissive.b = static_cast<Single>(0.8 * e);
  SetMaterial(material);
  ModelObject& mesh = Models[meshSlot].Objects[1];
  DrawVertices(mesh, static_cast<Long>(mesh.Vertices.size()), 4, 0);
}
