// Field lists shared by the data-table readers and writers (private to the data tables).
//
// A text-source block is a list of IniField entries in the block's test order: the reader acts
// on the first key a line holds, the writer writes one key line per entry in the same order, so
// one list drives both. The record-file blocks are transfer templates run once with a
// RecordWriter and once with a RecordReader (a TableReader for the technology and design tables).
//
// Values that later index a table, count something or pick a branch are brought into their
// range when a table is loaded, from either source, so a damaged file cannot send a lookup
// outside its table; each table's loader says which.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/designs.h"
#include "core/initext.h"
#include "core/records.h"
#include "core/tech.h"
#include "core/weapon.h"

// How a key's value text becomes the field: the leading number (Lenient), the whole text as a
// number (Strict), the number times 5 (weapon ranges), or an icon corner with its partner
// 0.125 further on (IconU, IconV).
enum class IniConvert { Lenient, Strict, TimesFive, IconU, IconV };

using IniTarget = std::variant<Integer*, Long*, Single*, bool*, std::string*, List<Integer>*, IconRect*>;

struct IniField {
  std::string_view key;
  IniTarget target;
  IniConvert convert = IniConvert::Lenient;
};
using IniFields = std::vector<IniField>;

// Index of the first field whose key the line holds, -1 for none.
int MatchIniField(std::string_view line, const IniFields& fields);
// Stores the line's value into the field. A list field's key line gives the count; its numbers
// follow as fields on the next lines. False when the value fails (not a number where one is
// required, out of range, "=" at the end of the line, the file ends inside a list).
bool ApplyIniField(const IniField& field, const std::string& line, IniTextFile& file);
// Reads lines up to the exact endLine, applying the first matching field of each. False when a
// value fails or, with endRequired, when the file ends first (otherwise the end of the file
// simply ends the block).
bool ReadIniBlock(IniTextFile& file, std::string_view endLine, const IniFields& fields, bool endRequired = true);
// Appends one key line per field (and the number line of a list).
void AppendIniFields(std::string& text, const IniFields& fields);
// Writes text to path through a temporary file beside it ("KalvynTemp.ini" for "Kalvyn.ini").
bool WriteTextFileAtomically(const std::string& path, const std::string& text);

// n with at least three digits, zero-padded: "007" (row keys, design numbers).
std::string ThreeDigits(Long n);

// The "[GRAPHIC]" and "[WEAPON]" blocks of the technology and design text sources.
IniFields GraphicIniFields(Graphic& graphic);
IniFields WeaponIniFields(Weapon& weapon);

// The same blocks in the compiled files.
template <typename IO>
void TransferGraphic(IO& io, Graphic& g) {
  io.Value(g.GFX);
  io.Value(g.Colour);
  io.Value(g.Saturation);
  io.Value(g.Size);
}

template <typename IO>
void TransferWeapon(IO& io, Weapon& w) {
  io.Value(w.Arc);
  io.Value(w.ArmrDmg);
  io.Value(w.Damage);
  io.Value(w.DropOff);
  io.Value(w.EMP);
  io.Value(w.HP);
  io.Value(w.ION);
  io.Value(w.Penetration);
  io.Value(w.Radius);
  io.Value(w.Range);
  io.Value(w.Seek);
  io.Value(w.Speed);
  io.Value(w.Type);
  io.Value(w.UpdateTimer);
  io.Value(w.UpdateTime);
}

// An icon is one 16-byte record of four Singles.
template <typename IO>
void TransferIcon(IO& io, IconRect& icon) {
  Single v[4] = {icon.U1, icon.V1, icon.U2, icon.V2};
  io.Singles(v, 4);
  icon = {v[0], v[1], v[2], v[3]};
}

// The reader of the technology and design tables: a Single that is NaN or infinite reads as 0,
// the value of a fresh record (the text sources cannot hold one).
struct TableReader : RecordReader {
  using RecordReader::Value;
  void Value(Single& v) {
    RecordReader::Value(v);
    v = FiniteOr(v, 0);
  }
  void Value(D3DVECTOR& v) {
    RecordReader::Value(v);
    v = {FiniteOr(v.x, 0), FiniteOr(v.y, 0), FiniteOr(v.z, 0)};
  }
  void Singles(Single* v, int count) {
    RecordReader::Singles(v, count);
    for (int i = 0; i < count; ++i) v[i] = FiniteOr(v[i], 0);
  }
};

// Range helpers of the loaders.
template <typename T>
void KeepWithin(T& value, T low, T high) {
  value = std::clamp(value, low, high);
}
template <typename T>
void KeepNotNegative(T& value) {
  if (value < 0) value = 0;
}
void BringGraphicIntoRange(Graphic& graphic);  // GFX not negative
void BringWeaponIntoRange(Weapon& weapon);     // Type -1 .. 6
// Level limits, stock limits, model, graphic and ordnance numbers not negative; the shots' blocks.
void BringTechIntoRange(TechCatalog& catalog);
// AIMode 1 .. 5, Race 1 .. 3, Class 1 .. 6, model rows and graphic numbers not negative, a
// squadron's craft type 0 .. 2 and its counts not negative; the shots' blocks.
void BringDesignIntoRange(EnemyDesign& design);

// Opens a compiled table for reading: it must exist and hold at least one record; lists in it
// may not claim more elements than the file has records left.
bool OpenCompiledTable(RecordFile& file, const std::string& path);
// After reading a compiled table: false when anything failed or a value lay beyond its end.
bool CloseCompiledTable(RecordFile& file);
