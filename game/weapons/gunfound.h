#pragma once
// A pickup volume for a gun found in the level: when the player walks in, child 3 of "WeaponsHolder"
// (found on the first frame) is deactivated.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class Gunfound : public engine::Component {
 public:
  GW_REFLECT(Gunfound);

  engine::Ref<engine::SceneObject> player;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
};
