// The Weapons page: the design's weapon mounts in list 400 and the weapon editor's three tabs
// (turret, projectile, weapon) for the selected mount.
//
// RefreshWeaponEditor rebuilds the open tab from the design after every change; the toolkit's
// constructors replace an element of the same ID, so rebuilding a tab replaces its controls, and
// a tab change removes the old tab's controls first (ClearWeaponTabControls). With no mount the
// turret tab is a template whose controls give the first mount placed on the hull its settings.
// Sliders are given a copy of the stored value: the toolkit moves an out-of-range value to the
// slider's lower end in the caller's variable, and the mount keeps its own.
#include <variant>

#include "core/format.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
constexpr Integer kTemplateModelItem = 6;  // "Single Turret"

// ---- Control looks ---------------------------------------------------------------------------------

void WeaponSlider(Integer id, Integer x, Integer y, Integer width, Single min, Single max, Single value, Single step) {
  Single shown = value;
  CreateSlider(id, id, kShipyardWindow, x, y, width, 50, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, min, max, shown, step, 5, 5, true);
}

Integer WeaponCombo(Integer id, Integer x, Integer y, Integer width, Integer height) {
  CreateComboBox(id, id, kShipyardWindow, x, y, width, height, StyleComboDisabled, StyleComboNormal, StyleComboHover,
                 StyleComboRow, StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, GeomGUIBasic, 22, 1, true);
  return FindComboBoxIndex(id);
}

void AddComboChoice(Integer combo, Integer value, const std::string& text, Double data) {
  AddComboItem(combo, value, StyleNone, 0, 0, text, 0, 0, 0, 10, 0xFFFFFF, data, false);
}

// The icon buttons of the page: the Design page's picture-button look with a white icon cell.
void IconButton(Integer id, Integer x, Integer y, Integer width, Integer height, Integer iconSize, Single u, Single v, Integer behaviour,
                Integer group, const std::string& tooltip) {
  auto look = [](Single a, Single r, Single g, Single b) {
    return MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, a, r, g, b);
  };
  const GUISprite icon = MakeSprite(GeomGUIBasic, 1, u, v, u + 0.125f, v + 0.125f, 1, 1, 1, 1);
  CreateButton(id, id, kShipyardWindow, x, y, width, height, look(0.5f, 0.5f, 0.5f, 0.5f), look(1, 0.3f, 0.5f, 0.8f),
               look(1, 0.7f, 0.85f, 1), look(1, 1, 0.7f, 0.7f), icon, iconSize, iconSize, behaviour, group, 0, "",
               tooltip, true);
}

void CreateWeaponList() {
  CreateList(kWeaponList, kWeaponList, kShipyardWindow, 600, 70, 180, StyleListRowDisabled, StyleListRowNormal,
             StyleListRowHover, StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal,
             StyleListFirstHover, StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal,
             StyleListLastHover, StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
             StyleOptionSelected, StyleOptionMarkOn, GeomGUIBasic, 16, 5, 21, 20, 20, false, true, true);
}

void FillWeaponList(GUIList& list) {
  const Integer index = FindListIndex(kWeaponList);
  list.Items.Clear();
  if (CurrentDesign.Turrets.Upper() == 0) {
    list.SelectedItem = 0;
    list.ScrollPos = 1;
    AddListItem(index, 0, StyleNone, 0, 0, "No Weapons", 0, 0, 0, 8, 0xFFFFFF, std::string(), false);
    return;
  }
  for (Long i = 1; i <= CurrentDesign.Turrets.Upper(); ++i)
    AddListItem(index, 0, StyleNone, 0, 0, FormatNumber(i, "00") + ": " + CurrentDesign.Turrets[i].Name, 0, 0, 0, 8,
                0xFFFFFF, std::string(), false);
}

// ---- The three tabs ----------------------------------------------------------------------------------

// The turret tab's values: of the selected mount, or of the template.
struct TurretTabValues {
  std::string Name;
  bool Defend;
  Integer Rate, Arc, LvlMin, LvlMax;
  Integer ModelItem;
  Single Scale;
};

