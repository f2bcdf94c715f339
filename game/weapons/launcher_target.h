#pragma once
// The auto-aiming launchers' target choice: among the objects with `tag`, the one nearest to `from`
// (the first found wins a tie), if it is within `range`; else none.
#include <string_view>

#include "engine/math/math.h"

namespace engine {
class SceneObject;
class Template;
class Transform;
}  // namespace engine

engine::Transform* nearestTarget(const engine::Vec3& from, std::string_view tag, float range);

// Spawns a homing rocket from `firePoint` aimed at `target` (none: it flies straight on), launched by
// the hierarchy of `launcher`.
void launchHomingRocket(const engine::Template& rocket, const engine::Transform& firePoint, engine::Transform* target,
                        engine::SceneObject& launcher);
