// Field lists of the data tables: applying key lines to fields, writing them back, and the
// shared weapon and graphic blocks.
#include "core/datafields.h"

#include <cstdio>

#include "platform/files.h"

namespace {
// Gets the number behind a key line for ApplyIniField. False means the text did not pass as a
// number; whether it fits the field's type is checked by the caller's IniTo... call.
bool NumberOf(const IniField& field, const std::string& line, double& value) {
  bool ok = true;
  if (field.convert == IniConvert::Strict) {
    IniStrictNumber(line, value, ok);
    return ok;
  }
  value = IniNumber(line, ok);
  // Scaled here, while still a double, so that the caller's range check sees the stored value: a
  // text value of 300 becomes 1500.
  if (field.convert == IniConvert::TimesFive) value *= 5.0;
  return ok;
}

// The key line's number is the count; the numbers follow as fields. The list grows as they are
// read, so a damaged count cannot size it beyond what the file holds.
bool ReadIntegerList(List<Integer>& list, const std::string& line, IniTextFile& file) {
  bool ok = true;
  Integer count = 0;
  // A failed, out-of-range or negative count returns before Clear, so the list then keeps its old
  // elements. A count of 0 empties it.
  if (!IniToInteger(IniNumber(line, ok), count) || !ok || count < 0) return false;
  list.Clear();
  for (Integer i = 1; i <= count; ++i) {
    std::string text;
    Integer value = 0;
    // A failure here leaves the elements read so far in the list, so the caller has to give up the
    // whole load.
    if (!ReadIniField(file, text) || !IniToInteger(ParseIniNumber(text), value)) return false;
    list.Append(value);
  }
  return true;
}

// The writing counterpart of ApplyIniField: it picks the format by the target's type and must undo
// each conversion made on reading.
std::string ValueText(const IniField& field) {
  struct Formatter {
    const IniField& field;
    std::string operator()(Integer* v) const { return FormatIniNumber(static_cast<Long>(*v)); }
    std::string operator()(Long* v) const { return FormatIniNumber(*v); }
    std::string operator()(Single* v) const {
      // Undoes the factor of NumberOf: 1500 in memory is written as 300. Without it a range would
      // grow fivefold with each save and load.
      return FormatIniNumber(field.convert == IniConvert::TimesFive ? static_cast<Single>(*v / 5.0f) : *v);
    }
    std::string operator()(bool* v) const { return *v ? " True" : " False"; }
    std::string operator()(std::string* v) const { return " " + *v; }
    // Only the count goes on the key line; AppendIniFields adds the numbers on the line after it.
    std::string operator()(List<Integer>* v) const { return FormatIniNumber(v->Upper()); }
    // The far corner is not written, since reading derives it from this one.
    std::string operator()(IconRect* v) const { return FormatIniNumber(field.convert == IniConvert::IconV ? v->V1 : v->U1); }
  };
  return std::visit(Formatter{field}, field.target);
}
}  // namespace

int MatchIniField(std::string_view line, const IniFields& fields) {
  // The first match wins, so the order of the list decides when a line holds more than one key.
  for (size_t i = 0; i < fields.size(); ++i)
    if (LineHasKey(line, fields[i].key)) return static_cast<int>(i);
  return -1;
}

bool ApplyIniField(const IniField& field, const std::string& line, IniTextFile& file) {
  struct Applier {
    const IniField& field;
    const std::string& line;
    IniTextFile& file;
    bool operator()(Integer* v) const {
      double value;
      return NumberOf(field, line, value) && IniToInteger(value, *v);
    }
    bool operator()(Long* v) const {
      double value;
      return NumberOf(field, line, value) && IniToLong(value, *v);
    }
    bool operator()(Single* v) const {
      double value;
      return NumberOf(field, line, value) && IniToSingle(value, *v);
    }
    bool operator()(bool* v) const {
      bool ok = true;
      *v = IniBool(line, ok);
      return ok;
    }
    bool operator()(std::string* v) const {
      bool ok = true;
      *v = IniString(line, ok);
      return ok;
    }
    bool operator()(List<Integer>* v) const { return ReadIntegerList(*v, line, file); }
    bool operator()(IconRect* v) const {
      double value;
      // Parsed into a local first, so a bad value leaves the icon untouched. With IconV, 0.25
      // gives V1 = 0.25 and V2 = 0.375 and leaves the U pair to its own field.
      Single corner;
      if (!NumberOf(field, line, value) || !IniToSingle(value, corner)) return false;
      if (field.convert == IniConvert::IconV) {
        v->V1 = corner;
        v->V2 = corner + 0.125f;
      } else {
        v->U1 = corner;
        v->U2 = corner + 0.125f;
      }
      return true;
    }
  };
  return std::visit(Applier{field, line, file}, field.target);
}

