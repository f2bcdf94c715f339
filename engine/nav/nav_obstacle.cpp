#include "engine/nav/nav_obstacle.h"

#include "engine/core/builder.h"
#include "engine/nav/nav_world.h"

namespace engine {

GW_DEFINE_TYPE(NavObstacle) {
  t.field("radius", &NavObstacle::radius);
  t.field("height", &NavObstacle::height);
}

// Objects can go without their deactivation hook (a runtime torn down with its scene).
NavObstacle::~NavObstacle() {
  if (world_) world_->remove(*this);
}

void NavObstacle::activated() { Runtime::current().service<NavWorld>().add(*this); }

void NavObstacle::deactivated() {
  if (world_) world_->remove(*this);
}

}  // namespace engine
