// Design files: one enemy design as text in its slot file, "[STATS]" then one "[HANGAR]" block per
// squadron and one "[TURRET]" block (with its "[GRAPHIC]" and "[WEAPON]" blocks) per weapon.
//
// One field list per block drives the writer and the reader. The writer writes the fields in list
// order; the reader tests a line for the keys in the block's read order (a key found anywhere in
// the line, ignoring case, takes it), which puts a longer key before a shorter one it contains
// ("ValueLvl" before "Value"). The end of the file ends every open block and the read.
//
// Designs keep their own units here: Range is stored as the designer set it, Name is the bare
// name (the game's loader composes its own).
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <variant>
#include <vector>

#include "core/initext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/files.h"
#include "shipyard/shipyard.h"

namespace {
enum class Form {
  Number,      // the leading number of the value text
  TextNumber,  // the whole value text as a number, 0 when it is not one
  Bool,        // "True" or False
  Text,        // the value text unchanged
  RaceWord, ClassWord, AIModeWord, SquadronWord,
  ShipModel,   // Geometry row, written relative to the race's first ship row
  MountModel,  // Geometry row, written relative to the race's first mount row
  Vector,      // key line alone, then x,y,z on the next line
};

using Target = std::variant<Integer*, Single*, bool*, std::string*, D3DVECTOR*>;

struct Field {
  const char* key;
  Form form;
  Target target;
};

struct Block {
  std::vector<Field> fields;   // writer's order
  std::vector<int> readOrder;  // indexes into fields; empty: the writer's order
};

using Words = std::initializer_list<const char*>;
constexpr Words kRaceWords = {"Terran", "Velari", "Arcalian"};
constexpr Words kClassWords = {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command Ship"};
constexpr Words kAIModeWords = {"Bomber", "Fighter", "Lancer", "Assault", "Broadside"};
constexpr Words kSquadronWords = {"Fighter", "Gunship"};

Words WordsOf(Form form) {
  switch (form) {
    case Form::RaceWord: return kRaceWords;
    case Form::ClassWord: return kClassWords;
    case Form::AIModeWord: return kAIModeWords;
    default: return kSquadronWords;
  }
}

const char* WordFor(Words words, Integer code) {
  if (code < 1 || code > static_cast<Integer>(words.size())) return nullptr;
  return words.begin()[code - 1];
}

// 1-based index of text in words, 0 when it is none of them; exact, with case.
Integer CodeOf(Words words, const std::string& text) {
  Integer code = 1;
  for (const char* word : words) {
    if (text == word) return code;
    ++code;
  }
  return 0;
}

Block StatsBlock(EnemyDesign& d) {
  return Block{{{"Race", Form::RaceWord, &d.Race},
                {"Name", Form::Text, &d.Name},
                {"Type", Form::ClassWord, &d.Class},
                {"AIMode", Form::AIModeWord, &d.AIMode},
                {"Model", Form::ShipModel, &d.Model},
                {"Wave", Form::Number, &d.Wave},
                {"Value", Form::Number, &d.Value},
                {"ValueLvl", Form::Number, &d.ValueLvl},
                {"Hull", Form::Number, &d.Hull},
                {"HullLvl", Form::Number, &d.HullLvl},
                {"Armour", Form::Number, &d.Armour},
                {"ArmrLvl", Form::Number, &d.ArmrLvl},
                {"Shield", Form::Number, &d.Shield},
                {"ShldLvl", Form::Number, &d.ShldLvl},
                {"ShldSTR", Form::Number, &d.ShldStr},
                {"ShldStrLvl", Form::Number, &d.ShldStrLvl},
                {"Speed", Form::Number, &d.Speed},
                {"RotSpeed", Form::Number, &d.RotSpeed}},
               {0, 1, 2, 3, 4, 5, 7, 6, 9, 8, 10, 11, 12, 13, 15, 14, 17, 16}};
}

Block SquadronBlock(HangarSquadron& s) {
  return Block{{{"Type", Form::SquadronWord, &s.Type},
                {"Flight", Form::Number, &s.Flight},
                {"Squadron", Form::Number, &s.Squadron},
                {"UpdateTime", Form::Number, &s.UpdateTime}},
               {}};
}

Block TurretBlock(EnemyTurret& t) {
  return Block{{{"Name", Form::Text, &t.Name},
                {"Position", Form::Vector, &t.Position},
                {"Rotation", Form::Vector, &t.Rotation},
                {"Scale", Form::Number, &t.Scale},
                {"Model", Form::MountModel, &t.Model},
                {"Arc", Form::Number, &t.Arc},
                {"Defend", Form::Bool, &t.Defend},
                {"LvlMin", Form::Number, &t.LvlMin},
                {"LvlMax", Form::Number, &t.LvlMax},
                {"HPLvl", Form::Number, &t.HPLvl},
                {"DMGLvl", Form::Number, &t.DMGLvl},
                {"Rate", Form::Number, &t.Rate},
                {"SFX", Form::Number, &t.SFX},
                {"Track", Form::Number, &t.Track}},
               {}};
}

Block GraphicBlock(Graphic& g) {
  return Block{{{"GFX", Form::Number, &g.GFX},
                {"Colour", Form::TextNumber, &g.Colour},
                {"Saturation", Form::TextNumber, &g.Saturation},
                {"Size", Form::TextNumber, &g.Size}},
               {}};
}

Block WeaponBlock(Weapon& w) {
  return Block{{{"HP", Form::Number, &w.HP},
                {"Type", Form::TextNumber, &w.Type},
                {"Damage", Form::TextNumber, &w.Damage},
                {"Radius", Form::TextNumber, &w.Radius},
                {"Seek", Form::Bool, &w.Seek},
                {"Speed", Form::Number, &w.Speed},
                {"Arc", Form::Number, &w.Arc},
                {"Range", Form::Number, &w.Range},
                {"DropOff", Form::Number, &w.DropOff},
                {"Penetration", Form::Number, &w.Penetration},
                {"EMP", Form::Number, &w.EMP},
                {"ION", Form::Number, &w.ION},
                {"ArmrDmg", Form::Number, &w.ArmrDmg},
                {"UpdateTime", Form::Number, &w.UpdateTime}},
               {}};
}

// ---- Writer -------------------------------------------------------------------------------------

std::string NumberText(const Target& target) {
  if (auto p = std::get_if<Integer*>(&target)) return FormatIniNumber(Long{**p});
  if (auto p = std::get_if<Single*>(&target)) return FormatIniNumber(**p);
  return " 0";
}

// A vector component: the plain form without its leading blank (0, .5, -1.25).
std::string ComponentText(Single value) {
  std::string text = FormatPlainNumber(value);
  return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

// The row written for a model: relative to the race's group, 0 for a race outside 1 .. 3.
std::string ModelText(Integer model, Integer race, Integer groupStart) {
  if (race < 1 || race > 3) return FormatIniNumber(Long{0});
  return FormatIniNumber(Long{model} - groupStart);
}

void WriteBlock(std::string& text, const Block& block, Integer race) {
  for (const Field& f : block.fields) {
    switch (f.form) {
      case Form::Number:
      case Form::TextNumber: AppendIniLine(text, IniKeyLine(f.key, NumberText(f.target))); break;
      case Form::Bool: AppendIniLine(text, IniKeyLine(f.key, *std::get<bool*>(f.target) ? " True" : " False")); break;
      case Form::Text: AppendIniLine(text, IniKeyLine(f.key, " " + *std::get<std::string*>(f.target))); break;
      case Form::RaceWord:
      case Form::ClassWord:
      case Form::AIModeWord:
      case Form::SquadronWord:
        if (const char* word = WordFor(WordsOf(f.form), *std::get<Integer*>(f.target)))
          AppendIniLine(text, IniKeyLine(f.key, std::string(" ") + word));
        break;
      case Form::ShipModel:
        AppendIniLine(text, IniKeyLine(f.key, ModelText(*std::get<Integer*>(f.target), race, ShipGroupStart(race))));
        break;
      case Form::MountModel:
        AppendIniLine(text, IniKeyLine(f.key, ModelText(*std::get<Integer*>(f.target), race, MountGroupStart(race))));
        break;
      case Form::Vector: {
        const D3DVECTOR& v = *std::get<D3DVECTOR*>(f.target);
        AppendIniLine(text, f.key);
        AppendIniLine(text, ComponentText(v.x) + "," + ComponentText(v.y) + "," + ComponentText(v.z));
        break;
      }
    }
  }
}

std::string DesignText(EnemyDesign& d) {
  std::string text;
  AppendIniLine(text, "[STATS]");
  WriteBlock(text, StatsBlock(d), d.Race);
  AppendIniLine(text, "[STATS-END]");
  AppendIniLine(text, "");
  for (Long i = 1; i <= d.Hangar.Upper(); ++i) {
    AppendIniLine(text, "[HANGAR]");
    WriteBlock(text, SquadronBlock(d.Hangar[i]), d.Race);
    AppendIniLine(text, "[HANGAR-END]");
    AppendIniLine(text, "");
  }
  for (Long i = 1; i <= d.Turrets.Upper(); ++i) {
    EnemyTurret& t = d.Turrets[i];
    AppendIniLine(text, "[TURRET]");
    WriteBlock(text, TurretBlock(t), d.Race);
    AppendIniLine(text, "");
    AppendIniLine(text, "[GRAPHIC]");
    WriteBlock(text, GraphicBlock(t.Graphic), d.Race);
    AppendIniLine(text, "[GRAPHIC-END]");
    AppendIniLine(text, "");
    AppendIniLine(text, "[WEAPON]");
    WriteBlock(text, WeaponBlock(t.Weapon), d.Race);
    AppendIniLine(text, "[WEAPON-END]");
    AppendIniLine(text, "[TURRET-END]");
    AppendIniLine(text, "");
  }
  return text;
}

// ---- Reader -------------------------------------------------------------------------------------

// A number for a Single field: out-of-range values saturate, a NaN reads 0.
Single ToSingle(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<Single>(std::fmax(-FLT_MAX, std::fmin(value, FLT_MAX)));
}

void StoreNumber(const Target& target, double value) {
  if (auto p = std::get_if<Integer*>(&target)) **p = RoundInt(value);
  else if (auto p = std::get_if<Single*>(&target)) **p = ToSingle(value);
}

// "Position" and "Rotation": the next three numbers of the file, separated by commas or line
// ends; the end of the file leaves the rest as they are.
void ReadVector(IniTextFile& file, D3DVECTOR& v) {
  for (Single* component : {&v.x, &v.y, &v.z}) {
    std::string field;
    if (!ReadIniField(file, field)) return;
    *component = ToSingle(ParseIniNumber(field));
  }
}

void ApplyField(const Field& f, const std::string& line, IniTextFile& file, Integer race) {
  bool ok = true;  // a line ending at its "=" simply reads as empty
  switch (f.form) {
    case Form::Number: StoreNumber(f.target, IniNumber(line, ok)); break;
    case Form::TextNumber: {
      double value = 0;
      if (!ParseStrictNumber(IniString(line, ok), value)) value = 0;
      StoreNumber(f.target, value);
      break;
    }
    case Form::Bool: *std::get<bool*>(f.target) = IniBool(line, ok); break;
    case Form::Text: *std::get<std::string*>(f.target) = IniString(line, ok); break;
    case Form::RaceWord:
    case Form::ClassWord:
    case Form::AIModeWord:
      if (Integer code = CodeOf(WordsOf(f.form), IniString(line, ok))) *std::get<Integer*>(f.target) = code;
      break;
    case Form::SquadronWord: *std::get<Integer*>(f.target) = CodeOf(kSquadronWords, IniString(line, ok)); break;
    case Form::ShipModel:
    case Form::MountModel:
      if (race >= 1 && race <= 3) {
        Integer start = f.form == Form::ShipModel ? ShipGroupStart(race) : MountGroupStart(race);
        *std::get<Integer*>(f.target) = ClampToInteger(Long{RoundInt(IniNumber(line, ok))} + start);
      }
      break;
    case Form::Vector: ReadVector(file, *std::get<D3DVECTOR*>(f.target)); break;
  }
}

// Applies the first field of the block, in its read order, whose key the line holds.
void ApplyLine(const Block& block, const std::string& line, IniTextFile& file, Integer race) {
  const size_t count = block.readOrder.empty() ? block.fields.size() : block.readOrder.size();
  for (size_t i = 0; i < count; ++i) {
    const Field& f = block.fields[block.readOrder.empty() ? i : static_cast<size_t>(block.readOrder[i])];
    if (LineHasKey(line, f.key)) {
      ApplyField(f, line, file, race);
      return;
    }
  }
}

// Reads lines up to endLine or the end of the file.
void ReadBlock(IniTextFile& file, const Block& block, const char* endLine, const Integer& race) {
  std::string line;
  while (ReadIniLine(file, line) && line != endLine) ApplyLine(block, line, file, race);
}

void ResetDesign(EnemyDesign& d) {
  d.AIMode = 1;
  d.Race = 1;
  d.Class = 1;
  d.Name.clear();
  d.Model = GeomTerranFighter;
  d.Wave = 1;
  d.Value = d.ValueLvl = 0;
  d.Hull = 10;
  d.HullLvl = 0;
  d.Armour = 0;
  d.ArmrLvl = 0;
  d.Shield = 0;
  d.ShldLvl = 0;
  d.ShldStr = 0;
  d.ShldStrLvl = 0;
  d.Speed = 0.01f;
  d.RotSpeed = 0.01f;
  d.Turrets.Clear();
  d.Hangar.Clear();
}

void ReadTurret(IniTextFile& file, EnemyDesign& d) {
  EnemyTurret& t = d.Turrets[d.Turrets.Append()];
  t.Scale = 0.1f;
  t.Model = MountGroupStart(1);
  t.Arc = 60;
  t.LvlMin = 1;
  t.LvlMax = -1;
  const Block block = TurretBlock(t);
  std::string line;
  while (ReadIniLine(file, line) && line != "[TURRET-END]") {
    switch (MatchIniKey(line, {"[GRAPHIC]", "[WEAPON]"})) {
      case 0: {
        Graphic g;
        g.Colour = -1;
        g.Saturation = 1.0f;
        g.Size = 1.0f;
        ReadBlock(file, GraphicBlock(g), "[GRAPHIC-END]", d.Race);
        t.Graphic = g;
        break;
      }
      case 1: {
        Weapon w;
        w.HP = -1;
        w.Type = -1;
        w.UpdateTime = -1;
        ReadBlock(file, WeaponBlock(w), "[WEAPON-END]", d.Race);
        t.Weapon = w;
        break;
      }
      default: ApplyLine(block, line, file, d.Race);
    }
  }
}
}  // namespace

std::string DesignFileName(Integer slot) {
  std::string digits = std::to_string(slot);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits + ".nme";
}

bool SaveDesign(const std::string& fileName) {
  return WriteFileAtomically(DevPath + fileName, DesignText(CurrentDesign));
}

bool LoadDesign(const std::string& fileName) {
  IniTextFile file;
  if (!OpenIniText(file, DevPath + fileName)) return false;
  EnemyDesign& d = CurrentDesign;
  std::string line;
  while (ReadIniLine(file, line)) {
    if (line == "[STATS]") {
      ResetDesign(d);
      ReadBlock(file, StatsBlock(d), "[STATS-END]", d.Race);
    } else if (line == "[HANGAR]") {
      HangarSquadron& s = d.Hangar[d.Hangar.Append()];
      s.Type = 1;
      s.Flight = 1;
      s.Squadron = 0;
      s.UpdateTime = 30000;
      ReadBlock(file, SquadronBlock(s), "[HANGAR-END]", d.Race);
    } else if (line == "[TURRET]") {
      ReadTurret(file, d);
    }
  }
  return true;
}

bool ReadDesignName(const std::string& fileName, std::string& name) {
  name.clear();
  IniTextFile file;
  if (!OpenIniText(file, DevPath + fileName)) return false;
  std::string line;
  for (int i = 0; i < 3; ++i)
    if (!ReadIniLine(file, line)) return true;  // fewer than three lines: no name
  bool ok = true;
  name = IniString(line, ok);
  return true;
}
