/*
 * Drives a computer-controlled character that notices, chases and strikes the object carrying the
 * player tag. Each frame() call walks down a fixed order of priorities and stops at the first that
 * applies: dead, hit reaction, entry animation, explicit order, then idle, attack or chase.
 * Movement is left to the NavAgent and poses to the animation controller, and the code copes with
 * either being absent. Damage and orders only change fields that the next frame() reads, except
 * for death, which takes effect at once.
 */
#include "engine/packages/ai_agent.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/template.h"
#include "engine/nav/nav_agent.h"
#include "engine/packages/damage.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {
constexpr float kPlayerSearchInterval = 0.5f;  // seconds between searches while no player is known
constexpr float kArrived = 0.5f;               // an order is done this close to its goal
constexpr float kReach = 0.5f;                 // a blow reaches this far past the attack range
constexpr float kTurnSpeed = 360;              // degrees per second while attacking without an agent

// Height is ignored, so a target one floor up counts as near.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

GW_DEFINE_TYPE(AiAgent) {
  t.field("health", &AiAgent::health);
  t.field("detectionRange", &AiAgent::detectionRange);
  t.field("attackRange", &AiAgent::attackRange);
  t.field("attackInterval", &AiAgent::attackInterval);
  t.field("attackDamage", &AiAgent::attackDamage);
  t.field("hitReactionTime", &AiAgent::hitReactionTime);
  t.field("playerTag", &AiAgent::playerTag);
  t.field("combatTextTemplate", &AiAgent::combatTextTemplate);
  t.field("criticalColor", &AiAgent::criticalColor);
  t.field("healingColor", &AiAgent::healingColor);
  t.field("playerDamageColor", &AiAgent::playerDamageColor);
  t.field("speedParameter", &AiAgent::speedParameter);
  t.field("attackParameter", &AiAgent::attackParameter);
  t.field("hitParameter", &AiAgent::hitParameter);
  t.field("entryParameter", &AiAgent::entryParameter);
  t.field("alertParameter", &AiAgent::alertParameter);
  t.field("onDeath", &AiAgent::onDeath);
  t.field("onAttack", &AiAgent::onAttack);
  // With an active animator frame() only sets the attack trigger, so the blow lands when something
  // else, such as an animation event, calls this.
  t.method("AttackHit", &AiAgent::AttackHit);
  t.method("Kill", &AiAgent::kill);
}

NavAgent* AiAgent::navAgent() {
  // The lookup is repeated while nothing is held, so a component added later is still found.
  if (!nav_) nav_ = getComponent<NavAgent>();
  return nav_.get();
}

AnimationController* AiAgent::animator() {
  if (!anim_) anim_ = object().getComponentInChildren<AnimationController>(true);
  return anim_.get();
}

SceneObject* AiAgent::player() {
  if (player_ && player_->activeInHierarchy()) return player_.get();
  // The wait shrinks by the frame time on each call, so at 60 calls a second a search by tag runs
  // about every 30 calls. Until then the caller gets null, also when the known player has merely
  // become inactive.
  if ((searchLeft_ -= deltaTime()) > 0) return nullptr;
  searchLeft_ = kPlayerSearchInterval;
  player_ = findWithTag(playerTag);
  return player_.get();
}

void AiAgent::setBool(const std::string& name, bool value) {
  // An empty parameter name switches that animation signal off.
  AnimationController* anim = animator();
  if (anim && !name.empty()) anim->setBool(name, value);
}

void AiAgent::hold(bool stopped) {
  if (NavAgent* nav = navAgent()) nav->isStopped = stopped;
}

void AiAgent::face(const Vec3& point, float dt) {
  const Vec3 to(point.x - transform().position().x, 0, point.z - transform().position().z);
  // Standing on the point leaves no direction, and normalising a zero vector would give NaN.
  if (glm::length(to) < 1e-3f) return;
  const NavAgent* nav = navAgent();
  // The turn is limited per frame: 360 degrees per second over 0.02 seconds allows 7.2 degrees.
  const float turn = (nav ? nav->angularSpeed : kTurnSpeed) * dt;
  transform().setRotation(rotateTowards(transform().rotation(), lookRotation(glm::normalize(to)), turn));
}

