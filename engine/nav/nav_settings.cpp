/*
 * Holds the single mutable NavSettings the program shares and range-checks a settings object, one
 * entry per offending setting; NavWorld::build logs the first entry and gives up.
 */
#include "engine/nav/nav_settings.h"

#include <cmath>
#include <cstdio>

namespace engine {

NavSettings& navSettings() {
  static NavSettings settings;
  return settings;
}

namespace {

std::string number(double v) {
  char buffer[32];
  // Whole values below 1e15 print in full, where %g would turn 1234567 into 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, std::trunc(v) == v && std::fabs(v) < 1e15 ? "%.0f" : "%g", v);
  return buffer;
}

void check(std::vector<NavSettingsProblem>& out, const char* setting, double value, double min, double max) {
  if (value >= min && value <= max) return;  // false for NaN too
  out.push_back({setting, "expected a number from " + number(min) + " to " + number(max) + ", got " + number(value)});
}

}  // namespace

std::vector<NavSettingsProblem> navSettingsProblems(const NavSettings& s) {
  std::vector<NavSettingsProblem> out;
  check(out, "agentRadius", s.agentRadius, 0, 10);
  check(out, "agentHeight", s.agentHeight, 0.1, 50);
  check(out, "agentClimb", s.agentClimb, 0, 10);
  check(out, "agentMaxSlope", s.agentMaxSlope, 0, 90);
  check(out, "cellSize", s.cellSize, 0.05, 10);
  check(out, "cellHeight", s.cellHeight, 0.05, 10);
  for (const float e : {s.queryExtents.x, s.queryExtents.y, s.queryExtents.z}) {
    // Compared as float: 0.01f widens to about 0.0099999998, which check() would reject although
    // the limit is included.
    if (!(e >= 0.01f && e <= 1000)) {
      check(out, "queryExtents", e, 0.01, 1000);
      // One entry stands for the whole vector, so further bad axes are not reported.
      break;
    }
  }
  check(out, "maxAgents", s.maxAgents, 1, 16384);
  check(out, "maxAgentRadius", s.maxAgentRadius, 0.01, 50);
  return out;
}

}  // namespace engine
