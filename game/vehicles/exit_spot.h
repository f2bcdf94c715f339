#pragma once
// Where a player leaving a car stands. They stay where they rode along (beside the door they got in
// by) when their capsule fits there: nothing solid inside it and no ground above their feet. Where it
// does not fit (a wall or a post beside the car, a slope that put the spot below the road), they stand
// on the ground at the nearest free spot beside the car: along its sides, then behind or before it.
#include <optional>

#include "engine/math/math.h"

namespace engine {
class CharacterController;
class SceneObject;
}  // namespace engine

// The position to give the body's object, or nothing when it can stay where it is (or no spot beside
// the car is free either).
std::optional<engine::Vec3> exitSpot(const engine::CharacterController& body, engine::SceneObject& car);
