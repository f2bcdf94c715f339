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
      for (engine::Collider* c :
           engine::physics::overlapSphere(centre + Vec3(0, y, 0), r, engine::LayerMask::everything(),
                                          engine::TriggerHits::Ignore)) {
        if (!ownCollider(c)) return true;
      }
    }
    return false;
  }

  // The highest solid surface below `from` within `distance`, ignoring the player.
  std::optional<float> groundBelow(const Vec3& from, float distance) const {
    for (const engine::RaycastHit& hit : engine::physics::raycastAll(from, Vec3(0, -1, 0), distance,
                                                                    engine::LayerMask::everything(),
                                                                    engine::TriggerHits::Ignore)) {
      if (!ownCollider(hit.collider)) return hit.point.y;
    }
    return std::nullopt;
  }
};

// Half the car's width and length, from the solid box on its root.
engine::Vec2 halfSize(engine::SceneObject& car) {
  for (engine::BoxCollider* box : car.getComponents<engine::BoxCollider>()) {
    if (box->isTrigger) continue;
    const Vec3 size = box->size * car.transform().lossyScale();
    return {size.x * 0.5f, size.z * 0.5f};
  }
  return {1, 2};
}

}  // namespace

std::optional<Vec3> exitSpot(const engine::CharacterController& body, engine::SceneObject& car) {
  const Capsule capsule{body, body.object()};
  const Vec3 here = body.transform().position();
  const float feet = here.y - capsule.feetBelowOrigin();
  const Vec3 carAt = car.transform().position();
  const float above = std::max(feet, carAt.y) + body.height + 2;  // a ray from here finds the top of the ground
  const auto ground = capsule.groundBelow(Vec3(here.x, above, here.z), above - feet);
  const bool underGround = ground && *ground > feet + body.stepOffset;
  if (!capsule.blocked(here) && !underGround) return std::nullopt;

  const engine::Vec2 half = halfSize(car);
  const Vec3 right = engine::normalizedOrZero(engine::withoutVertical(car.transform().right()));
  const Vec3 forward = engine::normalizedOrZero(engine::withoutVertical(car.transform().forward()));
  const float side = half.x + body.radius + kGap;
  const float end = half.y + body.radius + kGap;
  std::vector<Vec3> around;
  for (float across : {side, -side}) {
    for (float along : {0.0f, 0.5f, -0.5f, 1.0f, -1.0f}) around.push_back(carAt + right * across + forward * (along * half.y));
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
