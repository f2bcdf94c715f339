#pragma once
// A navigation obstacle: an upright cylinder that moving agents steer round. It follows its object. An
// obstacle on an object whose own agent is enabled is ignored (the agent already keeps others away).
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class NavWorld;

class NavObstacle : public Component {
 public:
  GW_REFLECT(NavObstacle);
  ~NavObstacle() override;

  float radius = 0.5f;
  float height = 2.0f;

  void activated() override;
  void deactivated() override;

 private:
  friend class NavWorld;

  NavWorld* world_ = nullptr;
  int slot_ = -1;         // index in the crowd, -1 while not taking part
  size_t listIndex_ = 0;  // in the world's list of obstacles
  int ownAgents_ = 0;     // enabled agents on its object: while there are any, it stands aside
  Vec3 placed_{0.0f};     // the mesh point the obstacle stands on
  Vec3 source_{0.0f};     // the transform position `placed_` was found for
};

}  // namespace engine
