/*
 * Gives health by raising currentHealth on a PlayerHealth directly, and finds the HUD canvas by
 * name at start-up. The pack acts when a collider enters its trigger and destroys itself after
 * healing. The booster acts when IncreaseHealth is called.
 */
#include "game/player/health_pack.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/core/hud_flash.h"
#include "game/core/player_settings_asset.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(HealthPack) {
  t.field("pickUpHealthUIImage", &HealthPack::pickUpHealthUIImage);
  t.field("playerHealth", &HealthPack::playerHealth);
  t.field("packHealth", &HealthPack::packHealth);
  t.method("Destroy", &HealthPack::Destroy);
}

GW_DEFINE_TYPE(HealthBooster) {
  t.field("playerobject", &HealthBooster::playerobject);
  t.field("playerhealth", &HealthBooster::playerhealth);
  t.field("pickUpHealthUIImage", &HealthBooster::pickUpHealthUIImage);
  t.method("IncreaseHealth", &HealthBooster::IncreaseHealth);
}

void HealthPack::created() { pickUpHealthUIImage = engine::findObject("Hud Canvas"); }

void HealthPack::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  // A tagged object without a PlayerHealth leaves the pack in place, unspent.
  PlayerHealth* health = other.object().getComponent<PlayerHealth>();
  if (!health) return;
  health->currentHealth += packHealth;
  setHudChild(pickUpHealthUIImage, kHealthPickupIndicator, true);
  Destroy();
  engine::log::debug("health mil gaya HA HA HA");
}

void HealthPack::Destroy() { engine::destroy(object()); }

void HealthBooster::firstFrame() {
  pickUpHealthUIImage = engine::findObject("Hud Canvas");
  playerhealth = engine::findObject("Player");
}

void HealthBooster::IncreaseHealth() {
  // playerobject is not looked up in firstFrame, so it has to be set from outside; while it is
  // null the call does nothing.
  if (!playerobject || playerobject->healthBooster <= 0) return;
  // The health is found before anything is spent, so a missing player costs no booster. With 3
  // stored and health at 40, one call leaves 2 and 140.
  PlayerHealth* health = playerhealth ? playerhealth->getComponent<PlayerHealth>() : nullptr;
  if (!health) return;
  health->currentHealth += 100;
  setHudChild(pickUpHealthUIImage, kHealthPickupIndicator, true);
  playerobject->healthBooster -= 1;
}
