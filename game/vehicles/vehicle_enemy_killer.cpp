/*
 * Deals damage when a collider enters the trigger, after checking its tag and then that it has a
 * living AI agent. The work hangs on entry, so staying inside does not repeat it on each step.
 */
#include "game/vehicles/vehicle_enemy_killer.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "game/enemies/health/enemy_health.h"

GW_DEFINE_TYPE(VehicleEnemyKiller) {
  t.field("enemyHealth", &VehicleEnemyKiller::enemyHealth);
  t.field("damage", &VehicleEnemyKiller::damage);
}

void VehicleEnemyKiller::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Respawn")) return;
  auto* ai = other.object().getComponent<engine::AiAgent>();
  // An agent that has already died can still be touched; it takes no further damage and shows no
  // number.
  if (!ai || ai->isDead()) return;
  const auto amount = static_cast<float>(damage);
  ai->damage(amount, engine::AttackerType::Player, &object().root().transform(), 200, false);
  ai->combatText(amount, other.bounds().center);
}