void AiAgent::frame() {
  if (isDead()) return;
  const float dt = deltaTime();
  NavAgent* nav = navAgent();
  AnimationController* anim = animator();
  if (anim && anim->isActiveAndEnabled() && !speedParameter.empty()) {
    anim->setFloat(speedParameter, nav && nav->isActiveAndEnabled() ? glm::length(nav->velocity()) : 0.0f);
  }
  // Counted before the early returns below, so the attack interval also runs down during a hit
  // reaction, an entry or an order.
  cooldown_ -= dt;

  if (hitLeft_ > 0) {
    state_ = State::Hit;
    hold(true);
    // The frame in which the time runs out still returns, so normal behaviour resumes one frame
    // later.
    if ((hitLeft_ -= dt) <= 0) setBool(hitParameter, false);
    return;
  }
  // The entry lasts as long as the animator's own flag is set; nothing here clears it.
  if (anim && anim->isActiveAndEnabled() && !entryParameter.empty() && anim->getBool(entryParameter)) {
    state_ = State::Entry;
    hold(true);
    return;
  }
  if (ordered_) {
    // The goal is read anew each frame, so an order to a moving target follows it. The player is
    // not looked for meanwhile.
    const Vec3 goal = orderTarget_ ? orderTarget_->position() : orderPoint_;
    state_ = State::Ordered;
    hold(false);
    if (nav) nav->setDestination(goal);
    // The agent may halt at its stopping distance, so that counts as arrival when larger: with 2
    // the order ends at 2, with 0.1 it ends at 0.5.
    if (flatDistance(transform().position(), goal) <= std::max(nav ? nav->stoppingDistance : 0.0f, kArrived)) {
      ordered_ = false;
    }
    return;
  }

  SceneObject* target = player();
  if (!target) {
    // The alert is kept, so the chase goes on once a player is found again.
    state_ = State::Idle;
    hold(true);
    return;
  }
  const Vec3 at = target->transform().position();
  const float distance = flatDistance(transform().position(), at);
  // The alert flag works both ways: setting it in the animator wakes the character from outside,
  // and noticing the player sets it below.
  if (!alerted_ && anim && anim->isActiveAndEnabled() && !alertParameter.empty() && anim->getBool(alertParameter)) {
    alerted_ = true;
  }
  if (!alerted_ && distance <= detectionRange) {
    alerted_ = true;
    setBool(alertParameter, true);
  }
  // Once alerted, the character stays so here however far the player goes; detectionRange matters
  // only for the first notice.
  if (!alerted_) {
    state_ = State::Idle;
    hold(true);
    return;
  }
  if (distance <= attackRange) {
    state_ = State::Attack;
    hold(true);
    face(at, dt);
    if (cooldown_ <= 0) {
      // Set rather than added, so waiting does not save up blows: a cooldown of -3 with an
      // interval of 2 becomes 2.
      cooldown_ = attackInterval;
      if (anim && anim->isActiveAndEnabled() && !attackParameter.empty()) {
        anim->setTrigger(attackParameter);
      } else {
        // Without an active animator or a trigger name the blow lands immediately.
        AttackHit();
      }
    }
    return;
  }
  state_ = State::Chase;
  hold(false);
  if (nav) nav->setDestination(at);
}

void AiAgent::AttackHit() {
  if (isDead()) return;
  SceneObject* target = player();
  // Distance is checked again because the player may have moved since the swing began. With an
  // attack range of 2 the blow still lands at 2.5.
  if (!target || flatDistance(transform().position(), target->transform().position()) > attackRange + kReach) return;
  // Raised for each blow that lands, even when attackDamage is 0.
  onAttack.invoke();
  if (attackDamage > 0) applyDamage(*target, attackDamage);
}

void AiAgent::damage(float amount, AttackerType attackerType, Transform* attacker, float ragdollForce, bool critical) {
  if (isDead()) return;
  health -= amount;
  if (health <= 0) {
    // Overkill is cut to 0 before dying, so the death listeners do not see negative health.
    health = 0;
    die(attacker, ragdollForce);
    return;
  }
  if (attackerType == AttackerType::Player) alerted_ = true;
  // A new hit replaces the time left instead of adding to it. A reaction time of 0.4 gives 0.4
  // seconds, or 0.8 for a critical hit; 0 means no stagger.
  hitLeft_ = hitReactionTime * (critical ? 2.0f : 1.0f);
  if (hitLeft_ > 0) setBool(hitParameter, true);
}

void AiAgent::kill() {
  if (isDead()) return;
  health = 0;
  die(nullptr, 0);
}

void AiAgent::die(Transform* attacker, float ragdollForce) {
  // The state is set first and the listeners run last, so a listener that deals more damage finds
  // the character already dead.
  state_ = State::Dead;
  if (NavAgent* nav = navAgent()) {
    // The path is dropped while the agent is still enabled.
    nav->resetPath();
    nav->setEnabled(false);
  }
  if (AnimationController* anim = animator()) anim->setEnabled(false);
  if (ragdollForce > 0) {
    // Pushes horizontally away from the attacker, or backwards when there is none. An attacker
    // straight above leaves a zero vector, and the push is then purely upwards.
    const Vec3 away = attacker ? normalizedOrZero(withoutVertical(transform().position() - attacker->position()))
                               : -transform().forward();
    // The lift is mixed in before normalising, so the strength stays ragdollForce: away (1,0,0)
    // with force 100 gives about 96 sideways and 29 up.
    const Vec3 push = normalizedOrZero(away + vec3::up * 0.3f) * ragdollForce;
    for (RigidBody* body : object().getComponentsInChildren<RigidBody>()) {
      // Kinematic bodies do not respond to forces.
      if (!body->isKinematic) body->addForce(push, ForceMode::Force);
    }
  }
  onDeath.invoke();
}

void AiAgent::setDestination(const Vec3& point) {
  ordered_ = true;
  // Cleared because frame() prefers a target over the point.
  orderTarget_ = nullptr;
  orderPoint_ = point;
  if (NavAgent* nav = navAgent()) nav->setDestination(point);
}

void AiAgent::setDestination(Transform* target) {
  // A null target cancels the order, and the next frame() chooses the behaviour again.
  ordered_ = target != nullptr;
  orderTarget_ = target;
  if (NavAgent* nav = navAgent(); nav && target) nav->setDestination(target->position());
}

void AiAgent::combatText(float amount, const Vec3& position, bool critical, bool healing, bool damageToPlayer) {
  if (!combatTextTemplate) return;
  DamageNumber* number = DamageNumber::spawn(*combatTextTemplate, amount, position);
  if (!number) return;
  number->combinationGroup.clear();  // each line of combat text stands alone
  // One colour wins, in the order player damage, healing, critical; an ordinary hit keeps the
  // colour the number was spawned with.
  if (damageToPlayer) {
    number->color = playerDamageColor;
  } else if (healing) {
    number->color = healingColor;
  } else if (critical) {
    number->color = criticalColor;
  }
}

}  // namespace engine
