/*
 * Hands the navigation components to registerType one by one; a new component needs its own line
 * here.
 */
#include "engine/nav/nav_types.h"

#include "engine/core/builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/navigation_static.h"

namespace engine {

void registerNavTypes() {
  registerType<NavigationStatic>();
  registerType<NavAgent>();
  registerType<NavObstacle>();
}

}  // namespace engine
