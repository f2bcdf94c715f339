/*
 * The button flips only a flag; frame() carries it to the light, fetching the child anew each
 * time, and does nothing without a player.
 */
#include "game/player/flash_light.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(FlashLight) {
  t.field("player", &FlashLight::player);
  t.field("flashlight", &FlashLight::flashlight);
  t.method("flashLightEnable", &FlashLight::flashLightEnable);
}

void FlashLight::firstFrame() { player = engine::findObjectOfType<PlayerHealth>(); }

void FlashLight::frame() {
  if (!player) return;
  engine::SceneObject* light = player->object().child(kPlayerFlashlight);
  // Compares first, so setActive is called only when the light differs from the flag.
  if (light && light->activeSelf() != flashlight) light->setActive(flashlight);
}
