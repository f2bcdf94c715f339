/*
 * Tracks a prop's health as a float beside the enemy base's own value and swaps the prop for its
 * broken version when it runs out.
 */
#include "game/gunframework/destructible_object.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"

GW_DEFINE_TYPE(DestructibleObject) {
  t.base<Enemy>();
  t.field("Health", &DestructibleObject::health_);
  t.field("destroyedObject", &DestructibleObject::destroyedObject);
  t.method("Destroy", &DestructibleObject::Destroy);
}

void DestructibleObject::Init() {
  Enemy::Init();
  // Copied after the base Init(), so that any change it makes to health is included.
  health_ = static_cast<float>(health);
}

void DestructibleObject::TakeDamage(float amount) {
  health_ -= amount;
  if (health_ <= 0) Destroy();
}

void DestructibleObject::Destroy() {
  // The broken version is optional; without one the prop simply disappears.
  if (destroyedObject) {
    engine::instantiate(*destroyedObject, transform().position(), transform().rotation());
  }
  engine::destroy(object());
}
