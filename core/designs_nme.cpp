// ".nme" design files: one enemy design as text, read at start-up in developer mode. Blocks
// "[STATS]", "[HANGAR]" and "[TURRET]" (with its "[GRAPHIC]" and "[WEAPON]" sub-blocks) run to
// their exact end lines; inside a block every line is tested for the block's keys in order and
// the first key it holds takes it. A file that ends inside a block ends the read.
#include "core/datafields.h"
#include "core/paths.h"
#include "core/settings.h"

namespace {
// Index of text in words (1-based), 0 when it is none of them; compared exactly, with case.
Integer WordCode(const std::string& text, std::initializer_list<const char*> words) {
  Integer code = 1;
  for (const char* word : words) {
    if (text == word) return code;
    ++code;
  }
  return 0;
}

Integer ShipBase(Integer race) {
  switch (race) {
    case 1: return GeomTerranFighter;
    case 2: return GeomVelariFighter;
    case 3: return GeomArcalianFighter;
    default: return 0;
  }
}

Integer MountBase(Integer race) {
  switch (race) {
    case 1: return GeomTerranGunx1;
    case 2: return GeomVelariGunx1;
    case 3: return GeomArcalianGunx1;
    default: return 0;
  }
}

// Model = the race's first row + the number read; a race outside 1..3 leaves the line unused.
bool ApplyModelRow(const std::string& line, Integer race, Integer base, Integer& model) {
  bool ok = true;
  Integer offset = 0;
  if (!IniToInteger(IniNumber(line, ok), offset) || !ok) return false;
  if (race < 1 || race > 3) return true;
  Long row = Long{base} + offset;
  if (row < INT16_MIN || row > INT16_MAX) return false;
  model = static_cast<Integer>(row);
  return true;
}

void ResetDesign(EnemyDesign& d) {
  d = EnemyDesign{};
  d.AIMode = 1;
  d.Race = 1;
  d.Class = 1;
  d.Model = GeomTerranFighter;
  d.Wave = 1;
  d.Hull = 10;
  d.Speed = 0.01f;
  d.RotSpeed = 0.01f;
}

bool ReadStats(IniTextFile& file, EnemyDesign& d) {
  ResetDesign(d);
  IniFields numbers = {
      {"Wave", &d.Wave},       {"ValueLvl", &d.ValueLvl}, {"Value", &d.Value},       {"HullLvl", &d.HullLvl},
      {"Hull", &d.Hull},       {"Armour", &d.Armour},     {"ArmrLvl", &d.ArmrLvl},   {"Shield", &d.Shield},
      {"ShldLvl", &d.ShldLvl}, {"ShldStrLvl", &d.ShldStrLvl}, {"ShldStr", &d.ShldStr}, {"RotSpeed", &d.RotSpeed},
      {"Speed", &d.Speed}};
  std::string line;
  while (ReadIniLine(file, line) && line != "[STATS-END]") {
    bool ok = true;
    switch (MatchIniKey(line, {"Race", "Name", "Type", "AIMode", "Model"})) {
      case 0: {
        d.Name = IniString(line, ok);
        if (Integer race = WordCode(d.Name, {"Terran", "Velari", "Arcalian"})) d.Race = race;
        break;
      }
      case 1: d.Name += " " + IniString(line, ok) + "-Class"; break;
      case 2: {
        std::string word = IniString(line, ok);
        d.Name += " " + word;
        if (Integer shipClass = WordCode(word, {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command Ship"}))
          d.Class = shipClass;
        break;
      }
      case 3:
        if (Integer mode = WordCode(IniString(line, ok), {"Bomber", "Fighter", "Lancer", "Assault", "Broadside"}))
          d.AIMode = mode;
        break;
      case 4: ok = ApplyModelRow(line, d.Race, ShipBase(d.Race), d.Model); break;
      default: {
        int index = MatchIniField(line, numbers);
        if (index >= 0) ok = ApplyIniField(numbers[static_cast<size_t>(index)], line, file);
      }
    }
    if (!ok) return false;
  }
  return true;
}

bool ReadSquadron(IniTextFile& file, EnemyDesign& d) {
  HangarSquadron& s = d.Hangar[d.Hangar.Append()];
  s.Type = 1;
  s.Flight = 1;
  s.UpdateTime = 30000;
  IniFields numbers = {{"Flight", &s.Flight}, {"Squadron", &s.Squadron}, {"UpdateTime", &s.UpdateTime}};
  std::string line;
  while (ReadIniLine(file, line) && line != "[HANGAR-END]") {
    bool ok = true;
    if (LineHasKey(line, "Type")) {
      s.Type = WordCode(IniString(line, ok), {"Fighter", "Gunship"});
    } else if (int index = MatchIniField(line, numbers); index >= 0) {
      ok = ApplyIniField(numbers[static_cast<size_t>(index)], line, file);
    }
    if (!ok) return false;
  }
  return true;
}

// "Position" and "Rotation": the next three numbers of the file, separated by commas or line ends.
bool ReadVector(IniTextFile& file, D3DVECTOR& v) {
  for (Single* component : {&v.x, &v.y, &v.z}) {
    std::string field;
    if (!ReadIniField(file, field)) return true;  // the file ends here
    if (!IniToSingle(ParseIniNumber(field), *component)) return false;
  }
  return true;
}

bool ReadTurret(IniTextFile& file, EnemyDesign& d) {
  EnemyTurret& t = d.Turrets[d.Turrets.Append()];
  t.Scale = 0.1f;
  t.Model = GeomTerranGunx1;
  t.Arc = 60;
  t.LvlMin = 1;
  t.LvlMax = -1;
  IniFields numbers = {{"Scale", &t.Scale},   {"Arc", &t.Arc},       {"Defend", &t.Defend}, {"LvlMin", &t.LvlMin},
                       {"LvlMax", &t.LvlMax}, {"HPLvl", &t.HPLvl},   {"DMGLvl", &t.DMGLvl}, {"Rate", &t.Rate},
                       {"SFX", &t.SFX},       {"Track", &t.Track}};
  std::string line;
  while (ReadIniLine(file, line) && line != "[TURRET-END]") {
    bool ok = true;
    switch (MatchIniKey(line, {"[GRAPHIC]", "[WEAPON]", "Name", "Position", "Rotation"})) {
      case 0: {
        Graphic graphic = TextSourceGraphic();
        ok = ReadIniBlock(file, "[GRAPHIC-END]", GraphicIniFields(graphic), false);
        t.Graphic = graphic;
        break;
      }
      case 1: {
        Weapon weapon = TextSourceWeapon();
        ok = ReadIniBlock(file, "[WEAPON-END]", WeaponIniFields(weapon), false);
        t.Weapon = weapon;
        break;
      }
      case 2: t.Name = IniString(line, ok); break;
      case 3: ok = ReadVector(file, t.Position); break;
      case 4: ok = ReadVector(file, t.Rotation); break;
      default:
        // "Model" sits between "Scale" and "Arc" in the test order.
        if (LineHasKey(line, "Scale")) {
          ok = ApplyIniField(numbers[0], line, file);
        } else if (LineHasKey(line, "Model")) {
          ok = ApplyModelRow(line, d.Race, MountBase(d.Race), t.Model);
        } else if (int index = MatchIniField(line, numbers); index >= 0) {
          ok = ApplyIniField(numbers[static_cast<size_t>(index)], line, file);
        }
    }
    if (!ok) return false;
  }
  return true;
}
}  // namespace

bool LoadNmeFile(const std::string& fileName, Long index) {
  IniTextFile file;
  if (!OpenIniText(file, DevPath + fileName)) return false;
  EnemyDesign& design = GameData.EnemyDesigns[index];
  std::string line;
  while (ReadIniLine(file, line)) {
    bool ok = true;
    if (line == "[STATS]") ok = ReadStats(file, design);
    else if (line == "[HANGAR]") ok = ReadSquadron(file, design);
    else if (line == "[TURRET]") ok = ReadTurret(file, design);
    if (!ok) return false;
  }
  BringDesignIntoRange(design);
  return true;
}
