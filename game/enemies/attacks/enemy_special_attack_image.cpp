/*
 * Deals damage when a figure with a PlayerHealth enters the capsule, then runs two independent
 * routines. HideImage shows the HUD image, takes it down 2 s later and returns the camera shake to
 * milder values at the same moment. Rearm switches the capsule off shortly after the hit and on
 * again later.
 */
#include "game/enemies/attacks/enemy_special_attack_image.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/core/hud_flash.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_shake.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(EnemySpecialAttackImage) {
  t.field("player", &EnemySpecialAttackImage::player);
  t.field("damage", &EnemySpecialAttackImage::damage);
  t.field("hudCanvas", &EnemySpecialAttackImage::hudCanvas);
  t.field("cameraController", &EnemySpecialAttackImage::cameraController);
  t.field("capsuleCollider", &EnemySpecialAttackImage::capsuleCollider);
}

void EnemySpecialAttackImage::created() {
  hudCanvas = engine::findObject("Hud Canvas");
  cameraController = engine::findObject("Player");
  capsuleCollider = getComponent<engine::CapsuleCollider>();
}

void EnemySpecialAttackImage::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("Player")) player = engine::findWithTag("Player");
  PlayerHealth* health = other.object().getComponent<PlayerHealth>();
  if (!health) return;
  health->TakeDamage(damage);
  startRoutine(HideImage());
  if (CameraController* camera = shakenCamera(cameraController)) {
    // These values stay on the camera controller until HideImage lowers both to 0.2, so another
    // shake started within those 2 s uses them too.
    camera->shakePower = 0.6f;
    camera->shakeDuration = 0.5f;
    camera->canShake = true;
  }
  startRoutine(Rearm());
}

engine::Routine EnemySpecialAttackImage::HideImage() {
  setHudChild(hudCanvas, kSpecialAttackImage, true);
  co_await engine::seconds(2);
  setHudChild(hudCanvas, kSpecialAttackImage, false);
  if (CameraController* camera = shakenCamera(cameraController)) {
    camera->shakePower = 0.2f;
    camera->shakeDuration = 0.2f;
  }
}

engine::Routine EnemySpecialAttackImage::Rearm() {
  co_await engine::seconds(0.1f);
  if (capsuleCollider) capsuleCollider->setEnabled(false);
  // Counted from the end of the first wait, so the capsule is back about 4.1 s after the hit.
  co_await engine::seconds(4);
  if (capsuleCollider) capsuleCollider->setEnabled(true);
}
