#pragma once
// The navigation of one runtime: one navigation mesh and one crowd that moves every agent on it.
// The mesh is built on request (the scene manager asks after a scene loads); agents and obstacles
// then move through the crowd once per frame in the Systems phase. Each agent follows a path of its
// own with full avoidance; when there are more agents than navSettings().hordeAgents they move as a
// horde instead: agents bound for the same place share one way there (a flow field over the mesh),
// so a thousand zombies chasing the player cost one search, and they keep apart by local steering.
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/math.h"

namespace engine {

class NavAgent;
class NavObstacle;
struct NavGeometry;

class NavWorld : public Service {
 public:
  explicit NavWorld(Runtime& rt);
  ~NavWorld() override;

  // Builds the mesh from the colliders of every active NavigationStatic object and its children.
  bool buildNavMesh();
  // Builds the mesh from the given triangles, with the agent of navSettings(). False (and an error
  // line) when no walkable mesh comes out; the previous mesh is dropped either way. Agents and
  // obstacles are placed again on the new mesh.
  bool build(const NavGeometry& geometry);
  void clear();

  bool hasMesh() const;
  int polygonCount() const;
  // The point of the mesh nearest `point` within navSettings().queryExtents.
  bool samplePosition(const Vec3& point, Vec3* onMesh) const;
  // Whether the agents move as a horde, and the ways the horde uses (agents whose destinations lie
  // within a metre of each other share one).
  bool hordeMode() const;
  size_t wayCount() const;

 private:
  friend class NavAgent;
  friend class NavObstacle;
  struct Impl;

  void add(NavAgent& agent);
  void remove(NavAgent& agent);
  void add(NavObstacle& obstacle);
  void remove(NavObstacle& obstacle);
  bool place(NavAgent& agent, const Vec3& position);
  void unplace(NavAgent& agent);
  int addToCrowd(const NavAgent& agent, const Vec3& onMesh);
  // Takes an agent's or obstacle's place in the crowd back (the slot becomes -1).
  void leaveCrowd(int& slot);
  void chooseMode();
  bool requestDestination(NavAgent& agent, const Vec3& target);
  void reportFull();
  void resetPath(NavAgent& agent);
  bool pathFailed(const NavAgent& agent) const;

  void update();
  void pushAgent(NavAgent& agent);
  void pullAgent(NavAgent& agent, float dt);
  void syncObstacle(NavObstacle& obstacle);
  float groundHeight(const Vec3& onMesh) const;

  std::unique_ptr<Impl> impl_;
  std::vector<NavAgent*> agents_;        // active and enabled agents
  std::vector<NavObstacle*> obstacles_;  // active and enabled obstacles
};

}  // namespace engine
