#pragma once
// A player's tap on a shipped scene's button: the primary button goes down over the object's centre
// for one frame and comes up there the next.
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_rect.h"

namespace gwtest {

inline void tap(engine::Runtime& rt, engine::ScriptedInput& pointer, const engine::SceneObject& o, float dt) {
  pointer.setMousePosition(engine::layoutOf(o).rect.center());
  pointer.setMouseButton(0, true);
  rt.frame(dt);
  pointer.setMouseButton(0, false);
  rt.frame(dt);
}

}  // namespace gwtest
