// Text sources: the line format shared by "Kalvyn.ini", "KalvynTech.ini" and the ".nme" design
// files, and the small readers and formatters every loader and writer of them uses.
//
// Lines end in CR LF when written; readers accept CR LF and LF. A section or end line
// ("[SETTINGS]", "[COMMON-END]") is recognised only when the whole line equals it. A key line is
// a key, TABs, "=", one separator column and the value text: readers ignore the key part and skip
// exactly one character after the first "=", so every written value begins with a blank.
// Keys are found by a case-insensitive substring test over the whole line (key and value), in a
// fixed order per block, first match wins: data must not hold an earlier key of its block.
// Field lines hold comma-separated values read one by one, across line ends.
//
// Numbers never depend on the locale: "." is the decimal point, nothing else.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

struct IniTextFile {
  std::string path;
  std::vector<std::string> lines;  // without their line ends
  size_t next = 0;                 // the next whole line to read
  std::string rest;                // what is left of a line that fields were taken from
  bool inLine = false;             // rest is pending
  bool failed = false;             // a read failed: the load step fails
};

// Loads the whole text; false (and failed set) when it cannot be read.
bool OpenIniText(IniTextFile& file, const std::string& path);
// The next line (or the unread rest of a line that fields were taken from); false at the end
// of the file, which the caller treats as the end of its loop or as a failure.
bool ReadIniLine(IniTextFile& file, std::string& line);
bool AtIniEnd(const IniTextFile& file);
// Lines not read yet (a pending rest of a line counts as one).
size_t RemainingIniLines(const IniTextFile& file);

// Line readers: read the next line and interpret it. At the end of the file, or for a line that
// ends right after its "=", they set failed. A line without "=" gives 0, "" or false.
double ReadIniNumber(IniTextFile& file);
std::string ReadIniString(IniTextFile& file);
bool ReadIniBool(IniTextFile& file);

// Line interpreters for a line already read. ok becomes false (and stays so) when the line ends
// right after its "=".
bool IniValueText(const std::string& line, std::string& value, bool& ok);  // false: no "="
double IniNumber(const std::string& line, bool& ok);
std::string IniString(const std::string& line, bool& ok);
bool IniBool(const std::string& line, bool& ok);  // true only for the value text "True"
// The value text converted strictly: the whole text must be a number (blanks around it allowed).
bool IniStrictNumber(const std::string& line, double& value, bool& ok);

// The next comma-separated field, across line ends (blank lines are passed over); blanks before
// it are skipped. False at the end of the file.
bool ReadIniField(IniTextFile& file, std::string& field);

// Numbers. The lenient reading ignores blanks, TABs and line feeds anywhere, reads an optional
// sign, digits, an optional "." with digits and an optional exponent (E, sign, digits), or "&H"
// hexadecimal / "&O" octal, stopping at the first character that cannot continue it; 0 when the
// text does not begin with a number. A number too large for a double gives an infinity, which
// every conversion below refuses.
double ParseIniNumber(std::string_view text);
bool ParseStrictNumber(std::string_view text, double& value);
// Conversions to a field's type: half-to-even for whole numbers; false when out of range.
bool IniToInteger(double value, Integer& out);
bool IniToLong(double value, Long& out);
bool IniToSingle(double value, Single& out);

// Case-insensitive substring test of a key against the whole line.
bool LineHasKey(std::string_view line, std::string_view key);
// Index of the first key in order that the line holds, -1 for none.
int MatchIniKey(std::string_view line, std::initializer_list<std::string_view> keys);

// The plain decimal form: 7 significant digits for a Single, 15 for a Double, no trailing zeros,
// no "." for whole values, no zero before the "." (.25), exponent form (1.5E+07, 2E-06) for very
// large or small magnitudes, and a blank before a non-negative number or "-" before a negative.
std::string FormatPlainNumber(Single value);
std::string FormatPlainNumber(Double value);
std::string FormatPlainNumber(Long value);
// The value text of a number on a key line: always a blank first and a digit before the ".":
// " 0", " 0.25", " -0.25", " -1.5", " 12".
std::string FormatIniNumber(Single value);
std::string FormatIniNumber(Double value);
std::string FormatIniNumber(Long value);

// Writers: a key line is the key, one TAB (two when the key is shorter than 8 characters), "="
// and the value text; AppendIniLine adds CR LF.
std::string IniKeyLine(std::string_view key, std::string_view valueText);
void AppendIniLine(std::string& text, std::string_view line);
