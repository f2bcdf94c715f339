/*
 * Hands a component's timed work to the current runtime's scheduler, passing the component itself
 * so that its routines and named calls can be found again when they are stopped, cancelled or
 * queried.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A component not yet created, or on an inactive object, only has its flag changed; the runtime
  // is not told here.
  if (object_ && object_->activeInHierarchy() && created_) Runtime::current().componentEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) { Runtime::current().scheduler().start(*this, std::move(routine)); }
void Component::stopAllRoutines() { Runtime::current().scheduler().stopStartedBy(*this); }

void Component::invoke(std::string_view method, float delay) {
  Runtime& rt = Runtime::current();
  // The scheduler takes an absolute due time on the scaled clock: at time 12.0, a delay of 0.5
  // gives 12.5.
  rt.scheduler().invoke(*this, std::string(method), rt.clock().time + delay, 0, false);
}
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  Runtime& rt = Runtime::current();
  rt.scheduler().invoke(*this, std::string(method), rt.clock().time + delay, rate, true);
}
void Component::cancelInvoke() { Runtime::current().scheduler().cancelInvoke(*this, nullptr); }
void Component::cancelInvoke(std::string_view method) {
  const std::string m(method);
  Runtime::current().scheduler().cancelInvoke(*this, &m);
}
bool Component::isInvoking(std::string_view method) const {
  return Runtime::current().scheduler().isInvoking(*this, std::string(method));
}

}  // namespace engine
