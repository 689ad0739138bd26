// Content validator, data records: the message file holds every record the game shows and each
// fits its panel; the key-code table types the US layout; the display error table ends with
// its catch-all.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "content_files.h"
#include "platform/files.h"

namespace {

struct Panel {
  int first, last;
  size_t cols, rows;
};

// The records the game reads and the panel each is shown in.
const std::vector<Panel> kUsedRecords = {
    {1, 1, 40, 3},     {3, 4, 40, 3},     {5, 8, 50, 8},     {9, 9, 40, 3},     {100, 100, 40, 3},
    {101, 104, 50, 8}, {109, 109, 40, 3}, {110, 213, 50, 8}, {220, 226, 40, 3},
};

}  // namespace

TEST(ContentRecords, EveryUsedMessageIsPresentAndFitsItsPanel) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(GameFile("Data/Kalvyn.msg"), bytes, FileKind::Table));
  for (const Panel& p : kUsedRecords)
    for (int n = p.first; n <= p.last; ++n) {
      const std::string text = FixedRecord(bytes, 500, n);
      EXPECT_FALSE(text.empty()) << "message " << n << " is empty";
      EXPECT_LE(text.size(), p.cols * p.rows) << "message " << n << " does not fit " << p.cols << " x " << p.rows;
      for (unsigned char c : text) EXPECT_TRUE(c >= 32 && c < 127) << "message " << n;
      // A panel row never starts with the blank that ended the previous row's word.
      for (size_t row = p.cols; row < text.size(); row += p.cols) {
        if (text[row - 1] != ' ') {
          EXPECT_NE(text[row], ' ') << "message " << n << " row " << row / p.cols + 1;
        }
      }
    }
}

TEST(ContentRecords, KeyCodesTypeTheUsLayoutAndNothingForControlKeys) {
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(GameFile("Data/KeyCode.dat"), bytes, FileKind::Table));
  ASSERT_EQ(bytes.size(), 422u * 128);
  struct Key {
    int code;
    const char *plain, *shifted;
  };
  for (const Key& k : {Key{2, "1", "!"}, Key{16, "q", "Q"}, Key{30, "a", "A"}, Key{44, "z", "Z"}, Key{12, "-", "_"},
                       Key{53, "/", "?"}, Key{57, " ", " "}, Key{41, "`", "~"}, Key{43, "\\", "|"}}) {
    EXPECT_EQ(FixedRecord(bytes, 128, k.code), k.plain) << k.code;
    EXPECT_EQ(FixedRecord(bytes, 128, 211 + k.code), k.shifted) << k.code;
  }
  // Escape, Backspace, Tab, Return, Ctrl, the Shifts, Alt, Caps Lock, F1-F10, F11, F12, the
  // cursor and editing keys, Pause: nothing in either half.
  std::vector<int> silent = {1, 14, 15, 28, 29, 42, 54, 56, 58, 87, 88, 156, 157, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211};
  for (int f = 59; f <= 68; ++f) silent.push_back(f);
  for (int code : silent) {
    EXPECT_EQ(FixedRecord(bytes, 128, code), "") << code;
    EXPECT_EQ(FixedRecord(bytes, 128, 211 + code), "") << code;
  }
}

TEST(ContentRecords, DisplayErrorTableHasFiveFieldsPerRecordAndACatchAllLast) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(GameFile("Data/ddErrors.dat"), text, FileKind::Table));
  std::istringstream lines(text);
  std::string line, last;
  int count = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++count;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else field += c;
    }
    fields.push_back(field);
    ASSERT_EQ(fields.size(), 5u) << line;
    const long long number = std::stoll(fields[1]);
    EXPECT_LT(number, 0) << line;
    EXPECT_EQ(std::stoull(fields[2], nullptr, 16), static_cast<unsigned long long>(number) & 0xFFFFFFFFull) << line;
    last = fields[0];
  }
  EXPECT_GT(count, 10);
  EXPECT_EQ(last, "DISPLAYERR_GENERIC");
}
