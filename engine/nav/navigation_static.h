#pragma once
// Marks an object whose colliders, and those of its children, form the walkable geometry of the
// navigation mesh (NavWorld::buildNavMesh).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class NavigationStatic : public Component {
 public:
  GW_REFLECT(NavigationStatic);
};

}  // namespace engine
