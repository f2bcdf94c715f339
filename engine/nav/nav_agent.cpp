#include "engine/nav/nav_agent.h"

#include "engine/core/builder.h"
#include "engine/nav/nav_world.h"

namespace engine {

GW_DEFINE_TYPE(NavAgent) {
  t.field("speed", &NavAgent::speed);
  t.field("angularSpeed", &NavAgent::angularSpeed);
  t.field("acceleration", &NavAgent::acceleration);
  t.field("stoppingDistance", &NavAgent::stoppingDistance);
  t.field("radius", &NavAgent::radius);
  t.field("height", &NavAgent::height);
}

// Objects can go without their deactivation hook (a runtime torn down with its scene).
NavAgent::~NavAgent() {
  if (world_) world_->remove(*this);
}

void NavAgent::activated() { Runtime::current().service<NavWorld>().add(*this); }

void NavAgent::deactivated() {
  if (world_) world_->remove(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
  if (!world_) return false;
  // An agent enabled before the mesh was built, or standing off it, gets one more try to get on.
  if (slot_ < 0 && !world_->place(*this, transform().position())) return false;
  return world_->requestDestination(*this, target);
}

void NavAgent::resetPath() {
  if (world_) world_->resetPath(*this);
}

bool NavAgent::hasPath() const { return hasPath_ && world_ && !world_->pathFailed(*this); }

bool NavAgent::warp(const Vec3& position) { return world_ && world_->place(*this, position); }

}  // namespace engine
