#pragma once
// Who launched a projectile. The launcher stamps it on the copy it spawns; the projectile's contact
// handlers ignore every collider of the thrower's hierarchy, so a grenade or rocket never goes off on
// the player or helicopter that just launched it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

class Thrower : public engine::Component {
 public:
  GW_REFLECT(Thrower);

  engine::Ref<engine::SceneObject> root;
};

// Marks `projectile` as launched by the hierarchy of `launcher`.
void markThrower(engine::SceneObject& projectile, engine::SceneObject& launcher);
// Whether `other` belongs to the hierarchy that launched `projectile`.
bool isOwnThrower(const engine::SceneObject& projectile, const engine::Collider& other);
