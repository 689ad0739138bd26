// The Weapons page's preview box, 100 x 100 pixels at (362, 482): on the turret tab the chosen
// turret model turning about its vertical axis, on the projectile tab the selected mount's shot
// played as effect sprites at its battle speed. The weapon tab has no box.
//
// One clock, ShipyardTimer (0 .. 1, wrapping), drives both: the turret's turn and the sprites'
// phase. It moves only while a box is drawn and keeps its phase across the tabs. The projectile
// sprites go through the battle's sprite batches, emptied first and flushed at once.
#include "core/mainloop.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/weapons_internal.h"

namespace {
constexpr Single kDiagonal = 0.707f;
const D3DVECTOR kAlongDiagonal{kDiagonal, 0, kDiagonal};

// The darkened background, rebuilt every frame in the same storage.
TLVertexList BoxQuad = NewVertexList<D3DTLVERTEX>();

// Halves the brightness under the box: the screen is multiplied by one minus the quad's grey.
void DrawBoxBackground() {
  ClearVertexList(BoxQuad);
  ClearZBuffer();
  AddScreenQuad(BoxQuad, QuadCorners, D3DVECTOR{412, 532, 0}, D3DVECTOR{50, 50, 0}, ColorHSV(-1, 1, 0.5f, 1), 0, 0, 1,
                1);
  SetRenderStates(LastViewMatrix, 1, 4, true, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false, 1.0f,
                  3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : Integer{0});
  DrawTLVertices(BoxQuad, static_cast<Long>(BoxQuad.size() - 1), 4, 0);
}

void DrawBoxFrame() {
  RestoreView(1);
  DrawBox2D(0, 362, 482, 462, 582, SurfaceColor{0xFFFFFF}, SurfaceColor{0}, 1, 1);
}

void AdvanceClock(double perMs) {
  double t = ShipyardTimer + perMs * FrameMs;
  if (t > 1) t -= 1;
  ShipyardTimer = static_cast<Single>(t);
}

PreviewSprite Sprite(Integer gfx, Single sx, Single sy, Single sz, const D3DVECTOR& stretch, Integer hue) {
  PreviewSprite p;
  p.GFX = gfx;
  p.Size = D3DVECTOR{sx, sy, sz};
  p.Stretch = stretch;
  p.Hue = hue;
  return p;
}
}  // namespace

Integer ProjectilePreviewSprites(const Graphic& g, std::array<PreviewSprite, 3>& sprites) {
  const Single S = g.Size;
  const D3DVECTOR none{};
  const Integer hue = g.Colour;
  auto all = [&](Single k) { return static_cast<Single>(double(k) * S); };
  switch (g.GFX) {
    case 54:  // a beam: its line from the origin along the back diagonal, and the glow at its end
      sprites[0] = Sprite(52, all(2), all(2), all(4), D3DVECTOR{-kDiagonal, 0, -kDiagonal}, hue);
      sprites[1] = Sprite(8, all(8), all(8), all(8), none, hue);
      sprites[1].Position = D3DVECTOR{all(-2.828f), 0, all(-2.828f)};
      return 2;
    case 47:
    case 48:
    case 49:
    case 50:  // a missile with its engine flare and exhaust trail
      sprites[0] = Sprite(static_cast<Integer>(g.GFX - 4), all(1.5f), all(1.5f), all(1.5f), kAlongDiagonal, hue);
      sprites[1] = Sprite(15, all(4.5f), all(4.5f), all(4.5f), kAlongDiagonal, hue);
      sprites[2] = Sprite(14, all(4.5f), all(4.5f), all(6), kAlongDiagonal, hue);
      return 3;
    case 36:
    case 11: sprites[0] = Sprite(g.GFX, all(3), all(3), all(3), none, hue); return 1;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35: sprites[0] = Sprite(g.GFX, all(3), all(3), all(3), kAlongDiagonal, hue); return 1;
    case 37: sprites[0] = Sprite(37, all(3), all(3), all(3), none, -1); return 1;
    case 51: sprites[0] = Sprite(51, all(3), all(3), all(3), kAlongDiagonal, -1); return 1;
    default: return 0;
  }
}

void DrawTurretPreviewBox() {
  DrawBoxBackground();
  const Integer combo = FindComboBoxIndex(400);
  const Integer p = combo != 0 ? GUIComboBoxes[combo].SelectedItem : Integer{0};
  const Integer base = MountGroupStart(CurrentDesign.Race);
  AdvanceClock(0.0001);  // a full turn in 10 seconds
  if (p >= 1 && p <= 16 && base != 0 && GUIComboBoxes[combo].Items.Valid(p)) {
    const GUIItemData& data = GUIComboBoxes[combo].Items[p].Data;
    const Single height = std::holds_alternative<Double>(data) ? static_cast<Single>(std::get<Double>(data)) : 0.0f;
    const D3DMATRIX world = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(double(ShipyardTimer) * 360), 0, 0,
                                             height, 0, 0, 0, 0);
    // Cannons and pods stand off their pivot: shifted along their own Z before they turn.
    D3DMATRIX mount = world;
    if (p <= 3) mount = MatrixMultiply(TranslationMatrix(0, 0, 0.75f), world);
    else if (p <= 5) mount = MatrixMultiply(TranslationMatrix(0, 0, 0.4f), world);
    RestoreView(6);
    DrawShipWeapon(static_cast<Integer>(base + p - 1), mount, D3DVECTOR{}, D3DVECTOR{}, 1.2f, RandomSingle(0.8f, 1.0f),
                   0, 0, CurrentDesign.Race, 1.0f);
  }
  DrawBoxFrame();
}

void DrawProjectilePreviewBox() {
  DrawBoxBackground();
  const Integer s = SelectedWeapon();
  if (s != 0) {
    const Graphic g = CurrentDesign.Turrets[s].Graphic;
    AdvanceClock(GetEffectAnimRate(g.GFX));
    ClearSpriteBatches();
    RestoreView(6);
    std::array<PreviewSprite, 3> sprites;
    const Integer count = ProjectilePreviewSprites(g, sprites);
    for (Integer i = 0; i < count; ++i) {
      const PreviewSprite& p = sprites[static_cast<size_t>(i)];
      D3DVECTOR axis{};
      AddEffectSprite(p.Position, p.GFX, p.Hue, p.Size.x, p.Size.y, p.Size.z, ShipyardTimer, axis, p.Stretch,
                      g.Saturation, 1.0f, 0, 0);
    }
    FlushSpriteBatches();
  }
  DrawBoxFrame();
}
