// The format-mask formatter: the masks of the screens, halves away from zero, no locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "core/format.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
  double value;
  const char* mask;
  const char* text;
};
// Zeros before the point are a minimum width: 7 under "00" gives "07", but 123 keeps all its
// digits. A percent mask scales first, so 0.125 becomes 12.5 and rounds to "13%". A result that
// rounds to zero loses its sign, as -0.4 does, and a carry may add a digit, as 9.995 giving
// "10.00" does.
const Case kCases[] = {
    {12.5, "0", "13"},          {-12.5, "0", "-13"},         {0.5, "0", "1"},
    {2.125, "0.00", "2.13"},    {0.125, "0%", "13%"},        {2, "0.0", "2.0"},
    {1.5, "0.00 sec", "1.50 sec"}, {3, "0.00x", "3.00x"},    {7, "00", "07"},
    {5, "000", "005"},          {0.125, "0.0%", "12.5%"},    {-0.4, "0", "0"},
    {-0.0, "0", "0"},           {-0.004, "0.00", "0.00"},    {2.5, "0", "3"},
    {9.995, "0.00", "10.00"},   {999.5, "0", "1000"},        {-3, "000", "-003"},
    {123, "00", "123"},         {0.05, "0.0", "0.1"},        {1e20, "0", "100000000000000000000"},
    {0.0004, "0.0%", "0.0%"},   {-1.25, "0.0 s", "-1.3 s"},
    // The masks of the options and mission select pages.
    {-2.5, "0", "-3"},          {0.25, "0.0", "0.3"},        {12.5, "0.0", "12.5"},
    {1.25, "0.00x", "1.25x"},   {2, "0.00 sec", "2.00 sec"}, {7, "000", "007"},
};

void ExpectTheTable(const char* where) {
  for (const Case& c : kCases) EXPECT_EQ(FormatNumber(c.value, c.mask), c.text) << c.value << " " << c.mask << where;
}

}  // namespace

TEST(FormatNumber, MasksRoundHalvesAwayFromZero) { ExpectTheTable(""); }

TEST(FormatNumber, SinglesAndLongsRoundTheirOwnDigits) {
  // 2.675 and 0.285 lie just below their decimal halves as binary numbers; the text rounds up.
  EXPECT_EQ(FormatNumber(2.675f, "0.00"), "2.68");
  // Widened to double, this single is about 0.28499999 and would give "28%"; its own short decimal
  // form, 0.285, gives 28.5 and so "29%".
  EXPECT_EQ(FormatNumber(0.285f, "0%"), "29%");
  EXPECT_EQ(FormatNumber(2.675, "0.00"), "2.68");
  EXPECT_EQ(FormatNumber(Long{7}, "00"), "07");
  // The lowest 32-bit value, whose positive counterpart does not fit in the same width; it is
  // spelled as a subtraction because 2147483648 does not fit a 32-bit int literal.
  EXPECT_EQ(FormatNumber(Long{-2147483647 - 1}, "0"), "-2147483648");
  EXPECT_EQ(FormatNumber(Integer{-12}, "0.0"), "-12.0");
  // NaN and infinity are formatted as zero under the mask, and negative infinity shows no sign.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "0.00"), "0.00");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity(), "0"), "0");
}

TEST(FormatNumber, TheLocaleNeverEnters) {
  TempGameFolder scratch;
  struct Locale { const char* name; const char* source; } locales[] = {{"de_DE.UTF-8", "de_DE"},
                                                                         {"tr_TR.UTF-8", "tr_TR"}};
  int tried = 0;
  for (const Locale& locale : locales) {
    // A machine may lack either locale; the other one is still tried.
    if (!UseLocale(locale.name, locale.source, scratch.root)) continue;
    ++tried;
    // Both locales write a decimal comma, so a formatter that followed the locale would give
    // "2,13" where the table has "2.13".
    ExpectTheTable(locale.name);
    EXPECT_EQ(FormatNumber(1234567.5, "0.0"), "1234567.5") << locale.name;  // no group separators
    // The locale belongs to the whole process, so it is put back before later tests run.
    std::setlocale(LC_ALL, "C");
  }
  // Without this, a run that checked nothing would count as a pass.
  if (tried == 0) GTEST_SKIP() << "no German or Turkish locale available";
}
