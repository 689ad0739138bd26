// The Weapons page's handlers: its sliders, drop-down lists, the Defensive Weapon check box, the
// weapon list and name box, the page's commands (add, remove, move and turn a mount, the tabs,
// the sound test) and the manipulator's edits.
//
// Every edit writes the selected mount, sets DesignModified and rebuilds the editor so the
// controls and painted figures show the stored values. With no mount selected an edit writes
// nothing: the editor is only rebuilt. Removing a mount keeps the order of the others.
#include <variant>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "gui/gui_input.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
// A slider with a floor: below it the knob jumps back to the floor, which is then the value.
Single Floored(GUISlider& slider, Single floor) {
  if (slider.Value < floor) slider.Value = floor;
  return slider.Value;
}

Integer Whole(Single v) { return RoundInt(v); }

// The selected mount, or nullptr when none is selected.
EnemyTurret* Selected() {
  const Integer s = SelectedWeapon();
  return s != 0 ? &CurrentDesign.Turrets[s] : nullptr;
}

Integer ComboData(const GUIComboBox& combo, Integer item) {
  if (!combo.Items.Valid(item)) return 0;
  const Double* data = std::get_if<Double>(&combo.Items[item].Data);
  return data != nullptr ? RoundInt(*data) : Integer{0};
}

bool DefensiveTicked() {
  const Integer box = FindCheckBoxIndex(400);
  return box != 0 && GUICheckBoxes[box].State == 2;
}

// Turning speed of a mount: defensive weapons and fixed mounts turn fast.
Integer TrackFor(bool defend, Integer modelItem) { return defend || modelItem < kFirstTurningModel ? 20 : 5; }

// The value the slider writes, after its floor; the level sliders keep the level range open.
Single SliderWrite(GUISlider& slider) {
  switch (slider.ID) {
    case 400: return Floored(slider, 0.05f);
    case 401: {
      const Single max = ControlValue(402);
      return slider.Value >= max ? (slider.Value = max - 1) : slider.Value;
    }
    case 402: {
      const Single min = ControlValue(401);
      return slider.Value <= min ? (slider.Value = min + 1) : slider.Value;
    }
    case 403: return Floored(slider, -9);
    case 412: return Floored(slider, 1);
    case 421: return Floored(slider, 0.5f);
    case 423: return Floored(slider, 3);
    default: return slider.Value;
  }
}

void WriteSlider(EnemyTurret& w, Integer id, Single v) {
  switch (id) {
    case 400: w.Scale = v; break;
    case 401: w.LvlMin = Whole(v); break;
    case 402: w.LvlMax = Whole(v) == 51 ? Integer{-1} : Whole(v); break;  // 51: carried at every higher level
    case 403: w.Rate = Whole(v); break;
    case 404: w.Arc = Whole(v); break;
    case 410: w.Weapon.Speed = v; break;
    case 411: w.Weapon.Arc = v; break;
    case 412: w.Weapon.HP = Whole(v) == 26 ? -1.0f : v; break;  // 26: cannot be shot down
    case 413: w.HPLvl = RisePositionToRise(v); break;
    case 414: w.Graphic.Colour = Whole(v); break;
    case 415: w.Graphic.Saturation = v; break;
    case 416: w.Graphic.Size = v; break;
    case 420: w.Weapon.EMP = Whole(v); break;
    case 421: w.Weapon.Damage = v; break;
    case 422: w.DMGLvl = RisePositionToRise(v); break;
    case 423: w.Weapon.Range = v; break;
    case 424: w.Weapon.Radius = v; break;
    case 425: w.Weapon.Penetration = v; break;
    default: break;
  }
}

void WriteTypeDefaults(EnemyTurret& w) {
  const WeaponTypeRow* type = WeaponTypeOf(w.Weapon.Type);
  if (type == nullptr) return;
  const WeaponTypeDefaults& d = type->Defaults;
  w.HPLvl = d.HPLvl;
  w.Weapon.HP = d.HP;
  w.Weapon.Speed = d.Speed;
  w.Weapon.Arc = d.Arc;
  w.Weapon.Seek = d.Seek;
  w.Weapon.UpdateTime = d.UpdateTime;
  if (!d.SetsLook) return;
  w.Weapon.Penetration = d.Penetration;
  w.Graphic.Saturation = d.Saturation;
  w.Graphic.Colour = d.Colour;
}

// Item 1 of a combo box of the rebuilt projectile tab, selected; its Data, 0 when it has none.
Integer SelectFirstItem(Integer id) {
  const Integer combo = FindComboBoxIndex(id);
  if (combo == 0 || GUIComboBoxes[combo].Items.Upper() < 1) return 0;
  GUIComboBoxes[combo].SelectedItem = 1;
  return ComboData(GUIComboBoxes[combo], 1);
}

// 402: the later mounts move down one place; the list keeps a row selected when mounts remain.
void RemoveWeapon() {
  const Integer k = SelectedWeapon();
  if (k == 0) return;
  const Long u = CurrentDesign.Turrets.Upper();
  for (Long i = k; i < u; ++i) CurrentDesign.Turrets[i] = CurrentDesign.Turrets[i + 1];
  CurrentDesign.Turrets.Resize(u - 1);
  const Integer list = FindListIndex(kWeaponList);
  if (k == u && list != 0) GUILists[list].SelectedItem = static_cast<Integer>(u - 1);
  DesignModified = true;
  if (u != 1) {
    RefreshWeaponEditor(false, true);
    ScrollListToItem(kWeaponList, list != 0 ? GUILists[list].SelectedItem : Integer{0}, false);
    return;
  }
  ClearWeaponTabControls();
  SetButtonState(412, -1);
  SetButtonState(413, -1);
  SetButtonState(411, 2);  // the turret tab is the one shown
  WeaponTab = 1;
  RefreshWeaponEditor(true, true);
}

