/*
 * Turns one contact into damage; only an object that carries an AiAgent itself counts as a hit.
 */
#include "game/interaction/throw_damage.h"

#include "engine/core/builder.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(ThrowDamage) {
  t.field("DamageAmount", &ThrowDamage::DamageAmount);
  t.field("CanDamage", &ThrowDamage::CanDamage);
}

namespace {
constexpr float kRagdollForce = 100;
}

void ThrowDamage::contactBegan(const engine::Contact& contact) {
  if (!CanDamage || !contact.collider) return;
  auto* ai = contact.collider->object().getComponent<engine::AiAgent>();
  if (!ai) return;
  ai->damage(static_cast<float>(DamageAmount), engine::AttackerType::Player, nullptr, kRagdollForce, false);
  // Cleared only after a hit, so bouncing off a wall first leaves the object armed.
  CanDamage = false;
}
