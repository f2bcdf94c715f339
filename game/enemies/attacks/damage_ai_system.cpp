/*
 * Lets the player hurt AI agents by holding the primary button. Each frame adds to one timer, and
 * once it reaches AttackTime a ray is cast along the view or the body, depending on the player
 * type. A hit on an agent goes to DamageAgent, which rolls the damage, shows it and restarts the
 * timer. A miss leaves the timer running, so the next attack stays ready.
 */
#include "game/enemies/attacks/damage_ai_system.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"

GW_ENUM_NAMES(PlayerType, {{"FirstPerson", 0}, {"_3rdPerson", 1}});

GW_DEFINE_TYPE(DamageAISystem) {
  t.field("AttackDistance", &DamageAISystem::AttackDistance);
  t.field("AttackTime", &DamageAISystem::AttackTime);
  t.field("DamageAmountMin", &DamageAISystem::DamageAmountMin);
  t.field("DamageAmountMax", &DamageAISystem::DamageAmountMax);
  t.field("m_PlayerType", &DamageAISystem::m_PlayerType);
  t.field("PlayerObject", &DamageAISystem::PlayerObject);
  t.field("PlayerCamera", &DamageAISystem::PlayerCamera);
  t.field("m_Timer", &DamageAISystem::m_Timer);
  t.field("LineColor", &DamageAISystem::LineColor);
}

namespace {

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr float kRagdollForce = 400;

bool pointerHeld() { return engine::Runtime::current().service<engine::Input>().mouseButton(0); }

}  // namespace

void DamageAISystem::frame() {
  m_Timer += engine::deltaTime();
  if (m_PlayerType == PlayerType::FirstPerson) {
    if (m_Timer < AttackTime || !pointerHeld() || !PlayerCamera) return;
    // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the middle of the view.
    ray = PlayerCamera->viewportPointToRay(engine::Vec3(0.5f, 0.5f, 0));
    if (engine::physics::raycast(ray.origin, ray.direction, &hit, AttackDistance) &&
        hit.collider->object().getComponent<engine::AiAgent>()) {
      DamageAgent(hit.collider->object(), -0.25f);
    }
    return;
  }
  if (!PlayerObject) return;
  engine::Transform& body = PlayerObject->transform();
  // Half the body's y scale above its position: with a scale of 2 the ray starts 1 unit up.
  const engine::Vec3 origin = body.position() + engine::Vec3(0, body.localScale().y / 2, 0);
  if (m_Timer >= AttackTime && pointerHeld() &&
      engine::physics::raycast(origin, body.forward(), &hit, AttackDistance)) {
    // Something other than an agent was hit: the line keeps its last colour and the timer is not
    // reset.
    if (!hit.collider->object().getComponent<engine::AiAgent>()) return;
    LineColor = kRed;
    DamageAgent(hit.collider->object(), 1);
    return;
  }
  LineColor = kGreen;
}

void DamageAISystem::DamageAgent(engine::SceneObject& target, float textLift) {
  // Dereferenced without a check, so callers must first make sure the target carries an agent, as
  // both branches of frame do.
  engine::AiAgent& agent = *target.getComponent<engine::AiAgent>();
  const int amount = engine::random::rangeInclusive(DamageAmountMin, DamageAmountMax);
  agent.combatText(static_cast<float>(amount), target.transform().position() + engine::Vec3(0, textLift, 0), false,
                   false, false);
  agent.damage(static_cast<float>(amount), engine::AttackerType::Player, &transform().root(), kRagdollForce, false);
  m_Timer = 0;
}
