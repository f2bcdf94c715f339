/*
 * Decides what is in sight by a viewport test and a physics ray, and carries enemies over the
 * moments when they are hidden. Colliders are told apart by the tag found on their object or on an
 * ancestor. The memory is refreshed from the visible enemies first, then pruned, and only then
 * added to the caller's list.
 */
#include "app/bot_sight.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"

namespace app {
namespace {

bool isPlayers(engine::Collider* c) {
  for (engine::SceneObject* o = c ? &c->object() : nullptr; o; o = o->parent()) {
    if (o->compareTag("Player")) return true;
  }
  return false;
}

}  // namespace

engine::SceneObject* enemyOf(engine::Collider* c) {
  for (engine::SceneObject* o = c ? &c->object() : nullptr; o; o = o->parent()) {
    if (o->compareTag("Enemy")) return o;
  }
  return nullptr;
}

bool clearLine(const engine::Vec3& eye, const engine::Vec3& point) {
  const engine::Vec3 to = point - eye;
  const float distance = glm::length(to);
  constexpr float kMargin = 0.05f;  // a surface the point lies on does not hide it
  if (distance <= kMargin) return true;
  // Asks for every hit, not just the nearest, so that a wall behind an enemy or the player's own
  // body still blocks the line.
  for (const engine::RaycastHit& hit : engine::physics::raycastAll(
           eye, to, distance - kMargin, engine::physics::defaultQueryMask(), engine::TriggerHits::Ignore)) {
    if (!enemyOf(hit.collider) && !isPlayers(hit.collider)) return false;
  }
  return true;
}

bool sees(const engine::Camera& camera, const engine::Vec3& point) {
  const engine::Vec3 v = camera.worldToViewportPoint(point);
  const bool inView = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
  return inView && clearLine(camera.transform().position(), point);
}

void EnemyMemory::recall(std::vector<SeenEnemy>& enemies, const std::vector<int>& fallen, const engine::Vec3& eye,
                         float now) {
  for (const SeenEnemy& e : enemies) {
    if (e.id == 0 || !e.visible) continue;
    auto known = std::find_if(memories_.begin(), memories_.end(), [&](const Memory& m) { return m.enemy.id == e.id; });
    if (known == memories_.end()) {
      memories_.push_back({e, now});
    } else if (now > known->seenAt) {
      // A move of 0.2 along x in 0.1 s gives a velocity of 2. The check above keeps a second look
      // at the same time from dividing by zero.
      const engine::Vec3 moved = e.aimPoint - known->enemy.aimPoint;
      *known = {e, now, engine::Vec3{moved.x, 0, moved.z} / (now - known->seenAt)};
    }
  }
  std::erase_if(memories_, [&](const Memory& m) {
    return now - m.seenAt > seconds_ || std::find(fallen.begin(), fallen.end(), m.enemy.id) != fallen.end();
  });
  for (const Memory& m : memories_) {
    // Enemies visible in this call were stamped with `now` above, so they are not listed twice.
    if (m.seenAt >= now) continue;  // in sight now
    SeenEnemy e = m.enemy;
    e.visible = false;
    // Moves the copy only; the memory keeps the last seen point, so each call extrapolates from
    // there and the shift does not pile up.
    e.aimPoint += m.velocity * (now - m.seenAt);
    e.distance = glm::length(e.aimPoint - eye);
    enemies.push_back(e);
  }
}

}  // namespace app
