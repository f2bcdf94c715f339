/*
 * Drives an enemy's melee state from its trigger volume and the player's health. Entering the
 * volume halts movement and sets an attack flag on the animation controller; leaving clears the
 * flags, turns navigation back on and, after a pause, lets movement resume. Each frame also checks
 * the player's health: at 0 or below the enemy is stood down, and the first frame with health
 * above 0 again calls resumeChase. The damage itself is dealt by ZombieAttack and Attack, which
 * are registered by name.
 */
#include "game/enemies/attacks/enemy_attack.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/core/hud_flash.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/player/camera_controller.h"
#include "game/player/camera_shake.h"
#include "game/player/player_health.h"

GW_DEFINE_TYPE(EnemyAttack) {
  t.field("attackDamage", &EnemyAttack::attackDamage);
  t.field("anim", &EnemyAttack::anim);
  t.field("player", &EnemyAttack::player);
  t.field("playerHealth", &EnemyAttack::playerHealth);
  t.field("enemyMovement", &EnemyAttack::enemyMovement);
  t.field("hudCanvas", &EnemyAttack::hudCanvas);
  t.field("cameraController", &EnemyAttack::cameraController);
  t.method("ZombieAttack", &EnemyAttack::ZombieAttack);
  t.method("Attack", &EnemyAttack::Attack);
}

void EnemyAttack::created() {
  player = engine::findWithTag("Player");
  playerHealth = player ? player->getComponent<PlayerHealth>() : nullptr;
  anim = getComponent<engine::AnimationController>();
  enemyMovement = getComponent<EnemyMovement>();
  hudCanvas = engine::findObject("Hud Canvas");
  cameraController = engine::findObject("Player");
}

// An enemy switched off in the middle of an attack may still have movement set to false, so each
// activation sets it again.
void EnemyAttack::activated() {
  if (enemyMovement) enemyMovement->movement = true;
}

void EnemyAttack::triggerEntered(engine::Collider& other) {
  if (!player || &other.object() != player.get() || !enemyMovement) return;
  enemyMovement->movement = false;
  if (!anim) return;
  if (!enemyMovement->fastRun) {
    anim->setBool("EnemyAttack", true);
  } else {
    // A running enemy leaves its run for the second attack and has its navigation turned off. With
    // fastRun cleared, the next entry takes the ordinary attack unless something sets it again.
    anim->setBool("FastRun", false);
    enemyMovement->fastRun = false;
    anim->setBool("EnemyAttack2", true);
    enemyMovement->NavMeshDisable();
  }
}

void EnemyAttack::triggerExited(engine::Collider& other) {
  if (!player || &other.object() != player.get() || !enemyMovement) return;
  // The attack ends with the range: a blow lands only while the player is in it.
  if (anim) {
    // Entry may have set either flag, and fastRun no longer tells which, so both are cleared.
    anim->setBool("EnemyAttack", false);
    anim->setBool("EnemyAttack2", false);
  }
  enemyMovement->NavMeshEnable();
  startRoutine(wait());
}

engine::Routine EnemyAttack::wait() {
  co_await engine::seconds(2);
  if (enemyMovement) enemyMovement->movement = true;
}

void EnemyAttack::frame() {
  if (!playerHealth) return;
  if (playerHealth->currentHealth > 0) {
    // A player revived by a second chance is chased again.
    if (stoodDown) resumeChase();
    return;
  }
  // While the player is dead the enemy stays where it is.
  stoodDown = true;
  // Repeated on each frame while the player is dead, so a flag set by a late trigger entry is
  // cleared again.
  if (anim) anim->setBool("EnemyAttack", false);
  if (enemyMovement) enemyMovement->setEnabled(false);
  if (anim) {
    anim->setBool("Run", false);
    anim->setBool("PlayerDead", true);
  }
  if (enemyMovement) enemyMovement->NavMeshDisable();
}

void EnemyAttack::resumeChase() {
  stoodDown = false;
  if (anim) anim->setBool("PlayerDead", false);
  if (enemyMovement) {
    enemyMovement->setEnabled(true);
    enemyMovement->movement = true;
  }
}

void EnemyAttack::ZombieAttack() {
  if (!playerHealth) return;
  playerHealth->TakeDamage(attackDamage);
  engine::log::debug("health gai ");
  startRoutine(flashHudChild(hudCanvas, kDamageImage, 2));
  if (CameraController* camera = shakenCamera(cameraController)) camera->canShake = true;
}

// Unlike ZombieAttack, this checks that the player is still alive and starts no HUD flash or
// camera shake itself.
void EnemyAttack::Attack() {
  if (playerHealth && playerHealth->currentHealth > 0) playerHealth->TakeDamage(attackDamage);
}
