#include "game/vehicles/exit_spot.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"

namespace {

using engine::Vec3;

constexpr float kGap = 0.3f;  // between the car's side and the capsule

struct Capsule {
  const engine::CharacterController& body;
  const engine::SceneObject& owner;

  float halfSpine() const { return std::max(body.height * 0.5f - body.radius, 0.0f); }
  float feetBelowOrigin() const { return body.height * 0.5f - body.center.y; }

  bool ownCollider(const engine::Collider* c) const {
    return &c->object() == &owner || c->object().isDescendantOf(owner);
  }

  // Something solid other than the player overlaps the capsule standing at `origin`.
  bool blocked(const Vec3& origin) const {
    const Vec3 centre = origin + body.center;
    const float r = body.radius * 0.95f;  // touching the ground or a wall is not being inside it
    for (float y : {-halfSpine(), 0.0f, halfSpine()}) {
      for (engine::Collider* c : engine::physics::overlapSphere(
               centre + Vec3(0, y, 0), r, engine::LayerMask::everything(), engine::TriggerHits::Ignore)) {
        if (!ownCollider(c)) return true;
      }
    }
    return false;
  }

  // The highest solid surface below `from` within `distance`, ignoring the player.
  std::optional<float> groundBelow(const Vec3& from, float distance) const {
    for (const engine::RaycastHit& hit : engine::physics::raycastAll(
             from, Vec3(0, -1, 0), distance, engine::LayerMask::everything(), engine::TriggerHits::Ignore)) {
      if (!ownCollider(hit.collider)) return hit.point.y;
    }
    return std::nullopt;
  }
};

struct CarSize {
  float halfWidth = 1;
  float halfLength = 2;
  float top = 1.5f;  // world height of the roof
};

// The car's size, from the solid box on its root.
CarSize sizeOf(engine::SceneObject& car) {
  CarSize out;
  out.top = car.transform().position().y + out.top;
  for (engine::BoxCollider* box : car.getComponents<engine::BoxCollider>()) {
    if (box->isTrigger) continue;
    const Vec3 size = box->size * car.transform().lossyScale();
    return {size.x * 0.5f, size.z * 0.5f, box->bounds().max().y};
  }
  return out;
}

}  // namespace

std::optional<Vec3> exitSpot(const engine::CharacterController& body, engine::SceneObject& car) {
  const Capsule capsule{body, body.object()};
  const Vec3 here = body.transform().position();
  const float feet = here.y - capsule.feetBelowOrigin();
  const Vec3 carAt = car.transform().position();
  const CarSize size = sizeOf(car);
  // Rays down from just over the roof find the road beside the car (and pass through what stands
  // taller than the car, since a ray that starts inside a collider does not hit it).
  const float above = std::max(feet + body.stepOffset, size.top) + 0.5f;
  const auto ground = capsule.groundBelow(Vec3(here.x, above, here.z), above - feet);
  const bool underGround = ground && *ground > feet + body.stepOffset;
  if (!capsule.blocked(here) && !underGround) return std::nullopt;

  const Vec3 right = engine::normalizedOrZero(engine::withoutVertical(car.transform().right()));
  const Vec3 forward = engine::normalizedOrZero(engine::withoutVertical(car.transform().forward()));
  const float side = size.halfWidth + body.radius + kGap;
  const float end = size.halfLength + body.radius + kGap;
  std::vector<Vec3> around;
  for (float across : {side, -side}) {
    for (float along : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f})
      around.push_back(carAt + right * across + forward * (along * size.halfLength));
  }
  around.push_back(carAt - forward * end);
  around.push_back(carAt + forward * end);
  std::stable_sort(around.begin(), around.end(), [&](const Vec3& a, const Vec3& b) {
    return glm::length(engine::withoutVertical(a - here)) < glm::length(engine::withoutVertical(b - here));
  });
  const float depth = above - carAt.y + 5;
  for (const Vec3& spot : around) {
    const auto floor = capsule.groundBelow(Vec3(spot.x, above, spot.z), depth);
    if (!floor) continue;
    const Vec3 origin(spot.x, *floor + body.skinWidth + capsule.feetBelowOrigin(), spot.z);
    if (!capsule.blocked(origin)) return origin;
  }
  return std::nullopt;
}
