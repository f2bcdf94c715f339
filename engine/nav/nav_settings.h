#pragma once
// Project-wide navigation settings (project.json fills them): the agent the mesh is built for, the
// voxel size of the build, and how far from the mesh a point may lie and still count as on it.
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

}  // namespace engine
