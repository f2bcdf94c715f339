#include "engine/math/text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace engine::text {
namespace {
std::string printf1(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  std::string s(buf);
  if (s == "-0" || s == "-0.00" || s == "-00.00") s.erase(0, 1);  // no negative zero on screen
  return s;
}
}  // namespace

std::string integer(long long v) { return std::to_string(v); }

std::string twoDigitsTwoDecimals(float v) {
  // Width 5 with zero padding gives two integer digits for non-negative numbers; negatives get the
  // sign in front of two digits as well.
  return printf1(v < 0 ? "%06.2f" : "%05.2f", v);
}

std::string fixed2(float v) { return printf1("%.2f", v); }
std::string noDecimals(float v) { return printf1("%.0f", v); }

std::string general(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  std::string s(buf);
  const auto e = s.find('e');
  if (e != std::string::npos) {
    // Exponent form as the game prints it: "1E+07".
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    const char sign = exp[0];
    exp.erase(0, 1);
    while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
    return mant + "E" + sign + exp;
  }
  return s == "-0" ? "0" : s;
}

}  // namespace engine::text
