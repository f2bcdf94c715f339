/*
 * Records a launcher's topmost object on a projectile and later compares colliders against that
 * hierarchy.
 */
#include "game/weapons/thrower.h"

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(Thrower) { t.field("root", &Thrower::root); }

void markThrower(engine::SceneObject& projectile, engine::SceneObject& launcher) {
  Thrower* t = projectile.getComponent<Thrower>();
  // A template may already carry the component; it is reused so the copy holds just one.
  if (!t) t = &projectile.addComponent<Thrower>();
  t->root = &launcher.root();
}

bool isOwnThrower(const engine::SceneObject& projectile, const engine::Collider& other) {
  const Thrower* t = projectile.getComponent<Thrower>();
  // An unmarked projectile has no thrower, so every collider counts as foreign.
  return t && t->root && (&other.object() == t->root.get() || other.object().isDescendantOf(*t->root));
}
