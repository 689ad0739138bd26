// The Weapons page's tests: a Terran fighter on the Weapons page, mounts made to measure, the
// page's controls driven through their event slots, and the GUI's sounds recorded.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "gui/gui_input.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

class WeaponsTest : public ShipyardTest {
 protected:
  static inline std::vector<Integer> guiSounds;
  GUISoundPlayer savedPlayer = nullptr;

  void SetUp() override {
    ShipyardTest::SetUp();
    guiSounds.clear();
    savedPlayer = GUIPlaySound;
    GUIPlaySound = [](Integer wave, Long, VBool) { guiSounds.push_back(wave); };
    InitShipyard();
    NewDesign("Wasp", 1, 1);
  }
  void TearDown() override {
    GUIPlaySound = savedPlayer;
    ShipyardTest::TearDown();
  }

  // An energy-bolt mount on a Single Turret (item 6), carried at every level from 1.
  static EnemyTurret Mount(const std::string& name, Integer modelItem = 6) {
    EnemyTurret w;
    w.Name = name;
    w.Model = static_cast<Integer>(GeomTerranGunx1 + modelItem - 1);
    w.Scale = 0.1f;
    w.Arc = 90;
    w.Track = 5;
    w.LvlMin = 1;
    w.LvlMax = -1;
    w.SFX = 10;
    w.Graphic = Graphic{31, 20, 1.0f, 0.5f};
    w.Weapon.HP = -1;
    w.Weapon.Type = 3;
    w.Weapon.Damage = 1;
    w.Weapon.Speed = 0.01f;
    w.Weapon.Range = 5;
    w.Weapon.UpdateTime = -1;
    w.DMGLvl = 0.1f;
    return w;
  }
  static void AddMount(const EnemyTurret& w) { CurrentDesign.Turrets.Append(w); }
  // The page entered with these mounts.
  void Enter(const std::vector<EnemyTurret>& mounts) {
    for (const EnemyTurret& w : mounts) AddMount(w);
    ShowWeaponsPage();
  }

  static GUIList& WeaponList() { return GUILists[FindListIndex(kWeaponList)]; }
  static Integer Selected() { return WeaponList().SelectedItem; }
  static void Select(Integer n) {
    WeaponList().SelectedItem = n;
    ListEvent = FindListIndex(kWeaponList);
    ShipyardListSelected();
    ListEvent = 0;
  }
  static GUISlider& Slider(Integer id) { return GUISliders[FindSliderIndex(id)]; }
  static GUIComboBox& Combo(Integer id) { return GUIComboBoxes[FindComboBoxIndex(id)]; }
  static void MoveSlider(Integer id, Single value) {
    const Integer i = FindSliderIndex(id);
    ASSERT_NE(i, 0) << id;
    GUISliders[i].Value = value;
    SliderEvent = i;
    ShipyardSliderStepped();
    SliderEvent = 0;
  }
  static void PickItem(Integer id, Integer item) {
    const Integer i = FindComboBoxIndex(id);
    ASSERT_NE(i, 0) << id;
    GUIComboBoxes[i].SelectedItem = item;
    ComboBoxEvent = i;
    ShipyardComboChanged();
    ComboBoxEvent = 0;
  }
  static void SetDefensive(bool ticked) {
    const Integer i = FindCheckBoxIndex(400);
    ASSERT_NE(i, 0);
    GUICheckBoxes[i].State = ticked ? 2 : 0;
    CheckBoxEvent = i;
    ShipyardCheckBoxChanged();
    CheckBoxEvent = 0;
  }
  static void CommitName(const std::string& text) {
    const Integer i = FindTextBoxIndex(400);
    ASSERT_NE(i, 0);
    GUITextBoxes[i].Lines.Resize(1);
    GUITextBoxes[i].Lines[1] = text;
    TextBoxEvent = i;
    ShipyardTextChanged();
    TextBoxEvent = 0;
  }
  // A button pressed as the toolkit leaves it (a toggle on), then its command.
  static void Press(Integer id, Integer stateAfterClick = 0) {
    if (Integer b = FindButtonIndex(id)) GUIButtons[b].State = stateAfterClick;
    RunShipyardCommand(id);
  }
  static std::string TextBoxText(Integer id) {
    const Integer i = FindTextBoxIndex(id);
    return i != 0 && GUITextBoxes[i].Lines.Valid(1) ? GUITextBoxes[i].Lines[1] : std::string("<none>");
  }
};
