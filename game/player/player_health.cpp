/*
 * TakeDamage lowers the health and raises the damaged flag; the next call of frame reads that flag
 * to set the flash colour and then clears it, so a hit shows at full strength for one frame and
 * fades after. Death runs from TakeDamage alone, guarded by isDead.
 */
#include "game/player/player_health.h"

#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/text.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/player_settings_asset.h"
#include "game/player/player_movement.h"

GW_DEFINE_TYPE(PlayerHealth) {
  t.field("startingHealth", &PlayerHealth::startingHealth);
  t.field("HealthTextBox", &PlayerHealth::HealthTextBox);
  t.field("currentHealth", &PlayerHealth::currentHealth);
  t.field("healthSlider", &PlayerHealth::healthSlider);
  t.field("damageImage", &PlayerHealth::damageImage);
  t.field("flashSpeed", &PlayerHealth::flashSpeed);
  t.field("flashColour", &PlayerHealth::flashColour);
  t.field("playerAudio", &PlayerHealth::playerAudio);
  t.field("playerMovement", &PlayerHealth::playerMovement);
  t.field("isDead", &PlayerHealth::isDead);
  t.field("damaged", &PlayerHealth::damaged);
  t.field("sphereCollider", &PlayerHealth::sphereCollider);
  t.method("TakeDamage", &PlayerHealth::TakeDamage);
}

void PlayerHealth::created() {
  // The hurt sound plays on the source the content names, else on the player's own.
  if (!playerAudio) playerAudio = getComponent<engine::AudioSource>();
  // Unlike playerAudio, a mover set in the content is replaced by the one on this object.
  playerMovement = getComponent<PlayerMovement>();
  // Without a settings asset currentHealth keeps the value it already has.
  if (startingHealth) currentHealth = startingHealth->PlayerTemperoryHealth;
}

void PlayerHealth::frame() {
  if (HealthTextBox) HealthTextBox->text = engine::text::integer(currentHealth);
  if (healthSlider) healthSlider->setValue(static_cast<float>(currentHealth));
  if (damageImage) {
    // At 60 frames a second the default fade covers 5/60, about 8%, of the remaining way to clear
    // each frame.
    damageImage->color =
        damaged ? flashColour
                : engine::lerp(damageImage->color, engine::colors::clear, flashSpeed * engine::deltaTime());
  }
  damaged = false;
  if (currentHealth <= 0 && sphereCollider) sphereCollider->setEnabled(false);
}

void PlayerHealth::TakeDamage(int amount) {
  damaged = true;
  currentHealth -= amount;
  if (healthSlider) healthSlider->setValue(static_cast<float>(currentHealth));
  if (playerAudio) playerAudio->play();
  // From 30 health a hit of 50 gives -20 and calls Death; a further hit still subtracts, flashes
  // and sounds, but isDead keeps Death from running again.
  if (currentHealth <= 0 && !isDead) {
    Death();
    engine::log::debug("player MARA GAYA");
  }
}

void PlayerHealth::Death() {
  isDead = true;
  // A figure without a mover (the allied gunner) only records its death.
  if (playerMovement) playerMovement->setEnabled(false);
}
