// Text sources: numbers read leniently or strictly and written in the plain decimal form, all
// without the locale (std::from_chars / std::to_chars).
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/initext.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit. The radix 8 scan uses this function too and
// turns away 8, 9 and the letters itself.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&H1F" and "&O17": 16-bit patterns read as Integers (&HFFFF is -1), longer ones as Longs,
// anything wider overflows.
size_t ScanRadixNumber(std::string_view s, double& value) {
  // ScanNumber calls this only after checking that s starts with "&" and a radix letter, so s[1]
  // exists. Its caller has also set value to 0, which stays when no digit follows.
  int radix = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
  size_t i = 2;
  uint64_t v = 0;
  bool overflow = false;
  while (i < s.size()) {
    int d = HexDigit(s[i]);
    // A digit too large for the radix ends the number rather than spoiling it: "&O18" gives 1,
    // takes three characters and leaves the "8".
    if (d < 0 || d >= radix) break;
    // Testing before the multiplication keeps v below 2^36, so 64 bits never wrap however long the
    // text is. The digits after an overflow are still consumed, so the returned length covers the
    // whole number.
    if (v > 0xFFFFFFFFull) overflow = true;
    else v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    ++i;
  }
  if (i == 2) return 0;
  // The value decides the width, not the number of digits: &H0000FFFF is -1 just like &HFFFF,
  // while &H10000 is 65536 and &HFFFFFFFF is -1 again.
  if (overflow || v > 0xFFFFFFFFull) value = std::numeric_limits<double>::infinity();
  else if (v <= 0xFFFF) value = static_cast<int16_t>(static_cast<uint16_t>(v));
  else value = static_cast<int32_t>(static_cast<uint32_t>(v));
  return i;
}

// Reads the number at the start of s: sign, digits, ".", digits, exponent. Returns the number of
// characters it took (0 when s does not begin with a number).
size_t ScanNumber(std::string_view s, double& value) {
  value = 0.0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o'))
    return ScanRadixNumber(s, value);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The mantissa text starts after the sign because std::from_chars accepts no "+"; the sign is
  // put back at the end.
  size_t mantissaStart = i;
  size_t digits = 0;
  long magnitude = 0;  // decimal position of the first significant digit, for overflow
  bool significant = false;
  long zerosAfterPoint = 0;
  while (i < s.size() && IsDigit(s[i])) {
    if (s[i] != '0') significant = true;
    // Counts the integer digits from the first nonzero one on: "0012.5" gives 2. Together with
    // zerosAfterPoint it places the number's leading digit.
    if (significant) ++magnitude;
    ++digits;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      if (!significant) {
        if (s[i] != '0') significant = true;
        else ++zerosAfterPoint;
      }
      ++digits;
      ++i;
    }
  }
  // A sign or a "." alone is no number, but "5." and ".5" both are.
  if (digits == 0) return 0;
  size_t mantissaEnd = i;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    // The exponent is read ahead with j, and i moves only once a digit is found. In "1E" or "1E+"
    // the number is therefore just "1", and the letter is left over.
    size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) {
        // Growth stops at nine digits, at most 999999999, so a long exponent cannot overflow the
        // variable. Such a value is already far outside the range of a double.
        if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  // Zero is settled here with value still 0.0, whatever the exponent says; "-0" also gives plain
  // 0.
  if (!significant) return i;  // all zeros
  std::string text(s.substr(mantissaStart, mantissaEnd - mantissaStart));
  text += 'e';
  text += std::to_string(exponent);
  double parsed = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  // std::from_chars reports too large and too small with the same code and leaves parsed alone, so
  // the size of the number has to tell them apart.
  if (result.ec == std::errc::result_out_of_range) {
    // The number is 0.ddd times ten to this position. "12e400" gives 2 + 400 = 402 and becomes
    // infinity; "0.001e-400" gives -2 - 400 = -402 and becomes 0.
    long position = (magnitude > 0 ? magnitude : -zerosAfterPoint) + exponent;
    parsed = position > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    parsed = 0.0;
  }
  value = negative ? -parsed : parsed;
  return i;
}

