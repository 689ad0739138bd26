// "ddErrors.dat": the table of platform error numbers and their texts that the start-up's failure
// report quotes. A text file of records of five fields (code, number, hexadecimal text, id,
// description) read by the list-input rules: fields end at a comma or a line end, a text field
// may stand in double quotes, blanks around a field are dropped. Read only on a failure; a
// missing or malformed file must never stop the report.
#include <charconv>

#include "core/paths.h"
#include "engine/graphics.h"
#include "platform/files.h"

namespace {

struct ListInput {
  const std::string& text;
  size_t pos = 0;

  bool IsBlank(char c) const { return c == ' ' || c == '\t'; }
  bool IsLineEnd(char c) const { return c == '\r' || c == '\n'; }

  void SkipBlanksAndLineEnds() {
    while (pos < text.size() && (IsBlank(text[pos]) || IsLineEnd(text[pos]))) ++pos;
  }
  bool MoreRecords() {
    SkipBlanksAndLineEnds();
    return pos < text.size();
  }
  // After a field: blanks, then one comma or one line end (CR LF or LF).
  void SkipDelimiter() {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) return;
    if (text[pos] == ',') {
      ++pos;
    } else if (text[pos] == '\r') {
      ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    } else if (text[pos] == '\n') {
      ++pos;
    }
  }
  bool Field(std::string& field) {
    SkipBlanksAndLineEnds();
    if (pos >= text.size()) return false;
    field.clear();
    if (text[pos] == '"') {
      size_t end = text.find('"', pos + 1);
      if (end == std::string::npos) return false;
      field = text.substr(pos + 1, end - pos - 1);
      pos = end + 1;
    } else {
      size_t end = pos;
      while (end < text.size() && text[end] != ',' && !IsLineEnd(text[end])) ++end;
      field = text.substr(pos, end - pos);
      while (!field.empty() && IsBlank(field.back())) field.pop_back();
      pos = end;
    }
    SkipDelimiter();
    return true;
  }
  bool Number(Long& value) {
    std::string field;
    if (!Field(field)) return false;
    if (field.empty()) {
      value = 0;
      return true;
    }
    const char* first = field.data();
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
  }
  bool Record(GraphicsError& record) {
    return Field(record.Code) && Number(record.Number) && Field(record.Hexadecimal) && Number(record.Id) &&
           Field(record.Description);
  }
};

}  // namespace

GraphicsError FindGraphicsError(Long number) {
  GraphicsError record;  // before the first record: empty texts and 0
  std::string bytes;
  if (number == 0 || !ReadWholeFile(DataPath + "ddErrors.dat", bytes, FileKind::Table)) return record;
  ListInput input{bytes};
  while (record.Number != number && input.MoreRecords()) {
    GraphicsError next;
    if (!input.Record(next)) break;  // a malformed or cut-off record ends the reading
    record = next;
  }
  return record;
}
