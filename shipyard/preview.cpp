// The design preview: the hull of CurrentDesign lit, then its lights added at a flickering glow
// level, the weapon mounts of the viewed level and the engine flares, drawn in the preview view
// over the GUI. The hull stands unmoved and unturned at the origin, the frame the mounts and the
// weapon placement use.
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr Long kTriangleList = 4;

void DrawHull(ModelObject& part, Integer texture) {
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(texture);
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), kTriangleList, 0);
}
}  // namespace

bool MountDrawn(const EnemyTurret& mount, Integer level, Integer page, Single& alpha) {
  const bool carried = level >= mount.LvlMin && (level < mount.LvlMax || mount.LvlMax == -1);
  alpha = carried ? 1.0f : 0.0f;
  return page == 4 || carried;
}

void DrawDesignPreview() {
  const Integer slot = DesignModelSlot();
  if (slot == 0 || Models[slot].Objects.Upper() < 1) return;
  const GeometryRec& row = Geometry[CurrentDesign.Model];
  Model& model = Models[slot];
  ModelObject& hull = model.Objects[1];  // only the first part is drawn
  ClearZBuffer();
  ClearSpriteBatches();

  SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, 0.1f, 1), D3DVECTOR{}, true, true, true, true, 1.0f, 3,
                  3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
  SetMaterial(model.Material);
  DrawHull(hull, row.Texture1);

  const Single glow = RandomSingle(0.8f, 1.0f);  // the lights flicker frame by frame
  SetRenderStates(ViewMatrix, 2, 2, true, false, ColorHSV(-1, 1, glow, 1), D3DVECTOR{}, false, true, false, false, 1.0f,
                  3, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
  DrawHull(hull, row.Texture2);

  for (Long i = 1; i <= CurrentDesign.Turrets.Upper(); ++i) {
    const EnemyTurret& mount = CurrentDesign.Turrets[i];
    Single alpha = 0;
    if (!MountDrawn(mount, ViewLevel, SubMode, alpha)) continue;
    // The turret stands at rest on the unmoved hull; ship and weapon 0 store no aim frames.
    const D3DMATRIX mountWorld = BuildObjectMatrix(1, 1, 1, 0, mount.Rotation.y, mount.Rotation.z, mount.Position.x,
                                                   mount.Position.y, mount.Position.z);
    DrawShipWeapon(mount.Model, mountWorld, mount.Rotation, mount.Rotation, mount.Scale, glow, 0, 0,
                   CurrentDesign.Race, alpha);
  }
  // The flares go over the hull; their visibility test keeps the backdrop camera's CullMatrix.
  DrawEngineGlow(slot, IdentityMatrix(), D3DVECTOR{0, 0, -1}, 0, 0, 210, 1.0f, 1.0f, true, 0);
  FlushSpriteBatches();
}
