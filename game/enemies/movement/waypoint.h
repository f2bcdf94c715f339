#pragma once
// Glides straight between waypoints picked at random, fast for the first 8 s and slowly afterwards
// (the scripted helicopter uses it).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
}

class Waypoint : public engine::Component {
 public:
  GW_REFLECT(Waypoint);

  std::vector<engine::Ref<engine::SceneObject>> waypoints;
  // Index of the waypoint heading for.
  int current = 0;
  float speed = 0;
  // Arrival radius.
  float WPradius = 1;

  void firstFrame() override;
  void frame() override;

 private:
  engine::Routine SlowDown();
};
