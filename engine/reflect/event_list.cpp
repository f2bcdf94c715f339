/*
 * Runs an event's stored calls in list order, handing each the caller's argument or its own
 * constant.
 */
#include "engine/reflect/event_list.h"

#include "engine/log/log.h"
#include "engine/reflect/type.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

void EventListBase::invokePersistent(const Arg& dynamicArg) const {
  // Iterates a copy, since an invoked method may change the list mid-loop.
  const auto snapshot = calls;
  for (const auto& call : snapshot) {
    const Arg& arg = call.passThrough ? dynamicArg : call.constant;
    // A component wins over an object; with neither, the call is skipped silently.
    if (Component* c = call.component.get()) {
      invokeMethod(*c, call.method, arg);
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
