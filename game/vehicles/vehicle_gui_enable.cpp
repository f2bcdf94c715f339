/*
 * Ties the HUD's enter button and the player's parent to the player's presence in the trigger.
 * Entering and staying run the same code, so the state is renewed for as long as the player is
 * inside. The parent set here is also what vehicleEnter::frame() uses to tell which car the player
 * stands at.
 */
#include "game/vehicles/vehicle_gui_enable.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/core/hud_flash.h"
#include "game/vehicles/vehicle_enter.h"

GW_DEFINE_TYPE(vehicleGuiEnable) {
  t.field("hudCanvas", &vehicleGuiEnable::hudCanvas);
  t.field("player", &vehicleGuiEnable::player);
}

void vehicleGuiEnable::firstFrame() {
  hudCanvas = engine::findObject("Hud Canvas");
  player = engine::findObject("Player");
}

void vehicleGuiEnable::triggerEntered(engine::Collider& other) { triggerStayed(other); }

void vehicleGuiEnable::triggerStayed(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  setHudChild(hudCanvas, vehicleEnter::kEnterButton, true);
  // The parent is compared first, so the repeated calls while inside do not attach the player
  // again.
  if (player && player->parent() != &object()) player->setParent(&object());
}

void vehicleGuiEnable::triggerExited(engine::Collider&) {
  setHudChild(hudCanvas, vehicleEnter::kEnterButton, false);
  if (player) player->setParent(nullptr);
}
