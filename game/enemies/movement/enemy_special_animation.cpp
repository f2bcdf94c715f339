/*
 * Runs an entry scene on the navigation agent and animator that belong to this object's AiAgent.
 * Entry() takes both handles once, before the first wait, and tests them again at each later step.
 * Counted from the trigger, the animation ends at 4 s and the agent is back on at 5 s.
 */
#include "game/enemies/movement/enemy_special_animation.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(EnemySpecialAnimation) {}

void EnemySpecialAnimation::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("EntryCollider")) startRoutine(Entry());
}

engine::Routine EnemySpecialAnimation::Entry() {
  engine::AiAgent* agent = getComponent<engine::AiAgent>();
  if (!agent) co_return;
  const engine::Ref<engine::NavAgent> nav = agent->navAgent();
  const engine::Ref<engine::AnimationController> anim = agent->animator();
  if (nav) nav->setEnabled(false);
  if (anim) {
    anim->setBool("Entry", true);
    anim->setBool("Use Hit", false);
  }
  co_await engine::seconds(4);
  if (anim) anim->setBool("Entry", false);
  co_await engine::seconds(1);
  if (nav) nav->setEnabled(true);
  if (anim) anim->setBool("Idle Active", true);
}
