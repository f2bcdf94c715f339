/*
 * Feeds a single animation value from damage events. The callbacks registered in firstFrame() set
 * hurt directly, and frame() then eases it towards 1 while dead or 0 otherwise and passes it to
 * the controller.
 */
#include "game/gunframework/target_damageable.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"

GW_DEFINE_TYPE(TargetDamageable) {
  t.base<Damageable>();
  t.field("BackUpTime", &TargetDamageable::BackUpTime);
  t.field("ani", &TargetDamageable::ani);
  t.field("hurt", &TargetDamageable::hurt);
  t.field("previousHealth", &TargetDamageable::previousHealth);
  t.method("HurtTarget", &TargetDamageable::HurtTarget);
  t.method("TargetDied", &TargetDamageable::TargetDied);
}

void TargetDamageable::firstFrame() {
  Damageable::firstFrame();
  previousHealth = health;
  ani = getComponent<engine::AnimationController>();
  // The callbacks hold a checked reference, so a call after this component is gone does nothing.
  engine::Ref<TargetDamageable> self(this);
  AddCallOnDamage([self] {
    if (self) self->HurtTarget();
  });
  AddCallOnDeath([self] {
    if (self) self->TargetDied();
  });
}

void TargetDamageable::frame() {
  hurt = engine::lerp(hurt, dead ? 1.0f : 0.0f, engine::deltaTime() * 4);
  if (ani) ani->setFloat("hurt", hurt);
}

void TargetDamageable::HurtTarget() {
  // From 100 health down to 60 with a maximum of 100, this gives 40 / 200 = 0.2.
  if (!dead && maxHealth > 0) hurt = (previousHealth - health) / (2 * maxHealth);
}

void TargetDamageable::TargetDied() { startRoutine(LieDownAndGetUp()); }

engine::Routine TargetDamageable::LieDownAndGetUp() {
  hurt = 1;
  co_await engine::seconds(BackUpTime);
  Heal();
}
