#pragma once
// Project-wide navigation settings (project.json fills them): the agent the mesh is built for, the
// voxel size of the build, and how far from the mesh a point may lie and still count as on it.
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct NavSettings {
  float agentRadius = 0.5f;     // walls and ledges are kept this far from the walkable area
  float agentHeight = 2.0f;     // minimum free height above a walkable surface
  float agentClimb = 0.4f;      // highest step an agent walks up
  float agentMaxSlope = 45.0f;  // steepest walkable slope, in degrees
  float cellSize = 0.2f;        // horizontal voxel size of the build
  float cellHeight = 0.2f;      // vertical voxel size of the build
  // Half extents of the box around a point in which the mesh is searched (destinations, placement).
  Vec3 queryExtents{2.0f, 4.0f, 2.0f};
  int maxAgents = 2048;         // agents and obstacles one crowd moves
  float maxAgentRadius = 2.0f;  // largest agent or obstacle radius the crowd plans for
  int hordeAgents = 128;        // more agents than this move as a horde (see NavWorld)
};

NavSettings& navSettings();

// A setting the mesh builder or the crowd cannot work with: its name ("cellSize") and what it must be.
struct NavSettingsProblem {
  std::string setting;
  std::string message;
};
// The limits (both ends included): agentRadius 0 to 10, agentHeight 0.1 to 50, agentClimb 0 to 10,
// agentMaxSlope 0 to 90, cellSize and cellHeight 0.05 to 10, queryExtents 0.01 to 1000 on each axis,
// maxAgents 1 to 16384 (a horde of ten thousand fits), maxAgentRadius 0.01 to 50. Tiny cells and huge
// crowds would make the build or the crowd use memory without bound (Recast and Detour do not check).
std::vector<NavSettingsProblem> navSettingsProblems(const NavSettings& settings);

}  // namespace engine
