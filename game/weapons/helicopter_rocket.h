#pragma once
// A homing rocket (the multi-rocket launcher's and the helicopter's). It flies at `speed` straight at
// its target; within one frame's travel it moves onto the target and waits there for the contact. On contact with
// anything but its thrower it explodes: every enemy within `radius` takes 50 and leaves the count of enemies alive;
// barrels are left alone. It turns to face where it flies. Without a target (none was in range, or it is gone) it flies
// straight on along its heading and is removed after 4 s without one.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class RigidBody;
class Template;
class Transform;
}  // namespace engine

class HelicopterRocket : public engine::Component {
 public:
  GW_REFLECT(HelicopterRocket);

  float radius = 5;
  engine::Template* ExplosionFx = nullptr;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Transform> target;
  float speed = 30;

  void Seek(engine::Transform* _target);

  void firstFrame() override;
  void frame() override;
  void contactBegan(const engine::Contact& contact) override;

 private:
  void Explode();

  float withoutTarget_ = 0;
  bool gone_ = false;  // removal takes effect at the end of the frame
};
