/*
 * Picks a target for the launchers and spawns the rocket that chases it.
 */
#include "game/weapons/launcher_target.h"

#include <limits>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "game/weapons/helicopter_rocket.h"
#include "game/weapons/thrower.h"

engine::Transform* nearestTarget(const engine::Vec3& from, std::string_view tag, float range) {
  engine::Transform* nearest = nullptr;
  // Starting at infinity lets the first object found become the candidate.
  float shortest = std::numeric_limits<float>::infinity();
  for (engine::SceneObject* o : engine::findAllWithTag(tag)) {
    const float d = glm::distance(from, o->transform().position());
    if (d < shortest) {
      shortest = d;
      nearest = &o->transform();
    }
  }
  // Range is checked once, on the winner: with range 15, distances 18 and 12 give the one at 12,
  // while 18 alone gives null.
  return nearest && shortest <= range ? nearest : nullptr;
}

void launchHomingRocket(const engine::Template& rocket, const engine::Transform& firePoint, engine::Transform* target,
                        engine::SceneObject& launcher) {
  engine::SceneObject& copy = engine::instantiate(rocket, firePoint.position(), firePoint.rotation());
  // The mark lets HelicopterRocket::contactBegan ignore contact with its own launcher instead of
  // exploding on it.
  markThrower(copy, launcher);
  if (auto* homing = copy.getComponent<HelicopterRocket>()) homing->Seek(target);
}
