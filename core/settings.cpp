// Settings and asset tables: the settings globals, their field list and ranges, the GeometryBase
// rows and the slot rules.
#include <cmath>

#include "core/settings_fields.h"
#include "core/tech.h"

// Start values: the game always replaces them from the settings file (a missing or damaged file
// fails the start-up); they serve code that runs without one, such as tests.
Single MouseSpeed = 1.0f;
Integer DblClickSpd = 0;
Single MenuScroll = 1.0f;
Integer MCIVolume = 100;
Integer SFXVolume = 100;
Integer ChannelDir = 1;
Long BPP = 32;
Integer Buffers = 2;
Integer FilterMode = 2;
Integer FlipMode = 1;
bool DitherEnable = false;
Single GammaRed = 0;
Single GammaGreen = 0;
Single GammaBlue = 0;
bool ShowDamage = true;
bool TacticalMode = false;
Integer TerrainDetail = 2;
Integer EffectsDetail = 2;
bool ShowTracks = true;
Single ParValue = 1.0f;
Integer Tutorial = 0;

GameDataRec GameData;
List<std::string>& TextureFiles = GameData.TextureFiles;
List<std::string>& ModelFiles = GameData.ModelFiles;
List<GeometryRec>& Geometry = GameData.Geometry;
List<EnemyDesign>& EnemyDesigns = GameData.EnemyDesigns;
std::array<HighScore, 5>& HighScores = GameData.HighScores;

Integer GeomBuiltin, GeomGUINull, GeomGUIMenu, GeomGUIBasic, GeomGUIMedals, GeomGUIInterface, GeomGUI3DHandle,
    GeomStars, GeomSuns, GeomPlanets, GeomBlackHole, GeomAsteroid, GeomNebulae, GeomDebris, GeomEffectsSpecial,
    GeomEffectsShield, GeomStationModel, GeomHardpoints, GeomTerranFighter, GeomTerranGunx1, GeomVelariFighter,
    GeomVelariGunx1, GeomArcalianFighter, GeomArcalianGunx1;

namespace {
// The row patterns of GeometryBase: Category, and Group and/or Name (nullptr: not compared).
// Texts are compared exactly, with case.
struct GeometryPattern {
  Integer* base;
  const char* category;
  const char* group;
  const char* name;
};

const GeometryPattern kGeometryPatterns[] = {
    {&GeomGUINull, "GUI", "Null", nullptr},
    {&GeomGUIMenu, "GUI", "Menu", nullptr},
    {&GeomGUIBasic, "GUI", nullptr, "Basic"},
    {&GeomGUIMedals, "GUI", nullptr, "Medals"},
    {&GeomGUIInterface, "GUI", "Interface", nullptr},
    {&GeomGUI3DHandle, "GUI", "3D Handle", nullptr},
    {&GeomStars, "Background", "Stars", nullptr},
    {&GeomSuns, "Terrain", nullptr, "Suns"},
    {&GeomPlanets, "Terrain", "Planets", nullptr},
    {&GeomBlackHole, "Terrain", nullptr, "Black Hole"},
    {&GeomAsteroid, "Terrain", nullptr, "Asteroid"},
    {&GeomNebulae, "Terrain", nullptr, "Nebulae"},
    {&GeomDebris, "Debris", "Objects", nullptr},
    {&GeomEffectsSpecial, "Effects", "Special", nullptr},
    {&GeomEffectsShield, "Effects", "Shield", nullptr},
    {&GeomStationModel, "Station", "Model", nullptr},
    {&GeomHardpoints, "Station", "Hardpoints", nullptr},
    {&GeomTerranFighter, "Enemy", "Terran", "Fighter"},
    {&GeomTerranGunx1, "Enemy", "Terran", "Gunx1"},
    {&GeomVelariFighter, "Enemy", "Velari", "Fighter"},
    {&GeomVelariGunx1, "Enemy", "Velari", "Gunx1"},
    {&GeomArcalianFighter, "Enemy", "Arcalian", "Fighter"},
    {&GeomArcalianGunx1, "Enemy", "Arcalian", "Gunx1"},
};

template <typename T>
T ClampTo(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}
}  // namespace

