/*
 * Checks how lines of INI text are taken apart and put together. Reading moves an IniTextFile
 * forward by lines or by comma-separated fields, and its failed flag reports a read past the last
 * line. Other functions work on one line or one number and report through a bool or an ok flag.
 * The formatter puts the separator column in front of a number and the reader drops that column
 * again, so the two sides have to change together.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>

#include <unistd.h>

#include "core/initext.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {
// Opens a file that holds exactly these bytes. The process id and the counter keep names apart
// between test processes and between calls. The file is deleted before the caller reads a line, so
// reading must not need the path again. The check is an EXPECT because gtest's ASSERT macros do
// not compile in a function that returns a value.
IniTextFile TextOf(const std::string& text) {
  static int counter = 0;
  std::string path = "/tmp/kalvyn-initext-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".ini";
  WriteTextFile(path, text);
  IniTextFile file;
  EXPECT_TRUE(OpenIniText(file, path));
  std::remove(path.c_str());
  return file;
}
}  // namespace

// One character after "=" is dropped whatever it is: "= 2.5" loses the space, "=2.5" loses the 2
// and leaves ".5". A separator with nothing behind it is a valid empty value.
TEST(IniText, TheCharacterAfterTheEqualsSignIsTheSeparatorColumn) {
  bool ok = true;
  EXPECT_EQ(IniNumber("Hull\t\t= 2.5", ok), 2.5);
  EXPECT_EQ(IniNumber("Hull\t\t=2.5", ok), 0.5);  // the 2 is taken for the separator
  EXPECT_EQ(IniString("Name\t\t= Hornet  ", ok), "Hornet  ");
  EXPECT_EQ(IniString("Name\t\t= ", ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(IniString("Name\t\t=", ok), "");
  EXPECT_FALSE(ok);  // a line ending at "=" fails the read
}

// Neither -1 nor 1 counts as true, and case and trailing blanks matter. "=True" is false because
// its T falls in the separator column, leaving "rue". A line without "=" is false too, and none of
// these is an error.
TEST(IniText, OnlyTheExactWordTrueIsTrue) {
  struct Case { const char* line; bool value; } cases[] = {
      {"Seek\t\t= True", true},  {"Seek\t\t= true", false}, {"Seek\t\t= -1", false},
      {"Seek\t\t= 1", false},    {"Seek\t\t= True ", false}, {"Seek\t\t=True", false},
      {"Seek\t\t= False", false}, {"no equals sign", false}};
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(IniBool(c.line, ok), c.value) << c.line;
    EXPECT_TRUE(ok);
  }
}

// The first call uses up the comment line and returns 0, so the second one reaches the 7. Callers
// cannot tell a skipped line from a stored 0 by the failed flag.
TEST(IniText, ALineWithoutEqualsReadsAsNothingAndIsConsumed) {
  IniTextFile file = TextOf("comment line\r\nKey\t\t= 7\r\n");
  EXPECT_EQ(ReadIniNumber(file), 0.0);
  EXPECT_EQ(ReadIniNumber(file), 7.0);
  EXPECT_FALSE(file.failed);
  EXPECT_EQ(ReadIniString(file), "");
  EXPECT_TRUE(file.failed);  // past the last line
}

// The result is the position of the first listed key found anywhere in the line, value included.
// "Hybrid" contains "id", so "ID" wins with 0, while "Fusion Reactor" lets the search go on to 1;
// "Embrace" contains "race" in the same way. List order therefore matters: "ValueLvl" has to stand
// before "Value", which is a part of it.
TEST(IniText, KeysMatchAsCaseBlindSubstringsInOrder) {
  EXPECT_EQ(MatchIniKey("UpgradeName\t= Hybrid Reactor", {"ID", "UpgradeName"}), 0);
  EXPECT_EQ(MatchIniKey("UpgradeName\t= Fusion Reactor", {"ID", "UpgradeName"}), 1);
  EXPECT_EQ(MatchIniKey("Name\t\t= Embrace", {"Race", "Name"}), 0);
  EXPECT_EQ(MatchIniKey("ShldSTR\t\t= 2", {"ShldStrLvl", "ShldStr"}), 1);
  EXPECT_EQ(MatchIniKey("ValueLvl\t= 75", {"ValueLvl", "Value"}), 0);
  EXPECT_EQ(MatchIniKey("nothing here", {"ValueLvl", "Value"}), -1);
  EXPECT_TRUE(LineHasKey("[graphic]", "[GRAPHIC]"));
}

TEST(IniText, FormatIniNumberAlwaysStartsWithTheSeparatorAndADigit) {
  struct Case { double value; const char* text; } doubles[] = {
      {0, " 0"},       {-1, " -1"},      {-0.5, " -0.5"},   {0.5, " 0.5"},  {12, " 12"},
      {-1.5, " -1.5"}, {0.25, " 0.25"}, {-0.25, " -0.25"}, {1.5, " 1.5"}, {-2.5, " -2.5"}};
  for (const auto& c : doubles) EXPECT_EQ(FormatIniNumber(c.value), c.text) << c.value;

  // Singles are written with at most seven significant digits: 12345678 becomes 1.234568E+07.
  struct SingleCase { Single value; const char* text; } singles[] = {
      {1.0f / 7.0f, " 0.1428571"}, {12.5f, " 12.5"},           {1.0e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"}, {1.5e-7f, " 1.5E-07"}, {-2.5e-9f, " -2.5E-09"},
      {0.002f, " 0.002"}, {-0.75f, " -0.75"}};
  for (const auto& c : singles) EXPECT_EQ(FormatIniNumber(c.value), c.text) << c.value;
  EXPECT_EQ(FormatIniNumber(Long{-32768}), " -32768");
  EXPECT_EQ(FormatIniNumber(Long{75}), " 75");

  // The plain form drops the zero before the point and lets a minus sign take the place of the
  // leading space.
  EXPECT_EQ(FormatPlainNumber(0.25f), " .25");
  EXPECT_EQ(FormatPlainNumber(-0.25f), "-.25");
  EXPECT_EQ(FormatPlainNumber(Long{-2}), "-2");
  EXPECT_EQ(FormatPlainNumber(1.5), " 1.5");
  EXPECT_EQ(FormatPlainNumber(1.5e-7f), " 1.5E-07");
}

TEST(IniText, EveryFormattedNumberReadsBackToItsValue) {
  // Values of at most seven significant digits come back exactly; any other Single comes back
  // within its seventh digit and then writes the same text again.
  const Single exact[] = {0, 1, -1, 0.5f, -0.5f, 1234.567f, 1.0e-7f, -3.0e-9f, 1.0e20f, -7.5e12f, 0.0001f, 65535.0f, 3.4e38f};
  const Single inexact[] = {1.0f / 3.0f, -2.0f / 3.0f, 3.14159265f, 1.0f / 7000.0f};
  // No space is added after "=" here, because the formatted text brings its own; without it the
  // reader would drop the first digit or the sign.
  auto readBack = [](Single v) {
    bool ok = true;
    Single back = 0;
    EXPECT_TRUE(IniToSingle(IniNumber("Key\t\t=" + FormatIniNumber(v), ok), back)) << v;
    return back;
  };
  for (Single v : exact) EXPECT_EQ(readBack(v), v) << FormatIniNumber(v);
  // One third is written as 0.3333333 and reads back as a slightly different Single. From then on
  // text and value must stay put, so that repeated saving does not drift.
  for (Single v : inexact) {
    Single back = readBack(v);
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-6) << FormatIniNumber(v);
    EXPECT_EQ(FormatIniNumber(back), FormatIniNumber(v));
    EXPECT_EQ(readBack(back), back);
  }
}

TEST(IniText, WholeNumbersRoundHalfToEvenAndMustFitTheirType) {
  struct Case { double value; bool fits; Integer result; } cases[] = {
      {2.5, true, 2},       {3.5, true, 4},      {-2.5, true, -2},     {0.5, true, 0}, {32767.4, true, 32767},
      {32767.5, false, 0}, {-32768.5, true, -32768}, {40000, false, 0}, {NAN, false, 0}, {INFINITY, false, 0}};
  for (const auto& c : cases) {
    Integer out = 0;
    EXPECT_EQ(IniToInteger(c.value, out), c.fits) << c.value;
    if (c.fits) {
      EXPECT_EQ(out, c.result) << c.value;
    }
  }
  Long l = 0;
  EXPECT_TRUE(IniToLong(2147483647.0, l));
  EXPECT_FALSE(IniToLong(2147483648.0, l));
  Single s = 0;
  EXPECT_FALSE(IniToSingle(1e39, s));
  EXPECT_TRUE(IniToSingle(-3.4e38, s));
}

// Blanks inside a number are skipped, so " 1 2 3" is 123, and reading stops at the first character
// that cannot continue it. Hex of four digits is a signed 16-bit value, which makes &hFFFF -1,
// while &H10000 is 65536.
TEST(IniText, LenientNumbersTakeTheLeadingNumber) {
  struct Case { const char* text; double value; } cases[] = {
      {"2.5", 2.5},   {" 1 2 3", 123},  {"-.5", -0.5},    {"1e3", 1000},   {"1E+2x", 100},  {"abc", 0},
      {"", 0},        {"&H10", 16},     {"&hFFFF", -1},   {"&H10000", 65536}, {"&O17", 15}, {"5.", 5},
      {".", 0},       {"1e", 1},        {"+4", 4},        {"12abc", 12},   {"1.2.3", 1.2},  {"- 7", -7},
      {"\t3\t", 3},   {"0.000", 0},     {"--5", 0},       {"1e-400", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseIniNumber(c.text), c.value) << c.text;
  // Too large a value becomes infinity instead of failing here; the conversions to Integer, Long
  // and Single are what refuse it.
  EXPECT_TRUE(std::isinf(ParseIniNumber("1e999")));
  EXPECT_TRUE(std::isinf(ParseIniNumber("&H123456789")));
}

// Blanks around the number are allowed, blanks within it are not. After a refusal the output value
// is not checked, so callers should not use it.
TEST(IniText, StrictNumbersAreTheWholeText) {
  struct Case { const char* text; bool ok; double value; } cases[] = {
      {" 12 ", true, 12}, {"-.5", true, -0.5}, {"1E3", true, 1000}, {"&H1F", true, 31}, {"12a", false, 0},
      {"", false, 0},     {"  ", false, 0},    {"1 2", false, 0},   {"red", false, 0},  {"True", false, 0}};
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseStrictNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(IniText, NumbersAndKeysIgnoreTheLocale) {
  TempGameFolder scratch;
  struct Case { const char* name; const char* source; } cases[] = {{"de_DE.UTF-8", "de_DE"}, {"tr_TR.UTF-8", "tr_TR"}};
  int tried = 0;
  for (const auto& c : cases) {
    if (!UseLocale(c.name, c.source, scratch.root)) continue;
    ++tried;
    bool ok = true;
    EXPECT_EQ(IniNumber("Speed\t\t= 2.5", ok), 2.5) << c.name;
    EXPECT_EQ(FormatIniNumber(2.5), " 2.5") << c.name;
    EXPECT_EQ(FormatIniNumber(0.25f), " 0.25") << c.name;
    double strict = 0;
    EXPECT_TRUE(ParseStrictNumber("1.5", strict)) << c.name;
    EXPECT_FALSE(ParseStrictNumber("1,5", strict)) << c.name;
    EXPECT_EQ(MatchIniKey("id\t\t= 720", {"ID"}), 0) << c.name;  // a Turkish dotless i must not break keys
    EXPECT_EQ(MatchIniKey("LINEPREF\t= 1", {"LinePref"}), 0) << c.name;
    // The locale belongs to the whole process, so it is put back before the next case or test
    // runs.
    std::setlocale(LC_ALL, "C");
  }
  // Without either locale nothing was checked, and a skip shows that where a pass would hide it.
  if (tried == 0) GTEST_SKIP() << "no German or Turkish locale available";
}

TEST(IniText, LinesEndInCrLfOrLf) {
  IniTextFile file = TextOf("first\r\nsecond\nthird\r\n\r\nlast");
  std::vector<std::string> lines;
  std::string line;
  while (ReadIniLine(file, line)) lines.push_back(line);
  // The empty line is kept, and the last line counts although no line end follows it.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third", "", "last"}));
  EXPECT_TRUE(AtIniEnd(file));
}

TEST(IniText, FieldsRunAcrossLinesAndLeaveTheRestOfALine) {
  // Blanks before a field are dropped but those after it stay, hence "751 ". The comma after 761
  // must not leave an empty rest of line behind, or the next ReadIniNumber would take that and
  // return 0 instead of 5.
  IniTextFile file = TextOf("721,731\r\n741\r\n\r\n  751 , 761,\r\nKey\t= 5\r\n1,2,3\r\n");
  std::vector<std::string> fields;
  std::string field;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(ReadIniField(file, field));
    fields.push_back(field);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"721", "731", "741", "751 ", "761"}));
  EXPECT_EQ(ReadIniNumber(file), 5.0);
  ASSERT_TRUE(ReadIniField(file, field));
  EXPECT_EQ(field, "1");
  std::string rest;
  ASSERT_TRUE(ReadIniLine(file, rest));  // a line read takes what the fields left of the line
  EXPECT_EQ(rest, "2,3");
  EXPECT_FALSE(ReadIniField(file, field));
}

// The space after "=" comes from FormatIniNumber, not from IniKeyLine.
TEST(IniText, KeyLinesUseOneTabForLongKeysAndTwoForShortOnes) {
  EXPECT_EQ(IniKeyLine("ValueLvl", FormatIniNumber(Long{75})), "ValueLvl\t= 75");
  EXPECT_EQ(IniKeyLine("Value", FormatIniNumber(Long{500})), "Value\t\t= 500");
  std::string text;
  AppendIniLine(text, "[STATS]");
  EXPECT_EQ(text, "[STATS]\r\n");
}
