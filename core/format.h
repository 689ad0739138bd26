// Numbers as the screens, panels and charts show them: one formatter for the game's format masks.
//
// A mask is a run of "0"s (the fewest whole digits; more are padded with leading zeros), then
// optionally "." and a run of "0"s (the decimals), then literal text that is appended as it is;
// a "%" in that text multiplies the value by 100 first. So "0", "00", "0.00", "0%", "0.0%",
// "0.00 sec" and "0.00x". The number is rounded at the last decimal, halves away from zero,
// from the value's shortest decimal form (a Single's own digits, a Double's 15 significant
// digits), so 2.675 shows as 2.68 whatever its binary error; a minus sign stands before a
// negative number, and a value that rounds to zero has none. This rounding is the masks' own:
// every other conversion of the game rounds half to even (RoundInt, RoundLong).
// The locale never enters: the decimal point is always ".", there are no group separators.
#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

// A value that is not finite shows as 0.
std::string FormatNumber(Double value, std::string_view mask);
std::string FormatNumber(Single value, std::string_view mask);
std::string FormatNumber(Long value, std::string_view mask);
