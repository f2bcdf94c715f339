#pragma once
// The enemy-AI agent: an enemy with its own health and a simple behaviour, driving the navigation
// agent and animation controller of its object.
//  - Behaviour, every frame: it notices the player (the active object tagged `playerTag`) within
//    `detectionRange`, or at once when hit; then it chases; within `attackRange` it stops, turns to the
//    player and attacks every `attackInterval` seconds. A hit holds it for `hitReactionTime` (twice that
//    for a critical hit). While its controller's "Entry" flag is up it waits (an entry animation).
//  - Its controller's parameters (names are fields; an empty name is not used): float "Speed" (the
//    walking speed), trigger "Attack" (one blow), bool "Use Hit" (the hit reaction), bool "Entry" (read:
//    hold still), bool "Idle Active" (alert: set when it notices the player; set from outside, it
//    makes the agent notice the player at once). The attack clip calls AttackHit() by an animation
//    event at the moment of the blow; without a controller the blow lands when the attack starts.
//  - A blow that lands raises onAttack and deals `attackDamage` (if any) to the player through the
//    damage handler (engine/packages/damage.h).
//  - At zero health it dies once: the navigation agent and the animation controller are disabled (the
//    body goes limp), free rigid bodies below it are pushed away from the attacker, and onDeath is
//    raised. Damage after death does nothing.
//  - setDestination() orders it to a point or after a transform, ahead of its own behaviour, until it
//    gets there.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {

class AnimationController;
class NavAgent;
class Template;

enum class AttackerType { Player, Ai, Other };

class AiAgent : public Component {
 public:
  GW_REFLECT(AiAgent);

  enum class State { Idle, Chase, Attack, Hit, Entry, Ordered, Dead };

  float health = 100;
  float detectionRange = 15;
  float attackRange = 1.8f;
  float attackInterval = 1.5f;
  float attackDamage = 0;
  float hitReactionTime = 0.5f;
  std::string playerTag = "Player";
  // Combat text: a damage-number template and the colours of its kinds.
  Template* combatTextTemplate = nullptr;
  Color criticalColor{1, 0.8f, 0, 1};
  Color healingColor{0.2f, 1, 0.2f, 1};
  Color playerDamageColor{1, 0.2f, 0.2f, 1};
  std::string speedParameter = "Speed";
  std::string attackParameter = "Attack";
  std::string hitParameter = "Use Hit";
  std::string entryParameter = "Entry";
  std::string alertParameter = "Idle Active";
  EventList<> onDeath;
  EventList<> onAttack;

  void damage(float amount, AttackerType attackerType, Transform* attacker, float ragdollForce, bool critical);
  bool isDead() const { return state_ == State::Dead; }
  void kill();
  void setDestination(const Vec3& point);
  // Follows `target` until it gets there; null cancels an order.
  void setDestination(Transform* target);
  // Floating text for an amount at a world position (nothing without a template).
  void combatText(float amount, const Vec3& position, bool critical = false, bool healing = false,
                  bool damageToPlayer = false);
  // Animation event: the blow lands now.
  void AttackHit();

  State state() const { return state_; }
  NavAgent* navAgent();
  AnimationController* animator();

  void frame() override;

 private:
  SceneObject* player();
  void hold(bool stopped);
  void face(const Vec3& point, float dt);
  void die(Transform* attacker, float ragdollForce);
  void setBool(const std::string& name, bool value);

  State state_ = State::Idle;
  Ref<NavAgent> nav_;
  Ref<AnimationController> anim_;
  Ref<SceneObject> player_;
  Ref<Transform> orderTarget_;
  Vec3 orderPoint_{0.0f};
  bool ordered_ = false;
  bool alerted_ = false;
  float hitLeft_ = 0;
  float cooldown_ = 0;
  float searchLeft_ = 0;  // until the next search for the player
};

}  // namespace engine
