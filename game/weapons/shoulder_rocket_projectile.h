#pragma once
// The launcher's rocket. On contact with anything but its thrower it explodes: every enemy within
// `radius` takes 500 (the game's own enemies die) and leaves the count of enemies alive, and every
// barrel within it is set burning. A rocket that hits nothing vanishes 4 s after its first frame with
// the effect but no damage.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class RigidBody;
class Template;
}  // namespace engine

class ShoulderRocketProjectile : public engine::Component {
 public:
  GW_REFLECT(ShoulderRocketProjectile);

  float radius = 5;
  engine::Template* ExplosionFx = nullptr;
  engine::Ref<engine::RigidBody> rb;

  void firstFrame() override;
  void contactBegan(const engine::Contact& contact) override;

 private:
  engine::Routine Expire();
  void Explode();

  bool gone_ = false;  // removal takes effect at the end of the frame
};
