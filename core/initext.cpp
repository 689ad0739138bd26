// Text sources: reading lines, key-line values, comma-separated fields and key matching.
#include "core/initext.h"

#include "platform/files.h"

namespace {
// ASCII only: the C library's tolower follows the locale (a Turkish one maps 'I' elsewhere).
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool OpenIniText(IniTextFile& file, const std::string& path) {
  file = IniTextFile{};
  file.path = path;
  std::string bytes;
  if (!ReadWholeFile(path, bytes, FileKind::TextSource)) {
    file.failed = true;
    return false;
  }
  // Lines end at LF; a CR before it belongs to the line end. A last line without a line end
  // still counts; an empty text has no lines.
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    size_t stop = end == std::string::npos ? bytes.size() : end;
    size_t length = stop - start;
    if (length > 0 && bytes[stop - 1] == '\r') --length;
    file.lines.emplace_back(bytes, start, length);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

bool AtIniEnd(const IniTextFile& file) { return !file.inLine && file.next >= file.lines.size(); }

size_t RemainingIniLines(const IniTextFile& file) {
  return (file.next < file.lines.size() ? file.lines.size() - file.next : 0) + (file.inLine ? 1 : 0);
}

bool ReadIniLine(IniTextFile& file, std::string& line) {
  if (file.inLine) {
    file.inLine = false;
    line = std::move(file.rest);
    file.rest.clear();
    return true;
  }
  if (file.next >= file.lines.size()) return false;
  line = file.lines[file.next++];
  return true;
}

bool IniValueText(const std::string& line, std::string& value, bool& ok) {
  value.clear();
  size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  if (equals + 1 >= line.size()) {
    ok = false;  // the separator column is missing: the read fails
    return false;
  }
  value = line.substr(equals + 2);
  return true;
}

double IniNumber(const std::string& line, bool& ok) {
  std::string value;
  return IniValueText(line, value, ok) ? ParseIniNumber(value) : 0.0;
}

std::string IniString(const std::string& line, bool& ok) {
  std::string value;
  IniValueText(line, value, ok);
  return value;
}

bool IniBool(const std::string& line, bool& ok) {
  std::string value;
  return IniValueText(line, value, ok) && value == "True";
}

bool IniStrictNumber(const std::string& line, double& value, bool& ok) {
  std::string text;
  IniValueText(line, text, ok);
  if (!ParseStrictNumber(text, value)) {
    ok = false;
    return false;
  }
  return true;
}

double ReadIniNumber(IniTextFile& file) {
  std::string line;
  if (!ReadIniLine(file, line)) {
    file.failed = true;
    return 0.0;
  }
  bool ok = true;
  double value = IniNumber(line, ok);
  if (!ok) file.failed = true;
  return value;
}

std::string ReadIniString(IniTextFile& file) {
  std::string line;
  if (!ReadIniLine(file, line)) {
    file.failed = true;
    return {};
  }
  bool ok = true;
  std::string value = IniString(line, ok);
  if (!ok) file.failed = true;
  return value;
}

bool ReadIniBool(IniTextFile& file) {
  std::string line;
  if (!ReadIniLine(file, line)) {
    file.failed = true;
    return false;
  }
  bool ok = true;
  bool value = IniBool(line, ok);
  if (!ok) file.failed = true;
  return value;
}

bool ReadIniField(IniTextFile& file, std::string& field) {
  std::string line;
  size_t start = 0;
  for (;;) {
    if (!ReadIniLine(file, line)) return false;
    start = line.find_first_not_of(" \t");
    if (start != std::string::npos) break;  // blank lines hold no field
  }
  size_t comma = line.find(',', start);
  if (comma == std::string::npos) {
    field = line.substr(start);
  } else {
    field = line.substr(start, comma - start);
    // The rest of the line stays for the next field or line read; nothing is left after a
    // trailing comma.
    if (comma + 1 < line.size()) {
      file.rest = line.substr(comma + 1);
      file.inLine = true;
    }
  }
  return true;
}

bool LineHasKey(std::string_view line, std::string_view key) {
  if (key.empty()) return true;
  if (key.size() > line.size()) return false;
  for (size_t i = 0; i + key.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < key.size() && AsciiLower(line[i + k]) == AsciiLower(key[k])) ++k;
    if (k == key.size()) return true;
  }
  return false;
}

int MatchIniKey(std::string_view line, std::initializer_list<std::string_view> keys) {
  int index = 0;
  for (std::string_view key : keys) {
    if (LineHasKey(line, key)) return index;
    ++index;
  }
  return -1;
}

std::string IniKeyLine(std::string_view key, std::string_view valueText) {
  std::string line(key);
  line += key.size() >= 8 ? "\t" : "\t\t";
  line += '=';
  line += valueText;
  return line;
}

void AppendIniLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}
