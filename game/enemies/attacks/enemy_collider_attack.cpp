/*
 * Hurts whoever touches the hit box, provided a player has been found and the touched object
 * carries a PlayerHealth. After a hit the box is switched off and a routine turns it on again
 * later, which spaces out the blows. The box, the HUD and the object used for the camera shake are
 * looked up on the first frame.
 */
#include "game/enemies/attacks/enemy_collider_attack.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/core/hud_flash.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_shake.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(EnemyColliderAttack) {
  t.field("player", &EnemyColliderAttack::player);
  t.field("damage", &EnemyColliderAttack::damage);
  t.field("boxCollider", &EnemyColliderAttack::boxCollider);
  t.field("hudCanvas", &EnemyColliderAttack::hudCanvas);
  t.field("cameraController", &EnemyColliderAttack::cameraController);
}

namespace {

engine::Routine rearmAfter(engine::Ref<engine::BoxCollider> box, float seconds) {
  co_await engine::seconds(seconds);
  if (box) box->setEnabled(true);
}

}  // namespace

void EnemyColliderAttack::firstFrame() {
  boxCollider = getComponent<engine::BoxCollider>();
  hudCanvas = engine::findObject("Hud Canvas");
  cameraController = engine::findObject("Player");
}

void EnemyColliderAttack::triggerEntered(engine::Collider& other) {
  // The reference is kept once found, so a later touch by an untagged object passes the next check
  // and is judged by its PlayerHealth alone.
  if (other.object().compareTag("Player")) player = engine::findWithTag("Player");
  if (!player) return;
  PlayerHealth* health = other.object().getComponent<PlayerHealth>();
  if (!health) return;
  health->TakeDamage(damage);
  engine::log::debug("health gai ");
  if (boxCollider) {
    boxCollider->setEnabled(false);
    startRoutine(rearmAfter(boxCollider, 3));
  }
  startRoutine(flashHudChild(hudCanvas, kDamageImage, 2));
  if (CameraController* camera = shakenCamera(cameraController)) camera->canShake = true;
}
