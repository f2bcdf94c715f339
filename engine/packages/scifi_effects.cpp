/*
 * Runs a gun's beams and bolts from the trigger to the damage. The controller looks at the root of
 * its effect template to choose: beams are created once in Fire() and end through onStop, while
 * bolts are created in volleys from frame() and then live on their own. Both carry the firer's
 * root, which cast() uses to ignore the firer's own hierarchy, and both deal their damage through
 * strike().
 */
#include "engine/packages/scifi_effects.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage.h"
#include "engine/physics/queries.h"

namespace engine {

GW_DEFINE_TYPE(SciFiEffects) {
  t.field("gunAsset", &SciFiEffects::gunAsset);
  t.field("effect", &SciFiEffects::effect);
  t.field("muzzleSockets", &SciFiEffects::muzzleSockets);
  t.field("boltInterval", &SciFiEffects::boltInterval);
  t.field("onStop", &SciFiEffects::onStop);
  t.method("Fire", &SciFiEffects::Fire);
  t.method("Stop", &SciFiEffects::Stop);
}

GW_DEFINE_TYPE(SciFiStrike) {
  t.field("damage", &SciFiStrike::damage);
  t.field("ragdollForce", &SciFiStrike::ragdollForce);
  t.field("hitMask", &SciFiStrike::hitMask);
}

GW_DEFINE_TYPE(SciFiBeam) {
  t.base<SciFiStrike>();
  t.field("range", &SciFiBeam::range);
  t.field("tickInterval", &SciFiBeam::tickInterval);
}

GW_DEFINE_TYPE(SciFiBolt) {
  t.base<SciFiStrike>();
  t.field("speed", &SciFiBolt::speed);
  t.field("lifetime", &SciFiBolt::lifetime);
  t.field("impactEffect", &SciFiBolt::impactEffect);
}

// ---- controller ------------------------------------------------------------------------------------------

void SciFiEffects::Fire() {
  // A second call while firing is ignored, so beams are not doubled and the bolt timing is not
  // restarted.
  if (firing_) return;
  if (!effect) {
    log::error("sci-fi effects on \"" + object().name() + "\": no effect template");
    return;
  }
  const SceneObject& root = effect->root();
  if (root.getComponent<SciFiBeam>()) {
    for (const Ref<Transform>& socket : muzzleSockets) {
      if (!socket) continue;
      SceneObject& copy = instantiate(root, &socket->object());
      auto* beam = copy.getComponent<SciFiBeam>();
      // The root of the gun's hierarchy, so whoever carries the gun is spared as well as the gun
      // itself.
      beam->firer_ = &object().root();
      beam->listen(*this);
    }
  } else if (root.getComponent<SciFiBolt>()) {
    // Due now, so the first volley leaves within this call.
    nextBolt_ = gameTime();
    fireBolts();
  } else {
    log::error("sci-fi effects: template \"" + effect->assetName() + "\" has neither a beam nor a bolt");
    return;
  }
  firing_ = true;
}

void SciFiEffects::Stop() {
  if (!firing_) return;
  // Cleared before the event, so a listener that calls Stop() again returns at once.
  firing_ = false;
  onStop.invoke();
}

void SciFiEffects::deactivated() { Stop(); }  // a gun put away stops firing

void SciFiEffects::frame() {
  // Beams also set firing_, so the template is checked again before bolts are made.
  if (firing_ && effect && effect->root().getComponent<SciFiBolt>()) fireBolts();
}

void SciFiEffects::fireBolts() {
  // Catches up after a long frame: with nextBolt_ at 1.0, interval 0.25 and time 1.6, volleys for
  // 1.0, 1.25 and 1.5 leave together and the next is due at 1.75.
  while (gameTime() >= nextBolt_) {
    for (const Ref<Transform>& socket : muzzleSockets) {
      if (!socket) continue;
      SceneObject& copy = instantiate(*effect, socket->position(), socket->rotation());
      copy.getComponent<SciFiBolt>()->firer_ = &object().root();
    }
    // Counts from the planned time to keep the rate steady; the minimum step makes the loop end
    // even for a zero interval.
    nextBolt_ += std::max(boltInterval, 0.01f);
  }
}

// ---- strikes ---------------------------------------------------------------------------------------------

bool SciFiStrike::cast(const Vec3& from, const Vec3& direction, float distance, RaycastHit* hit) const {
  for (const RaycastHit& h : physics::raycastAll(from, direction, distance, hitMask)) {
    const SceneObject& struck = h.transform->object();
    // Skips the firer and goes on to the next hit, so a muzzle inside the firer's own collider
    // does not block the shot.
    if (firer_ && (&struck == firer_.get() || struck.isDescendantOf(*firer_))) continue;
    *hit = h;
    return true;
  }
  return false;
}

void SciFiStrike::strike(const RaycastHit& hit) {
  SceneObject& target = hit.transform->object();
  applyDamage(target, damage);
  // The agent is hurt directly, so it takes damage even when no handler is set; it is looked for
  // on the struck object only, not on its parents.
  if (auto* ai = target.getComponent<AiAgent>()) {
    ai->damage(damage, AttackerType::Player, &object().root().transform(), ragdollForce, false);
  }
}

SciFiBeam::~SciFiBeam() {
  // The listener captures this beam, so it must go before the beam does; the handle is empty if
  // the controller went first.
  if (source_) source_->onStop.remove(this);
}

void SciFiBeam::listen(SciFiEffects& source) {
  source_ = &source;
  source.onStop.add([this] { destroy(object()); }, this);
}

void SciFiBeam::frame() {
  const Vec3 from = transform().position();
  const Vec3 direction = transform().forward();
  RaycastHit hit;
  const bool hitting = cast(from, direction, range, &hit);
  end_ = hitting ? hit.point : from + direction * range;
  if (hitting && gameTime() >= nextTick_) {
    // Counts from now and only on a hit: there is at most one strike per frame, and a beam that
    // has been missing for longer than the interval strikes as soon as it touches something.
    nextTick_ = gameTime() + std::max(tickInterval, 0.01f);
    strike(hit);
  }
  if (auto* line = getComponent<LineRenderer>()) {
    line->useWorldSpace = true;
    line->setPositions({from, end_});
  }
}

void SciFiBolt::frame() {
  const float dt = deltaTime();
  age_ += dt;
  const Vec3 from = transform().position();
  const Vec3 direction = transform().forward();
  RaycastHit hit;
  // The ray covers exactly this frame's path, 0.8 units at speed 40 over 0.02 s, so a fast bolt
  // cannot jump over a thin target.
  if (cast(from, direction, speed * dt, &hit)) {
    strike(hit);
    if (impactEffect) instantiate(*impactEffect, hit.point, lookRotation(hit.normal));
    destroy(object());
    return;
  }
  transform().setPosition(from + direction * (speed * dt));
  if (age_ >= lifetime) destroy(object());
}

}  // namespace engine
