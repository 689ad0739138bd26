// What the Weapons page's files share: the weapon editor's data tables, its change handlers (which
// the Shipyard's command and handler tables call), the page input and the preview box's sprites.
//
// The selected weapon is the selected row of the weapon list 400; row n is mount n of
// CurrentDesign.Turrets. With no mount selected the handlers write nothing: element 0 of Turrets
// holds no weapon.
#pragma once

#include <array>

#include "core/designs.h"
#include "core/types.h"
#include "gui/gui.h"

constexpr Integer kWeaponList = 400;

// ---- Data ------------------------------------------------------------------------------------------

// The sixteen turret models of a race's turret group, in the order of combo box 400; Height is
// the model's height offset in the weapon preview box. Items 1 to 5 are fixed mounts.
struct TurretModelItem {
  const char* Text;
  Single Height;
};
extern const std::array<TurretModelItem, 16> kTurretModels;
constexpr Integer kFirstTurningModel = 6;  // items below are fixed mounts: arc 30, track 20

// A sound or graphic offered for a weapon type: the combo item's Value and its Data (the SoundId
// stored in SFX, or the graphic number stored in Graphic.GFX). A null Text ends a row's list.
struct WeaponChoice {
  const char* Text = nullptr;
  Integer Value = 0;
  Integer Data = 0;
};

// Written into a weapon when its type is chosen; the look fields only where SetsLook.
struct WeaponTypeDefaults {
  Single HPLvl, HP, Speed, Arc;
  bool Seek;
  Single UpdateTime;
  bool SetsLook;
  Single Penetration, Saturation;
  Integer Colour;
};

struct WeaponTypeRow {
  const char* Text;
  std::array<WeaponChoice, 4> Sounds;
  std::array<WeaponChoice, 5> Graphics;
  std::array<Integer, 5> DisabledSliders;  // projectile sliders greyed for the type; 0 ends
  WeaponTypeDefaults Defaults;
};
// By WeaponType 0 (beam) .. 5 (drone).
extern const std::array<WeaponTypeRow, 6> kWeaponTypes;
// The row of a weapon type; nullptr for a type outside 0 .. 5 (which offers nothing).
const WeaponTypeRow* WeaponTypeOf(Integer type);

// The race's first turret row (0 outside 1 .. 3) and the combo item (1 .. 16) of a mount's model,
// 0 when the model lies outside the race's sixteen rows.
Integer TurretModelItemOf(Integer model, Integer race);

// ---- Editor state read by several files --------------------------------------------------------------

// The selected mount: 1 .. Turrets.Upper(), or 0 when none is selected.
Integer SelectedWeapon();
// A control's value or state by ID; 0 when the control does not exist.
Single ControlValue(Integer id);
Integer ComboSelection(Integer id);
void SetSliderState(Integer id, Integer state);

// ---- Handlers ------------------------------------------------------------------------------------------

void ApplyWeaponSlider(GUISlider& slider);     // sliders 400 .. 404, 410 .. 416, 420 .. 425
void PickTurretModel(GUIComboBox& combo);      // combo box 400
void PickWeaponType(GUIComboBox& combo);       // combo box 410
void PickWeaponSound(GUIComboBox& combo);      // combo box 411
void PickWeaponGraphic(GUIComboBox& combo);    // combo box 412
void TickDefensiveWeapon(GUICheckBox& box);    // check box 400
void PickWeaponRow(GUIList& list);             // list 400
void RenameWeapon(GUITextBox& box);            // text box 400
void RunWeaponCommand(Integer code);           // codes 401 .. 404, 411 .. 413, 415

// ---- Placement ------------------------------------------------------------------------------------------

// The hull under the mouse in the preview: PlacementHit, PlacementPoint and PlacementRoll from the
// nearest front face the pick ray meets (the hit flag is left alone when none is met).
void PickHull();

// ---- Painter ------------------------------------------------------------------------------------------

// The painted figures of the turret, projectile and weapon tab (window kinds 2401 to 2403).
struct PaintArea;
void PaintWeaponsTurretTab(const PaintArea& area);
void PaintWeaponsProjectileTab(const PaintArea& area);
void PaintWeaponsWeaponTab(const PaintArea& area);

// ---- Weapon preview box -----------------------------------------------------------------------------

// One sprite of the projectile preview, as handed to AddEffectSprite.
struct PreviewSprite {
  Integer GFX = 0;
  D3DVECTOR Position;
  D3DVECTOR Size;
  D3DVECTOR Stretch;
  Integer Hue = 0;
};
// The sprites that show graphic g in the box, in drawing order; returns their count (0 for a
// graphic the box does not show).
Integer ProjectilePreviewSprites(const Graphic& g, std::array<PreviewSprite, 3>& sprites);
