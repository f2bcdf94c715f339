#pragma once
// Health for the game's own player: a pack that heals whoever tagged "Player" touches it, and the
// booster button of the HUD that spends one stored booster from the player settings. Neither caps the
// health. Both show the HUD's health pick-up indicator (child 7).
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class PlayerHealth;
class PlayerSettingsDataAssets;

inline constexpr size_t kHealthPickupIndicator = 7;

class HealthPack : public engine::Component {
 public:
  GW_REFLECT(HealthPack);

  engine::Ref<engine::SceneObject> pickUpHealthUIImage;
  engine::Ref<PlayerHealth> playerHealth;  // kept for scene data; the toucher's own health is used
  int packHealth = 100;

  void created() override;
  void triggerEntered(engine::Collider& other) override;
  void Destroy();
};

class HealthBooster : public engine::Component {
 public:
  GW_REFLECT(HealthBooster);

  PlayerSettingsDataAssets* playerobject = nullptr;
  engine::Ref<engine::SceneObject> playerhealth;
  engine::Ref<engine::SceneObject> pickUpHealthUIImage;

  void firstFrame() override;
  // Bound to the HUD's booster button: +100 health for one stored booster; nothing with none left.
  void IncreaseHealth();
};