const std::array<SettingField, 21>& SettingFields() {
  static const std::array<SettingField, 21> fields = {{
      {"MouseSpeed", &MouseSpeed, true},
      {"DblClickSpd", &DblClickSpd, true},
      {"MenuScroll", &MenuScroll, true},
      {"MCIVolume", &MCIVolume, false},
      {"SFXVolume", &SFXVolume, false},
      {"ChannelDir", &ChannelDir, true},
      {"BPP", &BPP, false},
      {"Buffers", &Buffers, false},
      {"FilterMode", &FilterMode, false},
      {"FlipMode", &FlipMode, false},
      {"DitherEnable", &DitherEnable, false},
      {"GammaRed", &GammaRed, true},
      {"GammaGreen", &GammaGreen, true},
      {"GammaBlue", &GammaBlue, true},
      {"ShowDamage", &ShowDamage, false},
      {"TacticalMode", &TacticalMode, false},
      {"TerrainDetail ", &TerrainDetail, false},
      {"EffectsDetail ", &EffectsDetail, false},
      {"ShowTracks", &ShowTracks, false},
      {"ParValue", &ParValue, false},
      {"Tutorial", &Tutorial, false},
  }};
  return fields;
}

namespace {
// The start values above, taken once before anything can change them.
struct StartSettings {
  std::array<std::variant<Integer, Long, Single, bool>, 21> values;
  StartSettings() {
    for (size_t i = 0; i < values.size(); ++i)
      std::visit([&](auto* target) { values[i] = *target; }, SettingFields()[i].target);
  }
};
const StartSettings kStartSettings;
}  // namespace

void BringSettingsIntoRange() {
  // A NaN or infinite Single takes its start value: it would survive every clamp below or be
  // written back as it is.
  for (size_t i = 0; i < kStartSettings.values.size(); ++i)
    if (Single* const* value = std::get_if<Single*>(&SettingFields()[i].target))
      **value = FiniteOr(**value, std::get<Single>(kStartSettings.values[i]));
  MouseSpeed = ClampTo(MouseSpeed, 0.5f, 2.0f);
  MCIVolume = ClampTo<Integer>(MCIVolume, 0, 100);
  SFXVolume = ClampTo<Integer>(SFXVolume, 0, 100);
  ChannelDir = ClampTo<Integer>(ChannelDir, -1, 1);
  BPP = BPP <= 16 ? 16 : (BPP <= 24 ? 24 : 32);
  Buffers = ClampTo<Integer>(Buffers, 1, 3);
  FilterMode = ClampTo<Integer>(FilterMode, 1, 3);
  if (FlipMode != 1) FlipMode = 8;  // the options screen knows vertical sync (1) or none (8)
  GammaRed = ClampTo(GammaRed, -0.5f, 0.5f);
  GammaGreen = ClampTo(GammaGreen, -0.5f, 0.5f);
  GammaBlue = ClampTo(GammaBlue, -0.5f, 0.5f);
  TerrainDetail = ClampTo<Integer>(TerrainDetail, 1, 3);
  EffectsDetail = ClampTo<Integer>(EffectsDetail, 1, 3);
  // The point scale is 1 / ParValue: zero or negative would break every rank.
  if (!(ParValue > 0)) ParValue = 1.0f;
  Tutorial = ClampTo<Integer>(Tutorial, 0, 8);
}

void ResetGeometryBase() {
  GeomBuiltin = 0;
  for (const GeometryPattern& pattern : kGeometryPatterns) *pattern.base = 0;
}

void ApplyGeometryBaseRule(const GeometryRec& row, Integer index) {
  for (const GeometryPattern& pattern : kGeometryPatterns) {
    if (*pattern.base != 0 || row.Category != pattern.category) continue;
    if (pattern.group && row.Group != pattern.group) continue;
    if (pattern.name && row.Name != pattern.name) continue;
    *pattern.base = index;
  }
}

Integer SlotFromPosition(Integer position, Long upper) {
  Long slot = position;
  if (slot < 0) slot = 0;  // no slot: a negative one would index below every table
  if (slot > upper) slot = 1;
  if (slot > 0) slot += 5;
  return ClampToInteger(slot);
}

Integer PositionFromSlot(Integer slot) { return slot < 1 ? 0 : static_cast<Integer>(slot - 5); }

void ResetGameData() {
  for (size_t i = 0; i < kStartSettings.values.size(); ++i)
    std::visit([&](auto* target) { *target = std::get<std::remove_pointer_t<decltype(target)>>(kStartSettings.values[i]); },
               SettingFields()[i].target);
  GameData = GameDataRec{};
  ResetGeometryBase();
  TechTables = TechCatalog{};
}
