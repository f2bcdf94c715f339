/*
 * Holds one process-wide handler in a function-local static, built on first use, and drops damage
 * while it is empty.
 */
#include "engine/packages/damage.h"

namespace engine {
namespace {
DamageHandler& handler() {
  static DamageHandler h;
  return h;
}
}  // namespace

void setDamageHandler(DamageHandler h) { handler() = std::move(h); }

void applyDamage(SceneObject& target, float amount) {
  if (handler()) handler()(target, amount);
}

}  // namespace engine
