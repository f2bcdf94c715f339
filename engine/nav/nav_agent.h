#pragma once
// A navigation agent: moves its object along the navigation mesh towards a destination, steering round
// other agents and obstacles, and keeps it on the ground.
//  - Enabling the agent (or its object) places it at its transform's position on the mesh; moving the
//    transform of an enabled agent from outside warps it there.
//  - While disabled it does nothing, and setDestination quietly returns false; so does a destination
//    that is not on the mesh.
//  - It slows down so as to stop `stoppingDistance` short of the destination; speed 0 halts it.
//  - It turns its object towards the direction it walks at `angularSpeed`.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class NavObstacle;
class NavWorld;

class NavAgent : public Component {
 public:
  GW_REFLECT(NavAgent);
  ~NavAgent() override;

  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // Holds the agent where it is without dropping its path.
  bool isStopped = false;

  // Sends the agent towards the point of the mesh nearest `target`; false (and no effect) when the
  // agent is disabled or not on the mesh, or when `target` is not on the mesh.
  bool setDestination(const Vec3& target);
  // Drops the destination; the agent brakes to a halt.
  void resetPath();
  bool hasPath() const;
  const Vec3& destination() const { return destination_; }
  // Distance left along the path (0 without a path).
  float remainingDistance() const { return hasPath() ? remaining_ : 0.0f; }
  Vec3 velocity() const { return velocity_; }
  // Moves the agent to the point of the mesh nearest `position` and drops its path; false when that
  // point is not on the mesh or the agent is disabled.
  bool warp(const Vec3& position);
  bool isOnNavMesh() const { return slot_ >= 0; }

  void activated() override;
  void deactivated() override;

 private:
  friend class NavWorld;

  NavWorld* world_ = nullptr;
  int slot_ = -1;                            // index in the crowd, -1 while not on the mesh
  size_t listIndex_ = 0;                     // in the world's list of agents
  std::vector<Ref<NavObstacle>> obstacles_;  // on its object, standing aside while it takes part
  Vec3 written_{0.0f};                       // the position this agent last gave its transform
  Vec3 faced_{0.0f};                         // the heading it last turned its transform fully towards (zero: none)
  Quat facedRotation_{};                     // the rotation it gave the transform then
  Vec3 destination_{0.0f};
  Vec3 velocity_{0.0f};
  float remaining_ = 0;
  bool hasPath_ = false;
};

}  // namespace engine
