/*
 * Moves an object towards the waypoint at `current` and picks a new index on arrival. A speed
 * stored in the field does not last: firstFrame() sets 11, and SlowDown() lowers it to 0.94 after
 * 8 s.
 */
#include "game/enemies/movement/waypoint.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/math/random.h"

GW_DEFINE_TYPE(Waypoint) {
  t.field("waypoints", &Waypoint::waypoints);
  t.field("current", &Waypoint::current);
  t.field("speed", &Waypoint::speed);
  t.field("WPradius", &Waypoint::WPradius);
}

void Waypoint::firstFrame() {
  speed = 11;
  startRoutine(SlowDown());
}

engine::Routine Waypoint::SlowDown() {
  co_await engine::seconds(8);
  speed = 0.94f;
}

void Waypoint::frame() {
  if (current < 0 || static_cast<size_t>(current) >= waypoints.size() || !waypoints[static_cast<size_t>(current)])
    return;
  engine::Transform& self = transform();
  const engine::Vec3 here = self.position();
  if (glm::distance(waypoints[static_cast<size_t>(current)]->transform().position(), here) < WPradius) {
    // Any waypoint, the one just reached included.
    current = engine::random::range(0, static_cast<int>(waypoints.size()));
  }
  // The index may just have changed, and the new entry can be an empty handle, so it is tested
  // again before the move.
  const engine::SceneObject* target = waypoints[static_cast<size_t>(current)];
  if (!target) return;
  self.setPosition(engine::moveTowards(here, target->transform().position(), speed * engine::deltaTime()));
}
