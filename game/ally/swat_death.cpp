/*
 * Caches its references on the first frame, then polls the PlayerHealth on its own object. Once
 * that health is used up it switches off the Turret of another object, which it looks up afresh
 * each time.
 */
#include "game/ally/swat_death.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "game/ally/turret.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(SwatDeath) {
  t.field("swatGun", &SwatDeath::swatGun);
  t.field("playerHealth", &SwatDeath::playerHealth);
  t.field("anim", &SwatDeath::anim);
}

void SwatDeath::firstFrame() {
  swatGun = engine::findObject("SWAT");
  playerHealth = getComponent<PlayerHealth>();
  anim = getComponent<engine::AnimationController>();
}

void SwatDeath::frame() {
  // Without a PlayerHealth on this object the component does nothing at all.
  if (!playerHealth || playerHealth->currentHealth > 0) return;
  if (swatGun) {
    if (Turret* turret = swatGun->getComponent<Turret>()) turret->setEnabled(false);
  }
  if (anim) anim->setEnabled(true);
}
