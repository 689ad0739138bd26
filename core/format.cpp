// The format-mask formatter. It works on the value's decimal digits, not on its binary value,
// so that a half written in decimal is a half when it is rounded.
#include "core/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// A number as decimal digits: |value| = 0.digits x 10^point (point digits stand before the
// decimal point; point may be 0 or negative, or beyond the digits).
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Reads to_chars' scientific form "d.ddde+XX" (or "de+XX").
DecimalNumber FromScientific(const char* begin, const char* end) {
  DecimalNumber number;
  if (begin < end && *begin == '-') {
    number.negative = true;
    ++begin;
  }
  const char* p = begin;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') number.digits += *p;
  int exponent = 0;
  if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  number.point = exponent + 1;
  return number;
}

DecimalNumber Decimal(Double value) {
  if (!std::isfinite(value)) value = 0;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
  return FromScientific(text, result.ptr);
}

DecimalNumber Decimal(Single value) {
  if (!std::isfinite(value)) value = 0;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  return FromScientific(text, result.ptr);
}

DecimalNumber Decimal(Long value) {
  DecimalNumber number;
  number.negative = value < 0;
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, std::llabs(static_cast<long long>(value)));
  number.digits.assign(text, result.ptr);
  number.point = static_cast<int>(number.digits.size());
  return number;
}

struct Mask {
  int wholeDigits = 1;
  int decimals = 0;
  bool percent = false;
  std::string_view suffix;
};

Mask ParseMask(std::string_view mask) {
  Mask parsed;
  size_t i = 0, zeros = 0;
  while (i < mask.size() && mask[i] == '0') ++i, ++zeros;
  if (zeros > 1) parsed.wholeDigits = static_cast<int>(zeros);
  // A point without a decimal after it is literal text.
  if (i + 1 < mask.size() && mask[i] == '.' && mask[i + 1] == '0') {
    ++i;
    while (i < mask.size() && mask[i] == '0') ++i, ++parsed.decimals;
  }
  parsed.suffix = mask.substr(i);
  parsed.percent = parsed.suffix.find('%') != std::string_view::npos;
  return parsed;
}

std::string Format(DecimalNumber number, std::string_view maskText) {
  Mask mask = ParseMask(maskText);
  if (mask.percent) number.point += 2;
  // Round at the last decimal: the first dropped digit decides, halves away from zero.
  long kept = static_cast<long>(number.point) + mask.decimals;
  std::string& digits = number.digits;
  if (kept < 0) {
    digits.clear();
  } else {
    bool up = static_cast<size_t>(kept) < digits.size() && digits[static_cast<size_t>(kept)] >= '5';
    if (static_cast<size_t>(kept) < digits.size()) digits.resize(static_cast<size_t>(kept));
    if (up) {
      long i = static_cast<long>(digits.size()) - 1;
      for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++number.point;
      }
    }
  }
  // Digit k of the number counts from the first digit before the point at k = point - 1.
  auto digitAt = [&](long k) -> char {
    return k >= 0 && static_cast<size_t>(k) < digits.size() ? digits[static_cast<size_t>(k)] : '0';
  };
  std::string whole, fraction;
  for (long k = 0; k < number.point; ++k) whole += digitAt(k);
  size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "" : whole.substr(firstNonZero);
  if (whole.size() < static_cast<size_t>(mask.wholeDigits)) whole.insert(0, mask.wholeDigits - whole.size(), '0');
  for (long k = number.point; k < static_cast<long>(number.point) + mask.decimals; ++k) fraction += digitAt(k);
  bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = number.negative && !zero ? "-" : "";
  text += whole;
  if (mask.decimals > 0) text += "." + fraction;
  text += mask.suffix;
  return text;
}

}  // namespace

std::string FormatNumber(Double value, std::string_view mask) { return Format(Decimal(value), mask); }
std::string FormatNumber(Single value, std::string_view mask) { return Format(Decimal(value), mask); }
std::string FormatNumber(Long value, std::string_view mask) { return Format(Decimal(value), mask); }
