/*
 * Runs the bound calls in list order, trying the component target first and the object only if no
 * live component remains; a call with neither is skipped silently.
 */
#include "engine/core/event_list.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"

namespace engine {

void EventListBase::invokePersistent(const Arg& dynamicArg) const {
  // The argument reference below may point into this copy, so it stays valid even if a call clears
  // the list.
  const auto snapshot = calls;
  for (const auto& call : snapshot) {
    const Arg& arg = call.passThrough ? dynamicArg : call.constant;
    if (Component* c = call.component.get()) {
      if (call.method == kSetEnabled && !(c->type() && c->type()->method(kSetEnabled))) {
        c->setEnabled(arg.asBool());
      } else {
        invokeMethod(*c, call.method, arg);
      }
    } else if (SceneObject* o = call.object.get()) {
      if (call.method == "SetActive") {
        o->setActive(arg.asBool());
      } else {
        log::error("objects have no method " + call.method);
      }
    }
  }
}

}  // namespace engine