// 403 and 404: the manipulator on the selected mount, moving or turning it.
void StartManipulator(Integer code) {
  const Integer other = code == 403 ? Integer{404} : Integer{403};
  const EnemyTurret* w = Selected();
  if (w == nullptr) {
    SetButtonState(code, 0);
  } else if (code == 403) {
    CreateManipulator(0, 0, D3DVECTOR{403, 403, 403}, w->Position, D3DVECTOR{}, D3DVECTOR{0.5f, 0.5f, 0.5f}, 365, 200,
                      695, 530, Camera.Distance * 0.2f, LastViewMatrix, ProjectionMatrix, 0.05f, 1.0f);
  } else {
    CreateManipulator(2, 0, D3DVECTOR{0, 404, 404}, w->Position, w->Rotation, D3DVECTOR{0.5f, 0.5f, 0.5f}, 365, 200,
                      695, 530, Camera.Distance * 0.2f, LastViewMatrix, ProjectionMatrix, 0.5f, 1.0f);
  }
  SetButtonState(other, 0);
}
}  // namespace

void ApplyWeaponSlider(GUISlider& slider) {
  const Integer id = slider.ID;
  const bool dragged = GUISliders.Valid(DragSliderIndex) && GUISliders[DragSliderIndex].ID == id;
  const Single v = SliderWrite(slider);
  if (EnemyTurret* w = Selected()) {
    WriteSlider(*w, id, v);
    DesignModified = true;
  }
  RefreshWeaponEditor(false, false);  // replaces the slider: the reference is not used again
  // The toolkit ends the drag of a slider it replaces; the player is still dragging it.
  if (dragged)
    if (Integer i = FindSliderIndex(id)) {
      DragSliderIndex = i;
      GUISliders[i].State = 2;
    }
}

void PickTurretModel(GUIComboBox& combo) {
  const Integer picked = combo.SelectedItem;
  if (CurrentDesign.Turrets.Upper() == 0) {
    // The template: only the arc slider follows the model.
    if (picked >= kFirstTurningModel) {
      SetSliderState(404, 0);
    } else {
      if (Integer arc = FindSliderIndex(404)) GUISliders[arc].Value = 30;
      SetSliderState(404, -1);
    }
  } else if (EnemyTurret* w = Selected()) {
    DesignModified = true;
    if (Integer base = MountGroupStart(CurrentDesign.Race)) w->Model = ClampToInteger(Long{base} + picked - 1);
    if (picked < kFirstTurningModel) w->Arc = 30;
    w->Track = TrackFor(DefensiveTicked(), picked);
  }
  RefreshWeaponEditor(false, false);
}

void PickWeaponType(GUIComboBox& combo) {
  EnemyTurret* w = Selected();
  if (w == nullptr) {
    RefreshWeaponEditor(false, false);
    return;
  }
  DesignModified = true;
  w->Weapon.Type = ComboData(combo, combo.SelectedItem);
  WriteTypeDefaults(*w);
  RefreshWeaponEditor(false, false);
  // The new type's first sound and graphic; the boxes were rebuilt with the type's choices.
  w = Selected();
  if (w == nullptr) return;
  w->SFX = SelectFirstItem(411);
  w->Graphic.GFX = SelectFirstItem(412);
}

void PickWeaponSound(GUIComboBox& combo) {
  if (EnemyTurret* w = Selected()) {
    DesignModified = true;
    w->SFX = ComboData(combo, combo.SelectedItem);
  }
  RefreshWeaponEditor(false, false);
}

void PickWeaponGraphic(GUIComboBox& combo) {
  if (EnemyTurret* w = Selected()) {
    DesignModified = true;
    w->Graphic.GFX = ComboData(combo, combo.SelectedItem);
  }
  RefreshWeaponEditor(false, false);
}

void TickDefensiveWeapon(GUICheckBox& box) {
  if (EnemyTurret* w = Selected()) {
    DesignModified = true;
    w->Defend = box.State == 2;
    w->Track = TrackFor(w->Defend, ComboSelection(400));
  }
  RefreshWeaponEditor(false, false);
}

void PickWeaponRow(GUIList&) { RefreshWeaponEditor(false, false); }

void RenameWeapon(GUITextBox& box) {
  if (EnemyTurret* w = Selected()) {
    DesignModified = true;
    w->Name = box.Lines.Valid(1) ? box.Lines[1] : std::string();
  }
  RefreshWeaponEditor(false, true);
}

void RunWeaponCommand(Integer code) {
  switch (code) {
    case 401:
      if (IsTrue(Manipulator.Active)) {
        ResetManipulator();
        SetButtonState(403, 0);
        SetButtonState(404, 0);
      }
      break;
    case 402: RemoveWeapon(); break;
    case 403:
    case 404: StartManipulator(code); break;
    case 411:
    case 412:
    case 413:
      ClearWeaponTabControls();
      WeaponTab = static_cast<Integer>(code - 410);
      RefreshWeaponEditor(false, true);
      break;
    case 415:
      if (const EnemyTurret* w = Selected()) {
        StopSound(1);
        PlaySound(w->SFX, 0, kFalse);
      }
      break;
    default: break;
  }
}

void ApplyManipulator() {
  EnemyTurret* w = Selected();
  if (w == nullptr) return;
  if (ManipulatorEvent == 403) w->Position = Manipulator.Position;
  else if (ManipulatorEvent == 404) w->Rotation = Manipulator.Rotation;
  else return;
  DesignModified = true;
}