void BuildTurretTab(const TurretTabValues& t) {
  // "Add weapon" is offered again; when it is on it stays on, so each click on the hull adds one
  // more mount although every placement rebuilds this tab.
  if (Integer add = FindButtonIndex(401); add != 0 && GUIButtons[add].State == -1) GUIButtons[add].State = 0;
  SetButtonState(402, CurrentDesign.Turrets.Upper() == 0 ? -1 : 0);
  CreateTextBox(400, 400, kShipyardWindow, 602, 204, StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover,
                StyleTextBoxEditing, 1, 19, t.Name, false, true);
  CreateCheckBox(400, 400, kShipyardWindow, 602, 225, 16, 16, StyleCheckBoxDisabled, StyleCheckBoxNormal,
                 StyleCheckBoxHover, StyleCheckBoxNormal, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "", t.Defend,
                 true);
  WeaponSlider(403, 603, 258, 150, -10, 65, t.Rate, 1);
  WeaponSlider(404, 603, 308, 150, 30, 120, t.Arc, 1);
  WeaponSlider(401, 603, 358, 150, 1, 50, t.LvlMin, 1);
  WeaponSlider(402, 603, 383, 150, 1, 51, t.LvlMax == -1 ? 51 : t.LvlMax, 1);
  const Integer combo = WeaponCombo(400, 357, 361, 180, 16);
  if (combo != 0) {
    GUIComboBoxes[combo].SelectedItem = t.ModelItem;
    for (Integer k = 1; k <= 16; ++k)
      AddComboChoice(combo, static_cast<Integer>(k - 1), kTurretModels[static_cast<size_t>(k - 1)].Text,
                     kTurretModels[static_cast<size_t>(k - 1)].Height);
  }
  WeaponSlider(400, 357, 393, 180, 0.04f, 0.15f, t.Scale, 0.01f);
  IconButton(403, 545, 350, 42, 42, 32, 0.375f, 0.625f, 3, 0, "Set position");
  IconButton(404, 545, 396, 42, 42, 32, 0, 0.125f, 3, 0, "Rotate weapon");
  // A fixed mount fires straight ahead: its arc is shown at 30 and cannot be set.
  if (t.ModelItem < kFirstTurningModel) {
    if (Integer arc = FindSliderIndex(404)) GUISliders[arc].Value = 30;
    SetSliderState(404, -1);
  } else {
    SetSliderState(404, 0);
  }
}

void BuildMountTurretTab(const EnemyTurret& w) {
  BuildTurretTab(TurretTabValues{w.Name, w.Defend, w.Rate, w.Arc, w.LvlMin, w.LvlMax,
                                 TurretModelItemOf(w.Model, CurrentDesign.Race), w.Scale});
}

void BuildTemplateTurretTab() { BuildTurretTab(TurretTabValues{"Laser Turret", false, 0, 90, 1, 51, kTemplateModelItem, 0.1f}); }

// Selects the item whose Data is value; the last of several, none when no item has it.
void SelectByData(Integer combo, Integer value) {
  if (combo == 0) return;
  GUIComboBox& c = GUIComboBoxes[combo];
  c.SelectedItem = 0;
  for (Long i = 1; i <= c.Items.Upper(); ++i) {
    const Double* data = std::get_if<Double>(&c.Items[i].Data);
    if (data != nullptr && *data == value) c.SelectedItem = static_cast<Integer>(i);
  }
}

void BuildProjectileTab(const EnemyTurret& w) {
  SetButtonState(401, -1);
  SetButtonState(402, CurrentDesign.Turrets.Upper() == 0 ? -1 : 0);
  const WeaponTypeRow* type = WeaponTypeOf(w.Weapon.Type);
  if (Integer types = WeaponCombo(410, 601, 205, 160, 20)) {
    GUIComboBoxes[types].SelectedItem = type != nullptr ? static_cast<Integer>(w.Weapon.Type + 1) : 0;
    for (Integer n = 1; n <= 6; ++n)
      AddComboChoice(types, n, kWeaponTypes[static_cast<size_t>(n - 1)].Text, n - 1);
  }
  const Integer sounds = WeaponCombo(411, 601, 250, 160, 20);
  if (type != nullptr && sounds != 0)
    for (const WeaponChoice& c : type->Sounds)
      if (c.Text != nullptr) AddComboChoice(sounds, c.Value, c.Text, c.Data);
  SelectByData(sounds, w.SFX);
  IconButton(415, 721, 228, 40, 20, 16, 0.5f, 0.125f, 0, 0, "Play sound FX");
  WeaponSlider(410, 603, 278, 150, 0.002f, 0.01f, w.Weapon.Speed, 0.0005f);
  WeaponSlider(411, 603, 303, 150, 0, 0.5f, w.Weapon.Arc, 0.05f);
  WeaponSlider(412, 603, 363, 150, 0, 26, w.Weapon.HP == -1 ? 26 : w.Weapon.HP, 1);
  WeaponSlider(413, 603, 388, 150, -14, 1, RiseToRisePosition(w.HPLvl), 1);
  WeaponSlider(414, 358, 359, 150, 0, 360, w.Graphic.Colour, 10);
  WeaponSlider(415, 358, 384, 150, 0, 1, w.Graphic.Saturation, 0.05f);
  WeaponSlider(416, 358, 412, 150, 0.125f, 1, w.Graphic.Size, 0.025f);
  if (type != nullptr)
    for (Integer id : type->DisabledSliders)
      if (id != 0) SetSliderState(id, -1);
  const Integer graphics = WeaponCombo(412, 358, 347, 150, 20);
  if (type != nullptr && graphics != 0)
    for (const WeaponChoice& c : type->Graphics)
      if (c.Text != nullptr) AddComboChoice(graphics, c.Value, c.Text, c.Data);
  SelectByData(graphics, w.Graphic.GFX);
}

