#pragma once
// Vaulting over a low obstacle in front: entered when the player jumps at a vaultable object with
// headroom above its top and a free way over it; the player is carried over the top and lands behind.
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/math/math.h"
#include "game/player/modular/movement_type.h"

namespace engine {
class SceneObject;
}

class VaultMovement : public MovementType {
 public:
  GW_REFLECT(VaultMovement);

  engine::LayerMask vaultLayer = engine::LayerMask::none();
  engine::Vec3 vaultOver{0, 0, 0};
  engine::Vec3 vaultDir{0, 0, 0};
  engine::Ref<engine::SceneObject> vaultHelper;

  void Check(bool canInteract) override;
  void Movement() override;

 protected:
  void Registered() override;
};
