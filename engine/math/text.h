#pragma once
// Number text exactly as the game shows it.
#include <string>

namespace engine::text {

// Decimal integer ("-12").
std::string integer(long long v);
// "00.00": at least two integer digits and two decimals (2 -> "02.00", 0.5 -> "00.50").
std::string twoDigitsTwoDecimals(float v);
// Fixed two decimals (1.5 -> "1.50").
std::string fixed2(float v);
// No decimals, rounded (57.4 -> "57").
std::string noDecimals(float v);
// General format with at most 7 significant digits and no trailing zeros, so that a float computed as
// 0.45f / 0.9f * 100 prints "50" rather than "50.000004".
std::string general(float v);

}  // namespace engine::text
