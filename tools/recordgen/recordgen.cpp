// Compiles the text sources of content/ into the game's small data files:
//   keycodes: the key-code table "KeyCode.dat" (128-byte records; record k the text typed by
//             key code k, record 211 + k the same key with Shift)
//   errors:   the display error table "ddErrors.dat" (comma-separated text records: code,
//             number, hexadecimal number, id, description)
//   messages: the message file "Kalvyn.msg" (500-byte records of a 16-bit length and the text)
// A message is laid out for the panel that shows it: the panel cuts the text into rows of its
// column count, so every row but the last is padded with blanks to the full width.
//
// Usage: kalvyn_recordgen keycodes|errors|messages <source> <output>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/initext.h"
#include "core/records.h"
#include "platform/files.h"

namespace {

[[noreturn]] void Fail(const std::string& source, size_t line, const std::string& why) {
  std::fprintf(stderr, "%s:%zu: %s\n", source.c_str(), line, why.c_str());
  std::exit(1);
}

// The source's lines without their CR LF or LF ending.
std::vector<std::string> ReadSource(const std::string& source) {
  IniTextFile text;
  if (!OpenIniText(text, source)) Fail(source, 0, "cannot read");
  return std::move(text.lines);
}

// The text without blanks and TABs at both ends.
std::string TrimBlanks(const std::string& text) {
  size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

// True when every byte is printable 7-bit ASCII (the game's texts are single bytes).
bool IsPlainAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}

bool ParseInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// Source lines: key code, TAB, text without Shift, TAB, text with Shift. The word SPACE stands
// for a blank and an empty field for a key that types nothing.
int CompileKeyCodes(const std::string& source, const std::string& output) {
  const std::vector<std::string> lines = ReadSource(source);
  RecordFile file;
  CreateRecordFile(file, output, 128);
  // Every key of the table exists in the file, typing nothing unless the source says otherwise.
  for (int record = 1; record <= 422; ++record) PutString(file, record, "");
  std::vector<bool> seen(212, false);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    long long code;
    if (f.size() != 3 || !ParseInt(f[0], code) || code < 1 || code > 211)
      Fail(source, n + 1, "expected: code 1..211, TAB, text, TAB, shifted text");
    if (seen[code]) Fail(source, n + 1, "key code listed twice");
    seen[code] = true;
    for (int shifted = 0; shifted < 2; ++shifted) {
      std::string text = f[1 + shifted] == "SPACE" ? " " : f[1 + shifted];
      if (text.size() > 1 || !IsPlainAscii(text)) Fail(source, n + 1, "a key types at most one plain character");
      PutString(file, static_cast<Long>(code) + 211 * shifted, text);
    }
  }
  return CloseRecordFile(file) ? 0 : 1;
}

// Source lines: code | number offset | description. The number is the display layer's failure
// number: its facility base plus the offset, as a negative 32-bit result; the identifier is the
// offset. The last line is the catch-all that a failure without its own record reports.
int CompileErrors(const std::string& source, const std::string& output) {
  const std::vector<std::string> lines = ReadSource(source);
  constexpr unsigned long long kFacility = 0x8A7F0000ull;
  std::string out;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '|')) f.push_back(TrimBlanks(part));
    long long offset;
    if (f.size() != 3 || !ParseInt(f[1], offset) || offset < 1 || offset > 0xFFFF)
      Fail(source, n + 1, "expected: CODE | offset 1..65535 | description");
    if (!IsPlainAscii(f[0] + f[2]) || f[2].find('"') != std::string::npos || f[0].find(',') != std::string::npos)
      Fail(source, n + 1, "plain text without double quotes expected");
    const unsigned long long word = kFacility + static_cast<unsigned long long>(offset);
    const long long number = static_cast<long long>(word) - 0x100000000ll;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%llX", word);
    AppendIniLine(out, "\"" + f[0] + "\"," + std::to_string(number) + ",\"" + hex + "\"," + std::to_string(offset) +
                           ",\"" + f[2] + "\"");
  }
  return WriteFileAtomically(output, out) ? 0 : 1;
}