// Mantissa digits (without trailing zeros) and decimal exponent of v at the given precision.
void Decompose(const char* begin, const char* end, std::string& mantissa, int& exponent) {
  // Takes the scientific form apart: "-1.250000e+01" gives the mantissa "125" and the exponent 1.
  // The sign is dropped, since PlainFromDigits gets it separately.
  mantissa.clear();
  const char* p = begin;
  if (p < end && *p == '-') ++p;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  exponent = 0;
  if (p < end) {
    const char* e = p + 1;
    if (e < end && *e == '+') ++e;  // from_chars takes no plus sign
    std::from_chars(e, end, exponent);  // bounded: the buffer holds no terminator
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
}

// The number is the mantissa with a point after its first digit, times ten to the exponent. A
// positive result starts with a space where a negative one has its "-".
std::string PlainFromDigits(bool negative, const std::string& mantissa, int exponent, int precision) {
  std::string body;
  // With precision 7, 1234567 (exponent 6) is still written out, but exponent 7 gives
  // 1.234568E+07. At the small end .00001 is written out and one millionth becomes 1E-06.
  if (exponent < -5 || exponent >= precision) {
    body = mantissa.substr(0, 1);
    if (mantissa.size() > 1) body += "." + mantissa.substr(1);
    body += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e = "0" + e;
    body += e;
  } else if (exponent < 0) {
    body = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  } else if (mantissa.size() <= static_cast<size_t>(exponent) + 1) {
    // Zeros lost from the mantissa come back here: "12" with exponent 3 is 1200.
    body = mantissa + std::string(static_cast<size_t>(exponent) + 1 - mantissa.size(), '0');
  } else {
    // The point falls inside the digits: "125" with exponent 1 is 12.5.
    body = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
  }
  return (negative ? "-" : " ") + body;
}

template <typename T>
std::string PlainNumber(T value, int precision) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value > 0 ? " Inf" : "-Inf";
  if (value == 0) return " 0";
  char buffer[64];
  // One digit stands before the point, hence precision - 1 after it. Rounding happens here, before
  // the exponent is read, so a value just under 1 that rounds up arrives as 1 with exponent 0.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  std::string mantissa;
  int exponent = 0;
  Decompose(buffer, result.ptr, mantissa, exponent);
  return PlainFromDigits(value < 0, mantissa, exponent, precision);
}

// Below 1 in size the plain form has no digit before its "." (.25): a zero is put back, so the
// text is " -0.25" or " 0.25". The exponent form (1.5E-07) has its digit already.
template <typename T>
std::string IniNumberText(T value) {
  // The plain form of a negative number has no leading space, so one is added: " -12".
  if (value <= -1) return " " + FormatPlainNumber(value);
  if (value < 0 || (value > 0 && value < 1)) {
    // Formatted without its sign, and the leading space cut off, the text starts with "." or a
    // digit. The test below therefore also suits a value that rounds up to 1.
    std::string magnitude = FormatPlainNumber(static_cast<T>(std::fabs(value))).substr(1);
    return std::string(value < 0 ? " -" : " ") + (magnitude[0] == '.' ? "0" : "") + magnitude;
  }
  return FormatPlainNumber(value);
}
}  // namespace

// Blanks are removed even inside the number, so "- 1 2" reads as -12. What follows the number is
// ignored, and text without a number gives 0.
double ParseIniNumber(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') compact += c;
  double value = 0.0;
  ScanNumber(compact, value);
  return value;
}

// Blanks are allowed only around the number, which must fill the rest: "1 2" fails. After a
// failure value may hold the part that was read. A number too large succeeds as infinity, which
// the IniTo functions refuse.
bool ParseStrictNumber(std::string_view text, double& value) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  value = 0.0;
  if (first == std::string_view::npos) return false;
  std::string_view body = text.substr(first, last - first + 1);
  return ScanNumber(body, value) == body.size();
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// range is tested after rounding, so 32767.5 is refused; out is then left as it was.
bool IniToInteger(double value, Integer& out) {
  if (!std::isfinite(value)) return false;
  double r = std::nearbyint(value);
  if (r < INT16_MIN || r > INT16_MAX) return false;
  out = static_cast<Integer>(r);
  return true;
}

bool IniToLong(double value, Long& out) {
  if (!std::isfinite(value)) return false;
  double r = std::nearbyint(value);
  if (r < INT32_MIN || r > INT32_MAX) return false;
  out = static_cast<Long>(r);
  return true;
}

// The size is tested before the cast, since converting a double beyond the range of a Single is
// undefined.
bool IniToSingle(double value, Single& out) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
  out = static_cast<Single>(value);
  return true;
}

std::string FormatPlainNumber(Single value) { return PlainNumber(value, 7); }
// Fifteen digits hide the binary rounding error: 0.1 + 0.2 is written as " .3".
std::string FormatPlainNumber(Double value) { return PlainNumber(value, 15); }
std::string FormatPlainNumber(Long value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string FormatIniNumber(Single value) { return IniNumberText(value); }
std::string FormatIniNumber(Double value) { return IniNumberText(value); }
// The space comes before the sign as well, so -5 is " -5" here but "-5" from FormatPlainNumber.
std::string FormatIniNumber(Long value) { return " " + std::to_string(value); }
