#pragma once
// The player's health: an integer shown as a number and a slider, with a translucent red screen flash
// that fades after each hit. The first fall to 0 or below disables the player's movement once.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class AudioSource;
class Image;
class Slider;
class SphereCollider;
class Text;
}  // namespace engine

class PlayerMovement;
class PlayerSettingsDataAssets;

class PlayerHealth : public engine::Component {
 public:
  GW_REFLECT(PlayerHealth);

  PlayerSettingsDataAssets* startingHealth = nullptr;
  engine::Ref<engine::Text> HealthTextBox;
  // No clamp either way: pickups and the second chance add to it, hits can take it below 0.
  int currentHealth = 0;
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<engine::Image> damageImage;
  float flashSpeed = 5;
  engine::Color flashColour{1, 0, 0, 0.1f};
  engine::Ref<engine::AudioSource> playerAudio;
  engine::Ref<PlayerMovement> playerMovement;
  bool isDead = false;
  bool damaged = false;
  // Switched off on every frame while the player is at 0 or below.
  engine::Ref<engine::SphereCollider> sphereCollider;

  void created() override;
  void frame() override;

  void TakeDamage(int amount);

 private:
  void Death();
};