void BuildWeaponTab(const EnemyTurret& w) {
  SetButtonState(401, -1);
  SetButtonState(402, CurrentDesign.Turrets.Upper() == 0 ? -1 : 0);
  WeaponSlider(425, 603, 192, 150, 0, 1, w.Weapon.Penetration, 0.01f);
  WeaponSlider(420, 603, 216, 150, 0, 10, w.Weapon.EMP, 1);
  WeaponSlider(421, 603, 278, 150, 0, 15, w.Weapon.Damage, 0.25f);
  WeaponSlider(422, 603, 303, 150, -14, 5, RiseToRisePosition(w.DMGLvl), 1);
  WeaponSlider(423, 603, 363, 150, 2.5f, 7, w.Weapon.Range, 0.5f);
  WeaponSlider(424, 603, 388, 150, 0, 6, w.Weapon.Radius, 0.25f);
}
}  // namespace

Integer SelectedWeapon() {
  const Integer list = FindListIndex(kWeaponList);
  if (list == 0) return 0;
  const Integer s = GUILists[list].SelectedItem;
  return CurrentDesign.Turrets.Valid(s) ? s : Integer{0};
}

Single ControlValue(Integer id) {
  const Integer i = FindSliderIndex(id);
  return i != 0 ? GUISliders[i].Value : 0.0f;
}

Integer ComboSelection(Integer id) {
  const Integer i = FindComboBoxIndex(id);
  return i != 0 ? GUIComboBoxes[i].SelectedItem : Integer{0};
}

void SetSliderState(Integer id, Integer state) {
  if (Integer i = FindSliderIndex(id)) GUISliders[i].State = state;
}

void ShowWeaponsPage() {
  ViewLevel = 1;
  ShipyardTimer = 0;
  ClearPageControls(true);
  WeaponTab = 1;
  SubMode = 4;
  WeaponSlider(100, 247, 113, 250, -2, 50, ViewLevel, 1);
  CreateWeaponList();
  if (CurrentDesign.Turrets.Upper() >= 1)
    if (Integer list = FindListIndex(kWeaponList)) {
      GUILists[list].Selectable = kTrue;
      GUILists[list].SelectedItem = 1;
    }
  IconButton(401, 707, 151, 30, 30, 24, 0.875f, 0.25f, 3, 0, "Add weapon");
  IconButton(402, 737, 151, 30, 30, 24, 0.75f, 0.25f, 0, 0, "Remove weapon");
  IconButton(411, 601, 151, 30, 30, 24, 0.75f, 0.625f, 1, 2, "Set turret properties");
  IconButton(412, 631, 151, 30, 30, 24, 0.875f, 0.625f, 1, 2, "Set projectile properties");
  IconButton(413, 661, 151, 30, 30, 24, 0.5f, 0.375f, 1, 2, "Set weapon properties");
  SetButtonState(411, 2);
  RefreshWeaponEditor(true, true);
}

void RefreshWeaponEditor(bool BuildTemplate, bool RefillList) {
  const Integer list = FindListIndex(kWeaponList);
  const bool hasWeapons = CurrentDesign.Turrets.Upper() >= 1;
  if (list != 0) {
    GUILists[list].Selectable = hasWeapons ? kTrue : kFalse;
    if (RefillList) FillWeaponList(GUILists[list]);
  }
  const Integer s = list != 0 ? GUILists[list].SelectedItem : Integer{0};
  if (IsTrue(Manipulator.Active)) {
    ResetManipulator();
    SetButtonState(403, 0);
    SetButtonState(404, 0);
  }
  // A selection that names no mount shows empty values: element 0 holds no weapon.
  const EnemyTurret& w = CurrentDesign.Turrets.Valid(s) ? CurrentDesign.Turrets[s] : CurrentDesign.Turrets[0];
  switch (WeaponTab) {
    case 1:
      if (hasWeapons && s != 0) {
        BuildMountTurretTab(w);
      } else {
        SetButtonState(412, -1);
        SetButtonState(413, -1);
        if (BuildTemplate) BuildTemplateTurretTab();
      }
      break;
    case 2: BuildProjectileTab(w); break;
    case 3: BuildWeaponTab(w); break;
    default: break;
  }
  if (Integer window = FindWindowIndex(kShipyardWindow))
    GUIWindows[window].Kind = static_cast<Integer>(2400 + WeaponTab);
  RedrawWindow(kShipyardWindow);
}

void ClearWeaponTabControls() {
  // The manipulator edits the selected mount of this page: it ends with the page's controls, so
  // no invisible handle takes the clicks of the page shown next.
  if (IsTrue(Manipulator.Active)) ResetManipulator();
  switch (WeaponTab) {
    case 1:
      RemoveButton(403);
      RemoveButton(404);
      for (Integer id = 400; id <= 404; ++id) RemoveSlider(id);
      RemoveTextBox(400);
      RemoveComboBox(400);
      RemoveCheckBox(400);
      break;
    case 2:
      RemoveButton(415);
      for (Integer id = 410; id <= 412; ++id) RemoveComboBox(id);
      for (Integer id = 410; id <= 416; ++id) RemoveSlider(id);
      break;
    case 3:
      for (Integer id = 420; id <= 425; ++id) RemoveSlider(id);
      break;
    default: break;
  }
}
