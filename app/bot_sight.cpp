#include "app/bot_sight.h"

#include "engine/core/scene_object.h"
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
  for (const engine::RaycastHit& hit : engine::physics::raycastAll(eye, to, distance - kMargin,
                                                                   engine::physics::defaultQueryMask(),
                                                                   engine::TriggerHits::Ignore)) {
    if (!enemyOf(hit.collider) && !isPlayers(hit.collider)) return false;
  }
  return true;
}

}  // namespace app
