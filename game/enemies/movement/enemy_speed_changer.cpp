/*
 * Writes its `speed` to the navigation agent of an entering object tagged "Enemy"; nothing here
 * restores the old value on leaving, so it lasts until something else sets it.
 */
#include "game/enemies/movement/enemy_speed_changer.h"

#include "engine/core/builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(EnemySpeedChanger) { t.field("speed", &EnemySpeedChanger::speed); }

void EnemySpeedChanger::triggerEntered(engine::Collider& other) {
  engine::SceneObject& enemy = other.object();
  if (!enemy.compareTag("Enemy")) return;
  if (auto* nav = enemy.getComponent<engine::NavAgent>()) nav->speed = speed;
}
