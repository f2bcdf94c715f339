/*
 * Sets the health of each tagged object that has an EnemyHealth to zero, then runs its death step;
 * tagged objects without that component are skipped.
 */
#include "game/weapons/hand_grenade.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/enemies/health/enemy_health.h"

GW_DEFINE_TYPE(HandGrenade) { t.method("DestroyAllEnemy", &HandGrenade::DestroyAllEnemy); }

void HandGrenade::DestroyAllEnemy(std::string tag) {
  for (engine::SceneObject* o : engine::findAllWithTag(tag)) {
    if (auto* enemy = o->getComponent<EnemyHealth>()) {
      enemy->SetHealth(0);
      enemy->EnemyDeath();
    }
  }
}