// Lays out paragraphs for a panel of cols x rows: each paragraph starts on a new row, words wrap
// at the width, and every row but the last is padded with blanks.
std::string LayOut(const std::vector<std::string>& paragraphs, size_t cols, size_t rows, const std::string& source,
                   size_t line) {
  std::vector<std::string> out;
  for (const std::string& p : paragraphs) {
    if (p.empty()) {
      out.push_back("");
      continue;
    }
    std::istringstream words(p);
    std::string word, row;
    while (words >> word) {
      if (word.size() > cols) Fail(source, line, "word longer than a row: " + word);
      if (row.empty()) row = word;
      else if (row.size() + 1 + word.size() <= cols) row += " " + word;
      else {
        out.push_back(row);
        row = word;
      }
    }
    out.push_back(row);
  }
  if (out.size() > rows)
    Fail(source, line, "text needs " + std::to_string(out.size()) + " rows, the panel shows " + std::to_string(rows));
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    text += out[i];
    if (i + 1 < out.size()) text.append(cols - out[i].size(), ' ');
  }
  return text;
}

// Source: "@<record> box" (40 x 3, question and notice boxes) or "@<record> panel" (50 x 8,
// briefings, descriptions and lessons), then the text lines up to the next "@". Each text line
// is a paragraph; an empty line between text lines leaves an empty row.
int CompileMessages(const std::string& source, const std::string& output) {
  const std::vector<std::string> lines = ReadSource(source);
  RecordFile file;
  CreateRecordFile(file, output, 500);
  std::vector<bool> seen;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& head = lines[i];
    if (head.empty() || head[0] == '#') {
      ++i;
      continue;
    }
    if (head[0] != '@') Fail(source, i + 1, "expected a record header @<number> box|panel");
    const size_t headLine = i + 1;
    const size_t blank = head.find(' ');
    long long record;
    if (blank == std::string::npos || !ParseInt(head.substr(1, blank - 1), record) || record < 1 || record > 32767)
      Fail(source, headLine, "bad record number");
    const std::string kind = TrimBlanks(head.substr(blank + 1));
    size_t cols, rows;
    if (kind == "box") cols = 40, rows = 3;
    else if (kind == "panel") cols = 50, rows = 8;
    else Fail(source, headLine, "panel kind must be box or panel");
    if (static_cast<size_t>(record) < seen.size() && seen[record]) Fail(source, headLine, "record defined twice");
    if (seen.size() <= static_cast<size_t>(record)) seen.resize(record + 1, false);
    seen[record] = true;
    std::vector<std::string> paragraphs;
    for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '@'); ++i) {
      if (!lines[i].empty() && lines[i][0] == '#') continue;
      if (!IsPlainAscii(lines[i])) Fail(source, i + 1, "texts are plain single-byte characters");
      paragraphs.push_back(TrimBlanks(lines[i]));
    }
    while (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
    while (!paragraphs.empty() && paragraphs.front().empty()) paragraphs.erase(paragraphs.begin());
    const std::string text = LayOut(paragraphs, cols, rows, source, headLine);
    if (!PutString(file, static_cast<Long>(record), text)) Fail(source, headLine, "text too long for a record");
  }
  return CloseRecordFile(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kalvyn_recordgen keycodes|errors|messages <source> <output>\n");
    return 2;
  }
  const std::string what = argv[1];
  if (what == "keycodes") return CompileKeyCodes(argv[2], argv[3]);
  if (what == "errors") return CompileErrors(argv[2], argv[3]);
  if (what == "messages") return CompileMessages(argv[2], argv[3]);
  std::fprintf(stderr, "kalvyn_recordgen: unknown file kind %s\n", argv[1]);
  return 2;
}
