#pragma once
// What the bot's eyes take in of the scene, as a player's would: a thing shows when nothing solid
// stands between the eye and it.
#include "engine/math/math.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace app {

// The enemy a collider belongs to: the collider's object or one of its ancestors tagged "Enemy".
engine::SceneObject* enemyOf(engine::Collider* c);

// Nothing solid between `eye` and `point`: triggers, the bodies of enemies (one zombie does not hide
// another from a player) and the player's own do not block the line; walls, doors, crates do.
bool clearLine(const engine::Vec3& eye, const engine::Vec3& point);

}  // namespace app
