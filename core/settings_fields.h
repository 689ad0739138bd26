// The settings' field list and the asset-table rules shared by the "Kalvyn.dat" and "Kalvyn.ini"
// readers and writers (private to the data tables).
#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "core/settings.h"

struct SettingField {
  std::string_view key;                                 // as written in "Kalvyn.ini"
  std::variant<Integer*, Long*, Single*, bool*> target;
  bool iniNumberForm;                                   // written with FormatIniNumber
};

// The 21 settings in file order.
const std::array<SettingField, 21>& SettingFields();

// Settings outside what the options screen can set are brought into that range; a NaN or
// infinite Single takes its start value.
void BringSettingsIntoRange();

// Sets every GeometryBase value still 0 whose pattern row matches (first match wins).
void ApplyGeometryBaseRule(const GeometryRec& row, Integer index);
// Slot positions read from a file become slots: a negative position becomes 0 (none), a
// position beyond the list's upper index becomes 1, then a position above 0 gets 5 added.
Integer SlotFromPosition(Integer position, Long upper);
// The position a slot is written as: slot - 5, or 0 for a slot below 1.
Integer PositionFromSlot(Integer slot);

// Loads every ".nme" design of the developer folder (sorted by name, at most 32675) into
// GameData.EnemyDesigns with one log line each.
bool LoadDesignFiles();