bool ReadIniBlock(IniTextFile& file, std::string_view endLine, const IniFields& fields, bool endRequired) {
  std::string line;
  for (;;) {
    if (!ReadIniLine(file, line)) return !endRequired;
    // Compared whole and before the key search, so an end line is not taken for a field.
    if (line == endLine) return true;
    int index = MatchIniField(line, fields);
    // A line without a known key is skipped. On a failure the fields applied earlier in the block
    // keep their new values.
    if (index >= 0 && !ApplyIniField(fields[static_cast<size_t>(index)], line, file)) return false;
  }
}

void AppendIniFields(std::string& text, const IniFields& fields) {
  for (const IniField& field : fields) {
    AppendIniLine(text, IniKeyLine(field.key, ValueText(field)));
    // An empty list gets no number line, because ReadIntegerList reads nothing after a count of 0.
    // The values 4, 7 and 9 give a count of 3 and then "4,7,9".
    if (auto* list = std::get_if<List<Integer>*>(&field.target); list && (*list)->Upper() > 0) {
      std::string numbers;
      for (Long i = 1; i <= (*list)->Upper(); ++i) {
        if (i > 1) numbers += ',';
        numbers += std::to_string((**list)[i]);
      }
      AppendIniLine(text, numbers);
    }
  }
}

bool WriteTextFileAtomically(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, text, TemporaryFileFor(path));
}

std::string ThreeDigits(Long n) {
  char buffer[16];
  // The width is a minimum, so 7 gives "007" and 1234 stays "1234".
  std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(n));
  return buffer;
}

// The entries point into g, so the list must not be used after g is gone.
IniFields GraphicIniFields(Graphic& g) {
  return {{"GFX", &g.GFX},
          {"Colour", &g.Colour, IniConvert::Strict},
          {"Saturation", &g.Saturation, IniConvert::Strict},
          {"Size", &g.Size, IniConvert::Strict}};
}

// Points into w as GraphicIniFields does into its graphic. UpdateTimer has no key here although
// TransferWeapon stores it, so a text source leaves it at its starting value.
IniFields WeaponIniFields(Weapon& w) {
  return {{"HP", &w.HP},
          {"Type", &w.Type, IniConvert::Strict},
          {"Damage", &w.Damage, IniConvert::Strict},
          {"Radius", &w.Radius, IniConvert::Strict},
          {"Seek", &w.Seek},
          {"Speed", &w.Speed},
          {"Arc", &w.Arc},
          {"Range", &w.Range, IniConvert::TimesFive},
          {"DropOff", &w.DropOff},
          {"Penetration", &w.Penetration},
          {"EMP", &w.EMP},
          {"ION", &w.ION},
          {"ArmrDmg", &w.ArmrDmg},
          {"UpdateTime", &w.UpdateTime}};
}

void BringGraphicIntoRange(Graphic& graphic) { KeepNotNegative(graphic.GFX); }

void BringWeaponIntoRange(Weapon& weapon) {
  // An unknown type is moved to the nearer end of the range and does not fail the load.
  KeepWithin<Integer>(weapon.Type, WeaponBeamNoDamage, WeaponGravityWell);
}

bool OpenCompiledTable(RecordFile& file, const std::string& path) {
  if (!OpenRecordFileForReading(file, path, 128) || file.bytes.empty()) return false;
  // Has to be set before the first list is read, since it is what limits the list counts.
  file.strict = true;
  return true;
}

bool CloseCompiledTable(RecordFile& file) {
  // Judged before the close, as both flags describe the reads just made.
  bool ok = !file.failed && !file.pastEnd;
  CloseRecordFile(file);
  return ok;
}
