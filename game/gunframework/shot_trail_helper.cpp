/*
 * Animates a tracer line and provides the overlay routine that bullets share. The pool calls the
 * plain Initialize(), which finds and hides the line; the caller then passes the two end points to
 * the overload, which shows it. From there frame() shortens the line until it is used up.
 */
#include "game/gunframework/shot_trail_helper.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/settings.h"

GW_DEFINE_TYPE(ShotTrailHelper) {
  t.base<PooledObject>();
  t.field("render", &ShotTrailHelper::render);
  t.field("shootDir", &ShotTrailHelper::shootDir);
}

engine::Routine ShowOnOverlayForAMoment(engine::SceneObject& object, bool descendants) {
  engine::Ref<engine::SceneObject> target(object);
  auto setLayer = [&](const char* name) {
    const int layer = engine::layerFromName(name);
    // Checked on both calls, because the object may be destroyed during the wait; an unknown layer
    // name changes nothing.
    if (!target || layer < 0) return;
    if (descendants) {
      target->setLayerOfDescendants(layer);
    } else {
      target->setLayer(layer);
    }
  };
  setLayer("Overlay");
  co_await engine::seconds(0.1f);
  setLayer("Default");
}

void ShotTrailHelper::Initialize() {
  PooledObject::Initialize();
  render = getComponent<engine::LineRenderer>();
  if (render) render->setEnabled(false);
}

void ShotTrailHelper::Initialize(const std::array<engine::Vec3, 2>& pos) {
  PooledObject::Initialize();
  shootDir = engine::normalizedOrZero(pos[1] - pos[0]);
  // Coinciding points give no direction, so the previous facing stays.
  if (shootDir != engine::vec3::zero) transform().setForward(shootDir);
  if (render) {
    render->useWorldSpace = true;
    render->setPositions({pos[0], pos[1]});
    render->setEnabled(true);
  }
  startRoutine(ShowOnOverlayForAMoment(object(), false));
}

void ShotTrailHelper::frame() {
  PooledObject::frame();
  if (inPool || !render || render->positionCount() < 2) return;
  const engine::Vec3 start = render->getPosition(0) + shootDir * (engine::deltaTime() * 50);
  render->setPosition(0, start);
  // The dot product is the length left along the shot; it reaches zero or turns negative once the
  // start arrives at or passes the end.
  if (glm::dot(render->getPosition(1) - start, transform().forward()) <= 0) {
    render->setEnabled(false);
    Pool();
  }
}
